#pragma once
// BRX.TXT, the market-quotes download, read into days of the daily file. Text in, days (in
// the daily file's units) or the first fault with its line number out; nothing else is
// touched, so the parser can be tried on any bytes.
//
// Two layouts, told apart by the length of the first line:
// - one-day (first line shorter than 10 characters): the whole file is one stream of 21
//   items separated by commas, blanks or line ends; items 2, 5, 8, 10, 13, 16 and 20 are the
//   date, adv, dec, vol, upVol, downVol and oex, the volumes in ten-thousandths of millions;
// - multi-day: six blocks (adv, dec, vol, upVol, downVol, oex) of one heading line and one
//   data line "date,anything,value" a day; the day count is the number characters 1 to 5 of
//   the first line begin with, the volumes are in tenths of millions.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::keyin {

enum class DownloadLayout { OneDay, MultiDay };

inline constexpr std::size_t kOneDayItems = 21;
inline constexpr int kSeriesBlocks = 6;
inline constexpr std::int16_t kMaxDownloadDays = 32767;

struct Download {
  DownloadLayout layout = DownloadLayout::OneDay;
  std::int16_t days = 1;
  std::string spanText;              // as the header screen shows it
  std::string firstDateText;         // the first six characters of the span text
  float firstDate = 0;               // the number the first-date text begins with (YYMMDD)
  std::vector<DailyRecord> records;  // day 1 first, converted to the daily file's units
};

// What is wrong with a download: the 1-based line it was found on (0: the file as a whole)
// and an upper-case reason that fits one screen row.
struct DownloadFault {
  int line = 0;
  std::string reason;
  friend bool operator==(const DownloadFault&, const DownloadFault&) = default;
};

using ParsedDownload = std::variant<Download, DownloadFault>;

ParsedDownload parseDownload(std::string_view text);

}  // namespace zo::keyin
