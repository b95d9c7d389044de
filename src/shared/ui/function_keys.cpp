#include "zo/shared/function_keys.h"

#include <string>

#include "zo/platform/program.h"
#include "zo/shared/program_files.h"

namespace zo {

FunctionKeys::FunctionKeys(platform::Machine& machine) : machine_(machine) {}

void FunctionKeys::arm(platform::KeyCode key, Action action) {
  arm(platform::TrapKey{key}, std::move(action));
}

void FunctionKeys::arm(platform::TrapKey lockState, Action action) {
  Entry& entry = entries_[lockState.key];
  entry.action = std::move(action);
  if (entry.trap < 0) {
    // One trap a key for the whole run; it calls whatever action the key has now.
    const platform::KeyCode key = lockState.key;
    entry.trap = machine_.console.armTrap(lockState, [this, key] {
      const auto found = entries_.find(key);
      if (found == entries_.end() || !found->second.action) return;
      const Action current = found->second.action;  // a copy: the action may re-arm its key
      current();
    });
  }
  setLive(lockState.key, true);
}

void FunctionKeys::setLive(platform::KeyCode key, bool live) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  found->second.live = live;
  machine_.console.setTrapEnabled(found->second.trap, live);
}

bool FunctionKeys::isLive(platform::KeyCode key) const {
  const auto found = entries_.find(key);
  return found != entries_.end() && found->second.live;
}

bool FunctionKeys::isArmed(platform::KeyCode key) const { return entries_.contains(key); }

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
