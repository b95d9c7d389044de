// A small program on the platform for the window's tests under an X server: it shows a screen
// and writes every key it reads, with the lock states the window reported, to the file named by
// ZO201_PROBE_KEYS ("<code> <caps> <num>" a line); X ends it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace {

using namespace zo::platform;

void probe(Machine& machine) {
  TextConsole& console = machine.console;
  console.setColor(14, 1);
  console.clear();
  console.locate(2, 3);
  console.write("WINDOW PROBE: TYPE KEYS, X ENDS");
  const char* out = std::getenv("ZO201_PROBE_KEYS");
  for (;;) {
    const KeyCode key = console.readKey();
    const std::optional<LockStates> locks = console.backend().lockStates();
    if (out != nullptr) {
      if (FILE* file = std::fopen(out, "a")) {
        std::fprintf(file, "%d %d %d\n", key, locks && locks->capsLock ? 1 : 0,
                     locks && locks->numLock ? 1 : 0);
        std::fclose(file);
      }
    }
    console.locate(4, 3);
    console.write("LAST KEY " + std::to_string(key) + "      ");
    if (key == 'X' || key == 'x') throw ProgramEnd{0};
  }
}

}  // namespace

int main(int argc, char** argv) { return runProgram("ZOWINDOWPROBE", argc, argv, probe); }
