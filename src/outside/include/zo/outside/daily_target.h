#pragma once
// The daily file an import adds days to: what it holds now (its count and last date, read
// once), and its one whole-file replacement by those records followed by the new ones. Every
// import, whatever its input, writes through here.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "zo/shared/daily_file.h"
#include "zo/platform/file_replace.h"
#include "zo/shared/writer_lock.h"

namespace zo::brx {

class DailyTarget {
 public:
  // Opens FILE when it exists (a link to nothing makes its file) and reads its last record;
  // refuses a length that is not a multiple of 28 bytes. Nothing is written. A target that
  // `willWrite` first takes the writer lock of FILE's directory, held until it goes (one
  // writer at a time from the reading of FILE to its replacement); a busy one is refused with
  // WriteRefused.
  explicit DailyTarget(std::string file, bool willWrite = true);
  DailyTarget(const DailyTarget&) = delete;
  DailyTarget& operator=(const DailyTarget&) = delete;
  ~DailyTarget();

  const std::string& file() const { return file_; }
  std::uint64_t count() const { return count_; }
  std::optional<float> lastDate() const { return lastDate_; }

  // Takes the records in runs, in order.
  using RecordRuns = std::function<void(std::span<const DailyRecord>)>;
  // Replaces FILE with its records followed by every record `feed` hands on, as one
  // whole-file replacement (temporary files an interrupted import left beside it removed
  // first); a throw from `feed` leaves FILE as it was. Returns how many records were added.
  std::size_t append(const std::function<void(const RecordRuns&)>& feed);

 private:
  std::string file_;
  std::optional<WriterLock> lock_;  // let go last, once the file is closed
  std::unique_ptr<FileReader> existing_;
  std::uint64_t count_ = 0;
  std::optional<float> lastDate_;
};

}  // namespace zo::brx
