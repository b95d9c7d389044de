/*
 * Asks which record to delete and keeps asking until the answer names one. Each round redraws the
 * whole screen, reads a line, deals with the two command answers, then snapshots and counts the
 * daily file afresh before judging the number. A refused answer leaves its message in variables
 * that the next round prints, and an accepted one returns with the snapshot taken just before its
 * count.
 */
#include <cctype>
#include <optional>
#include <string>

#include "pruner_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::pruner {
namespace {

using platform::TextConsole;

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

// The bar of keys on the bottom row, red on light grey, and a blank row above it.
void drawBottomLines(TextConsole& console, const FunctionKeys& keys) {
  statusLine(console,
             keys.legendLine(kBottomBarKeys, {platform::key::F1, platform::key::F10}, "       ", "     "),
             color::Red, color::LightGrey, color::LightCyan, color::Blue);
  blankRow(console, 24);
}

// Words the refusal by the count: 0 says nothing can be deleted, 1 names the only choice, and 250
// gives the range 1 to 250. The texts on either side of the number have no blanks of their own
// there, so the spacing rests on freeFormatItem.
std::string refusalFor(std::int64_t lastRecord) {
  if (lastRecord == 0) return "THE DATA FILE BRX.NDX HOLDS NO RECORDS: NOTHING CAN BE DELETED.";
  if (lastRecord == 1) return "THE RECORD NUMBER MUST BE 1, THE ONLY RECORD OF BRX.NDX.";
  return "THE RECORD NUMBER MUST BE A WHOLE NUMBER FROM 1 TO" +
         freeFormatItem(static_cast<float>(lastRecord)) + "(THE LAST RECORD).";
}

}  // namespace

Choice askRecordNumber(platform::Machine& machine, const FunctionKeys& keys,
                       const FunctionKeys::Action& help) {
  TextConsole& console = machine.console;
  // Kept across rounds because showWarning clears the screen, which would wipe a message written
  // at once.
  std::string refusal;
  bool noRecords = false;
  for (;;) {
    showWarning(console);
    drawBottomLines(console, keys);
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
    // Lets "x" work as "X"; the cast to unsigned char is needed because toupper is not defined for
    // negative values other than EOF.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (typed == "X") machine.switchTo(program_file::Vadoz);
    if (typed == "0") help();
    // Looked at before the count: a change after it is then a change since the count.
    const FileSnapshot counted = snapshotOf(kDailyFile);
    const std::int64_t lastRecord = DailyFile(std::string(kDailyFile)).recordCount();
    if (const std::optional<std::int64_t> record = recordNumberIn(typed, lastRecord))
      return Choice{*record, counted};
    console.beep();
    refusal = refusalFor(lastRecord);
    noRecords = lastRecord == 0;
  }
}

}  // namespace zo::pruner
