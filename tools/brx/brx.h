#pragma once
// brx: the command-line companion for the data (demo installation, file check, CSV out and in).
// Each command is one function over its arguments and streams, so tests call it directly.

#include <iosfwd>
#include <span>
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

struct Command {
  std::string_view name;
  std::string_view synopsis;      // the arguments, as in "brx demo DIR"
  std::string_view summary;       // one line for the command list
  std::string_view (*details)();  // the rest of "brx NAME --help"
  CommandFunction run;
};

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

std::span<const Command> commands();

// Throws zo::platform::PlatformError when `out` (standard output) refused what was written to
// it: a report or a CSV nobody can read is a failure (exit 2), never a success.
void requireWritten(std::ostream& out);
const Command* findCommand(std::string_view name);

// Runs one command with "--help" handled and every failure turned into a one-line message
// "brx: NAME: reason" on io.err; returns the exit status.
int runCommand(std::string_view name, const CommandArgs& args, CommandIo& io);

// Runs one command's function with every failure turned into that one-line message (no
// "--help" here): for a program that runs a command without the rest of brx.
int runReported(std::string_view name, CommandFunction run, const CommandArgs& args, CommandIo& io);

// The whole command line of brx; returns the exit status.
int run(int argc, char** argv);

// The commands, one file each.
int runDemo(const CommandArgs& args, CommandIo& io);
int runCheck(const CommandArgs& args, CommandIo& io);
int runExport(const CommandArgs& args, CommandIo& io);
int runImport(const CommandArgs& args, CommandIo& io);
int runInit(const CommandArgs& args, CommandIo& io);
int runBreadth(const CommandArgs& args, CommandIo& io);
std::string_view demoDetails();
std::string_view checkDetails();
std::string_view exportDetails();
std::string_view importDetails();
std::string_view initDetails();
std::string_view breadthDetails();

}  // namespace zo::brx
