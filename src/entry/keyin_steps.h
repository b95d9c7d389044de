#pragma once
// The steps of a KEYIN run: what the run keeps between its screens, the start screen with the
// program's key table, the manual entry, the automatic entry, and the small writing helpers of
// the screens, all on the program's blue background.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zo/keyin/entry_values.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {

enum class Activity { StartScreen, ManualEntry, AutoEntry };

// Thrown by F5, F7 and F8 to leave whatever screen is showing for the start of an entry.
// runKeyin catches it, so an entry begun again does not run inside the one it interrupts.
struct BeginActivity {
  Activity activity;
};

struct KeyinRun {
  explicit KeyinRun(platform::Machine& m) : machine(m), keys(m) {}

  platform::Machine& machine;
  FunctionKeys keys;
  // The value texts of the entry line, item 1 to item 7. They last for the whole run: a line
  // with fewer values keeps the later texts of an earlier line.
  std::array<std::string, kEntryValues> items;
  std::filesystem::path dailyFile = "BRX.NDX";
  std::filesystem::path downloadFile = "BRX.TXT";
};

// Where the program shows its keys: the places of its key table's legends.
enum KeyPlace : int { kStartScreenKeys, kRecordQuestionBar, kEntryLineBar };

// The start screen (start_screen.cpp). The key table: F1, F2, F5, F7 and F8 stay live for the
// whole run; F10 is switched off by the manual entry and on again by the automatic entry.
// Stated and armed again at every drawing of the start screen.
void declareKeys(KeyinRun& run);
// Draws the start screen and waits; an ordinary key draws it again. Left only through a
// function key.
[[noreturn]] void runStartScreen(KeyinRun& run);

// The manual entry of one day (manual_entry.cpp): the record number, the entry line of seven
// values, the two checks with the user, the write of one record and the choice of another day
// or the menu. Runs day after day until the user goes to the menu or starts over; leaves by a
// program switch only.
[[noreturn]] void manualEntry(KeyinRun& run);

// The manual entry's screens, on these rows.
inline constexpr int kRecordRow = 9;
inline constexpr int kRecordMessageRow = 11;
inline constexpr int kEntryRow = 15;
inline constexpr int kFirstCheckRow = 17;
inline constexpr int kRefusalRow = 22;  // a refused write's message, rows 22 and 23
inline constexpr int kMessageRow = 23;
inline constexpr int kMessageWidth = 78;  // the columns of row 23 a split clears

// "0" typed where the user may start over: KEYIN afresh. (manual_entry.cpp)
[[noreturn]] void switchToStartOver(KeyinRun& run);

// The record number question (record_question.cpp): the last record and the next number, the
// bar of keys; steps 7 and 8, asked again while the number is refused. 0 starts KEYIN over.
void drawRecordNumberScreen(KeyinRun& run, const DailyFile& file, std::int64_t count);
float askRecordNumber(KeyinRun& run, std::int64_t count);

// The entry line (entry_line.cpp). Steps 9 to 12: the line, padded to 60 characters; a longer
// line is refused and typed again, so nothing typed is ever cut away unseen.
std::string readEntryLine(KeyinRun& run, float record);
// Step 14: the line in the edit colours, corrected in place.
void editEntryLine(platform::TextConsole& console, std::string& line);
// Steps 15 and 16: false when the line holds more than seven values, or a value the file
// cannot hold (it would be stored as an infinity, or as 0 although it is not 0).
bool splitLine(KeyinRun& run, const std::string& line);

// The write question (write_question.cpp). Steps 18 to 20: the values as they will be
// written; step 21: true for "W", false for "E"; "0" starts over.
void showSecondCheck(platform::TextConsole& console, float record, const DailyRecord& values);
bool writeChosen(KeyinRun& run);

// The write of the day (write_day.cpp).
enum class DayWrite {
  Written,
  Busy,     // another program holds the writer lock: W may be tried again
  Changed,  // the file is no longer the one the record number was chosen against
};
// Step 22: one 28-byte write in place, replacing record `record` or appending when it is
// count + 1, under the writer lock and only into the file the count was read from.
DayWrite writeDay(DailyFile& file, const FileSnapshot& seen, float record, const DailyRecord& values,
                  std::string& refusal);
// A refused write: its message from row 22 (a sentence a row where it is longer than one),
// nothing written.
void showRefusal(platform::TextConsole& console, const std::string& refusal);

// The question after a written day (another_day_question.cpp). Steps 23 and 24: returns on
// "C" (another day); "M" goes to the menu.
void waitForAnotherDay(KeyinRun& run);

// The automatic entry (auto_entry.cpp): the days of a market-quotes download (BRX.TXT) placed
// in the daily file, shown for review ten days a page and, on "W", written in day order as one
// whole-file replacement. A download or a daily file that cannot be placed soundly is refused
// with a message naming the file and line, and nothing is written.
[[noreturn]] void autoEntry(KeyinRun& run);

// The screens' colours and blanks (keyin_screen.cpp).
inline constexpr int kScreenForeground = color::LightCyan;
inline constexpr int kScreenBackground = color::Blue;

// `text` at the cursor in `foreground` on blue.
void writeIn(platform::TextConsole& console, std::string_view text, int foreground);
// Blanks `count` columns of `row` from `column` in the screen colours.
void blankColumns(platform::TextConsole& console, int row, int column, int count);
// A typed line's echo wraps past column 80: blanks it from `column` of `row` down to the
// row before the cursor, where the line end left it.
void blankEcho(platform::TextConsole& console, int row, int column);
// Blanks rows `first` .. `last` whole.
void blankRows(platform::TextConsole& console, int first, int last);
// The rows of a message written from `column`: the message whole where it fits before the end
// of the row, otherwise a sentence a row.
std::vector<std::string> messageRows(std::string_view message, int column);
// The screen colours, light cyan on blue.
void screenColors(platform::TextConsole& console);

}  // namespace zo::keyin
