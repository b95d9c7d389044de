#pragma once
// What every reader of outside data yields: dated rows of the series the suite stores, each
// value as the reader found it. The join makes days of them (day_join.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/outside/calendar_date.h"

namespace zo::brx {

// The series a daily record is made of; the total volume comes either as its own series or
// as the sum of up, down and unchanged volume.
enum class Series { Adv, Dec, Vol, UpVol, DownVol, UnchVol, Oex };
inline constexpr std::size_t kSeriesCount = 7;
inline constexpr std::array kAllSeries{Series::Adv,     Series::Dec,     Series::Vol, Series::UpVol,
                                       Series::DownVol, Series::UnchVol, Series::Oex};

// "adv", "dec", "vol", "upvol", "downvol", "unchvol", "oex": the names the command line uses.
std::string_view seriesName(Series series);
std::optional<Series> seriesNamed(std::string_view name);
inline std::size_t seriesIndex(Series series) { return static_cast<std::size_t>(series); }
inline bool isVolume(Series series) {
  return series == Series::Vol || series == Series::UpVol || series == Series::DownVol ||
         series == Series::UnchVol;
}

// One value as read: the number exactly as its decimal text reads in single precision (what
// the suite stores of a value given in the stored unit) and in double precision (for a sum
// or another unit).
struct SeriesValue {
  float single = 0;
  double precise = 0;
};

struct DatedRow {
  CalendarDate date;
  std::size_t line = 0;                      // where the row stands in its file
  std::array<SeriesValue, kSeriesCount> values{};  // the reader's series only are set
};

// The rows of one reader: where they came from, which series they carry, ascending by date.
struct DatedRows {
  std::string source;  // the file name, or "adv=NYSE_advn.csv"
  std::vector<Series> series;
  std::vector<DatedRow> rows;
  std::vector<std::string> header;  // a table's column names, for messages
};

}  // namespace zo::brx
