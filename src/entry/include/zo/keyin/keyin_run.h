#pragma once
// What one run of KEYIN keeps between its screens: the function keys, the value texts of the
// last split of an entry line, and the files it works on.

#include <array>
#include <filesystem>
#include <string>

#include "zo/platform/program.h"
#include "zo/shared/function_keys.h"

namespace zo::keyin {

enum class Activity { StartScreen, ManualEntry, AutoEntry };

// Thrown by F5, F7 and F8 to leave whatever screen is showing for the start of an entry.
// runKeyin catches it, so an entry begun again does not run inside the one it interrupts.
struct BeginActivity {
  Activity activity;
};

inline constexpr std::size_t kEntryValues = 7;

struct KeyinRun {
  explicit KeyinRun(platform::Machine& m) : machine(m), keys(m) {}

  platform::Machine& machine;
  FunctionKeys keys;
  // The value texts of the entry line, item 1 to item 7. They last for the whole run: a line
  // with fewer values keeps the later texts of an earlier line.
  std::array<std::string, kEntryValues> items;
  std::filesystem::path dailyFile = "BRX.NDX";
  std::filesystem::path downloadFile = "BRX.TXT";
};

}  // namespace zo::keyin
