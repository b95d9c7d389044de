// The record line. The listing writes one for every record, so the common case (every field
// within its pattern) is written into fixed places, a finite value of sensible size is
// formatted here directly, and the rest goes to formatPattern; the tests hold all three to
// the same output.

#include "zo/lister/record_line.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "zo/shared/numbers.h"

namespace zo::lister {
namespace {

// A pattern of the line: blanks, then one number field, nothing after it.
struct Shape {
  std::size_t prefixBlanks = 0;
  int wholePlaces = 0;  // '#' before the point, a minus sign included
  int decimals = 0;     // '#' after the point
  bool point = false;
};

constexpr Shape shapeOf(std::string_view pattern) {
  Shape shape;
  std::size_t i = 0;
  while (i < pattern.size() && pattern[i] == ' ') ++i;
  shape.prefixBlanks = i;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '.') {
      shape.point = true;
    } else {
      ++(shape.point ? shape.decimals : shape.wholePlaces);
    }
  }
  return shape;
}

constexpr std::array<Shape, 7> kFieldShapes = [] {
  std::array<Shape, 7> shapes{};
  for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = shapeOf(kFieldPatterns[i]);
  return shapes;
}();
constexpr Shape kNumberShape = shapeOf(kNumberPattern);
static_assert(kNumberShape.prefixBlanks == 0 && kNumberShape.wholePlaces == 4 && !kNumberShape.point);
static_assert(kFieldShapes[6].prefixBlanks == 2 && kFieldShapes[6].wholePlaces == 5 &&
              kFieldShapes[6].decimals == 2);

// Beyond this the digits no longer fit the integer arithmetic below.
constexpr double kLargestDirect = 1e15;

constexpr std::uint64_t powerOfTen(int decimals) { return decimals == 0 ? 1 : 10 * powerOfTen(decimals - 1); }

// A record line is put together here and added to the output at once.
class LineBuilder {
 public:
  explicit LineBuilder(std::string& out) : out_(out) {}
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;
  ~LineBuilder() { flush(); }

  void add(char c) { line_[length_++] = c; }
  void addBlanks(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) line_[length_++] = ' ';
  }
  // The digits of `value`, right-aligned in `width` columns that hold them all.
  void addDigits(std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
      line_[length_ + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    length_ += width;
  }
  // Text of any length (a value formatPattern writes in full).
  void addLong(std::string_view text) {
    flush();
    out_ += text;
  }
  // Room for one more item written directly; far more than the widest one needs.
  bool hasRoomForAnItem() const { return length_ + kItemRoom <= sizeof line_; }
  void flush() {
    out_.append(line_, length_);
    length_ = 0;
  }

 private:
  static constexpr std::size_t kItemRoom = 64;
  std::string& out_;
  char line_[4 * kItemRoom];
  std::size_t length_ = 0;
};

// Adds `value` in `shape` as formatPattern would write it, for a shape with `Decimals`
// places after the point (a constant, so that the divisions below are cheap).
template <int Decimals>
void addFixed(LineBuilder& line, const Shape& shape, double value) {
  constexpr std::uint64_t kUnit = powerOfTen(Decimals);
  // The values come from single-precision fields (24 significant bits), so the scaled value
  // is exact in double, and adding a half before cutting the fraction off rounds the true
  // value, halves away from zero.
  const auto scaled = static_cast<std::uint64_t>(std::fabs(value) * static_cast<double>(kUnit) + 0.5);
  const std::uint64_t whole = scaled / kUnit;
  const auto room = static_cast<std::size_t>(shape.wholePlaces);
  // A value that rounds to zero shows no minus sign; a lone 0 before the point is left out
  // when it has no room.
  const bool minus = value < 0 && scaled != 0;
  std::size_t digits = 0;
  if (whole != 0 || !shape.point || (minus ? 2u : 1u) <= room) {
    digits = 1;
    for (std::uint64_t rest = whole; rest >= 10; rest /= 10) ++digits;
  }
  const std::size_t wholeLength = (minus ? 1 : 0) + digits;

  if (wholeLength <= room) {
    line.addBlanks(shape.prefixBlanks + room - wholeLength);
  } else {
    line.addBlanks(shape.prefixBlanks);
    line.add('%');
  }
  if (minus) line.add('-');
  line.addDigits(whole, digits);
  if (shape.point) {
    line.add('.');
    line.addDigits(scaled % kUnit, Decimals);
  }
}

void addItem(LineBuilder& line, const Shape& shape, std::string_view pattern, double value) {
  const bool direct = std::isfinite(value) && std::fabs(value) < kLargestDirect && line.hasRoomForAnItem();
  switch (direct ? shape.decimals : -1) {
    case 0:
      addFixed<0>(line, shape, value);
      return;
    case 1:
      addFixed<1>(line, shape, value);
      return;
    case 2:
      addFixed<2>(line, shape, value);
      return;
    default:
      line.addLong(formatPattern(pattern, value));
  }
}

// The common line, every field within its pattern and not negative, written straight into
// fixed places: the field widths are then constant and a blank line is the template.
constexpr std::size_t kFieldsWidth = 57;  // "  ######" "  ####" x 2 "  ####.##" x 3 "  #####.##"
constexpr std::size_t kNumberWidth = 4;

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The digits of `value` (at least one), ending just before `end`, two at a time.
void putFieldDigits(char* end, std::uint32_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[(value % 100) * 2], 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(end - 2, &kDigitPairs[value * 2], 2);
  } else {
    end[-1] = static_cast<char>('0' + value);
  }
}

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
constexpr std::array<char, 4 * 10000> kFourDigits = fourPlaces(false);
constexpr std::array<char, 4 * 10000> kFourPlaces = fourPlaces(true);
constexpr char kFourBlanks[4] = {' ', ' ', ' ', ' '};
static_assert(kFourPlaces[4 * 7 + 3] == '7' && kFourPlaces[4 * 7 + 2] == ' ' && kFourPlaces[3] == '0' &&
              kFourDigits[4 * 42 + 1] == '0' && kFourPlaces[4 * 1000] == '1');

// The whole part `value` (below 10^Whole) right-aligned in `Whole` places ending just before
// `end`, blanks before its first digit: four places at a time from tables, without a branch.
template <int Whole>
[[gnu::always_inline]] inline void putWhole(char* end, std::uint32_t value) {
  static_assert(Whole >= 4 && Whole <= 8);
  if constexpr (Whole == 4) {
    std::memcpy(end - 4, &kFourPlaces[value * 4], 4);
  } else {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    const char* const lowText = high != 0 ? &kFourDigits[low * 4] : &kFourPlaces[low * 4];
    const char* const highText = high != 0 ? &kFourPlaces[high * 4] : kFourBlanks;
    std::memcpy(end - 4, lowText, 4);
    constexpr int kHigh = Whole - 4;
    std::memcpy(end - 4 - kHigh, highText + 4 - kHigh, kHigh);
  }
}

// `value` right-aligned in the field ending just before `end` (its blanks already there), as
// addFixed writes it; false when it is negative or does not fit.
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
    std::memcpy(end + 1, &kDigitPairs[(rest % 100) * 2], 2);
    rest /= 100;
  }
  putWhole<Whole>(end, rest);
  return true;
}

constexpr std::array<char, kFieldsWidth> kBlankFields = [] {
  std::array<char, kFieldsWidth> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// How many digits `value` has (at least one).
std::size_t digitCount(std::uint32_t value) {
  std::size_t count = 1;
  for (std::uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) ++count;
  return count;
}

// The line at `line`, between two listing line ends when `WithLineEnds`; returns where it
// ends, or nullptr when a value does not fit.
template <bool WithLineEnds>
char* writeFittingLine(char* line, double recordNumber, const DailyRecord& r) {
  constexpr std::size_t kAround = WithLineEnds ? kListingLineEnd.size() : 0;
  // Below 2^32, so that the digits come from 32-bit arithmetic.
  if (!(recordNumber >= 0 && recordNumber < 4e9)) return nullptr;
  std::size_t length = 0;
  if constexpr (WithLineEnds) {
    std::memcpy(line, kListingLineEnd.data(), kAround);
    length = kAround;
  }
  // The record number: four places, or in full after "%" when it is wider.
  const auto number = static_cast<std::uint32_t>(static_cast<std::int64_t>(recordNumber + 0.5));
  if (number < powerOfTen(kNumberWidth)) {
    length += kNumberWidth;
    putWhole<static_cast<int>(kNumberWidth)>(line + length, number);
  } else {
    line[length++] = '%';
    length += digitCount(number);
    putFieldDigits(line + length, number);
  }
  line[length++] = '.';
  char* const fields = line + length;
  std::memcpy(fields, kBlankFields.data(), kFieldsWidth);
  const bool fit = putFitting<6, 0>(fields + 8, r.date) && putFitting<4, 0>(fields + 14, r.adv) &&
                   putFitting<4, 0>(fields + 20, r.dec) && putFitting<4, 2>(fields + 29, r.vol) &&
                   putFitting<4, 2>(fields + 38, r.upVol) && putFitting<4, 2>(fields + 47, r.downVol) &&
                   putFitting<5, 2>(fields + 57, r.oex);
  if (!fit) return nullptr;
  length += kFieldsWidth;
  if constexpr (WithLineEnds) {
    std::memcpy(line + length, kListingLineEnd.data(), kAround);
    length += kAround;
  }
  return line + length;
}

// The longest line writeFittingLine writes: the number may take "%" and ten digits.
constexpr std::size_t kLongestFittingLine = 1 + 10 + 1 + kFieldsWidth;
static_assert(kLongestFittingListedRecord == kLongestFittingLine + 2 * kListingLineEnd.size());

template <bool WithLineEnds>
bool appendFittingLine(std::string& out, double recordNumber, const DailyRecord& r) {
  char line[kLongestFittingListedRecord];
  const char* const end = writeFittingLine<WithLineEnds>(line, recordNumber, r);
  if (!end) return false;
  out.append(line, static_cast<std::size_t>(end - line));
  return true;
}
static_assert(kFieldShapes[0].wholePlaces == 6 && kFieldShapes[1].wholePlaces == 4 &&
              kFieldShapes[3].wholePlaces == 4 && kFieldShapes[3].decimals == 2 &&
              kFieldShapes[6].wholePlaces == 5 && kFieldShapes[6].decimals == 2);

}  // namespace

void appendRecordLine(std::string& out, double recordNumber, const DailyRecord& record) {
  if (appendFittingLine<false>(out, recordNumber, record)) return;
  LineBuilder line(out);
  addItem(line, kNumberShape, kNumberPattern, recordNumber);
  line.add('.');
  const float fields[] = {record.date,  record.adv,     record.dec, record.vol,
                          record.upVol, record.downVol, record.oex};
  for (std::size_t i = 0; i < kFieldShapes.size(); ++i)
    addItem(line, kFieldShapes[i], kFieldPatterns[i], fields[i]);
}

char* writeFittingListedRecord(char* to, double recordNumber, const DailyRecord& record) {
  return writeFittingLine<true>(to, recordNumber, record);
}

void appendListedRecord(std::string& out, double recordNumber, const DailyRecord& record) {
  if (appendFittingLine<true>(out, recordNumber, record)) return;
  out += kListingLineEnd;
  appendRecordLine(out, recordNumber, record);
  out += kListingLineEnd;
}

std::string recordLine(double recordNumber, const DailyRecord& record) {
  std::string line;
  appendRecordLine(line, recordNumber, record);
  return line;
}

}  // namespace zo::lister
