#pragma once
// What the screen tests of PLOTRIX share: the shared screen fixture with the two settings
// files in its directory, and a daily file of trading days.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "console_screen_test.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"

namespace zo::plotrix::testing {

// The date of the n-th trading day (from 1): weekdays from Monday 960101 on, no holidays.
float tradingDate(std::int64_t n);

// n records dated by tradingDate, with values that differ from day to day.
void writeDailyFile(const std::filesystem::path& path, std::int64_t count);

// The shared screen fixture, with a memo and the suggested chart defaults in the directory.
class PlotrixScreenTest : public test::ConsoleScreenTest {
 protected:
  void SetUp() override;

  UserMemo memo_;
  ChartDefaults defaults_;
};

}  // namespace zo::plotrix::testing
