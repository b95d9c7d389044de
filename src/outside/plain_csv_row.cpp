#include "zo/outside/plain_csv_row.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "zo/outside/calendar_date.h"
#include "zo/outside/csv_number.h"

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
// value plus 0x76 stays below 0x80, and its high bit is clear; every other byte reaches 0x80
// or has it. Only a byte from 0x8A up carries into the next one and may mark it too although
// it is a digit: the first mark is always right, and so is the second when the first is a
// point or a dash.
[[gnu::always_inline]] inline std::uint64_t notDigits(std::uint64_t digits) {
  return ((digits + 0x7676767676767676) | digits) & 0x8080808080808080;
}

// The index of the first marked byte of a nonzero `marks` (without the test for zero that
// std::countr_zero makes).
[[gnu::always_inline]] inline unsigned firstMarked(std::uint64_t marks) {
  return static_cast<unsigned>(__builtin_ctzll(marks)) / 8;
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
    // ("1." is 1, as std::from_chars reads it.)
    const unsigned end = firstMarked(afterPoint);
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

// The YYMMDD number of a day of 1950-2049 when its two-digit year, month and day name one,
// else a negative number.
[[gnu::always_inline]] inline int plainDay(unsigned year, unsigned month, unsigned day) {
  const int days = daysInMonth(fullYear(static_cast<int>(year)), static_cast<int>(month));  // 0: no month
  if (year > 99 || day - 1 >= static_cast<unsigned>(days)) return -1;
  return static_cast<int>(year * 10000 + month * 100 + day);
}

// The pairs of digits of a digitBytes word as numbers: byte i becomes 10 x byte i + byte i+1
// (no byte carries into the next while all are digits or zero).
[[gnu::always_inline]] inline std::uint64_t digitPairs(std::uint64_t digits) {
  return digits * 10 + (digits >> 8);
}

constexpr std::uint64_t kByte = 0xFF;

// The date from `p` (YYMMDD of one to six digits, or YYYY-MM-DD) as its YYMMDD number, and
// the comma after it; nullptr when it is neither or names no day. Reads at most 11 bytes.
[[gnu::always_inline]] inline const char* readPlainDate(const char* p, float& date) {
  const std::uint64_t word = digitBytes(p);
  const std::uint64_t marks = notDigits(word);
  if (marks == 0) return nullptr;
  const unsigned count = firstMarked(marks);
  int number;
  if (count == 6 && p[6] == ',') {
    // Moved up two bytes, the pairs of "YYMMDD" land in bytes 2, 4 and 6.
    const std::uint64_t pairs = digitPairs(word << 16);
    number = plainDay(pairs >> 16 & kByte, pairs >> 32 & kByte, pairs >> 48 & kByte);
    p += 6;
  } else if (count >= 1 && count <= 5 && p[count] == ',') {
    const std::uint32_t yymmdd = digitsValue(word, count);
    number = plainDay(yymmdd / 10000, yymmdd / 100 % 100, yymmdd % 100);
    p += count;
  } else if (count == 4 && p[4] == '-' && p[7] == '-' && p[10] == ',') {
    // "YY-MM-DD" from the third byte on: digits but for its two dashes (bytes 2 and 5), which
    // are cleared before the pairs are made; the pairs of YY, MM and DD are bytes 0, 3 and 6.
    const std::uint64_t tail = digitBytes(p + 2);
    constexpr std::uint64_t kDashes = kByte << 16 | kByte << 40;
    if ((notDigits(tail) & ~kDashes) != 0) return nullptr;
    const std::uint64_t pairs = digitPairs(tail & ~kDashes);
    const std::uint64_t century = digitPairs(word) & kByte;
    const std::uint64_t year = pairs & kByte;
    if (century * 100 + year < kFirstStorableYear || century * 100 + year > kLastStorableYear) return nullptr;
    number = plainDay(static_cast<unsigned>(year), pairs >> 24 & kByte, pairs >> 48 & kByte);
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
