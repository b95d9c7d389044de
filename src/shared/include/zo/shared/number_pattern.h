#pragma once
// The numeric display patterns ("####.##", "  ####"), read once, and the quick way their
// fields are written. formatPattern (numbers.h) is DisplayPattern(pattern).format(value); a
// caller that writes the same patterns many times (a listing's columns) reads them once, and
// one whose places are known when it is built writes its fields into fixed places with the
// writers in number_field below, the same digits from the same tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zo {

// A display pattern: the text before its field, the field (the first run of '#' with at most
// one '.' that holds a '#') and the text after it. The rules of the field are formatPattern's.
class DisplayPattern {
 public:
  constexpr explicit DisplayPattern(std::string_view pattern) : text_(pattern) {
    for (std::size_t start = 0; start < pattern.size(); ++start) {
      if (pattern[start] != '#' && pattern[start] != '.') continue;
      int whole = 0, decimals = 0;
      bool point = false;
      std::size_t i = start;
      for (; i < pattern.size(); ++i) {
        if (pattern[i] == '#') {
          ++(point ? decimals : whole);
        } else if (pattern[i] == '.' && !point) {
          point = true;
        } else {
          break;
        }
      }
      if (whole + decimals > 0) {
        begin_ = start;
        end_ = i;
        wholePlaces_ = whole;
        decimals_ = decimals;
        hasPoint_ = point;
        hasField_ = true;
        return;
      }
      start = i - 1;
    }
  }

  constexpr std::string_view text() const { return text_; }
  constexpr bool hasField() const { return hasField_; }
  constexpr std::string_view before() const { return text_.substr(0, begin_); }
  constexpr std::string_view after() const { return text_.substr(end_); }
  constexpr int wholePlaces() const { return wholePlaces_; }  // '#' before the point, a sign included
  constexpr int decimals() const { return decimals_; }        // '#' after the point
  constexpr bool hasPoint() const { return hasPoint_; }

  // The value as the pattern shows it, added to `out` / as a text of its own.
  void appendTo(std::string& out, double value) const;
  std::string format(double value) const;

 private:
  std::string_view text_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  int wholePlaces_ = 0;
  int decimals_ = 0;
  bool hasPoint_ = false;
  bool hasField_ = false;
};

// The same as formatPattern, always from the value's exact decimal digits (never the quick
// way): the tests hold the two equal.
std::string formatPatternExactly(std::string_view pattern, double value);

// Fields written into fixed places, for places known when the caller is built.
namespace number_field {

constexpr std::uint64_t powerOfTen(int places) { return places == 0 ? 1 : 10 * powerOfTen(places - 1); }

namespace tables {

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Every number below 10,000 in four places, the leading zeros kept (`blanks` false) or as
// blanks, one digit at least.
constexpr std::array<char, 4 * 10000> fourPlaces(bool blanks) {
  std::array<char, 4 * 10000> text{};
  for (std::size_t n = 0; n < 10000; ++n) {
    std::size_t rest = n;
    for (std::size_t i = 4; i-- > 0;) {
      const bool leading = blanks && rest == 0 && i < 3;
      text[4 * n + i] = leading ? ' ' : static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
  }
  return text;
}
inline constexpr std::array<char, 4 * 10000> kFourDigits = fourPlaces(false);
inline constexpr std::array<char, 4 * 10000> kFourPlaces = fourPlaces(true);
inline constexpr char kFourBlanks[4] = {' ', ' ', ' ', ' '};
static_assert(kFourPlaces[4 * 7 + 3] == '7' && kFourPlaces[4 * 7 + 2] == ' ' && kFourPlaces[3] == '0' &&
              kFourDigits[4 * 42 + 1] == '0' && kFourPlaces[4 * 1000] == '1');

}  // namespace tables

// How many digits `value` has (at least one).
constexpr std::size_t digitCount(std::uint64_t value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// The digits of `value` (at least one), ending just before `end`, two at a time.
inline void putDigits(char* end, std::uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, &tables::kDigitPairs[(value % 100) * 2], 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(end - 2, &tables::kDigitPairs[value * 2], 2);
  } else {
    end[-1] = static_cast<char>('0' + value);
  }
}

// The whole part `value` (below 10^Whole) right-aligned in `Whole` places ending just before
// `end`, blanks before its first digit: four places at a time from tables, without a branch.
template <int Whole>
[[gnu::always_inline]] inline void putWhole(char* end, std::uint32_t value) {
  static_assert(Whole >= 4 && Whole <= 8);
  if constexpr (Whole == 4) {
    std::memcpy(end - 4, &tables::kFourPlaces[value * 4], 4);
  } else {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    const char* const lowText = high != 0 ? &tables::kFourDigits[low * 4] : &tables::kFourPlaces[low * 4];
    const char* const highText = high != 0 ? &tables::kFourPlaces[high * 4] : tables::kFourBlanks;
    std::memcpy(end - 4, lowText, 4);
    constexpr int kHigh = Whole - 4;
    std::memcpy(end - 4 - kHigh, highText + 4 - kHigh, kHigh);
  }
}

// A value that is not negative, of a single-precision field, right-aligned in a field of
// `Whole` places and `Decimals` after the point ending just before `end` (its blanks already
// there), as the pattern shows it; false when it is negative or does not fit (or is no number).
template <int Whole, int Decimals>
[[gnu::always_inline]] inline bool putFitting(char* end, double value) {
  static_assert(Decimals == 0 || Decimals == 2);
  static_assert(Whole + Decimals <= 9);  // the scaled value fits 32 bits
  constexpr auto kUnit = static_cast<double>(powerOfTen(Decimals));
  // Exact: a single-precision value times 100 has at most 31 significant bits. Adding a half
  // and cutting the fraction off rounds it, halves away from zero, so it fits the field while
  // it is below the field's limit less a half; not a number fails too.
  const double scaledValue = value * kUnit;
  constexpr double kLimit = static_cast<double>(powerOfTen(Whole + Decimals)) - 0.5;
  if (!(scaledValue >= 0 && scaledValue < kLimit)) return false;
  auto rest = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaledValue + 0.5));
  if constexpr (Decimals == 2) {
    end -= 3;
    end[0] = '.';
    std::memcpy(end + 1, &tables::kDigitPairs[(rest % 100) * 2], 2);
    rest /= 100;
  }
  putWhole<Whole>(end, rest);
  return true;
}

}  // namespace number_field
}  // namespace zo
