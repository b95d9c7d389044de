/*
 * Builds the repeatable data the screen tests run on: weekday dates, a daily file whose values
 * follow from the record number, and saved memo and defaults files. Tests can therefore work out
 * any record's date with tradingDate.
 */
#include "plotrix_fixture.h"

#include <unistd.h>

#include <algorithm>

namespace zo::plotrix::testing {

float tradingDate(std::int64_t n) {
  static const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 96, month = 1, day = 1, weekday = 0;  // 0 = Monday
  std::int64_t tradingDays = 0;
  for (;;) {
    // Weekends fail the first condition and are not counted: day 5 is 960105, day 6 is 960108. The
    // count starts at 1, so n must be at least 1.
    if (weekday < 5 && ++tradingDays == n) break;
    weekday = (weekday + 1) % 7;
    const int monthLength = daysInMonth[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (++day > monthLength) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
  return static_cast<float>(year * 10000 + month * 100 + day);
}

void writeDailyFile(const std::filesystem::path& path, std::int64_t count) {
  DailyFile file(path);
  for (std::int64_t n = 1; n <= count; ++n) {
    const float k = static_cast<float>(n % 97);
    file.writeRecord(n, DailyRecord{tradingDate(n), 800 + 3 * k, 900 - 2 * k, 150 + k, 70 + k, 60 + k / 2,
                                    400 + static_cast<float>(n % 41)});
  }
}

void PlotrixScreenTest::SetUp() {
  test::ConsoleScreenTest::SetUp();
  memo_ = UserMemo{650, 7, "KEEP ME", "", "L", "2"};
  saveUserMemo(memo_);
  saveChartDefaults(defaults_);
}

}  // namespace zo::plotrix::testing
