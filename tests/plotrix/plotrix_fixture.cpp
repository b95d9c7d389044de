#include "plotrix_fixture.h"

#include <unistd.h>

#include <algorithm>

namespace zo::plotrix::testing {

float tradingDate(std::int64_t n) {
  static const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 96, month = 1, day = 1, weekday = 0;  // 0 = Monday
  std::int64_t tradingDays = 0;
  for (;;) {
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
  oldDir_ = std::filesystem::current_path();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string safe = name;
  std::replace(safe.begin(), safe.end(), '/', '_');
  dir_ = std::filesystem::temp_directory_path() / ("plotrix_" + safe + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
  memo_ = UserMemo{650, 7, "KEEP ME", "", "L", "2"};
  saveUserMemo(memo_);
  saveChartDefaults(defaults_);
}

void PlotrixScreenTest::TearDown() {
  machine_.reset();
  console_.reset();
  std::filesystem::current_path(oldDir_);
  std::filesystem::remove_all(dir_);
}

platform::Machine& PlotrixScreenTest::machine(int handOverValue) {
  auto backend = std::make_unique<test::FakeBackend>(record_);
  for (const platform::KeyCode key : pendingKeys_) {
    if (key == kGap) {
      backend->addGap();
    } else {
      backend->addKeys({key});
    }
  }
  pendingKeys_.clear();
  console_ = std::make_unique<platform::TextConsole>(std::move(backend));
  machine_ = std::make_unique<platform::Machine>(platform::Machine{*console_, canvas_, handOverValue});
  return *machine_;
}

std::string PlotrixScreenTest::row(int r) const {
  std::string text;
  for (int c = 1; c <= platform::kColumns; ++c) text += static_cast<char>(screen().at(r, c).ch);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> PlotrixScreenTest::rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= platform::kRows; ++r) all.push_back(row(r));
  return all;
}

int PlotrixScreenTest::rowHolding(std::string_view text) const {
  for (int r = 1; r <= platform::kRows; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

bool PlotrixScreenTest::anyScreenHolds(std::string_view text) const {
  for (const auto& [why, shown] : record_.presents) {
    for (int r = 1; r <= platform::kRows; ++r) {
      std::string line;
      for (int c = 1; c <= platform::kColumns; ++c) line += static_cast<char>(shown.at(r, c).ch);
      if (line.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace zo::plotrix::testing
