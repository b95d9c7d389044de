#pragma once
// How one program of the suite runs: its platform services, the hand-over value it was
// started with, and the ways it ends (switch to another program, plain end, error report).

#include <functional>
#include <string>
#include <string_view>

#include "zo/platform/platform_error.h"

namespace zo::platform {

class TextConsole;
class GraphicsCanvas;
class PrinterChannel;

// Thrown to leave the program for another one ("VADOZ.EXE", or the program's own file for a
// fresh start). It unwinds to runProgram, which destroys everything in order and then
// replaces the process with the sibling executable. Nothing crosses but the files and the
// hand-over value.
struct ProgramSwitchRequest {
  std::string programFile;  // e.g. "KEYIN.EXE"
  int handOverValue = 0;
};

// Thrown to end the program normally, with the given exit status.
struct ProgramEnd {
  int status = 0;
};

struct Machine {
  TextConsole& console;
  GraphicsCanvas& canvas;
  int handOverValue;  // the program's first argument; 0 when none was left

  // Ends this program and starts another of the suite. Never returns.
  [[noreturn]] void switchTo(std::string_view programFile, int handOver = 0);
  // Runs a command line through /bin/sh on the same screen and waits for it; its exit status.
  int runShell(std::string_view commandLine);
  // Opens "LPT1:", "LPT2:" or "SCRN:" for output.
  PrinterChannel openPrinter(std::string_view deviceName);
  // The printer status byte of printer 0 (LPT1) or 1 (LPT2); callers test bit 3.
  int printerStatus(int printer);
};

// Whether the program file ("KEYIN.EXE") of a switch target is built beside this one.
bool programExists(std::string_view programFile);

// The body of every program's main: picks the backend (terminal or headless, from
// ZO201_DISPLAY), builds the machine, runs `program`, and carries out how it ended.
int runProgram(std::string_view programName, int argc, char** argv,
               const std::function<void(Machine&)>& program);

}  // namespace zo::platform
