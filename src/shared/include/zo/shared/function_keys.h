#pragma once
// A program's function-key table over the console's key traps: each key has one action and is
// live or off. Live keys act between two program steps: at once while the program polls or
// waits for a key, after Enter while a line is typed (the line is thrown away), after the
// next key while one key is read.
//
// A program states its keys once, in one table (declare): each key with its action, whether it
// acts in every state of the lock keys, and the legends its screens show for it. A key without
// an action is no trap: it is an answer one of the program's questions reads (readKeyOf), and
// the table holds only its legends. The screens draw their lists of keys and their bottom bars
// from the table (legend, legendLine).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

  // One row of a program's key table. `legends` are the key's words in each place the program
  // shows its keys, in the order of the program's own list of places (its start screen, its
  // bottom bar, ...); an empty one is a place that does not show the key.
  struct Declaration {
    platform::KeyCode key = 0;
    Action action;  // empty: an answer key, read by a question, never trapped
    std::vector<std::string_view> legends;
    bool everyLockState = false;  // acts however Caps Lock and Num Lock are set
  };

  explicit FunctionKeys(platform::Machine& machine);
  FunctionKeys(const FunctionKeys&) = delete;
  FunctionKeys& operator=(const FunctionKeys&) = delete;

  // The program's key table: every key with an action is armed (live), every legend kept.
  void declare(std::initializer_list<Declaration> table);
  // The legend of `key` for place `place` (empty where the table gives none).
  std::string_view legend(platform::KeyCode key, int place) const;
  // One line of legends: `lead`, then the legends of `keys` for `place`, each but the last
  // padded with blanks to `field` columns (0: as long as it is), with `between` between them.
  std::string legendLine(int place, std::initializer_list<platform::KeyCode> keys, std::string_view lead,
                         std::string_view between, std::size_t field = 0) const;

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
  std::map<platform::KeyCode, std::vector<std::string_view>> legends_;
  bool helpShown_ = false;
};

}  // namespace zo
