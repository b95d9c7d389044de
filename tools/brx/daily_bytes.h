#pragma once
// The daily file's content as a whole: records to bytes and back, through the shared
// record encoding.

#include <string>
#include <string_view>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::brx {

// The whole 28-byte records at the start of `bytes`; a shorter tail is left out.
std::vector<DailyRecord> decodeRecords(std::string_view bytes);
std::string encodeRecords(const std::vector<DailyRecord>& records);
void appendRecord(std::string& bytes, const DailyRecord& record);

// A number as the messages and the CSV show it: the shortest text that reads back exactly.
std::string numberText(float value);
// A date field for messages: "261130 (2026-11-30)", or the raw number when it names no date.
std::string dateText(float value);

}  // namespace zo::brx
