#include "zo/plotrix/chart_start.h"

#include <algorithm>
#include <string>

#include "end_choice_screens.h"
#include "screen_text.h"
#include "zo/platform/text_console.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo::plotrix {

using platform::TextConsole;

namespace {

enum class Prompts { None, RecordNumber, Date, Both };

Prompts promptsFor(float chartMode) {
  if (chartMode == 1) return Prompts::None;
  if (chartMode == 2) return Prompts::Date;
  if (chartMode == 3) return Prompts::RecordNumber;
  return Prompts::Both;
}

// A chart cannot be drawn from this file: say why, and go back to the menu.
[[noreturn]] void refuseDataFile(platform::Machine& machine, const DailyFile& file) {
  TextConsole& console = machine.console;
  setForeground(console, color::LightRed);
  if (!file.exists()) {
    console.writeLine("THE DATA FILE BRX.NDX IS MISSING.");
  } else {
    console.writeLine("THE DATA FILE BRX.NDX HOLDS" + freeFormatItem(static_cast<float>(file.recordCount())) +
                      "RECORDS.");
  }
  console.writeLine("A CHART NEEDS AT LEAST 630 RECORDS.");
  setForeground(console, color::LightCyan);
  console.writeLine(kBringDaysIn);
  console.writeLine();
  exitToMenuAfterKey(machine);
}

// Measures the daily file and reads the dates that bound a chart's last day.
void measureDailyFile(platform::Machine& machine, const DailyFile& file, ChartStart& start) {
  if (!file.exists() || file.recordCount() < kRecordsPerChart) refuseDataFile(machine, file);
  start.recordTotal = static_cast<float>(file.exactRecordCount());
  // A damaged tail (a length that is not a multiple of 28) holds no record to chart.
  const std::int64_t wholeRecords = file.recordCount();
  start.recordLimit =
      static_cast<std::int16_t>(std::min<std::int64_t>(toInt16(start.recordTotal), wholeRecords));
  start.lastDate = file.readRecord(wholeRecords).date;
  start.oldestDate = file.readRecord(kRecordsPerChart).date;
}

void chooseEndRecord(platform::Machine& machine, const DailyFile& file, ChartStart& start) {
  TextConsole& console = machine.console;
  const Prompts prompts = promptsFor(start.chartMode);
  // The last whole record: a damaged tail (a length not a multiple of 28) is no record, and the
  // current chart, which asks nothing, must not refuse what nobody typed. A file longer than the
  // highest record number a chart can end on is refused by the check, not charted further back.
  start.endRecord = std::min(start.recordTotal, static_cast<float>(file.recordCount()));
  bool clearDateScreen = true;
  for (;;) {
    if (prompts == Prompts::RecordNumber || prompts == Prompts::Both) {
      start.endRecord = askRecordNumber(console, start);
      clearDateScreen = true;
    }
    const bool byDate = prompts == Prompts::Date || prompts == Prompts::Both;
    if (byDate) start.endRecord = askEndDate(machine, start, file, clearDateScreen);
    EndRecordCheck check = checkEndRecord(start.endRecord, start.recordLimit);
    // Dates out of order (or years that run from 99 into 00) can stop the search before the
    // first record: that found nothing, it did not choose the menu.
    if (byDate && check == EndRecordCheck::ToMenu) check = EndRecordCheck::OutOfRange;
    switch (check) {
      case EndRecordCheck::Valid:
        return;
      case EndRecordCheck::ToMenu:
        machine.switchTo(program_file::Vadoz);
      case EndRecordCheck::OutOfRange:
        showRangeMessage(console, start.recordLimit);
        clearDateScreen = false;  // the date question follows the message on the same screen
        // The current chart asks nothing, so asking again would repeat the same refusal.
        if (prompts == Prompts::None) exitToMenuAfterKey(machine);
        break;
    }
  }
}

void showLoading(TextConsole& console) {
  setForeground(console, color::LightRed);
  console.writeLine();
  console.write("LOADING ...         ");
  setForeground(console, color::LightBlue);
  console.writeLine("                                         b201.06");
  console.writeLine();
  setForeground(console, color::LightGreen);
}

}  // namespace

ChartStart runChartStart(platform::Machine& machine) {
  TextConsole& console = machine.console;
  ChartStart start;
  start.chartMode = static_cast<float>(machine.handOverValue);
  start.memo = loadUserMemo();
  clearToStandardScreen(console);
  console.writeLine();
  start.defaults = loadChartDefaults();

  const DailyFile file;
  measureDailyFile(machine, file, start);
  start.priceLabel = "OEX";
  console.writeLine();

  chooseEndRecord(machine, file, start);
  setChartWindow(start);
  showLoading(console);
  start.memo.lastRecord = toInt16(start.endRecord);
  return start;
}

}  // namespace zo::plotrix
