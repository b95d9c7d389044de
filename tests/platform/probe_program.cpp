// A small program on the platform for end-to-end tests of the program frame, the headless
// backend and the session runner. It reads a command line and does what it names.

#include <string>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace {

using namespace zo::platform;

// Runs a command loop in which each typed word exercises one platform service and leaves its
// result on the screen or in the session's trace. The screen and the F10 trap are set up first,
// then a line is read and compared with each command in turn. Unknown words match nothing and lead
// to the next prompt. The loop has no break: a switch, an exception or the end of the key script
// ends it.
void probe(Machine& machine) {
  TextConsole& console = machine.console;
  console.setColor(11, 1);
  console.clear();
  console.locate(1, 1);
  console.write("PROBE " + std::to_string(machine.handOverValue));
  console.armTrap({key::F10}, [&] { machine.switchTo("ZOPROBE.EXE", 9); });
  console.locate(3, 1);
  for (;;) {
    const std::string command = console.readLine("COMMAND? ");
    if (command == "SWITCH") machine.switchTo("zoprobe.exe", 7);
    // No hand-over value is given, which the trace shows as 0.
    if (command == "RESTART") machine.switchTo("ZOPROBE.EXE");
    if (command == "MISSING") machine.switchTo("NOSUCH.EXE");
    if (command == "SHELL")
      console.writeLine("SHELL " + std::to_string(machine.runShell("echo ran > shell.out; exit 3")));
    if (command == "PRINT") {
      PrinterChannel printer = machine.openPrinter("LPT1:");
      // Two writes for one line of five bytes, so a session can check that they are traced as one
      // run.
      printer.write("AB");
      printer.write("C\r\n");
      printer.close();
    }
    if (command == "SCREEN") {
      // There is no close here; the channel ends with its scope.
      PrinterChannel screen = machine.openPrinter("SCRN:");
      screen.write("ON SCREEN\r\n");
    }
    if (command == "STATUS") {
      console.writeLine("STATUS " + std::to_string(machine.printerStatus(0)) + " " +
                        std::to_string(machine.printerStatus(1)));
    }
    if (command == "TONE") {
      console.tone(999, 1);
      console.beep();
    }
    if (command == "FAIL") throw PlatformError("open", "BRX.NDX", "No such file or directory");
    if (command == "POLL") {
      // Waits for Space by polling, as the programs' confirmation loops do.
      for (;;) {
        const std::optional<KeyCode> key = console.pollKey();
        // An empty poll compares unequal to Space, as does another key, so both go round again and
        // the other key is dropped.
        if (key == key::Space) break;
      }
      console.writeLine("SPACE SEEN");
    }
    if (command == "PAUSE") {
      console.pause(2);
      // Tells the two ends of the pause apart: a key that cut it short is still pending and is
      // taken here.
      const std::optional<KeyCode> key = console.pollKey();
      console.writeLine(key ? "PAUSE KEY " + std::to_string(*key) : "PAUSE RAN OUT");
    }
    if (command == "GRAPHICS") {
      machine.canvas.clear(1);
      machine.canvas.line(0, 0, 639, 349, 14);
      console.enterGraphics(machine.canvas);
      // This wait happens in graphics mode, which is where the session gets its picture of the
      // canvas.
      console.readKey();
      console.leaveGraphics();
    }
    if (command == "END") throw ProgramEnd{5};
  }
}

}  // namespace

int main(int argc, char** argv) { return runProgram("ZOPROBE", argc, argv, probe); }
