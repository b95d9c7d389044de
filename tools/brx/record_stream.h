#pragma once
// A daily file read record by record in blocks, for the commands that look at every record of
// a file of any size (check, export) without holding it whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "zo/shared/daily_file.h"
#include "zo/platform/file_replace.h"

namespace zo::brx {

class RecordStream {
 public:
  // Opens without waiting (a pipe at the name is refused, not waited on); anything but a
  // regular file is refused. Throws zo::platform::PlatformError naming the file.
  explicit RecordStream(const std::filesystem::path& path);

  std::uint64_t length() const { return file_.size(); }
  std::uint64_t recordCount() const { return length() / kRecordSize; }
  // Record n (from 1, at most recordCount()), read where it stands.
  DailyRecord recordAt(std::uint64_t n) const;
  // The next whole record from the start on; nothing after the last one.
  std::optional<DailyRecord> next();

 private:
  void fill();

  std::filesystem::path path_;
  FileReader file_;
  std::uint64_t delivered_ = 0;
  std::string block_;
  std::size_t blockPos_ = 0;
};

}  // namespace zo::brx
