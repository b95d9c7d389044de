// The machine's services beyond the console: program switch, command shell and printers.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "process/process_signals.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::platform {

void Machine::switchTo(std::string_view programFile, int handOver) {
  // The exception unwinds the program to runProgram, which replaces the process only once the
  // console and backend are destroyed.
  throw ProgramSwitchRequest{std::string(programFile), handOver};
}

int Machine::runShell(std::string_view commandLine) {
  ConsoleBackend& backend = console.backend();
  const std::string command(commandLine);
  const bool keyboard = backend.shellHasKeyboard();
  backend.suspend();
  const pid_t child = fork();
  if (child == 0) {
    giveChildPlainSignals();
    if (!keyboard) {
      // With no keyboard to offer, the command reads end of file at once.
      const int nothing = ::open("/dev/null", O_RDONLY);
      if (nothing >= 0) ::dup2(nothing, 0);
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // _exit leaves the exit handlers and unflushed output copied from the parent alone; 127 is
    // also the shell's status for a command not found.
    _exit(127);
  }
  int status = 127;
  if (child > 0) {
    int waited = 0;
    while (::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    // As a shell reports it: exit code 3 gives 3, death by signal 9 gives 137.
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + (WIFSIGNALED(waited) ? WTERMSIG(waited) : 0);
  }
  // Saved here because resume and event may change errno before a failed fork is reported.
  const int forkError = errno;
  backend.resume();
  backend.event(event_kind::kShell, "status " + std::to_string(status) + ": " + command);
  if (child < 0) throw PlatformError("run", command, std::strerror(forkError));
  return status;
}

PrinterChannel Machine::openPrinter(std::string_view deviceName) {
  return PrinterChannel(deviceName, console);
}

int Machine::printerStatus(int printer) {
  // A status scripted by the backend wins, and the real port is then not queried.
  if (const std::optional<int> scripted = console.backend().scriptedPrinterStatus(printer)) return *scripted;
  return queryPrinterStatus(printer);
}

}  // namespace zo::platform
