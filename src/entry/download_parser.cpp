/*
 * Turns the text of a download into daily records or into one fault with its line number. The text
 * is cut into lines, and the length of the first line decides the layout: a short one means a
 * single day as a stream of items, a longer one means six blocks of lines, one block per series.
 * The header's fields are filled first, and the Download then moves into the layout's parser,
 * which adds the records. Lines and items are views into the caller's text, which must outlive the
 * parse, while the result holds its own strings and numbers.
 */
#include "zo/keyin/download_parser.h"

#include <cmath>
#include <limits>

#include "zo/shared/numbers.h"

namespace zo::keyin {
namespace {

constexpr std::size_t kOneDayHeaderLimit = 10;  // a first line shorter than this: one-day layout
// Volumes are scaled by layout: a one-day item of 1234567 becomes about 123.4567, while a
// multi-day value of 1234.5 becomes about 123.45.
constexpr float kOneDayVolumeScale = 0.0001f;
constexpr float kMultiDayVolumeScale = 0.1f;
constexpr char kDosEndOfFile = '\x1a';

// A text's number in single precision; beyond its range it is an infinity, never undefined.
float singleOf(std::string_view text) {
  const double value = textToNumber(text);
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!isBlank(c)) return false;
  }
  return true;
}

// The lines of the text (ended by CR LF, LF or CR alone, as a DOS program's line input takes
// them), up to a DOS end-of-file mark, without blank lines at the end (an editor or a transfer
// often leaves some).
std::vector<std::string_view> linesOf(std::string_view text) {
  // Without the mark, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find(kDosEndOfFile));
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // CR LF has to be taken as one line end. Counted as two, it would put an empty line after each
    // real one and shift both the block arithmetic and the line numbers in the faults. "A\r\nB\rC"
    // gives three lines.
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
  while (!lines.empty() && isBlankLine(lines.back())) lines.pop_back();
  return lines;
}

std::string_view lastCharacters(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string countText(std::size_t value) { return std::to_string(value); }

// An item keeps its line number, counted from 1, so that a wrong item count can be reported where
// it shows.
struct Item {
  std::string_view text;
  int line;
};

// The one-day stream: an item ends at a comma, a blank or a line end; blanks before an item
// are skipped, and a comma where an item should begin stands for an empty item.
std::vector<Item> itemsOf(const std::vector<std::string_view>& lines) {
  std::vector<Item> items;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const int lineNumber = static_cast<int>(index) + 1;
    std::size_t pos = 0;
    // Tells a comma that ends an item from one that stands for an empty item. "5,,7" gives 5, an
    // empty item and 7; "5 ,7" gives two items, because the comma after the blank still belongs to
    // the 5. It is set again for each line, so a comma at a line's end adds nothing.
    bool itemExpected = true;
    for (;;) {
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      if (pos >= line.size()) break;
      if (line[pos] == ',') {
        if (itemExpected) items.push_back({{}, lineNumber});
        ++pos;
        itemExpected = true;
        continue;
      }
      const std::size_t start = pos;
      while (pos < line.size() && line[pos] != ',' && !isBlank(line[pos])) ++pos;
      items.push_back({line.substr(start, pos - start), lineNumber});
      itemExpected = false;
    }
  }
  return items;
}

ParsedDownload parseOneDay(const std::vector<std::string_view>& lines, Download download) {
  const std::vector<Item> items = itemsOf(lines);
  if (items.size() > kOneDayItems) {
    // The index counts from 0, so this is the first item too many, and the fault names its line.
    return DownloadFault{items[kOneDayItems].line, "MORE THAN 21 ITEMS: A ONE-DAY DOWNLOAD HOLDS 21."};
  }
  if (items.size() < kOneDayItems) {
    const int line = items.empty() ? static_cast<int>(lines.size()) : items.back().line;
    return DownloadFault{line, "THE DOWNLOAD ENDS HERE AFTER " + countText(items.size()) +
                                   " ITEMS: A ONE-DAY DOWNLOAD HOLDS 21."};
  }
  // Item numbers count from 1, and the header line is part of the stream: item(2) reads items[1].
  // The count check above makes these indexes valid.
  const auto item = [&items](std::size_t number) { return singleOf(items[number - 1].text); };
  DailyRecord day;
  day.date = item(2);
  day.adv = item(5);
  day.dec = item(8);
  day.vol = item(10) * kOneDayVolumeScale;
  day.upVol = item(13) * kOneDayVolumeScale;
  day.downVol = item(16) * kOneDayVolumeScale;
  day.oex = item(20);
  download.records.push_back(day);
  return download;
}

ParsedDownload parseMultiDay(const std::vector<std::string_view>& lines, Download download) {
  const auto days = static_cast<std::size_t>(download.days);
  // A block is one heading line and one line per day. Two days give 3 lines a block and 18 lines
  // in all; the file's first line serves as the heading of the first block.
  const std::size_t blockLines = days + 1;
  const std::size_t needed = blockLines * kSeriesBlocks;
  // The import table of the download: six series of `days` values, the dates from block 1.
  std::vector<float> dates(days, 0.0f);
  std::vector<float> series(days * kSeriesBlocks, 0.0f);
  // Reads as many lines as there are, up to the needed number, before the length is judged. A
  // malformed data line is therefore reported ahead of a short or overlong file.
  for (std::size_t index = 0; index < std::min(lines.size(), needed); ++index) {
    const std::size_t inBlock = index % blockLines;
    if (inBlock == 0) continue;  // a heading line
    const std::string_view line = lines[index];
    const std::size_t firstComma = line.find(',');
    // When the first comma is missing, its npos is carried over, so the one test below covers both
    // commas.
    const std::size_t secondComma =
        firstComma == std::string_view::npos ? firstComma : line.find(',', firstComma + 1);
    if (secondComma == std::string_view::npos) {
      return DownloadFault{static_cast<int>(index) + 1, "A DATA LINE NEEDS TWO COMMAS: DATE,...,VALUE."};
    }
    const std::size_t block = index / blockLines;
    const std::size_t day = inBlock - 1;
    if (block == 0) dates[day] = singleOf(line.substr(0, firstComma));
    series[block * days + day] = singleOf(line.substr(secondComma + 1));
  }
  if (lines.size() < needed) {
    return DownloadFault{static_cast<int>(lines.size()), "THE DOWNLOAD ENDS HERE: SIX BLOCKS OF " +
                                                             countText(blockLines) + " LINES NEED " +
                                                             countText(needed) + " LINES."};
  }
  if (lines.size() > needed) {
    return DownloadFault{
        static_cast<int>(needed) + 1,
        "A SEVENTH BLOCK BEGINS HERE: A DOWNLOAD HOLDS SIX BLOCKS OF " + countText(blockLines) + " LINES."};
  }
  const auto value = [&series, days](std::size_t block, std::size_t day) {
    return series[block * days + day];
  };
  // Turns the six series into one record per day, in the order of the file. The length checks
  // above ensure that each cell was filled from a line.
  for (std::size_t day = 0; day < days; ++day) {
    DailyRecord record;
    record.date = dates[day];
    record.adv = value(0, day);
    record.dec = value(1, day);
    record.vol = value(2, day) * kMultiDayVolumeScale;
    record.upVol = value(3, day) * kMultiDayVolumeScale;
    record.downVol = value(4, day) * kMultiDayVolumeScale;
    record.oex = value(5, day);
    download.records.push_back(record);
  }
  return download;
}

}  // namespace

ParsedDownload parseDownload(std::string_view text) {
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.empty()) return DownloadFault{0, "THE FILE IS EMPTY."};
  const std::string_view header = lines.front();
  Download download;
  if (header.size() < kOneDayHeaderLimit) {
    download.layout = DownloadLayout::OneDay;
    download.days = 1;
    download.spanText = std::string(lastCharacters(header, 6));
  } else {
    download.layout = DownloadLayout::MultiDay;
    const double count = textToNumber(header.substr(0, 5));
    // Written as a negated condition so that NaN is refused too. The check must precede the cast,
    // since a value outside the range of int16_t would make it undefined.
    if (!(count >= 1 && count <= kMaxDownloadDays && count == std::floor(count))) {
      return DownloadFault{1, "THE DAY COUNT IN COLUMNS 1 TO 5 MUST BE A WHOLE NUMBER FROM 1 TO 32767."};
    }
    download.days = static_cast<std::int16_t>(count);
    const std::string_view lastFifteen = lastCharacters(header, 15);
    // Drops the last two of the final 15 characters. A header ending in "111111-222222xx" gives
    // the span "111111-222222", whose first six characters become the first date, 111111.
    download.spanText =
        std::string(lastFifteen.substr(0, lastFifteen.size() - std::min<std::size_t>(2, lastFifteen.size())));
  }
  download.firstDateText = download.spanText.substr(0, 6);
  download.firstDate = singleOf(download.firstDateText);
  if (download.layout == DownloadLayout::OneDay) return parseOneDay(lines, std::move(download));
  return parseMultiDay(lines, std::move(download));
}

}  // namespace zo::keyin
