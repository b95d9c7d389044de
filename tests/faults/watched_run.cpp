/*
 * Runs a command in a child process, under strace when asked, and turns the log into counted calls
 * that a test can filter by file and compare between runs. The log from runIn goes to fileCallsOf,
 * whose numbers a caller can put into the when= of a later runIn. The touches checks then pick
 * lines by the paths in them, and callText strips what varies between runs. All of this is text
 * matching, so it depends on the options runIn gives strace.
 */
#include "watched_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "zo/shared/writer_lock.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// The calls a run is watched for; "?" lets a name the machine does not have pass.
constexpr const char* kWatchedCalls =
    "trace=openat,write,pwrite64,fsync,fdatasync,close,?rename,?renameat,?renameat2,?unlink,?unlinkat";

}  // namespace

Files filesIn(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Subdirectories are skipped, and the map sorts by name, so two results compare equal whatever
    // order the directory is read in.
    if (entry.is_regular_file()) files[entry.path().filename().string()] = fileBytes(entry.path());
  }
  return files;
}

bool straceAvailable() { return std::system("strace -V >/dev/null 2>&1") == 0; }

RunOutcome runIn(const fs::path& dir, const std::vector<std::string>& command, const Environment& environment,
                 bool watched, const std::string& inject) {
  // The logs go beside `dir`, not into it, so filesIn(dir) does not see them. Runs under one
  // parent share these names and must follow one another. `dir` must be absolute, because the
  // child opens `err` after its chdir.
  const fs::path log = dir.parent_path() / "strace.log";
  const fs::path err = dir.parent_path() / "stderr.txt";
  const fs::path trace = dir.parent_path() / "trace.txt";
  // Without this, a run that writes no log or trace would be given the previous run's.
  fs::remove(log);
  fs::remove(trace);
  std::vector<std::string> argv;
  if (watched) {
    // -f puts the process number in front of each line, which splitPid relies on; -y adds the path
    // behind each descriptor, which the touches checks search for.
    argv = {"strace", "-f", "-qq", "-y", "-o", log.string(), "-e", kWatchedCalls};
    if (!inject.empty()) argv.insert(argv.end(), {"-e", "inject=" + inject});
  }
  argv.insert(argv.end(), command.begin(), command.end());
  const pid_t child = ::fork();
  if (child == 0) {
    // _exit keeps the forked copy from running the test program's exit handlers or flushing its
    // buffers a second time.
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (watched) {
      // The leak checker cannot work under ptrace and would end every watched run in failure.
      const char* asan = std::getenv("ASAN_OPTIONS");
      // Appended last so that it overrides an earlier detect_leaks: "abort_on_error=1" becomes
      // "abort_on_error=1:detect_leaks=0".
      const std::string options =
          (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";
      ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    const int nothing = ::open("/dev/null", O_RDWR);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(errFd, 2);
    // execvp needs a null-terminated array; its pointers lead into `argv`, which must stay
    // unchanged from here on.
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(121);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  RunOutcome outcome;
  // strace ends the way its command did, so a watched run killed by SIGKILL (9) also gives 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.err = fileBytes(err);
  outcome.trace = fileBytes(trace);
  if (watched) outcome.log = fileBytes(log);
  return outcome;
}

namespace {

// "PID  rest": strace pads the process number to a width of its own.
std::pair<std::string, std::string> splitPid(const std::string& line) {
  const std::size_t space = line.find(' ');
  if (space == std::string::npos) return {line, ""};
  // With nothing but spaces after the number, the search gives npos and min turns it into an empty
  // rest.
  return {line.substr(0, space), line.substr(std::min(line.size(), line.find_first_not_of(' ', space)))};
}

}  // namespace

std::vector<FileCall> fileCallsOf(const std::string& log) {
  std::vector<FileCall> calls;
  std::map<std::string, int> counts;
  std::istringstream lines(log);
  std::string line;
  std::string firstPid;
  while (std::getline(lines, line)) {
    const auto [pid, rest] = splitPid(line);
    if (firstPid.empty()) firstPid = pid;
    if (pid != firstPid) continue;  // a child counts its calls on its own
    // "name(...": a call; "<... name resumed>", "+++ ..." and "--- ..." are not.
    std::size_t end = 0;
    while (end < rest.size() && (std::islower(static_cast<unsigned char>(rest[end])) ||
                                 std::isdigit(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
      ++end;
    // A call logged as unfinished still has its name and "(", so it counts once, and its resumed
    // line does not count again.
    if (end == 0 || end >= rest.size() || rest[end] != '(') continue;
    const std::string call = rest.substr(0, end);
    calls.push_back({call, ++counts[call], line});
  }
  return calls;
}

bool touchesFile(const std::string& line, const std::string& file, const fs::path& dir,
                 const std::string& fixedTemporary) {
  // The closing quote or ">" keeps BRX.NDX from matching BRX.NDX2. The temporary forms stay open
  // at the end because a random part follows.
  std::vector<std::string> forms{"\"" + file + "\"", "/" + file + "\"", "/" + file + ">",
                                 "/." + file + ".zo-", "\"." + file + ".zo-"};
  // The directory's writer lock, which every writer holds across its write.
  const std::string lock(kWriterLockName);
  for (const std::string& form : {"\"" + lock + "\"", "/" + lock + "\"", "/" + lock + ">"}) forms.push_back(form);
  if (!fixedTemporary.empty()) {
    for (const std::string& form :
         {"\"" + fixedTemporary + "\"", "/" + fixedTemporary + "\"", "/" + fixedTemporary + ">"})
      forms.push_back(form);
  }
  for (const std::string& form : forms) {
    if (line.find(form) != std::string::npos) return true;
  }
  return touchesDirectory(line, dir);
}

bool onTheWriterLock(const std::string& line) {
  return line.find("/" + std::string(kWriterLockName) + ">") != std::string::npos;
}

bool touchesDirectory(const std::string& line, const fs::path& dir) {
  // A descriptor of the directory, "4</tmp/run>" (the working directory of a call relative to
  // it reads "AT_FDCWD</tmp/run>": no step on the directory).
  const std::string decorated = "<" + fs::weakly_canonical(dir).string() + ">";
  // The search goes on after a rejected match, since one line can name AT_FDCWD first and a
  // numbered descriptor later.
  for (std::size_t at = line.find(decorated); at != std::string::npos; at = line.find(decorated, at + 1)) {
    if (at > 0 && std::isdigit(static_cast<unsigned char>(line[at - 1]))) return true;
  }
  return false;
}

std::string callText(const std::string& line, const fs::path& dir) {
  std::string text = splitPid(line).second;
  // The last " = " is taken because the written data may contain one too; an unfinished call has
  // no result and stays whole.
  text = text.substr(0, text.rfind(" = "));
  // strace prints resolved paths, so a symbolic link in `dir` must be resolved before the search.
  const std::string path = fs::weakly_canonical(dir).string();
  for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
    text.replace(at, path.size(), "DIR");
  for (std::size_t at = text.find(".zo-"); at != std::string::npos; at = text.find(".zo-", at + 4))
    text.replace(at + 4, std::min<std::size_t>(6, text.size() - at - 4), "XXXXXX");
  // The process number the writer lock's holder writes into the lock file.
  const std::string holder = "/" + std::string(kWriterLockName) + ">, \"";
  if (const std::size_t at = text.find(holder); at != std::string::npos) {
    const std::size_t digits = at + holder.size();
    std::size_t end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    text.replace(digits, end - digits, "PID");
    // And the length of the note, which the number's digits change.
    const std::size_t quote = text.find('"', digits);
    // For process 99999 the note `99999 BRX.NDX\n` is 14 bytes long, for 100000 it is 15; both
    // become LENGTH. A string strace cut short ends in `"...` and keeps its number.
    if (quote != std::string::npos && text.compare(quote, 3, "\", ") == 0) {
      std::size_t count = quote + 3;
      while (count < text.size() && std::isdigit(static_cast<unsigned char>(text[count]))) ++count;
      text.replace(quote + 3, count - quote - 3, "LENGTH");
    }
  }
  return text;
}

// ".BRX.NDX.zo-Ab12Cd" matches by its prefix, whatever the random part; a fixed name must match
// whole.
bool isTemporaryOf(const std::string& name, const std::string& file, const std::string& fixedTemporary) {
  return name.starts_with("." + file + ".zo-") || (!fixedTemporary.empty() && name == fixedTemporary);
}

}  // namespace zo::test
