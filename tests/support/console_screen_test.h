#pragma once
// The fixture of every program's screen tests: a private current directory, a console over
// the in-memory backend (fake_backend.h) with the keys the test typed, a machine over it, and
// readers for the screens it showed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console_fixture.h"
#include "fake_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::test {

class ConsoleScreenTest : public ::testing::Test {
 protected:
  // Makes the private directory and enters it; a fixture that derives puts its files there.
  void SetUp() override;
  void TearDown() override;

  // A fresh console and machine with the given hand-over value; it receives the keys typed
  // since the last one was made.
  platform::Machine& machine(int handOverValue = 0);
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
  // Some screen shown at a wait for input holds `text` somewhere.
  bool anyScreenHolds(std::string_view text) const;

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
  FakeBackend::Record record_;

 private:
  static constexpr platform::KeyCode kGap = -1;
  std::vector<platform::KeyCode> pendingKeys_;
  std::unique_ptr<platform::TextConsole> console_;
  platform::GraphicsCanvas canvas_;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace zo::test
