#pragma once
// What a command over outside data is: a function over its arguments and streams with one exit
// status, its failures told apart by type and reported in one line. brx runs these commands from
// its command line, the main menu's import runs the very same ones in its own process.

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zo::brx {

// Exit statuses shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // the data or the target was refused (or check found problems)
constexpr int kExitUsage = 2;    // wrong command line, or a file could not be read or written
constexpr int kExitBusy = 3;     // another program was changing the data directory: nothing written

struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;  // import reads the CSV from here when it is named "-"
  bool errIsTerminal = false;  // a long import shows its progress on `err`
};

using CommandArgs = std::vector<std::string>;
using CommandFunction = int (*)(const CommandArgs& args, CommandIo& io);

// A command line that does not fit the command: reported with a pointer to --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command ran and refused its input or target; the message says why.
class CommandFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs one command's function with every failure turned into the one-line message
// "brx: NAME: reason" on io.err; returns the exit status.
int runReported(std::string_view name, CommandFunction run, const CommandArgs& args, CommandIo& io);

// Appends days from outside files to a daily file; gives a directory its settings files.
int runImport(const CommandArgs& args, CommandIo& io);
int runInit(const CommandArgs& args, CommandIo& io);

}  // namespace zo::brx
