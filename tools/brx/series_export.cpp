#include "series_export.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "record_stream.h"
#include "zo/outside/daily_bytes.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

// Rows are written in blocks of about this many bytes.
constexpr std::size_t kBlockBytes = 1 << 16;

std::string shortestDouble(double value) {
  char text[512];  // room for the fixed form of any double a single-precision volume makes
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

double readBack(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// brx import makes the total of up + down + unchanged volume from their texts read in double
// precision, summed in that order and rounded to single precision: the text chosen here is
// one for which that gives the total back, the single-precision text where it does, which is
// short, else the double-precision one.
std::string unchangedVolumeText(const DailyRecord& record) {
  const double up = readBack(numberText(record.upVol)), down = readBack(numberText(record.downVol));
  const double unchanged = static_cast<double>(record.vol) - up - down;
  const std::string single = numberText(static_cast<float>(unchanged));
  if (static_cast<float>(up + down + readBack(single)) == record.vol) return single;
  return shortestDouble(unchanged);
}

std::string dayText(float date) {
  const std::optional<CalendarDate> day = yymmddDate(date);
  if (!day) return numberText(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", day->year, day->month, day->day);
  return text;
}

bool inRange(const DailyRecord& record, const DayRange& range) {
  if (!range.from && !range.to) return true;
  const std::optional<CalendarDate> day = yymmddDate(record.date);
  return day && range.holds(*day);
}

}  // namespace

std::string seriesValueText(const DailyRecord& record, Series series) {
  switch (series) {
    case Series::Adv:
      return numberText(record.adv);
    case Series::Dec:
      return numberText(record.dec);
    case Series::Vol:
      return numberText(record.vol);
    case Series::UpVol:
      return numberText(record.upVol);
    case Series::DownVol:
      return numberText(record.downVol);
    case Series::UnchVol:
      return unchangedVolumeText(record);
    case Series::Oex:
      return numberText(record.oex);
  }
  return {};
}

std::size_t exportSeries(const std::filesystem::path& file, const DayRange& range,
                         const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw platform::PlatformError("create directory", directory.string(), error.message());
  std::size_t count = 0;
  for (const SeriesFile& target : kSeriesFiles) {
    const std::filesystem::path path = directory / target.name;
    refuseTargetThatIs("--series", path.string(), file, "the daily file " + file.string());
    removeStaleReplacements(path);
    // Each file a pass of its own over the daily file, which is never held whole.
    RecordStream records(file);
    count = 0;
    replaceFile(path, [&](FileSink& sink) {
      std::string block;
      while (const auto record = records.next()) {
        if (!inRange(*record, range)) continue;
        block += dayText(record->date) + ", " + seriesValueText(*record, target.series) + "\n";
        ++count;
        if (block.size() >= kBlockBytes) {
          sink.write(block);
          block.clear();
        }
      }
      sink.write(block);
    });
  }
  return count;
}

}  // namespace zo::brx
