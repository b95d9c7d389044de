#include "zo/keyin/import_placement.h"

namespace zo::keyin {

Placement placeDownload(float firstDate, std::int64_t recordCount, float lastDate,
                        std::span<const float> windowDates) {
  // An empty file is started at record 1; a later first date appends, whatever the gap.
  if (recordCount == 0 || !(firstDate <= lastDate)) return {recordCount + 1, PlacementFault::None};
  // The oldest record of the window is later than the download's first day: the days between
  // are not in the window (or not in the file), and writing there would put the download's
  // days on later dates.
  if (windowDates.empty() || windowDates.front() > firstDate) return {0, PlacementFault::BeforeWindow};
  for (std::size_t i = 0; i < windowDates.size(); ++i) {
    if (windowDates[i] >= firstDate)
      return {firstWindowRecord(recordCount) + static_cast<std::int64_t>(i), PlacementFault::None};
  }
  // Not reached while the window ends with the last date, which is not before the first date.
  return {recordCount + 1, PlacementFault::None};
}

}  // namespace zo::keyin
