/*
 * Gives each test a current directory of its own and holds its key presses back until machine()
 * moves them into a new backend, console and machine. The row readers look at that console's
 * current screen, so they need machine() first; anyScreenHolds instead searches the record, which
 * keeps the screens of each console the test has made.
 */
#include "console_screen_test.h"

#include <stdlib.h>

#include <algorithm>

namespace zo::test {

void ConsoleScreenTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // A parameterised test's name holds a slash, as in Draws/3, which mkdtemp would take for a
  // directory.
  std::replace(name.begin(), name.end(), '/', '_');
  std::string pattern = (std::filesystem::temp_directory_path() / ("zo-screen-" + name + "-XXXXXX")).string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

void ConsoleScreenTest::TearDown() {
  // The machine was made over *console_, so it goes first.
  machine_.reset();
  console_.reset();
  std::filesystem::current_path(oldDir_);
  std::filesystem::remove_all(dir_);
}

platform::Machine& ConsoleScreenTest::machine(int handOverValue) {
  auto backend = std::make_unique<FakeBackend>(record_);
  for (const platform::KeyCode key : pendingKeys_) {
    // The marker is -1 and type() queues 0 to 255, so no typed character is taken for a gap.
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

std::string ConsoleScreenTest::row(int r) const { return screenRow(screen(), r); }

std::vector<std::string> ConsoleScreenTest::rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= platform::kRows; ++r) all.push_back(row(r));
  return all;
}

// The topmost match wins. A text ending in blanks is found only where more follows it, since row()
// trims the end.
int ConsoleScreenTest::rowHolding(std::string_view text) const {
  for (int r = 1; r <= platform::kRows; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

bool ConsoleScreenTest::anyScreenHolds(std::string_view text) const {
  for (const auto& [why, shown] : record_.presents) {
    for (int r = 1; r <= platform::kRows; ++r) {
      // trailing blanks kept: a text may end in blanks
      if (screenText(shown, r).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace zo::test
