#pragma once
// BRX.NDX: one 28-byte record per trading day, seven little-endian single-precision fields,
// oldest first. Record n (from 1) starts at byte (n - 1) x 28. No header, no trailer.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zo {

struct DailyRecord {
  float date = 0;     // YYMMDD
  float adv = 0;      // advancing issues
  float dec = 0;      // declining issues
  float vol = 0;      // total volume, millions of shares
  float upVol = 0;    // volume of advancing issues
  float downVol = 0;  // volume of declining issues
  float oex = 0;      // index close
  friend bool operator==(const DailyRecord&, const DailyRecord&) = default;
};

constexpr std::int64_t kRecordSize = 28;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// Whether a record in memory is its 28 bytes in the file (the seven little-endian
// single-precision fields in order, nothing between them, on a little-endian host): then
// records are read and written as they lie, without a field-by-field copy.
inline constexpr bool kRecordIsItsBytes =
    std::endian::native == std::endian::little && std::numeric_limits<float>::is_iec559 &&
    sizeof(DailyRecord) == kRecordSize && std::is_trivially_copyable_v<DailyRecord> &&
    offsetof(DailyRecord, date) == 0 && offsetof(DailyRecord, adv) == 4 && offsetof(DailyRecord, dec) == 8 &&
    offsetof(DailyRecord, vol) == 12 && offsetof(DailyRecord, upVol) == 16 &&
    offsetof(DailyRecord, downVol) == 20 && offsetof(DailyRecord, oex) == 24;

RecordBytes encodeRecord(const DailyRecord& record);
DailyRecord decodeRecord(const RecordBytes& bytes);

// Many records at once, for the programs that read or rewrite the file whole: the whole
// records at the start of `bytes` (a shorter tail is left out), and records to bytes.
std::vector<DailyRecord> decodeRecords(std::string_view bytes);
std::string encodeRecords(std::span<const DailyRecord> records);
void appendRecord(std::string& bytes, const DailyRecord& record);

// Every operation opens the file, does its one step and closes it again. Failures throw
// zo::platform::PlatformError naming the operation, the file and the reason.
class DailyFile {
 public:
  explicit DailyFile(std::filesystem::path path = "BRX.NDX");

  const std::filesystem::path& path() const { return path_; }
  // Whether a regular file stands at the name. A directory, a device, a pipe or a loop of
  // symbolic links there throws, naming the file and what it is.
  bool exists() const;
  // A missing file has length 0 (and so no records); other failures to look at it throw.
  std::int64_t sizeInBytes() const;
  // File length / 28, whole records only (a damaged tail is not a record).
  std::int64_t recordCount() const;
  // File length / 28 as the chart program computes it, in floating point.
  double exactRecordCount() const;

  // Reads slot n, 1 <= n <= recordCount(); anything else is an error, never garbage.
  DailyRecord readRecord(std::int64_t n) const;
  // Reads slots first .. last in one pass with the file opened once (the chart's window).
  std::vector<DailyRecord> readRecords(std::int64_t first, std::int64_t last) const;
  // Writes slot n, 1 <= n <= recordCount() + 1; count + 1 appends. One 28-byte write.
  // Writing record 1 creates a missing file; any other slot needs the file to exist.
  void writeRecord(std::int64_t n, const DailyRecord& record);

 private:
  std::filesystem::path path_;
};

}  // namespace zo
