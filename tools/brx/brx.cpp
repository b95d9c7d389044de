/*
 * Holds the table of commands and the way from a command line to one of them. run picks out the
 * command name and hands the rest to runCommand, which looks the name up, answers a request for
 * help itself and otherwise passes the table's function to runReported. The same table feeds the
 * command list and each command's help, so a new entry shows up in all of them. At the end run
 * flushes standard output and may turn a success into a failure, so the status from runCommand is
 * not yet the program's exit status.
 */
#include "brx.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>

#include "command_chart.h"
#include "command_print.h"
#include "command_series.h"
#include "zo/platform/platform_error.h"

namespace zo::brx {
namespace {

// One entry per command; a new command is one more line here and one more file.
constexpr std::array kCommands{
    Command{"demo", "[--nyse | --nyse-long [--from DATE]] DIR",
            "write a deterministic demo installation (BRX.NDX, DEF1, MEM1, batch files) into DIR",
            demoDetails, runDemo},
    Command{"init", "DIR", "write DEF1, MEM1 and the two batch files into DIR where they are missing",
            initDetails, runInit},
    Command{"check", "FILE", "report the record count, the date range and every problem of a daily file",
            checkDetails, runCheck},
    Command{"export", "FILE [--out CSV | --series DIR] [--from DATE] [--to DATE]",
            "write a daily file as CSV, or as one file a series", exportDetails, runExport},
    Command{"import", "[OPTIONS] CSV|NAME=FILE... FILE",
            "append the days of a CSV, a table or series files to a daily file (created if absent)",
            importDetails, runImport},
    Command{"breadth", "DIR --index INDEX.csv [--from DATE] [--to DATE] (--csv OUT.csv | FILE)",
            "the daily file's days counted from a folder of stock price histories", breadthDetails,
            runBreadth},
    Command{"series", "DIR --end N --key K [--periods P] [--percent X] [--zoom Z]",
            "one chart's indicator series and scale ranges as CSV", seriesDetails, runSeries},
    Command{"chart", "DIR --end N --key K [--periods P] [--percent X] [--zoom Z] --png FILE",
            "one chart drawn as the chart program shows it, as a PNG", chartDetails, runChart},
    Command{"print", "STREAM --pdf FILE | --png FILE [--printer E|L]",
            "a printer stream saved earlier (LPT1.PRN) drawn as PDF or PNG pages", printDetails, runPrint},
};

bool isHelpOption(std::string_view arg) { return arg == "--help" || arg == "-h"; }

void printOverview(std::ostream& out) {
  out << "usage: brx COMMAND [ARGUMENTS]\n"
         "The command-line companion for the daily file BRX.NDX and the settings files.\n\n"
         "commands:\n";
  for (const Command& command : kCommands) {
    std::string line = "  " + std::string(command.name) + " " + std::string(command.synopsis);
    // Pads to column 28, or by two spaces when the synopsis is longer. "  init DIR" has 10
    // characters and grows to 28, so the summaries of short entries line up.
    line.resize(std::max<std::size_t>(line.size() + 2, 28), ' ');
    out << line << command.summary << "\n";
  }
  out << "\nbrx COMMAND --help describes one command. After \"--\" every argument is a file or\n"
         "directory name, even one that starts with '-'. Exit status: 0 success, 1 input or target\n"
         "refused (check: problems found), 2 wrong command line or a file error, 3 another program\n"
         "was changing the data directory's files (nothing written: run it again when that one is\n"
         "done).\n";
}

void printCommandHelp(const Command& command, std::ostream& out) {
  out << "usage: brx " << command.name << " " << command.synopsis << "\n"
      << command.summary << "\n\n"
      << command.details();
}

}  // namespace

std::span<const Command> commands() { return kCommands; }

// Looks at the stream's state and does not flush, so bytes still in the buffer are not covered
// unless the caller flushes first.
void requireWritten(std::ostream& out) {
  if (out) return;
  // Copied before the exception is built, because making its strings may change errno.
  const int error = errno;
  throw platform::PlatformError("write", "standard output",
                                error != 0 ? std::strerror(error) : "the output took no more bytes");
}

// The result points into the constant table: it stays valid for the whole run and is not to be
// freed. An unknown name gives nullptr.
const Command* findCommand(std::string_view name) {
  auto found = std::find_if(kCommands.begin(), kCommands.end(),
                            [name](const Command& command) { return command.name == name; });
  return found == kCommands.end() ? nullptr : &*found;
}

int runCommand(std::string_view name, const CommandArgs& args, CommandIo& io) {
  const Command* command = findCommand(name);
  if (command == nullptr) {
    io.err << "brx: unknown command \"" << name << "\" (brx --help lists the commands)\n";
    return kExitUsage;
  }
  // Arguments after "--" are names, so "check -- --help" means a file called --help. Without "--"
  // the whole list is searched.
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  // A help option anywhere before "--" wins over the other arguments: the command does not run,
  // and the status is success.
  if (std::any_of(args.begin(), optionsEnd, [](const std::string& arg) { return isHelpOption(arg); })) {
    printCommandHelp(*command, io.out);
    return kExitOk;
  }
  return runReported(name, command->run, args, io);
}

int run(int argc, char** argv) {
  CommandIo io{std::cout, std::cerr, std::cin, ::isatty(STDERR_FILENO) == 1};
  if (argc < 2) {
    std::cerr << "brx: missing command (brx --help lists the commands)\n";
    return kExitUsage;
  }
  std::string_view name = argv[1];
  std::string label = "brx: ";  // how a failure below begins: "brx: NAME: " for a command
  int status = kExitOk;
  // "help NAME" is run as "NAME --help", so an unknown NAME gets the same message and status as it
  // would as a command.
  if (name == "help" && argc > 2) {
    label += std::string(argv[2]) + ": ";
    status = runCommand(argv[2], {"--help"}, io);
  } else if (isHelpOption(name) || name == "help") {
    printOverview(std::cout);
  } else {
    label += std::string(name) + ": ";
    status = runCommand(name, CommandArgs(argv + 2, argv + argc), io);
  }
  // Whatever was written and the buffer still holds must reach its reader: a full disk
  // behind standard output is a failure, not a success (for the help texts too).
  errno = 0;
  // errno was cleared just before, so a value found after the flush comes from the flush and not
  // from some earlier call.
  std::cout.flush();
  // A command that already failed keeps its own status and message; this replaces a success alone.
  if (!std::cout && status == kExitOk) {
    std::cerr << label << "write standard output: "
              << (errno != 0 ? std::strerror(errno) : "the output took no more bytes") << "\n";
    return kExitUsage;
  }
  return status;
}

}  // namespace zo::brx
