#pragma once
// Daily files the writers of the fault tests start from.

#include <chrono>
#include <filesystem>

#include "file_bytes.h"
#include "zo/shared/daily_file.h"

namespace zo::test {

// `count` records dated `firstDate`, `firstDate` + 1, ... (not all of them real dates).
inline void writeDays(const std::filesystem::path& path, int count, float firstDate) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    appendRecord(bytes, DailyRecord{firstDate + static_cast<float>(i), 1500, 1400, 3000, 1500, 1400, 600});
  }
  writeFileBytes(path, bytes);
}

// `count` trading days (Monday to Friday) as YYMMDD from `first` on.
inline void writeTradingDays(const std::filesystem::path& path, int count,
                             std::chrono::year_month_day first) {
  std::string bytes;
  for (std::chrono::sys_days day{first}; count > 0; day += std::chrono::days{1}) {
    const std::chrono::weekday weekday{day};
    if (weekday == std::chrono::Saturday || weekday == std::chrono::Sunday) continue;
    const std::chrono::year_month_day date{day};
    const int yymmdd = (static_cast<int>(date.year()) % 100) * 10000 +
                       static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
                       static_cast<int>(static_cast<unsigned>(date.day()));
    appendRecord(bytes, DailyRecord{static_cast<float>(yymmdd), 1500, 1400, 3000, 1500, 1400, 600});
    --count;
  }
  writeFileBytes(path, bytes);
}

// A one-day download of 151112, for a daily file of 520 trading days from 2013-11-01.
inline constexpr const char* kOneDayDownload =
    " 1,151112\r\n151112,0,1123\r\n151112,0,2019\r\n151112,35123400,0\r\n"
    "151112,12042100,0\r\n151112,22118000,0\r\n151112,0,918.83,0\r\n";

}  // namespace zo::test
