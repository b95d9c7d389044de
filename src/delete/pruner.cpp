#include "zo/pruner/pruner.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <string>

#include "zo/platform/key_codes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/pruner/record_removal.h"
#include "zo/shared/colors.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/file_replace.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/writer_lock.h"

namespace zo::pruner {
namespace {

namespace key = platform::key;
using platform::TextConsole;

constexpr std::string_view kDailyFile = "BRX.NDX";
constexpr std::string_view kBottomLine =
    "       PRESS <F1> THEN ENTER FOR HELP     PRESS <F10> THEN ENTER FOR MENU       ";

void setColor(TextConsole& console, int foreground) { console.setColor(foreground, color::Blue); }

void showStartScreen(TextConsole& console) {
  setColor(console, color::LightCyan);
  console.clear();
  console.writeLine();
  console.writeLine("  DATA DELETION PROGRAM");
  console.writeLine();
  console.writeLine("      <F1>  ........ HELP SCREEN");
  console.writeLine("      <F10> ........ MAIN MENU");
  console.writeLine();
  console.writeLine("      PRESS THE SPACE BAR FOR THE PROGRAM.");
}

void showWarning(TextConsole& console) {
  console.clear();
  console.writeLine("Data deletion program");
  console.writeLine();
  console.writeLine("Use this program to delete one record.");
  console.writeLine();
  console.writeLine("Do not run this program without first making backups!");
  console.writeLine();
  console.write("To check record numbers run");
  setColor(console, color::Yellow);
  console.write("  VIEW DATA  ");
  setColor(console, color::LightCyan);
  console.writeLine("From the Main menu.");
}

// The two bottom rows, the lower one red on light grey, written without moving the cursor.
void drawBottomLines(TextConsole& console, std::string_view text) {
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  console.setColor(color::Red, color::LightGrey);
  console.locate(25, 1);
  console.write(text);
  setColor(console, color::LightCyan);
  console.locate(24, 1);
  console.write(std::string(80, ' '));
  console.locate(row, column);
}

// A typed record number the file holds: a whole number from 1 to the last record.
bool isRecordOf(double number, std::int64_t lastRecord) {
  return number >= 1 && number <= static_cast<double>(lastRecord) && std::floor(number) == number;
}

std::string refusalFor(std::int64_t lastRecord) {
  if (lastRecord == 0) return "THE DATA FILE BRX.NDX HOLDS NO RECORDS: NOTHING CAN BE DELETED.";
  if (lastRecord == 1) return "THE RECORD NUMBER MUST BE 1, THE ONLY RECORD OF BRX.NDX.";
  return "THE RECORD NUMBER MUST BE A WHOLE NUMBER FROM 1 TO" +
         freeFormatItem(static_cast<float>(lastRecord)) + "(THE LAST RECORD).";
}

// The record the user chose, and the daily file as it was when its records were counted.
struct Choice {
  std::int64_t recordNumber = 0;
  FileSnapshot counted;
};

// The warning, the bottom lines and the prompt, until the user types a record of the file.
// "X" leaves for the main menu and "0" opens the help, as F10 and F1 do.
Choice askRecordNumber(platform::Machine& machine, const FunctionKeys::Action& help) {
  TextConsole& console = machine.console;
  std::string refusal;
  bool noRecords = false;
  for (;;) {
    showWarning(console);
    drawBottomLines(console, kBottomLine);
    if (!refusal.empty()) {
      console.writeLine();
      setColor(console, color::LightRed);
      console.writeLine(refusal);
      setColor(console, color::LightCyan);
      if (noRecords) console.writeLine(kBringDaysIn);
    }
    console.writeLine("Enter the record number you want to delete.");
    console.writeLine();
    std::string typed = console.readLine();
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (typed == "X") machine.switchTo(program_file::Vadoz);
    if (typed == "0") help();
    const double number = textToNumber(typed);
    // Looked at before the count: a change after it is then a change since the count.
    const FileSnapshot counted = snapshotOf(kDailyFile);
    const std::int64_t lastRecord = DailyFile(std::string(kDailyFile)).recordCount();
    if (isRecordOf(number, lastRecord)) return Choice{static_cast<std::int64_t>(number), counted};
    console.beep();
    refusal = refusalFor(lastRecord);
    noRecords = lastRecord == 0;
  }
}

// Space goes on; Enter sounds the refusal tone; Esc is trapped; other keys are thrown away.
void waitForConfirmation(TextConsole& console) {
  console.writeLine("If you are ready press the Space Bar to continue or ESC to abort.");
  for (;;) {
    const platform::KeyCode pressed = console.readKey();
    if (pressed == key::Space) return;
    if (pressed == key::Enter) refusalTone(console);
  }
}

// The deletion under the data directory's writer lock, taken only now that the user has
// confirmed it, against the file the user's number counted: a file another program changed
// meanwhile, or one it is changing, is refused (WriteRefused) before anything is written.
void deleteRecord(platform::Machine& machine, const Choice& choice) {
  TextConsole& console = machine.console;
  console.writeLine();
  const WriterLock lock(kDailyFile);
  requireUnchanged(kDailyFile, choice.counted);
  console.writeLine("Loading file, please wait ...");
  console.writeLine();
  console.writeLine("Writing files, please wait ...");
  // The traps act between blocks: Esc, F1 or F10 abandon the rewrite, leaving BRX.NDX whole.
  removeRecord(
      std::string(kDailyFile), choice.recordNumber, [&console] { (void)console.pollKey(); },
      [&console](int) { console.writeLine(); });
}

// What an interrupted deletion left beside the daily file, possibly as large as it. Only when
// no other program is writing: what stands beside the file then may be that one's work.
void removeLeftovers() {
  try {
    const WriterLock lock(kDailyFile, std::chrono::milliseconds(0));
    removeStaleReplacements(std::string(kDailyFile));
    removeStaleFixedTemporary(kDailyFile, kTemporaryName);
  } catch (const platform::PlatformError&) {
    // Another writer at work, or no lock to be had: the next start removes them.
  }
}

}  // namespace

void runPruner(platform::Machine& machine) {
  TextConsole& console = machine.console;
  removeLeftovers();

  FunctionKeys keys(machine);
  const FunctionKeys::Action help =
      keys.helpThenRestart(prunerHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Pruner);
  keys.arm(key::F1, help);
  keys.arm(key::F10, keys.switchToMenu());
  keys.armInEveryLockState(key::Esc, keys.switchToMenu());

  showStartScreen(console);
  while (console.readKey() != key::Space) {
  }
  const Choice choice = askRecordNumber(machine, help);
  drawBottomLines(console, std::string(80, ' '));
  waitForConfirmation(console);
  try {
    deleteRecord(machine, choice);
    console.writeLine();
    console.writeLine("File conversion complete.");
  } catch (const WriteRefused& refusal) {
    // Another program's change comes first: nothing was written.
    setColor(console, color::LightRed);
    console.writeLine(refusal.what());
    console.writeLine("BRX.NDX IS UNCHANGED.");
    setColor(console, color::LightCyan);
  } catch (const platform::PlatformError& error) {
    // Nothing was renamed: the daily file is as it was.
    console.writeLine();
    setColor(console, color::LightRed);
    console.writeLine("THE RECORD WAS NOT DELETED: " + std::string(error.what()));
    console.writeLine("BRX.NDX IS UNCHANGED.");
    setColor(console, color::LightCyan);
  }
  console.writeLine("To return to the menu press the Enter key.");
  (void)console.readLine();
  machine.switchTo(program_file::Vadoz);
}

}  // namespace zo::pruner
