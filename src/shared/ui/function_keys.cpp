/*
 * Ties keys to actions that can be replaced while the program runs, using console traps. An entry
 * belongs to one key code with its Caps Lock and Num Lock states, and keeps the current action,
 * the trap's number and whether it is live. Arming fills an entry and turns its trap on, while the
 * live switch and query go by key code alone. Trap handlers and the actions built here hold a
 * pointer to this object, so it must outlive them and stay in place.
 */
#include "zo/shared/function_keys.h"

#include <string>

#include "zo/platform/program.h"
#include "zo/shared/program_files.h"

namespace zo {

FunctionKeys::FunctionKeys(platform::Machine& machine) : machine_(machine) {}

void FunctionKeys::arm(platform::KeyCode key, Action action) {
  arm(platform::TrapKey{key}, std::move(action));
}

void FunctionKeys::arm(platform::TrapKey keyWithLocks, Action action) {
  const EntryKey entryKey{keyWithLocks.key, keyWithLocks.capsLock, keyWithLocks.numLock};
  Entry& entry = entries_[entryKey];
  entry.action = std::move(action);
  if (entry.trap < 0) {
    // One trap a key for the whole run; it calls whatever action the key has now.
    entry.trap = machine_.console.armTrap(keyWithLocks, [this, entryKey] {
      const auto found = entries_.find(entryKey);
      // A key armed with an empty action ignores the press.
      if (found == entries_.end() || !found->second.action) return;
      const Action current = found->second.action;  // a copy: the action may re-arm its key
      current();
    });
  }
  entry.live = true;
  machine_.console.setTrapEnabled(entry.trap, true);
}

void FunctionKeys::armInEveryLockState(platform::KeyCode key, const Action& action) {
  for (const bool caps : {false, true}) {
    for (const bool num : {false, true}) arm(platform::TrapKey{key, caps, num}, action);
  }
}

void FunctionKeys::setLive(platform::KeyCode key, bool live) {
  for (auto& [entryKey, entry] : entries_) {
    // Lock states are skipped in the comparison, so the four entries of armInEveryLockState switch
    // together.
    if (std::get<0>(entryKey) != key) continue;
    entry.live = live;
    machine_.console.setTrapEnabled(entry.trap, live);
  }
}

bool FunctionKeys::isLive(platform::KeyCode key) const {
  for (const auto& [entryKey, entry] : entries_) {
    if (std::get<0>(entryKey) == key && entry.live) return true;
  }
  return false;
}

// The action keeps a reference to text, which must outlive it, but its own copy of the file name.
// helpShown_ is shared by all help actions of this object.
FunctionKeys::Action FunctionKeys::helpThenRestart(const HelpText& text, HelpStyle style, std::int16_t first,
                                                   std::int16_t last, std::string_view programFile) {
  return [this, &text, style, first, last, file = std::string(programFile)] {
    // The mark is set before the viewer opens, so a second help key restarts at once.
    if (!helpShown_) {
      helpShown_ = true;
      showHelp(machine_.console, text, style, first, last);
    }
    machine_.switchTo(file);
  };
}

FunctionKeys::Action FunctionKeys::switchTo(std::string_view programFile) {
  return [this, file = std::string(programFile)] { machine_.switchTo(file); };
}

FunctionKeys::Action FunctionKeys::switchToMenu() { return switchTo(program_file::Vadoz); }

}  // namespace zo
