#pragma once
// A console for unit tests that plays a fixed list of keys over the shared fake backend, with
// what the tests read back: the screen as it was when each key was taken, and the tones with
// the number of keys taken when each sounded.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_backend.h"
#include "zo/platform/text_console.h"

namespace zo::testing {

struct ToneEvent {
  int frequencyHz;
  double clockTicks;
  std::size_t keysTaken;  // how many keys had been taken when it sounded
};

struct ScriptedConsole {
  explicit ScriptedConsole(const std::vector<platform::KeyCode>& keys)
      : backend(new test::FakeBackend(record)), console(std::unique_ptr<platform::ConsoleBackend>(backend)) {
    backend->addKeys(keys);
  }

  std::vector<ToneEvent> tones() const {
    std::vector<ToneEvent> all;
    for (std::size_t i = 0; i < record.tones.size(); ++i) {
      all.push_back({record.tones[i].first, record.tones[i].second, record.keysTakenAtTones[i]});
    }
    return all;
  }

  test::FakeBackend::Record record;  // declared first: the backend writes to it until the console goes
  test::FakeBackend* backend;        // owned by the console
  platform::TextConsole console;
};

// The characters of one screen row from `column` on, `count` of them.
inline std::string rowText(const platform::Screen& screen, int row, int column = 1,
                           int count = platform::kColumns) {
  std::string text;
  for (int c = column; c < column + count && c <= platform::kColumns; ++c) {
    text += static_cast<char>(screen.at(row, c).ch);
  }
  return text;
}

}  // namespace zo::testing
