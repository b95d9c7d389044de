#pragma once
// DEF1 (chart defaults) and MEM1 (user memo): small CR LF text files of quoted strings and
// free-format numbers. Every save writes a temporary file and renames it over the old one.

#include <cstdint>
#include <filesystem>
#include <string>

namespace zo {

// The seven chart defaults as the defaults program holds them (all single precision).
// The chart program rounds items 1, 3, 4 and 5 to whole numbers with toInt16.
struct ChartDefaults {
  float priceAverage = 30;
  float oexDowFactor = 8.5f;
  float shortDtoAverage = 3;
  float longAverage = 20;
  float shortAverage = 10;
  float envelopeFraction = .05f;
  float obOsFraction = .6f;
  friend bool operator==(const ChartDefaults&, const ChartDefaults&) = default;
};

struct UserMemo {
  std::int16_t lastRecord = 0;
  std::int16_t reservedNumber = 0;
  std::string reservedText1;
  std::string reservedText2;
  std::string printerType = "E";  // "E" dot matrix, "L" laser
  std::string printerPort = "1";  // "1" LPT1, "2" LPT2
  friend bool operator==(const UserMemo&, const UserMemo&) = default;
};

// Missing or short files throw zo::platform::PlatformError naming the file.
ChartDefaults loadChartDefaults(const std::filesystem::path& path = "DEF1");
void saveChartDefaults(const ChartDefaults& defaults, const std::filesystem::path& path = "DEF1");
UserMemo loadUserMemo(const std::filesystem::path& path = "MEM1");
// The same from a file's bytes already read; `path` names the file in messages. A file that
// holds control bytes, a quote left open or a number item that is text is refused.
ChartDefaults chartDefaultsFromText(std::string text, const std::filesystem::path& path);
UserMemo userMemoFromText(std::string text, const std::filesystem::path& path);
void saveUserMemo(const UserMemo& memo, const std::filesystem::path& path = "MEM1");

}  // namespace zo
