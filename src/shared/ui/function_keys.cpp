/*
 * Holds a program's function keys: the legends shown for them and the actions they run through
 * console traps. A table given to declare fills both; arm registers one trap for each key and lock
 * state and later swaps only the action, while setLive turns traps on and off and keeps the
 * action. Traps and the actions built here hold this object's address, so it must stay in place
 * while they can run.
 */
#include "zo/shared/function_keys.h"

#include <string>

#include "zo/platform/program.h"
#include "zo/shared/program_files.h"

namespace zo {

FunctionKeys::FunctionKeys(platform::Machine& machine) : machine_(machine) {}

void FunctionKeys::declare(std::initializer_list<Declaration> table) {
  for (const Declaration& row : table) {
    legends_[row.key] = row.legends;
    if (!row.action) continue;
    if (row.everyLockState) {
      armInEveryLockState(row.key, row.action);
    } else {
      arm(row.key, row.action);
    }
  }
}

std::string_view FunctionKeys::legend(platform::KeyCode key, int place) const {
  const auto found = legends_.find(key);
  // An unknown key, or a place the key has no legend for, gives an empty text, so legendLine needs
  // no check of its own.
  if (found == legends_.end() || place < 0 || static_cast<std::size_t>(place) >= found->second.size())
    return {};
  return found->second[static_cast<std::size_t>(place)];
}

std::string FunctionKeys::legendLine(int place, std::initializer_list<platform::KeyCode> keys,
                                     std::string_view lead, std::string_view between,
                                     std::size_t field) const {
  std::string line(lead);
  std::size_t left = keys.size();
  for (const platform::KeyCode key : keys) {
    std::string text(legend(key, place));
    // The last legend gets neither padding nor `between`: with field 4 and between "|", the
    // legends "F1" and "F2" give "F1  |F2". A legend longer than `field` is not cut.
    if (--left == 0) return line + text;
    if (text.size() < field) text.resize(field, ' ');
    line += text + std::string(between);
  }
  return line;
}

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
      if (found == entries_.end() || !found->second.action) return;
      const Action current = found->second.action;  // a copy: the action may re-arm its key
      current();
    });
  }
  // Arming also revives a key that setLive had turned off, even when its trap already exists.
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
    // One key can have several entries, one for each lock state, and they switch together. A key
    // never armed has none, so nothing happens.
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

FunctionKeys::Action FunctionKeys::helpThenRestart(const HelpText& text, HelpStyle style, std::int16_t first,
                                                   std::int16_t last, std::string_view programFile) {
  // `text` is captured by reference and must outlive the action; the program name is copied.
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
