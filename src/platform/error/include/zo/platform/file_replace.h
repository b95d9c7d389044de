#pragma once
// Whole files: the bounded reader, and the safe whole-file replacement every writer of a whole
// file uses (settings files, the daily file's rewrites, brx). The new content goes to a
// temporary file beside the target, is flushed to the disk and renamed over the target, and
// the directory is flushed: an interruption at any moment leaves the old file or the new one.
// The disk starts taking a large new content while it is still being written, so that the
// final flush has little left to wait for.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "zo/platform/regular_file.h"

namespace zo {

// The temporary files of a replacement: ".NAME.zo-XXXXXX" beside the file NAME.
inline constexpr std::string_view kReplacementMarker = ".zo-";

// Where the new content of a replacement goes.
class FileSink {
 public:
  virtual ~FileSink() = default;
  // Writes all of `bytes`; throws PlatformError naming the target on failure (a full disk).
  virtual void write(std::string_view bytes) = 0;
  // Appends `length` bytes of the open regular file `source` from byte `offset` on, written
  // straight from a mapping of it (large ranges) or through a buffer. A source that does not
  // hold them all, before or after, throws PlatformError naming `sourceName`.
  virtual void copyFrom(int source, const std::filesystem::path& sourceName, std::int64_t offset,
                        std::int64_t length) = 0;
};

// How many bytes a replacement writes before it asks the disk to start writing them: large
// enough that the asking costs little beside the writing, small enough that the final flush
// has little left. A caller whose content is small may choose a smaller step.
inline constexpr std::int64_t kDefaultFlushStep = std::int64_t{1} << 20;

// Replaces `target` with what `writeContent` writes into the sink. A symbolic link is
// followed: its target is replaced and the link stays. A missing target is created with an
// ordinary new file's permissions; an existing one keeps its permissions, and its owner and
// group where the user may give them. A target that exists and is not a regular file (a
// directory, a device, a FIFO), or that its user may not write, is refused. If
// `writeContent` throws, the temporary file is removed and the target is untouched.
// Failures throw zo::platform::PlatformError naming the target and the reason.
void replaceFile(const std::filesystem::path& target, const std::function<void(FileSink&)>& writeContent,
                 std::int64_t flushStep = kDefaultFlushStep);
void replaceFileContents(const std::filesystem::path& target, std::string_view content);
// The same through a temporary file of a fixed name in the target's directory (the deletion
// program's "BRX.$$$"); one of that name left by an interrupted run is replaced.
void replaceFileThrough(const std::filesystem::path& target, std::string_view temporaryName,
                        const std::function<void(FileSink&)>& writeContent);

// The whole content of a regular file of at most `maxBytes` bytes. A missing file, a
// directory, a FIFO or device (never waited on), and a larger file are refused with a
// PlatformError of `operation` naming the file.
std::string readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                          const char* operation = "read");

// The one reader of the files the suite reads: a regular file of at most `maxBytes` bytes,
// opened without waiting (platform::openRegularFile), read piece by piece into the caller's
// buffer (a large file is then never held whole) or where it stands. Opening refuses what
// readWholeFile refuses, with the same messages (`expected` says what should have stood at the
// name); failures throw PlatformError of `operation` naming the file (of `readOperation`, where
// given, once the file is open).
class FileReader {
 public:
  // The bound of a reader that never holds the file whole (records read where they stand).
  static constexpr std::uint64_t kAnySize = ~std::uint64_t{0};

  FileReader(const std::filesystem::path& path, std::uint64_t maxBytes, const char* operation = "read",
             platform::ExpectedFile expected = {}, const char* readOperation = nullptr);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();
  // The size the file had when it was opened, and the open descriptor (for FileSink::copyFrom).
  std::uint64_t size() const { return size_; }
  int descriptor() const { return fd_; }
  // Up to `room` next bytes into `buffer`, how many; 0 at the end of the file or once
  // `maxBytes` have been read (a file that grew beyond them is read no further).
  std::size_t read(char* buffer, std::size_t room);
  // The rest of the file into `text` (its room kept for the next file), at most `maxBytes` in
  // all; a file that grew while it was read is read up to that bound.
  void readRest(std::string& text);
  // Up to `size` bytes from byte `offset` on, as many as the file holds there: how many (fewer
  // only where the file ends before them). Not bounded by `maxBytes`, and the next read() is
  // left where it was.
  std::size_t readAt(void* buffer, std::size_t size, std::uint64_t offset) const;

 private:
  std::filesystem::path path_;
  const char* operation_;
  std::uint64_t left_;
  std::uint64_t size_ = 0;
  int fd_ = -1;
};

// Removes the temporary files an interrupted replacement of `target` left beside it, by their
// exact names only: ".NAME.zo-XXXXXX", and the other temporary names a user's data directory
// may hold, ".NAME.brx-XXXXXX" and "NAME.tmp-PID", which no user's file bears. Each program
// calls it at start for every file it rewrites whole.
void removeStaleReplacements(const std::filesystem::path& target);
// Removes the temporary file of the fixed name `temporaryName` that an interrupted
// replaceFileThrough of `target` left beside the file it writes (through symbolic links, the
// file they name), if it is a regular file.
void removeStaleFixedTemporary(const std::filesystem::path& target, std::string_view temporaryName);

}  // namespace zo
