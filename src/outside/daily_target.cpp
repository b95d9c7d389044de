#include "zo/outside/daily_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zo/outside/command_io.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

// A daily file is some 28 bytes a row against some 47 of CSV: asked to start writing every
// 256 KiB, a typical import's final flush has only its last part left to wait for (1 MiB,
// the default, leaves an import of 36,525 rows all of it).
constexpr std::int64_t kImportFlushStep = 256 * 1024;

// The records go out in blocks of this size.
constexpr std::size_t kBlockBytes = 4096 * static_cast<std::size_t>(kRecordSize);

RecordBytes lastRecordOf(const FileReader& daily, const std::string& file) {
  RecordBytes last{};
  const auto at = static_cast<off_t>(daily.size() - kRecordSize);
  ssize_t got;
  do got = ::pread(daily.descriptor(), last.data(), last.size(), at);
  while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(last.size())) {
    throw platform::PlatformError(
        "open", file, got < 0 ? std::strerror(errno) : "the file became shorter while it was read");
  }
  return last;
}

bool isMissing(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) != 0 && errno == ENOENT;  // a link to nothing makes its file
}

}  // namespace

DailyTarget::DailyTarget(std::string file, bool willWrite) : file_(std::move(file)) {
  if (willWrite) lock_.emplace(file_);
  if (!isMissing(file_)) existing_ = std::make_unique<FileReader>(file_, kMaxInputBytes, "open");
  const std::uint64_t bytes = existing_ ? existing_->size() : 0;
  if (bytes % kRecordSize != 0) {
    throw CommandFailure(file_ + ": length " + std::to_string(bytes) +
                         " bytes is not a multiple of 28; nothing appended (brx check " + file_ + ")");
  }
  count_ = bytes / kRecordSize;
  if (count_ > 0) lastDate_ = decodeRecord(lastRecordOf(*existing_, file_)).date;
}

DailyTarget::~DailyTarget() = default;

std::size_t DailyTarget::append(const std::function<void(const RecordRuns&)>& feed) {
  removeStaleReplacements(file_);
  std::size_t added = 0;
  const auto writeRecords = [&](FileSink& sink) {
    if (existing_)
      sink.copyFrom(existing_->descriptor(), file_, 0, static_cast<std::int64_t>(count_ * kRecordSize));
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    std::size_t used = 0;
    feed([&](std::span<const DailyRecord> run) {
      added += run.size();
      while (!run.empty()) {
        const std::size_t fits = std::min(run.size(), (kBlockBytes - used) / kRecordSize);
        if constexpr (kRecordIsItsBytes) {
          std::memcpy(block.get() + used, run.data(), fits * kRecordSize);
        } else {
          for (std::size_t i = 0; i < fits; ++i) {
            const RecordBytes bytes = encodeRecord(run[i]);
            std::memcpy(block.get() + used + i * kRecordSize, bytes.data(), bytes.size());
          }
        }
        used += fits * kRecordSize;
        run = run.subspan(fits);
        if (used == kBlockBytes) {
          sink.write(std::string_view(block.get(), used));
          used = 0;
        }
      }
    });
    sink.write(std::string_view(block.get(), used));
  };
  replaceFile(file_, writeRecords, kImportFlushStep);
  return added;
}

}  // namespace zo::brx
