// The frame around every program: the backend, the machine, and how the program ends.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/display_choice.h"
#include "process/process_signals.h"
#include "process/sibling_program.h"
#include "term/terminal_backend.h"
#include "window/window_backend.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

// A missing, malformed or out-of-range argument counts as 0, the same as no hand-over value. "12x"
// stops short of the end and "40000" exceeds the signed 16-bit range, so both give 0.
int handOverFrom(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return 0;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise spoil a good number.
  errno = 0;
  const long value = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || errno != 0 || value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

std::unique_ptr<ConsoleBackend> makeBackend() {
  const DisplayKind kind = chooseDisplay({std::getenv("ZO201_DISPLAY"), hasControllingTerminal(),
                                          std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")});
  if (kind == DisplayKind::Headless) return makeHeadlessBackend(headlessSettingsFromEnvironment());
  if (kind == DisplayKind::Window) return makeWindowBackend();
  return makeTerminalBackend();
}

// The platform's error report on the screen: the message on the bottom rows of a clear
// whole screen, so it stands out whatever was shown before; one longer than a row is broken at
// its last blank that leaves the rest a row, and goes on in the row below.
void showErrorReport(TextConsole& console, const std::string& message) {
  if (console.inGraphics()) console.leaveGraphics();
  console.resetTextWindow();
  constexpr std::size_t kRowText = 79;
  std::string first = message, second;
  if (message.size() > kRowText) {
    const std::size_t blank = message.rfind(' ', kRowText);
    const std::size_t cut = blank == std::string::npos || blank == 0 ? kRowText : blank;
    first = message.substr(0, cut);
    second = message.substr(message[cut] == ' ' ? cut + 1 : cut, kRowText);
  }
  console.setColor(15, 4);
  for (int row = second.empty() ? 24 : 23; row <= 24; ++row) {
    console.locate(row, 1);
    console.writeLine(std::string(80, ' '));
  }
  console.locate(second.empty() ? 24 : 23, 1);
  console.write(first.substr(0, kRowText));
  if (!second.empty()) {
    console.locate(24, 1);
    console.write(second);
  }
  console.setColor(7, 0);
  console.backend().present(console.screen(), nullptr, WaitKind::Pause);
}

std::string reportText(std::string_view programName, const PlatformError& error) {
  // what() is "OPERATION FILE: REASON", or the one line a refusal of its own gives the user.
  return std::string(programName) + ": " + error.what();
}

[[noreturn]] void replaceProcess(const std::filesystem::path& executable, int handOver) {
  std::vector<std::string> arguments{executable.filename().string()};
  if (handOver != 0) arguments.push_back(std::to_string(handOver));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  holdSignalsForSwitch();
  ::execv(executable.c_str(), argv.data());
  releaseSignalsAfterFailedSwitch();
  std::cerr << "cannot start " << executable.string() << ": " << std::strerror(errno) << "\n";
  std::exit(127);
}

}  // namespace

int runProgram(std::string_view programName, int argc, char** argv,
               const std::function<void(Machine&)>& program) {
  setUpProgramSignals();
  std::unique_ptr<ConsoleBackend> backend;
  try {
    backend = makeBackend();
  } catch (const PlatformError& error) {
    releaseSignalsHeldBySwitch();
    std::cerr << reportText(programName, error) << "\n";
    return 1;
  }
  // The backend's handlers are set: a signal held back across the switch to this program acts.
  releaseSignalsHeldBySwitch();

  std::optional<ProgramSwitchRequest> next;
  std::optional<std::filesystem::path> nextExecutable;
  std::string report;  // the platform's error report, for standard error once the terminal is back
  int status = 0;
  {
    TextConsole console(std::move(backend));
    GraphicsCanvas canvas;
    Machine machine{console, canvas, handOverFrom(argc, argv)};
    try {
      program(machine);
    } catch (const ProgramSwitchRequest& request) {
      next = request;
    } catch (const ProgramEnd& end) {
      status = end.status;
    } catch (const PlatformError& error) {
      report = reportText(programName, error);
    } catch (const std::exception& error) {
      report = std::string(programName) + ": internal error: " + error.what();
    } catch (...) {
      report = std::string(programName) + ": internal error";
    }

    if (next) {
      nextExecutable = siblingExecutable(next->programFile);
      if (!programExists(next->programFile)) {
        report = std::string(programName) + ": cannot start " + next->programFile + ": " +
                 (nextExecutable ? nextExecutable->string() : std::string("not a program name")) +
                 " not found";
        next.reset();
      }
    }
    try {
      ConsoleBackend& out = console.backend();
      if (!report.empty()) {
        status = 1;  // also when the display is gone and the report cannot be shown
        showErrorReport(console, report);
        out.event(event_kind::kError, report);
      }
      if (next) {
        out.event(event_kind::kSwitch, next->programFile + " " + std::to_string(next->handOverValue));
        out.prepareForSwitch();
      } else {
        out.event(event_kind::kExit, std::to_string(status));
        out.shutdown();
      }
    } catch (...) {
      // Leaving the display must not stop the report or the switch.
    }
  }  // the console, the canvas and the backend are gone: the terminal is the user's again

  if (!report.empty()) std::cerr << report << "\n";
  if (next) replaceProcess(*nextExecutable, next->handOverValue);
  return status;
}

}  // namespace zo::platform
