/*
 * Puts the questions for the chart's end record on the text screen and turns the typed answer into
 * a record number. The record prompt returns what was typed without holding it against the limits
 * it shows; checkEndRecord has that rule. The date screen asks again until the date lies within
 * the file's usable range, then searches the file and returns the record found. Text appears in
 * the colour set last, so the question and the refusal both leave light cyan behind.
 */
#include "end_choice_screens.h"

#include <string>

#include "screen_text.h"
#include "zo/platform/text_console.h"
#include "zo/plotrix/date_search.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"

namespace zo::plotrix {

using platform::TextConsole;

float askRecordNumber(TextConsole& console, const ChartStart& start) {
  setForeground(console, color::LightGrey);
  console.writeLine("LAST RECORD YOU USED WAS " + freeFormatItem(start.memo.lastRecord));
  setForeground(console, color::LightCyan);
  console.write("      ENTER ANY NUMBER BETWEEN   ");
  setForeground(console, color::Yellow);
  console.write("630");
  setForeground(console, color::LightCyan);
  console.write(" AND");
  setForeground(console, color::Yellow);
  console.writeLine(freeFormatItem(start.recordLimit));
  setForeground(console, color::LightGrey);
  console.writeLine("          Or enter 0 (zero) for the menu.");
  setForeground(console, color::LightCyan);
  // A fraction is kept here; setChartWindow does the rounding later.
  return static_cast<float>(textToNumber(console.readLine()));
}

namespace {

void showDateQuestion(TextConsole& console, const ChartStart& start) {
  console.writeLine();
  console.writeLine("   LAST DATE IN FILE IS: " + freeFormatItem(start.lastDate) +
                    " THE RECORD NUMBER IS: " + freeFormatItem(start.endRecord));
  console.writeLine();
  setForeground(console, color::LightGrey);
  console.writeLine("Do not use a date before " + freeFormatItem(start.oldestDate));
  console.writeLine();
  console.writeLine("To exit type a zero and press Enter.");
  setForeground(console, color::LightCyan);
  console.writeLine();
  console.writeLine("      FOR A CHART THAT ENDS ON A CERTAIN DATE:");
  console.writeLine("         TYPE DATE (YYMMDD) AND PRESS ENTER.");
}

void refuseDate(TextConsole& console, const char* message) {
  setForeground(console, color::LightRed);
  console.writeLine(message);
  setForeground(console, color::LightCyan);
}

// Prints what the search found and returns it as the end record.
float reportSearch(TextConsole& console, float date, const DateSearchResult& found) {
  if (found.exactMatch) {
    console.write(freeFormatItem(static_cast<float>(found.record)));
    advanceToNextPrintZone(console);
    console.writeLine(freeFormatItem(date));
  } else {
    // No record has the typed date. With records dated 940103 and 940105, typing 940104 gives the
    // earlier record, so that record's date is printed instead of the typed one.
    console.writeLine();
    console.writeLine("RECORD NUMBER   DATE:");
    console.write(freeFormatItem(static_cast<float>(found.record)));
    advanceToNextPrintZone(console);
    console.writeLine(freeFormatItem(found.recordDate));
  }
  console.writeLine("....");
  return static_cast<float>(found.record);
}

}  // namespace

float askEndDate(platform::Machine& machine, const ChartStart& start, const DailyFile& file,
                 bool clearFirst) {
  TextConsole& console = machine.console;
  // Cleared once, before the loop, so that a refusal stays visible above the repeated question.
  if (clearFirst) clearToStandardScreen(console);
  for (;;) {
    showDateQuestion(console, start);
    const float date = readNumberOrEmpty(console);
    // Enter alone also reads as 0 and leaves here. The call does not return, so 0 is never
    // compared with the file's dates.
    if (date == 0) exitToMenuAfterKey(machine);
    // Both ends are allowed: with a last date of 940630, 940630 is searched for and 940701 is
    // refused.
    if (date > start.lastDate) {
      refuseDate(console, "              DATE IS TOO LARGE");
    } else if (date < start.oldestDate) {
      refuseDate(console, "              DATE IS TOO SMALL");
    } else {
      return reportSearch(console, date, searchFileByDate(date, file));
    }
  }
}

void showRangeMessage(TextConsole& console, std::int16_t recordLimit) {
  console.writeLine();
  // The 630 is fixed text here and in askRecordNumber, while checkEndRecord uses kRecordsPerChart;
  // they must change together.
  console.writeLine("OOPS!  FOR OLDEST CHART DO NOT USE A NUMBER SMALLER THAN 630");
  console.writeLine("        OR FOR LATEST CHART, LARGER THAN " + freeFormatItem(recordLimit));
  console.writeLine();
  console.writeLine("TO RETURN TO MENU ENTER   0 (ZERO)");
  console.writeLine();
}

void exitToMenuAfterKey(platform::Machine& machine) {
  pressKeyThenMenu(machine, "              Exiting, press a key");
}

}  // namespace zo::plotrix
