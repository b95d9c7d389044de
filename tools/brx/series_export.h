#pragma once
// A daily file written back as one file a series, in the layout of the free advance/decline
// archives: "YYYYMMDD, value" lines, no header. brx import reads them back to the same
// records (series_export.cpp says how the unchanged volume makes that exact).

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "zo/outside/calendar_date.h"
#include "zo/outside/dated_rows.h"
#include "zo/shared/daily_file.h"

namespace zo::brx {

struct SeriesFile {
  Series series;
  std::string_view name;
};
// advn.csv, decln.csv, advv.csv, declv.csv, unchv.csv and oex.csv, one each of the series
// brx import joins back with adv=, dec=, upvol=, downvol=, unchvol= and oex=.
inline constexpr std::array kSeriesFiles{
    SeriesFile{Series::Adv, "advn.csv"},      SeriesFile{Series::Dec, "decln.csv"},
    SeriesFile{Series::UpVol, "advv.csv"},    SeriesFile{Series::DownVol, "declv.csv"},
    SeriesFile{Series::UnchVol, "unchv.csv"}, SeriesFile{Series::Oex, "oex.csv"},
};

// The value of one series of a record as its file writes it. The unchanged volume is total -
// up - down, written so that brx import's sum of the three gives the total back exactly.
std::string seriesValueText(const DailyRecord& record, Series series);

// The records of the daily file `file` within `range` (a record whose date names no day only
// when there is no range) as the six files in `directory`, made when missing; each file is
// replaced as a whole. Returns how many records each file holds.
std::size_t exportSeries(const std::filesystem::path& file, const DayRange& range,
                         const std::filesystem::path& directory);

}  // namespace zo::brx
