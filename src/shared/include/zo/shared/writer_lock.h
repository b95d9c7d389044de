#pragma once
// One writer at a time on a data directory. Every program that changes BRX.NDX, DEF1 or MEM1
// holds the directory's writer lock from reading what it will change until its write or rename
// is done, and checks under the lock that the file is still the one it read. Readers never
// lock. The lock is an advisory lock on one file in the directory, so the kernel drops it when
// its holder dies, however it dies.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "zo/platform/platform_error.h"

namespace zo {

// The lock file, made by the first writer and removed by each writer as it lets go.
inline constexpr std::string_view kWriterLockName = ".zo201.lock";

// How long a writer waits for another one to finish before it refuses.
inline constexpr std::chrono::milliseconds kWriterPatience{2000};

// A write refused to keep another program's change: its message is the one line the user
// reads, in the programs' own capitals ("BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM ...").
class WriteRefused : public platform::PlatformError {
 public:
  WriteRefused(std::string operation, std::string file, std::string reason, std::string message)
      : PlatformError(std::move(operation), std::move(file), std::move(reason)), message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Held for as long as the object lives. `file` is the file about to be changed: its directory
// is the one locked, and its name is what the lock file tells a writer that has to wait.
class WriterLock {
 public:
  // Waits up to `patience` for another writer; then throws WriteRefused naming the file the
  // other one is changing and its process. A directory the user may not write (where no lock
  // file can be made, and no file replaced either) is not locked: the write itself then
  // succeeds or fails on its own. Other failures throw PlatformError naming the lock file.
  explicit WriterLock(const std::filesystem::path& file, std::chrono::milliseconds patience = kWriterPatience);
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  ~WriterLock();

 private:
  std::filesystem::path lockPath_;
  int fd_ = -1;
};

// Removes what interrupted replacements of `file` left beside it (removeStaleReplacements), but
// only while no other writer is at work: a temporary file beside the file may then be that
// writer's new content. When another one is busy, or no lock can be had, the leftovers wait
// for a later start.
void removeStaleReplacementsWhileNoOtherWriter(const std::filesystem::path& file);

// What a writer saw of a file when it read it: which file stood at the name (a link is
// followed) and how long it was. A missing file is a snapshot too.
struct FileSnapshot {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;
};

// The file at `path` now; failures to look at it other than its absence throw PlatformError.
FileSnapshot snapshotOf(const std::filesystem::path& path);

// Throws WriteRefused ("BRX.NDX WAS CHANGED BY ANOTHER PROGRAM ...") unless the file at `path`
// is still the one `seen` describes. Called under the writer lock, just before the write.
void requireUnchanged(const std::filesystem::path& path, const FileSnapshot& seen);

// The refusal requireUnchanged throws, for a writer that finds a change of its own kind (a
// record's bytes that are no longer those it read).
WriteRefused changedSinceRead(const std::filesystem::path& path);

}  // namespace zo
