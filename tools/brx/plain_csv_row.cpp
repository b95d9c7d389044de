#include "plain_csv_row.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "calendar_date.h"
#include "csv_number.h"

namespace zo::brx {
namespace {

// Eight bytes of text as one number, the first byte lowest.
[[gnu::always_inline]] inline std::uint64_t eightBytes(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Eight bytes of text with '0' taken from each (as an exclusive or, so that no byte borrows
// from the next): a digit becomes its value, 0 to 9, and every other byte something else.
[[gnu::always_inline]] inline std::uint64_t digitBytes(const char* p) {
  return eightBytes(p) ^ 0x3030303030303030;
}

// The bytes of such a word that were not digits, each marked by its high bit alone: a digit's
// value plus 0x76 stays below 0x80, and its high bit is clear. No carry leaves a byte.
[[gnu::always_inline]] inline std::uint64_t notDigits(std::uint64_t digits) {
  return (((digits & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | digits) & 0x8080808080808080;
}

// The index of the first marked byte of a nonzero `marks`.
[[gnu::always_inline]] inline unsigned firstMarked(std::uint64_t marks) {
  return static_cast<unsigned>(std::countr_zero(marks)) / 8;
}

// The number the first `count` (1 to 8) bytes of a digitBytes word spell, all of them digits:
// the digits are moved to the top with zeros below (as leading zeros), then pairs, fours and
// the eight are put together by three multiplications.
[[gnu::always_inline]] inline std::uint32_t digitsValue(std::uint64_t digits, unsigned count) {
  std::uint64_t v = digits << (8 * (8 - count));
  v = v * 10 + (v >> 8);
  v = ((v & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
       ((v >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

unsigned digitOf(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// A plain decimal from `p`, of at most seven digits either side of the point (anything longer
// takes the general reader); where it stops, or nullptr. Reads at most 16 bytes from `p`.
[[gnu::always_inline]] inline const char* readPlainValue(const char* p, float& value) {
  const std::uint64_t word = digitBytes(p);
  const std::uint64_t marks = notDigits(word);
  if (marks == 0) return nullptr;
  const unsigned wholeCount = firstMarked(marks);
  if (wholeCount == 0) return nullptr;
  if (p[wholeCount] != '.') {
    value = static_cast<float>(digitsValue(word, wholeCount));  // below 10^7: exact
    return p + wholeCount;
  }
  const std::uint64_t afterPoint = marks & (marks - 1);
  if (afterPoint != 0) {
    // The fraction ends within the word: the word with the point taken out (the bytes after
    // it moved down one) spells all the digits, fewer than seven, so exactDecimal always holds.
    const unsigned end = firstMarked(afterPoint);
    if (end == wholeCount + 1) return nullptr;  // "1." is not plain
    const std::uint64_t wholeBytes = (std::uint64_t{1} << (8 * wholeCount)) - 1;
    const std::uint64_t joined = (word & wholeBytes) | ((word >> 8) & ~wholeBytes);
    const unsigned count = end - 1;
    value = static_cast<float>(digitsValue(joined, count)) / kPowersOfTen[count - wholeCount];
    return p + end;
  }
  // The fraction goes on beyond the word: it is read from its own.
  const char* const fractionStart = p + wholeCount + 1;
  const std::uint64_t fraction = digitBytes(fractionStart);
  const std::uint64_t fractionMarks = notDigits(fraction);
  if (fractionMarks == 0) return nullptr;
  const unsigned fractionCount = firstMarked(fractionMarks);
  if (fractionCount == 0) return nullptr;
  const std::uint64_t digits =
      digitsValue(word, wholeCount) * kTens[fractionCount] + digitsValue(fraction, fractionCount);
  return exactDecimal(digits, wholeCount + fractionCount, fractionCount, value)
             ? fractionStart + fractionCount
             : nullptr;
}

// A value and the comma after it, from the comma before it: where that comma is, or nullptr.
[[gnu::always_inline]] inline const char* valueAndComma(const char* comma, float& value) {
  const char* const end = readPlainValue(comma + 1, value);
  return end && *end == ',' ? end : nullptr;
}

// The YYMMDD number of a day of 1950-2049 when it is one, else a negative number.
[[gnu::always_inline]] inline int plainDay(int year, unsigned month, unsigned day) {
  if (year < kFirstStorableYear || year > kLastStorableYear) return -1;
  if (month < 1 || month > 12 || day < 1 ||
      static_cast<int>(day) > daysInMonth(year, static_cast<int>(month)))
    return -1;
  return year % 100 * 10000 + static_cast<int>(month * 100 + day);
}

// The date from `p` (YYMMDD of one to six digits, or YYYY-MM-DD) as its YYMMDD number, and
// the comma after it; nullptr when it is neither or names no day. Reads at most 11 bytes.
[[gnu::always_inline]] inline const char* readPlainDate(const char* p, float& date) {
  const std::uint64_t word = digitBytes(p);
  const std::uint64_t marks = notDigits(word);
  if (marks == 0) return nullptr;
  const unsigned count = firstMarked(marks);
  int number;
  if (count >= 1 && count <= 6 && p[count] == ',') {
    const std::uint32_t yymmdd = digitsValue(word, count);
    number = plainDay(fullYear(static_cast<int>(yymmdd / 10000)), yymmdd / 100 % 100, yymmdd % 100);
    p += count;
  } else if (count == 4 && p[4] == '-' && p[7] == '-' && p[10] == ',') {
    const unsigned m1 = digitOf(p[5]), m2 = digitOf(p[6]), d1 = digitOf(p[8]), d2 = digitOf(p[9]);
    if (m1 > 9 || m2 > 9 || d1 > 9 || d2 > 9) return nullptr;
    number = plainDay(static_cast<int>(digitsValue(word, 4)), m1 * 10 + m2, d1 * 10 + d2);
    p += 10;
  } else {
    return nullptr;
  }
  if (number < 0) return nullptr;
  date = static_cast<float>(number);
  return p;
}

}  // namespace

// The reach: the date ends by byte 10, each value starts at most 16 bytes after the one before
// and reads at most 16 bytes, so the last one reads below byte 11 + 6 x 16 = 107.
static_assert(11 + 6 * 16 <= kPlainRowRoom);

const char* readPlainRow(const char* text, DailyRecord& record) {
  const char* p = readPlainDate(text, record.date);
  if (!p || !(p = valueAndComma(p, record.adv)) || !(p = valueAndComma(p, record.dec)) ||
      !(p = valueAndComma(p, record.vol)) || !(p = valueAndComma(p, record.upVol)) ||
      !(p = valueAndComma(p, record.downVol)) || !(p = readPlainValue(p + 1, record.oex)))
    return nullptr;
  return *p == '\n' || *p == '\r' ? p : nullptr;
}

bool readPlainCsvRow(std::string_view line, DailyRecord& record) {
  // Copied with a line end of its own into room the reader may read whole.
  if (line.size() >= kPlainRowRoom) return false;
  char row[kPlainRowRoom] = {};
  std::memcpy(row, line.data(), line.size());
  row[line.size()] = '\n';
  return readPlainRow(row, record) == row + line.size();
}

}  // namespace zo::brx
