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

// The lines of the text one at a time (ended by CR LF, LF or CR alone, as a DOS program's
// line input takes them), up to a DOS end-of-file mark, and without blank lines at the end (an
// editor or a transfer often leaves some). Nothing is held but the place in the text, so a
// file of millions of lines costs no more memory than its own bytes.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text.substr(0, text.find(kDosEndOfFile))) {
    // How many lines count: those up to the last one that is not blank.
    std::string_view line;
    for (Lines all(rest_, 0); all.next(line);) {
      if (!isBlankLine(line)) count_ = all.read_;
    }
  }
  // How many lines the text has.
  std::size_t count() const { return count_; }
  // The next line into `line`, false after the last one.
  bool next(std::string_view& line) {
    if (read_ >= count_ || rest_.empty()) return false;
    const std::size_t end = rest_.find_first_of("\r\n");
    line = rest_.substr(0, end);
    ++read_;
    if (end == std::string_view::npos) {
      rest_ = {};
    } else {
      const bool crLf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
      rest_.remove_prefix(end + (crLf ? 2 : 1));
    }
    return true;
  }

 private:
  // Every line, blank ones at the end too.
  Lines(std::string_view text, int) : rest_(text), count_(static_cast<std::size_t>(-1)) {}

  std::string_view rest_;
  std::size_t count_ = 0;
  std::size_t read_ = 0;
};

std::string_view lastCharacters(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string countText(std::size_t value) { return std::to_string(value); }

// The one-day stream: an item ends at a comma, a blank or a line end; blanks before an item
// are skipped, and a comma where an item should begin stands for an empty item. Only the
// items a one-day download holds are kept, and the first one beyond them is noted by its line.
struct Items {
  std::vector<std::string_view> texts;  // the first 21
  std::size_t count = 0;                // up to 22: one more than a download holds
  int lastLine = 0;                     // the line of the last item counted
};

Items itemsOf(Lines lines) {
  Items items;
  const auto add = [&items](std::string_view text, int lineNumber) {
    if (items.count < kOneDayItems) items.texts.push_back(text);
    ++items.count;
    items.lastLine = lineNumber;
  };
  std::string_view line;
  for (int lineNumber = 1; items.count <= kOneDayItems && lines.next(line); ++lineNumber) {
    std::size_t pos = 0;
    bool itemExpected = true;
    while (items.count <= kOneDayItems) {
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      if (pos >= line.size()) break;
      if (line[pos] == ',') {
        if (itemExpected) add({}, lineNumber);
        ++pos;
        itemExpected = true;
        continue;
      }
      const std::size_t start = pos;
      while (pos < line.size() && line[pos] != ',' && !isBlank(line[pos])) ++pos;
      add(line.substr(start, pos - start), lineNumber);
      itemExpected = false;
    }
  }
  return items;
}

ParsedDownload parseOneDay(const Lines& lines, Download download) {
  const Items items = itemsOf(lines);
  if (items.count > kOneDayItems) {
    return DownloadFault{items.lastLine, "MORE THAN 21 ITEMS: A ONE-DAY DOWNLOAD HOLDS 21."};
  }
  if (items.count < kOneDayItems) {
    const int line = items.count == 0 ? static_cast<int>(lines.count()) : items.lastLine;
    return DownloadFault{line, "THE DOWNLOAD ENDS HERE AFTER " + countText(items.count) +
                                   " ITEMS: A ONE-DAY DOWNLOAD HOLDS 21."};
  }
  const auto item = [&items](std::size_t number) { return singleOf(items.texts[number - 1]); };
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

ParsedDownload parseMultiDay(Lines lines, Download download) {
  const auto days = static_cast<std::size_t>(download.days);
  const std::size_t blockLines = days + 1;
  const std::size_t needed = blockLines * kSeriesBlocks;
  // The import table of the download: six series of `days` values, the dates from block 1.
  std::vector<float> dates(days, 0.0f);
  std::vector<float> series(days * kSeriesBlocks, 0.0f);
  const std::size_t lineCount = lines.count();
  std::string_view line;
  for (std::size_t index = 0; index < needed && lines.next(line); ++index) {
    const std::size_t inBlock = index % blockLines;
    if (inBlock == 0) continue;  // a heading line
    const std::size_t firstComma = line.find(',');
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
  if (lineCount < needed) {
    return DownloadFault{static_cast<int>(lineCount), "THE DOWNLOAD ENDS HERE: SIX BLOCKS OF " +
                                                             countText(blockLines) + " LINES NEED " +
                                                             countText(needed) + " LINES."};
  }
  if (lineCount > needed) {
    return DownloadFault{
        static_cast<int>(needed) + 1,
        "A SEVENTH BLOCK BEGINS HERE: A DOWNLOAD HOLDS SIX BLOCKS OF " + countText(blockLines) + " LINES."};
  }
  const auto value = [&series, days](std::size_t block, std::size_t day) {
    return series[block * days + day];
  };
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
  const Lines lines(text);
  std::string_view header;
  if (!Lines(lines).next(header)) return DownloadFault{0, "THE FILE IS EMPTY."};
  Download download;
  if (header.size() < kOneDayHeaderLimit) {
    download.layout = DownloadLayout::OneDay;
    download.days = 1;
    download.spanText = std::string(lastCharacters(header, 6));
  } else {
    download.layout = DownloadLayout::MultiDay;
    const double count = textToNumber(header.substr(0, 5));
    if (!(count >= 1 && count <= kMaxDownloadDays && count == std::floor(count))) {
      return DownloadFault{1, "THE DAY COUNT IN COLUMNS 1 TO 5 MUST BE A WHOLE NUMBER FROM 1 TO 32767."};
    }
    download.days = static_cast<std::int16_t>(count);
    const std::string_view lastFifteen = lastCharacters(header, 15);
    download.spanText =
        std::string(lastFifteen.substr(0, lastFifteen.size() - std::min<std::size_t>(2, lastFifteen.size())));
  }
  download.firstDateText = download.spanText.substr(0, 6);
  download.firstDate = singleOf(download.firstDateText);
  if (download.layout == DownloadLayout::OneDay) return parseOneDay(lines, std::move(download));
  return parseMultiDay(lines, std::move(download));
}

}  // namespace zo::keyin
