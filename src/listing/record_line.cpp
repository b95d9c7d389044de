// The record line. The listing writes one for every record, so the common case (every field
// within its pattern and not negative) is written into fixed places with the number patterns'
// fixed-place writers, and the rest through the patterns themselves, read once.

#include "zo/lister/record_line.h"

#include <cstdint>
#include <cstring>

#include "zo/shared/number_pattern.h"

namespace zo::lister {
namespace {

using number_field::putFitting;
using number_field::putWhole;

constexpr DisplayPattern kNumber(kNumberPattern);
constexpr std::array<DisplayPattern, 7> kFields{
    DisplayPattern(kFieldPatterns[0]), DisplayPattern(kFieldPatterns[1]), DisplayPattern(kFieldPatterns[2]),
    DisplayPattern(kFieldPatterns[3]), DisplayPattern(kFieldPatterns[4]), DisplayPattern(kFieldPatterns[5]),
    DisplayPattern(kFieldPatterns[6])};

// The common line: the field widths are then constant and a blank line is the template.
constexpr std::size_t kFieldsWidth = 57;  // "  ######" "  ####" x 2 "  ####.##" x 3 "  #####.##"
constexpr std::size_t kNumberWidth = 4;

// The places the fixed-place writers below are given are the patterns' own.
static_assert(kNumber.before().empty() && kNumber.wholePlaces() == kNumberWidth && !kNumber.hasPoint());
static_assert(kFields[0].wholePlaces() == 6 && kFields[0].decimals() == 0 && kFields[1].wholePlaces() == 4 &&
              kFields[2].wholePlaces() == 4 && kFields[2].decimals() == 0);
static_assert(kFields[3].wholePlaces() == 4 && kFields[3].decimals() == 2 && kFields[4].wholePlaces() == 4 &&
              kFields[4].decimals() == 2 && kFields[5].wholePlaces() == 4 && kFields[5].decimals() == 2 &&
              kFields[6].wholePlaces() == 5 && kFields[6].decimals() == 2);
static_assert([] {
  std::size_t width = 0;
  for (const DisplayPattern& field : kFields) width += field.text().size();
  return width;
}() == kFieldsWidth);

constexpr std::array<char, kFieldsWidth> kBlankFields = [] {
  std::array<char, kFieldsWidth> blanks{};
  blanks.fill(' ');
  return blanks;
}();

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
  if (number < number_field::powerOfTen(kNumberWidth)) {
    length += kNumberWidth;
    putWhole<static_cast<int>(kNumberWidth)>(line + length, number);
  } else {
    line[length++] = '%';
    length += number_field::digitCount(number);
    number_field::putDigits(line + length, number);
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

}  // namespace

void appendRecordLine(std::string& out, double recordNumber, const DailyRecord& record) {
  if (appendFittingLine<false>(out, recordNumber, record)) return;
  kNumber.appendTo(out, recordNumber);
  out += '.';
  const float fields[] = {record.date,  record.adv,     record.dec, record.vol,
                          record.upVol, record.downVol, record.oex};
  for (std::size_t i = 0; i < kFields.size(); ++i) kFields[i].appendTo(out, fields[i]);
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
