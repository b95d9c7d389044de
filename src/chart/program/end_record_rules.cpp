/*
 * Judges a chosen end record and turns it into the chart's window of whole record numbers.
 */
#include "zo/chart/three_day_bars.h"
#include "zo/plotrix/chart_start.h"
#include "zo/shared/numbers.h"

namespace zo::plotrix {

EndRecordCheck checkEndRecord(float endRecord, std::int16_t recordLimit) {
  if (endRecord == 0) return EndRecordCheck::ToMenu;
  // Tested before any rounding, so 629.5 is refused although it would round to 630.
  if (endRecord < kRecordsPerChart || endRecord > recordLimit) return EndRecordCheck::OutOfRange;
  return EndRecordCheck::Valid;
}

void setChartWindow(ChartStart& start) {
  start.lastRecord = static_cast<std::int64_t>(roundHalfEven(start.endRecord));
  start.firstRecord = chart::firstRecordOf(start.lastRecord);
}

}  // namespace zo::plotrix
