#pragma once
// A TextConsole over the fake backend, with helpers to read the screen back.

#include <memory>
#include <string>

#include "fake_backend.h"
#include "zo/platform/text_console.h"

namespace zo::test {

class ConsoleFixture {
 public:
  ConsoleFixture() {
    auto backend = std::make_unique<FakeBackend>(record);
    keys = backend.get();
    console = std::make_unique<platform::TextConsole>(std::move(backend));
  }

  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= platform::kColumns; ++c) text += static_cast<char>(console->screen().at(r, c).ch);
    return text;
  }
  // The row without its trailing blanks.
  std::string rowText(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  const platform::Cell& cell(int r, int c) const { return console->screen().at(r, c); }

  FakeBackend::Record record;
  FakeBackend* keys = nullptr;
  std::unique_ptr<platform::TextConsole> console;
};

}  // namespace zo::test
