#pragma once
// A writer run in a directory of its own, watched by strace: each call that opens, writes,
// flushes, closes, renames or removes a file is logged with the paths behind its descriptors,
// and one fault can be injected at the nth call of a name (strace's when=).

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zo::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Every regular file of a directory by name, with its bytes.
using Files = std::map<std::string, std::string>;
Files filesIn(const std::filesystem::path& dir);

bool straceAvailable();

struct RunOutcome {
  int status = -1;    // the exit status, or 128 + the signal that ended the run
  std::string err;    // standard error
  std::string trace;  // the headless trace, when the environment sets ZO201_TRACE=../trace.txt
  std::string log;    // strace's log; empty for a run that is not watched
};

// Runs `command` in `dir` with the test's environment plus `environment`; watched by strace
// when `watched`, with `inject` (e.g. "write:error=ENOSPC:when=3+") when it is not empty.
RunOutcome runIn(const std::filesystem::path& dir, const std::vector<std::string>& command,
                 const Environment& environment, bool watched, const std::string& inject = "");

// One logged call of the run's first process.
struct FileCall {
  std::string call;  // "openat", "pwrite64", ...
  int number = 0;    // the how-manyth call of that name in the process, from 1
  std::string line;  // as strace logged it
};
std::vector<FileCall> fileCallsOf(const std::string& log);

// Whether a logged call in a run in `dir` touches `file` there (by its name, through a
// descriptor, or as the temporary file of its replacement, also one of a fixed name), the
// directory's writer lock file, or the directory itself.
bool touchesFile(const std::string& line, const std::string& file, const std::filesystem::path& dir,
                 const std::string& fixedTemporary = "");
bool touchesDirectory(const std::string& line, const std::filesystem::path& dir);
// Whether a logged call is one on the directory's writer lock file through its descriptor
// (the note of who holds the lock written into it, its close).
bool onTheWriterLock(const std::string& line);

// A logged call as it reads in any run: without the process, the result, the run's directory
// (written DIR), the random part of a temporary file's name and the process number written
// into the writer lock file (with the length of that note).
std::string callText(const std::string& line, const std::filesystem::path& dir);

// The name of a temporary file a replacement of `file` leaves when it is interrupted (or the
// fixed name some replacement uses).
bool isTemporaryOf(const std::string& name, const std::string& file, const std::string& fixedTemporary = "");

}  // namespace zo::test
