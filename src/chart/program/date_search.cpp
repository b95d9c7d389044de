/*
 * Finds a date's record by letting searchByDate read dates by record number through one
 * DailyFileScan.
 */
#include "zo/plotrix/date_search.h"

#include "zo/shared/daily_file_scan.h"

namespace zo::plotrix {

DateSearchResult searchFileByDate(float date, const DailyFile& file) {
  DailyFileScan scan(file);
  return searchByDate(date, scan.recordCount(), [&scan](std::int64_t k) { return scan.date(k); });
}

}  // namespace zo::plotrix
