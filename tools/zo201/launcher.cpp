/*
 * Turns the command line into a running menu. run() parses the arguments, picks the data
 * directory, finds the menu program, prepares the directory through in-process brx commands,
 * enters it and replaces its own process with the menu. Relative names are resolved against the
 * starting directory, so all work that depends on them comes before chdir. Bad arguments or no
 * directory to use give status 2, later failures 1.
 */
#include "launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <system_error>

#include "brx.h"

namespace zo::launcher {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: zo201 [--demo] [--] [DIR]\n"
    "Starts the ZO201 main menu in DIR, the directory that holds your daily file BRX.NDX and the\n"
    "settings files DEF1 and MEM1. Without DIR: your data directory, $XDG_DATA_HOME/zo201\n"
    "(~/.local/share/zo201 when XDG_DATA_HOME is not set). A directory that is missing is made,\n"
    "and missing settings files get the suggested values.\n"
    "  --demo     put the synthetic demo data into the directory when it holds no data yet\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "  --         the next argument is DIR, even when it starts with '-'\n"
    "brx (brx --help) brings your own data in and out.\n";

bool isAbsoluteDirectoryName(const char* text) { return text != nullptr && text[0] == '/'; }

// Runs one brx command in-process, its output to `out` and `err`.
int brxCommand(std::string_view name, const fs::path& directory, std::ostream& out, std::ostream& err) {
  // An empty stream, so a command that reads its input meets the end at once and does not wait on
  // the terminal.
  std::istringstream noInput;
  brx::CommandIo io{out, err, noInput};
  return brx::runCommand(name, {"--", directory.string()}, io);
}

// The headless settings name files relative to where zo201 was started; the menu runs in the
// data directory, so they are made absolute first.
void anchorHeadlessFiles() {
  for (const char* name : {"ZO201_KEYS", "ZO201_TRACE", "ZO201_SNAPSHOTS"}) {
    const char* value = std::getenv(name);
    // Unset, empty and absolute values stay as they are.
    if (value == nullptr || value[0] == '\0' || value[0] == '/') continue;
    std::error_code error;
    const fs::path absolute = fs::absolute(value, error);
    // Changes this process's own environment, which the menu inherits through execv. Started in
    // /home/u, a value of keys.txt becomes /home/u/keys.txt.
    if (!error) ::setenv(name, absolute.c_str(), 1);
  }
}

fs::path runningExecutable(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // Without a readable /proc link, argv[0] is resolved against the current directory, so this has
  // to be called before chdir.
  return error ? fs::absolute(argv0, error) : self;
}

}  // namespace

// Reads all arguments before anything acts on them, so an unknown option after --help is still an
// error. An empty argument counts as a directory name.
ParsedLaunch parseLaunch(const std::vector<std::string>& args) {
  LaunchRequest request;
  bool optionsEnded = false;  // after "--" the argument is the directory, even one that starts with '-'
  for (const std::string& arg : args) {
    // Only the first "--" ends the options; a second one is taken as the directory name.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded) {
      if (request.directory) return {std::nullopt, "zo201: one directory only (zo201 --help)"};
      request.directory = arg;
    } else if (arg == "--help" || arg == "-h") {
      request.help = true;
    } else if (arg == "--version") {
      request.version = true;
    } else if (arg == "--demo") {
      request.demo = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return {std::nullopt, "zo201: unknown option " + arg + " (zo201 --help)"};
    } else if (request.directory) {
      return {std::nullopt, "zo201: one directory only (zo201 --help)"};
    } else {
      request.directory = arg;
    }
  }
  return {request, {}};
}

// A relative XDG_DATA_HOME is passed over like an unset one, and HOME is tried next.
std::optional<fs::path> userDataDirectory(const char* xdgDataHome, const char* home) {
  if (isAbsoluteDirectoryName(xdgDataHome)) return fs::path(xdgDataHome) / "zo201";
  if (isAbsoluteDirectoryName(home)) return fs::path(home) / ".local" / "share" / "zo201";
  return std::nullopt;
}

bool prepareDataDirectory(const fs::path& directory, bool demo, std::ostream& out, std::ostream& err) {
  std::error_code error;
  // symlink_status does not follow links, so a BRX.NDX that is a dangling link counts as present
  // and no demo data is written.
  if (demo && !fs::exists(fs::symlink_status(directory / "BRX.NDX", error))) {
    if (fs::exists(directory / "DEF1", error) || fs::exists(directory / "MEM1", error)) {
      err << "zo201: " << directory.string()
          << " already holds settings but no daily file; --demo only fills a directory without them\n";
      return false;
    }
    if (brxCommand("demo", directory, out, err) != brx::kExitOk) return false;
  }
  // Runs with or without --demo, and after the demo data, because the check above takes existing
  // settings files as a reason to refuse.
  return brxCommand("init", directory, out, err) == brx::kExitOk;
}

std::optional<fs::path> menuExecutable(const fs::path& self) {
  // PREFIX/bin/zo201 finds PREFIX/libexec/zo201/vadoz (an absolute programs' directory is
  // taken as it stands).
  const fs::path directory = self.parent_path();
  // The order matters: a menu program beside zo201 wins over an installed one.
  for (const fs::path& candidate :
       {directory / "vadoz", directory.parent_path() / ZO_INSTALL_PROGRAM_DIR / "vadoz"}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

int run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedLaunch parsed = parseLaunch(args);
  if (!parsed.request) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  const LaunchRequest& request = *parsed.request;
  if (request.help) {
    std::cout << kUsage;
    return 0;
  }
  if (request.version) {
    std::cout << "zo201 " << ZO_VERSION << "\n";
    return 0;
  }
  std::optional<fs::path> directory = request.directory;
  if (!directory) directory = userDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!directory) {
    std::cerr << "zo201: neither XDG_DATA_HOME nor HOME names a directory; name one: zo201 DIR\n";
    return 2;
  }
  // Looked up before the directory is prepared, so a missing menu program leaves no new files
  // behind.
  const std::optional<fs::path> menu = menuExecutable(runningExecutable(argv[0]));
  if (!menu) {
    std::cerr << "zo201: the main menu program vadoz is not installed beside zo201\n";
    return 1;
  }
  // Collects what the brx commands report; it is not printed, so only refusals reach the user.
  std::ostringstream said;
  anchorHeadlessFiles();
  if (!prepareDataDirectory(*directory, request.demo, said, std::cerr)) return 1;
  // A relative DIR is used here for the last time; after this call it would name another place.
  if (::chdir(directory->c_str()) != 0) {
    std::cerr << "zo201: cannot enter " << directory->string() << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::string program = menu->string();
  // execv takes non-const pointers but does not change the text. On success it does not return, so
  // the lines after it handle failure only.
  char* const menuArgs[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execv(program.c_str(), menuArgs);
  std::cerr << "zo201: cannot start " << program << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace zo::launcher
