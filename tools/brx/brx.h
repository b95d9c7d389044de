#pragma once
// brx: the command-line companion for the data (demo installation, file check, CSV out and in).
// Each command is one function over its arguments and streams, so tests call it directly.

#include <iosfwd>
#include <span>
#include <string_view>

#include "zo/outside/command_io.h"

namespace zo::brx {

struct Command {
  std::string_view name;
  std::string_view synopsis;      // the arguments, as in "brx demo DIR"
  std::string_view summary;       // one line for the command list
  std::string_view (*details)();  // the rest of "brx NAME --help"
  CommandFunction run;
};

std::span<const Command> commands();

// Throws zo::platform::PlatformError when `out` (standard output) refused what was written to
// it: a report or a CSV nobody can read is a failure (exit 2), never a success.
void requireWritten(std::ostream& out);
const Command* findCommand(std::string_view name);

// Runs one command with "--help" handled and every failure turned into a one-line message
// "brx: NAME: reason" on io.err; returns the exit status.
int runCommand(std::string_view name, const CommandArgs& args, CommandIo& io);

// The whole command line of brx; returns the exit status.
int run(int argc, char** argv);

// The commands, one file each (import and init, which the main menu runs too, are declared in
// zo/outside/command_io.h), and the help texts of them all.
int runDemo(const CommandArgs& args, CommandIo& io);
int runCheck(const CommandArgs& args, CommandIo& io);
int runExport(const CommandArgs& args, CommandIo& io);
int runBreadth(const CommandArgs& args, CommandIo& io);
std::string_view demoDetails();
std::string_view checkDetails();
std::string_view exportDetails();
std::string_view importDetails();
std::string_view initDetails();
std::string_view breadthDetails();

}  // namespace zo::brx
