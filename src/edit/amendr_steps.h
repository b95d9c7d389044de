#pragma once
// The steps of an AMENDR run, in the order the run takes them.

#include <cstdint>
#include <optional>
#include <string>

#include "zo/shared/daily_file.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/writer_lock.h"

namespace zo::platform {
struct Machine;
class TextConsole;
}  // namespace zo::platform

namespace zo::amendr {

// Where the program shows its keys: the places of its key table's legends.
enum KeyPlace : int { kStartScreenKeys, kBottomBarKeys };

// The start screen with the keys' legends, until the Space Bar; other keys are ignored.
// (start_screen.cpp)
void showStartScreen(platform::TextConsole& console, const FunctionKeys& keys);

// "WHICH RECORD NUMBER DO WANT TO EDIT?", asked until the number is a record of the file (a
// whole number from 1 to the last), the bar of keys below. A file without records leads to the
// main menu. (record_question.cpp)
std::int64_t chooseRecord(platform::Machine& machine, const FunctionKeys& keys);

// The record as the run read it, and which file it read it from: the write goes ahead only
// while both are still so.
struct RecordAsRead {
  FileSnapshot file;
  DailyRecord record;
};

// Reads the chosen record, noting the file first: a file replaced between the two is then
// seen as changed at the write. Nothing when the file no longer holds the record (another
// program shortened it since its count was shown): the record number is then asked again.
// (write_record.cpp)
std::optional<RecordAsRead> readForEditing(std::int64_t recordNumber);

// The check of the line (check_question.cpp; the question itself is the kit's
// askNumbersAreOk, on row kCheckRow).
inline constexpr int kCheckRow = 9;
// The record as it is now: its number and its text line (row 6).
void showRecord(platform::TextConsole& console, std::int64_t recordNumber, const std::string& text);

// The line editor on the text line at row 6, in yellow on brown.
void editLine(platform::TextConsole& console, std::string& text);

// Says that the line gives only `count` values of the seven, with the console's beep.
void showTooFewValues(platform::TextConsole& console, std::size_t count);

// Says that value `item` (0 to 6) is too large (or too close to 0) to store, with the beep.
void showUnstorableValue(platform::TextConsole& console, std::size_t item, bool tooLarge);

// The write question (write_question.cpp).
// The values the line gives, and "PRESS W ... OR E ...".
void showValues(platform::TextConsole& console, std::int64_t recordNumber, const DailyRecord& values);

// W (true) or E (false); any other key beeps.
bool writeChosen(platform::TextConsole& console);

// The write (write_record.cpp).
// Writes the values over the record and asks C (this program again) or M (the main menu).
// The write holds the directory's writer lock and goes ahead only if BRX.NDX is still the file
// `read` came from and the record still holds the bytes read. A write that fails or is
// refused says so and leads to the main menu. Never returns.
[[noreturn]] void writeThenContinue(platform::Machine& machine, std::int64_t recordNumber,
                                    const RecordAsRead& read, const DailyRecord& values);

}  // namespace zo::amendr
