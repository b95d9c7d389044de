#pragma once
// DEF1 (chart defaults) and MEM1 (user memo): small CR LF text files of quoted strings and
// free-format numbers. Every save writes a temporary file and renames it over the old one.

#include <cstdint>
#include <filesystem>
#include <optional>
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
// holds control bytes, a quote left open or a number item that is text is refused, and so is
// a MEM1 whose items could not be written back as they stand (the message names the line and
// what to mend).
ChartDefaults chartDefaultsFromText(std::string text, const std::filesystem::path& path);
UserMemo userMemoFromText(std::string text, const std::filesystem::path& path);
// Writes all six items anew (for a MEM1 made from nothing: a new installation, a test).
void saveUserMemo(const UserMemo& memo, const std::filesystem::path& path = "MEM1");

// The items a program sets in MEM1. Every other item is written back exactly as the file holds
// it at the time of the write, its text byte for byte (a number as it was written, 70000
// too; a quoted text with its quotes; an unquoted one as it ran).
struct UserMemoChange {
  std::optional<std::int16_t> lastRecord = std::nullopt;
  std::optional<char> printerType = std::nullopt;
  std::optional<char> printerPort = std::nullopt;
};

// Read-modify-write under the directory's writer lock: reads MEM1 again, sets the items of
// `change` and writes the others back as they stand, so that what another program wrote since
// this one read MEM1 stays. Throws WriteRefused while another writer holds the lock, and
// PlatformError as loadUserMemo and a save do.
void changeUserMemo(const UserMemoChange& change, const std::filesystem::path& path = "MEM1");

// DEF1 as a program read it: the values and the file's bytes, which its save checks.
struct ChartDefaultsAsRead {
  ChartDefaults values;
  std::string bytes;
};
ChartDefaultsAsRead readChartDefaults(const std::filesystem::path& path = "DEF1");
// Writes all seven values under the writer lock, over exactly the file that was read: one
// that another program changed since (`read` no longer its bytes) is refused with WriteRefused
// and left as it is.
void saveChartDefaultsOver(const ChartDefaultsAsRead& read, const ChartDefaults& values,
                           const std::filesystem::path& path = "DEF1");

}  // namespace zo
