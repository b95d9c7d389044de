#pragma once
// A console over the in-memory backend (fake_backend.h) for the unit tests of anything that
// takes a TextConsole&: the keys the test typed, and readers of what it showed and sounded.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_backend.h"
#include "zo/platform/text_console.h"

namespace zo::test {

struct ToneEvent {
  int frequencyHz;
  double clockTicks;
  std::size_t keysTaken;  // how many keys had been taken when it sounded
};

// The characters of one screen row from `column` on, `count` of them.
inline std::string screenText(const platform::Screen& screen, int row, int column = 1,
                              int count = platform::kColumns) {
  std::string text;
  for (int c = column; c < column + count && c <= platform::kColumns; ++c) {
    text += static_cast<char>(screen.at(row, c).ch);
  }
  return text;
}

// Row r of a screen, trailing blanks removed.
inline std::string screenRow(const platform::Screen& screen, int r) {
  std::string text = screenText(screen, r);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A console over a backend of the in-memory kind (FakeBackend or one derived from it, such as
// keys_with_a_change.h's), made from the record and `backendArguments`.
template <typename Backend>
class ConsoleOver {
 public:
  template <typename... Arguments>
  explicit ConsoleOver(Arguments&&... backendArguments)
      : keys(new Backend(record, std::forward<Arguments>(backendArguments)...)),
        console(std::unique_ptr<platform::ConsoleBackend>(keys)) {}
  ConsoleOver(const ConsoleOver&) = delete;  // the backend writes into this one's record
  ConsoleOver& operator=(const ConsoleOver&) = delete;

  // Row r of the current screen, all 80 columns.
  std::string row(int r) const { return screenText(console.screen(), r); }
  // The row without its trailing blanks.
  std::string rowText(int r) const { return screenRow(console.screen(), r); }
  const platform::Cell& cell(int r, int c) const { return console.screen().at(r, c); }

  std::vector<ToneEvent> tones() const {
    std::vector<ToneEvent> all;
    for (std::size_t i = 0; i < record.tones.size(); ++i) {
      all.push_back({record.tones[i].first, record.tones[i].second, record.keysTakenAtTones[i]});
    }
    return all;
  }

  FakeBackend::Record record;  // declared first: the backend writes to it until the console goes
  Backend* keys;               // owned by the console
  platform::TextConsole console;
};

class ConsoleFixture : public ConsoleOver<FakeBackend> {
 public:
  // A console that will take `typed` first; more keys come through `keys`.
  explicit ConsoleFixture(const std::vector<platform::KeyCode>& typed = {}) { keys->addKeys(typed); }
};

}  // namespace zo::test
