/*
 * Asks the user for keys, yes or no answers and record numbers, and wraps messages into rows. The
 * key prompts loop until they get an answer they accept, so callers need not handle a wrong key.
 * Typed numbers pass through textToNumber and are checked as doubles before they become integers.
 */
#include "zo/shared/prompts.h"

#include <algorithm>
#include <cmath>

#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo {

platform::KeyCode upperCaseKey(platform::KeyCode code) {
  return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

platform::KeyCode readAnswerKey(platform::TextConsole& console) { return upperCaseKey(console.readOneKey()); }

platform::KeyCode readKeyOf(platform::TextConsole& console, std::initializer_list<platform::KeyCode> taken) {
  for (;;) {
    const platform::KeyCode code = console.readKey();
    if (std::find(taken.begin(), taken.end(), code) != taken.end()) return code;
    refusalTone(console);
  }
}

void waitForTheKey(platform::TextConsole& console, platform::KeyCode key) {
  while (console.readKey() != key) {
  }
}

bool askNumbersAreOk(platform::TextConsole& console, int row) {
  constexpr std::string_view kQuestion = "CHECK THE NUMBERS, ARE THEY OK (Y/N)?";
  for (;;) {
    writeAt(console, row, 2, kQuestion, color::Red, color::LightGrey);
    console.setColor(color::LightCyan, color::Blue);
    console.locate(row, 40);
    console.setCursorShape(3, 5);
    console.showCursor(true);
    const platform::KeyCode answer = readAnswerKey(console);
    // The blanks take the colors set for the answer, not the question's. The question is erased
    // after each key, and a key other than Y or N brings it back.
    writeAt(console, row, 2, std::string(kQuestion.size(), ' '));
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

bool isRecordNumberOf(double number, std::int64_t lastRecord) {
  // A NaN fails the comparisons and a fraction fails the floor test: with 100 records, 100 passes
  // while 0, 2.5 and 101 do not.
  return number >= 1 && number <= static_cast<double>(lastRecord) && std::floor(number) == number;
}

std::optional<std::int64_t> recordNumberIn(std::string_view typed, std::int64_t lastRecord) {
  const double number = textToNumber(typed);
  // The range check comes first because converting a double too large for the integer type is
  // undefined.
  if (!isRecordNumberOf(number, lastRecord)) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

std::vector<std::string> rowsAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = text.find(' ', at);
    const std::string_view word =
        text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
    at = blank == std::string_view::npos ? text.size() : blank + 1;
    // The 1 is the blank that would join the word to the row. At width 10, "PRESS ANY KEY" gives
    // "PRESS ANY" (9) and "KEY", as 13 would not fit. A word longer than the width is not split
    // and gets a row of its own, over the width.
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += word;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

// Returns the row below the last one written, or `row` itself when there is nothing to write, so
// that the caller can go on from there.
int writeAtBlanks(platform::TextConsole& console, int row, int column, std::string_view text) {
  const auto width = static_cast<std::size_t>(platform::kColumns - column + 1);
  for (const std::string& line : rowsAtBlanks(text, width)) writeAt(console, row++, column, line);
  return row;
}

}  // namespace zo
