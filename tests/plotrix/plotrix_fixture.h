#pragma once
// What the screen tests of PLOTRIX share: a private current directory holding a daily file
// of trading days and the two settings files, a console over the in-memory backend, and
// readers for the screen it showed.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"

namespace zo::plotrix::testing {

// The date of the n-th trading day (from 1): weekdays from Monday 960101 on, no holidays.
float tradingDate(std::int64_t n);

// n records dated by tradingDate, with values that differ from day to day.
void writeDailyFile(const std::filesystem::path& path, std::int64_t count);

class PlotrixScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh console and machine with the given hand-over value; it receives the keys typed
  // since the last one was made.
  platform::Machine& machine(int handOverValue);
  void type(std::string_view text) {
    for (char c : text) pendingKeys_.push_back(static_cast<unsigned char>(c));
  }
  void press(platform::KeyCode key) { pendingKeys_.push_back(key); }
  // The user waits before the next key: a program that only looks for a key finds none.
  void waitBeforeNextKey() { pendingKeys_.push_back(kGap); }

  const platform::Screen& screen() const { return console_->screen(); }
  // Row r of the current screen, trailing blanks removed.
  std::string row(int r) const;
  // Every row of the current screen, as above.
  std::vector<std::string> rows() const;
  // The row that holds `text`, or 0.
  int rowHolding(std::string_view text) const;
  // Every screen shown at a wait for input holds `text` somewhere.
  bool anyScreenHolds(std::string_view text) const;

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
  test::FakeBackend::Record record_;
  UserMemo memo_;
  ChartDefaults defaults_;

 private:
  static constexpr platform::KeyCode kGap = -1;
  std::vector<platform::KeyCode> pendingKeys_;
  std::unique_ptr<platform::TextConsole> console_;
  platform::GraphicsCanvas canvas_;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace zo::plotrix::testing
