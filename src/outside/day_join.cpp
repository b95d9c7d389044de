/*
 * Merges the rows of several readers, each giving some of the series, into one daily record per
 * date. sourcesOf maps each series to the one reader that gives it, checkSeriesCover refuses a set
 * that cannot fill a record, and joinDays then walks the ascending rows in step. Only a day on
 * which every needed reader has a row becomes a record; other days are counted against the readers
 * that had them.
 */
#include "zo/outside/day_join.h"

#include <algorithm>
#include <array>

#include "zo/outside/outside_readers.h"
#include "zo/outside/table_text.h"

namespace zo::brx {
namespace {

constexpr std::size_t kLeftOutShown = 3;

// Where each series of a record comes from: the reader's index, or none.
using Sources = std::array<std::optional<std::size_t>, kSeriesCount>;

// Two readers giving the same series are refused, as nothing here could choose between them; one
// reader listing a series twice is let through.
Sources sourcesOf(std::span<const DatedRows> readers) {
  Sources sources;
  for (std::size_t r = 0; r < readers.size(); ++r) {
    for (const Series series : readers[r].series) {
      auto& source = sources[seriesIndex(series)];
      if (source && *source != r) {
        throw ReadRefusal(std::string(seriesName(series)) + " is given twice, by " + readers[*source].source +
                          " and by " + readers[r].source);
      }
      source = r;
    }
  }
  return sources;
}

// The divisor that brings a volume to millions: 1,500,000 shares / 1e6 = 1.5.
double scaleOf(VolumeUnit unit) {
  switch (unit) {
    case VolumeUnit::Millions:
      return 1;
    case VolumeUnit::Thousands:
      return 1e3;
    case VolumeUnit::Shares:
      return 1e6;
  }
  return 1;
}

// A value that needs no scaling keeps its own single-precision number; a scaled one is divided in
// double first and narrowed to float once, at the end.
float stored(const SeriesValue& value, Series series, VolumeUnit unit) {
  if (!isVolume(series) || unit == VolumeUnit::Millions) return value.single;
  return static_cast<float>(value.precise / scaleOf(unit));
}

}  // namespace

void checkSeriesCover(std::span<const DatedRows> readers) {
  const Sources sources = sourcesOf(readers);
  std::string missing;
  for (const Series series : {Series::Adv, Series::Dec, Series::UpVol, Series::DownVol, Series::Oex}) {
    if (!sources[seriesIndex(series)]) missing += (missing.empty() ? "" : ", ") + std::string(seriesName(series));
  }
  const bool total = sources[seriesIndex(Series::Vol)].has_value();
  const bool unchanged = sources[seriesIndex(Series::UnchVol)].has_value();
  // Either volume will do, since a missing total can be summed from its up, down and unchanged
  // parts.
  if (!total && !unchanged) missing += std::string(missing.empty() ? "" : ", ") + "vol (or unchvol)";
  if (missing.empty()) return;
  std::string refusal = "no input gives " + missing;
  // Only the first reader that has a header is quoted, which keeps the refusal short.
  for (const DatedRows& reader : readers) {
    if (reader.header.empty()) continue;
    refusal += " (the header of " + reader.source + " has " + shownFields(reader.header) +
               "; --columns NAME=COLUMN places a column brx does not recognise)";
    break;
  }
  throw ReadRefusal(refusal);
}

JoinedDays joinDays(std::span<const DatedRows> readers, VolumeUnit unit, const DayRange& range) {
  // Must come before the walk: the `value` lambda below dereferences the sources without a test,
  // relying on this check.
  checkSeriesCover(readers);
  Sources sources = sourcesOf(readers);
  // A total given directly is taken; the unchanged volume then plays no part.
  const bool sumVolume = !sources[seriesIndex(Series::Vol)];
  // Without this reset, a reader giving nothing but the unchanged volume would still count as
  // used, and its missing days would drop days from the result.
  if (!sumVolume) sources[seriesIndex(Series::UnchVol)].reset();
  std::vector<std::size_t> used;  // the readers that take part
  for (std::size_t r = 0; r < readers.size(); ++r) {
    if (std::find(sources.begin(), sources.end(), r) != sources.end()) used.push_back(r);
  }

  JoinedDays joined;
  // One entry per reader, at the same index, including readers that take no part.
  joined.leftOut.resize(readers.size());
  for (std::size_t r = 0; r < readers.size(); ++r) joined.leftOut[r].source = readers[r].source;
  // A walk through every reader's rows at once, all ascending: the earliest date among the
  // rows next in turn is a day when every used reader stands on it.
  std::vector<std::size_t> next(readers.size(), 0);
  // Keeps each position on a row inside the range or at the end, so days outside the range are
  // never counted as left out.
  const auto skipOutside = [&](std::size_t r) {
    const auto& rows = readers[r].rows;
    while (next[r] < rows.size() && !range.holds(rows[next[r]].date)) ++next[r];
  };
  for (const std::size_t r : used) skipOutside(r);
  for (;;) {
    std::optional<CalendarDate> earliest;
    for (const std::size_t r : used) {
      const auto& rows = readers[r].rows;
      if (next[r] < rows.size() && (!earliest || rows[next[r]].date < *earliest)) earliest = rows[next[r]].date;
    }
    if (!earliest) break;
    std::vector<std::size_t> on;
    for (const std::size_t r : used) {
      const auto& rows = readers[r].rows;
      if (next[r] < rows.size() && rows[next[r]].date == *earliest) on.push_back(r);
    }
    // With rows for the 2nd and 3rd in one reader and only the 3rd in another, the 2nd is left out
    // for the first reader and the 3rd is joined. Once a used reader runs out, no later day can be
    // joined.
    if (on.size() == used.size()) {
      const auto value = [&](Series series) -> const SeriesValue& {
        const std::size_t r = *sources[seriesIndex(series)];
        return readers[r].rows[next[r]].values[seriesIndex(series)];
      };
      DailyRecord record;
      record.date = toYymmdd(*earliest);
      record.adv = value(Series::Adv).single;
      record.dec = value(Series::Dec).single;
      record.upVol = stored(value(Series::UpVol), Series::UpVol, unit);
      record.downVol = stored(value(Series::DownVol), Series::DownVol, unit);
      if (sumVolume) {
        // The parts are added before scaling and rounding: 600,000 + 300,000 + 100,000 shares give
        // exactly 1 million.
        const double sum = value(Series::UpVol).precise + value(Series::DownVol).precise +
                           value(Series::UnchVol).precise;
        record.vol = static_cast<float>(sum / scaleOf(unit));
      } else {
        record.vol = stored(value(Series::Vol), Series::Vol, unit);
      }
      record.oex = value(Series::Oex).single;
      joined.dates.push_back(*earliest);
      joined.records.push_back(record);
    } else {
      for (const std::size_t r : on) {
        LeftOut& left = joined.leftOut[r];
        // Five days left out give three sample dates and a count of 5.
        if (left.first.size() < kLeftOutShown) left.first.push_back(*earliest);
        ++left.count;
      }
    }
    // Moving on every reader that stood on this day, joined or not, is what brings the loop to its
    // end.
    for (const std::size_t r : on) {
      ++next[r];
      skipOutside(r);
    }
  }
  return joined;
}

}  // namespace zo::brx
