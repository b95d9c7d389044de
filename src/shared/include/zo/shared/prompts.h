#pragma once
// The questions every program asks the same way: an answer key, a key of a menu-like screen,
// the check of typed numbers, a record number, and a message broken at blanks over the rows it needs.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/key_codes.h"

namespace zo::platform {
class TextConsole;
}

namespace zo {

// A key's code with a letter in upper case, any other key's code as it is.
platform::KeyCode upperCaseKey(platform::KeyCode code);

// One key without echo, a letter in upper case (an extended key's code as it is). A trapped
// key acts after the next key, as in every one-key read.
platform::KeyCode readAnswerKey(platform::TextConsole& console);

// Waits, traps acting at once, for one of `taken` and returns it; every other key sounds the
// refusal tone.
platform::KeyCode readKeyOf(platform::TextConsole& console, std::initializer_list<platform::KeyCode> taken);

// "CHECK THE NUMBERS, ARE THEY OK (Y/N)?" red on light grey from column 2 of `row`, the cursor
// (a half-height block) at column 40, until the answer key is Y (true) or N (false); the
// question is blanked after every key, in light cyan on blue, the screen's colours after it.
bool askNumbersAreOk(platform::TextConsole& console, int row);

// Waits, traps acting at once, until `key` is pressed; every other key is thrown away (the
// start screens' "PRESS THE SPACE BAR").
void waitForTheKey(platform::TextConsole& console, platform::KeyCode key);

// The record a typed answer names: a whole number from 1 to `lastRecord`, else nothing.
std::optional<std::int64_t> recordNumberIn(std::string_view typed, std::int64_t lastRecord);
bool isRecordNumberOf(double number, std::int64_t lastRecord);

// `text` broken at blanks into rows of `width` columns at the most (a word longer than a row
// stands alone on its row).
std::vector<std::string> rowsAtBlanks(std::string_view text, std::size_t width);

// Writes `text` from `row`, `column` in the current colours, broken at blanks over as many
// rows as it needs to end by column 80; returns the row after the last one written.
int writeAtBlanks(platform::TextConsole& console, int row, int column, std::string_view text);

}  // namespace zo
