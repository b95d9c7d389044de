#pragma once
// PLOTRIX's start-up: the settings files, the size of the daily file, and the choice of the
// chart's last day (the latest day, a record number or a date), up to the "LOADING ..." line.
// The chosen record is MEM1's to keep (changeUserMemo with the start's last record), which
// the chart program does once its indicator menu is on the screen.

#include <cstdint>
#include <string>

#include "zo/chart/three_day_bars.h"
#include "zo/platform/program.h"
#include "zo/shared/settings_files.h"

namespace zo::plotrix {

constexpr std::int16_t kRecordsPerChart = static_cast<std::int16_t>(chart::kWindowRecords);

// What start-up keeps for the rest of the run.
struct ChartStart {
  float chartMode = 0;
  float recordTotal = 0;         // file length / 28
  std::int16_t recordLimit = 0;  // the highest record number that may end a chart
  float lastDate = 0;            // date of the last record
  float oldestDate = 0;          // date of record 630
  float endRecord = 0;           // as chosen (a typed value is kept unrounded)
  std::int64_t firstRecord = 0;  // the chart's window, whole record numbers
  std::int64_t lastRecord = 0;
  std::string priceLabel = "OEX";
  ChartDefaults defaults;
  UserMemo memo;  // as read, with lastRecord replaced by the chosen record
};

enum class EndRecordCheck { ToMenu, OutOfRange, Valid };

// 0 returns to the menu; a chart needs 630 records ending with the record, within the file.
EndRecordCheck checkEndRecord(float endRecord, std::int16_t recordLimit);

// The window of 630 records ending with the chosen record. The end is rounded once and the
// start follows from it, so a choice ending in one half still gives 630 whole records.
void setChartWindow(ChartStart& start);

// Runs the start-up screens. Leaving for the menu (0, an exit from the date screen, a missing
// or too short daily file) switches to VADOZ.EXE and does not return.
ChartStart runChartStart(platform::Machine& machine);

}  // namespace zo::plotrix
