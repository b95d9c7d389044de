#pragma once
// A program's function-key table over the console's key traps: each key has one action and is
// live or off. Live keys act between two program steps: at once while the program polls or
// waits for a key, after Enter while a line is typed (the line is thrown away), after the
// next key while one key is read.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>

#include "zo/platform/key_codes.h"
#include "zo/platform/text_console.h"
#include "zo/shared/help_viewer.h"

namespace zo::platform {
struct Machine;
}

namespace zo {

class FunctionKeys {
 public:
  using Action = std::function<void()>;

  explicit FunctionKeys(platform::Machine& machine);
  FunctionKeys(const FunctionKeys&) = delete;
  FunctionKeys& operator=(const FunctionKeys&) = delete;

  // Gives `key` its action and makes it live. Arming a key again replaces its action.
  void arm(platform::KeyCode key, Action action);
  // A user-defined key: the key with one state of Caps Lock and Num Lock. A key armed in all
  // four states acts however the lock keys are set.
  void arm(platform::TrapKey keyWithLocks, Action action);
  void armInEveryLockState(platform::KeyCode key, const Action& action);
  // Switches an armed key on or off (in every lock state it was armed in); its action stays.
  void setLive(platform::KeyCode key, bool live);
  bool isLive(platform::KeyCode key) const;

  // The common actions.
  // Shows lines `first` .. `last` of the help text; when the viewer is left, starts
  // `programFile` afresh. Only the first help key of a run opens the viewer: a help key that
  // finds the run marked (another help key pressed while help is shown) restarts at once.
  Action helpThenRestart(const HelpText& text, HelpStyle style, std::int16_t first, std::int16_t last,
                         std::string_view programFile);
  // Switches to `programFile` (the main menu, or the program's own file for a restart).
  Action switchTo(std::string_view programFile);
  Action switchToMenu();

  // Whether a help key has been taken in this run.
  bool helpShown() const { return helpShown_; }

 private:
  struct Entry {
    platform::TrapId trap = -1;
    bool live = false;
    Action action;
  };
  using EntryKey = std::tuple<platform::KeyCode, bool, bool>;  // key, Caps Lock, Num Lock

  platform::Machine& machine_;
  std::map<EntryKey, Entry> entries_;
  bool helpShown_ = false;
};

}  // namespace zo
