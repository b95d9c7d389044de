#pragma once
// The screens on which the user chooses the chart's last record: the record-number prompt,
// the date screen with its search, and the range message.

#include <cstdint>

#include "zo/platform/program.h"
#include "zo/plotrix/chart_start.h"
#include "zo/shared/daily_file.h"

namespace zo::plotrix {

// "LAST RECORD YOU USED WAS ..." and the typed line; a line without a number gives 0.
float askRecordNumber(platform::TextConsole& console, const ChartStart& start);

// The date screen: returns the record found for the typed date (0 when the first record is
// dated later). A typed 0 leaves for the menu and does not return. `clearFirst` false keeps
// what the screen shows above the question (the range message the last date earned).
float askEndDate(platform::Machine& machine, const ChartStart& start, const DailyFile& file,
                 bool clearFirst = true);

// The OOPS lines for a record number outside 630 .. recordLimit.
void showRangeMessage(platform::TextConsole& console, std::int16_t recordLimit);

// "Exiting, press a key", then the menu. Does not return.
[[noreturn]] void exitToMenuAfterKey(platform::Machine& machine);

}  // namespace zo::plotrix
