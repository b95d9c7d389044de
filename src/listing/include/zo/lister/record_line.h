#pragma once
// The line the listing writes for one record: the record number, a full stop and the seven
// fields, each in its display pattern, with nothing between them. 62 characters while every
// value fits its pattern; a value too wide is written in full after "%".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "zo/shared/daily_file.h"

namespace zo::lister {

// The items of the line in order: the record number, "." and the fields date .. oex.
inline constexpr std::string_view kNumberPattern = "####";
inline constexpr std::array<std::string_view, 7> kFieldPatterns = {
    "  ######", "  ####", "  ####", "  ####.##", "  ####.##", "  ####.##", "  #####.##"};

std::string recordLine(double recordNumber, const DailyRecord& record);
// The same, added to the end of `out` (the listing builds its output in blocks).
void appendRecordLine(std::string& out, double recordNumber, const DailyRecord& record);

// A record as the listing writes it on either device: an empty line, then the record line.
inline constexpr std::string_view kListingLineEnd = "\r\n";
void appendListedRecord(std::string& out, double recordNumber, const DailyRecord& record);
// The same written at `to` when every value fits its pattern (as nearly every record's do),
// returning where it ends; nullptr when one does not (appendListedRecord writes that one).
// `to` has room for kLongestFittingListedRecord characters.
inline constexpr std::size_t kLongestFittingListedRecord = 2 + 1 + 10 + 1 + 57 + 2;
char* writeFittingListedRecord(char* to, double recordNumber, const DailyRecord& record);

}  // namespace zo::lister
