#pragma once
// KEYIN run headless as the built program, in a directory of its own with the daily file and
// the download a test gives it. The program directory holds KEYIN and a stand-in main menu
// that only ends, so a switch to the menu shows in the trace and ends the run.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session.h"

namespace zo::keyin::testing {

struct KeyinFiles {
  std::optional<std::string> daily;     // BRX.NDX, none when missing
  std::optional<std::string> download;  // BRX.TXT, none when missing
};

struct KeyinRun {
  test::SessionResult result;
  std::vector<test::TraceScreen> screens;
  std::optional<std::string> dailyAfter;    // BRX.NDX after the run, none when missing
  std::vector<std::string> directoryAfter;  // the names in the work directory after the run

  // The first screen after `from` that shows `text`, or nullptr.
  const test::TraceScreen* screenShowing(std::string_view text, std::size_t from = 0) const;
  std::size_t indexShowing(std::string_view text, std::size_t from = 0) const;  // screens.size() when none
  bool switchedTo(std::string_view programFile) const;
};

// The program directory of the runs: KEYIN and a stand-in main menu that only ends.
const std::filesystem::path& keyinProgramDirectory();

// `otherFiles`: names of empty files put beside them, of directories when they end in "/", of
// pipes (FIFOs) when they end in "|".
KeyinRun runKeyin(const std::string& keys, const KeyinFiles& files,
                  const std::vector<std::string>& otherFiles = {});

// Another writer at work beside KEYIN: the test holds the directory's writer lock from before
// KEYIN starts. Once a screen showing `shown` is in the trace (KEYIN waits at it for its next
// key), `change` is made to the work directory and the lock let go, all within the moment a
// writer waits for another. Without a `change` the lock is held for the whole run.
KeyinRun runKeyinBesideAWriter(const std::string& keys, const KeyinFiles& files, std::string_view shown = {},
                               const std::function<void(const std::filesystem::path&)>& change = {});

}  // namespace zo::keyin::testing
