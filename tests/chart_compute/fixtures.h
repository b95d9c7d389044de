#pragma once
// Daily records for the chart tests: real NYSE breadth days from the shared data folder, and a
// small seeded generator for other daily files; a temporary BRX.NDX to load them from.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "temp_directory.h"
#include "zo/shared/daily_file.h"

namespace zo::test {

// The 742 days of breadth.csv, dated YYMMDD.
std::vector<DailyRecord> breadthRecords();

// count plausible days from a seed: every value varies, closes wander.
std::vector<DailyRecord> syntheticRecords(int count, std::uint32_t seed);

// Writes the records as a daily file of 28-byte records.
void writeDailyFile(const std::filesystem::path& path, const std::vector<DailyRecord>& records);

}  // namespace zo::test
