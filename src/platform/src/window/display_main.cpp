// zo201-window: the display process a program of the suite starts for its window (see
// display_server.h). It is started with its end of the socket in ZO201_WINDOW_SERVE and is no
// command of its own.

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "window/display_protocol.h"
#include "window/display_server.h"

int main() {
  using namespace zo::platform::window;
  const char* serve = std::getenv(kServeVariable);
  if (serve == nullptr) {
    std::cerr << kDisplayProgram << ": started by the programs of the suite for their window, not by hand\n";
    return 2;
  }
  const int fd = std::atoi(serve);
  ::unsetenv(kServeVariable);
  if (!isSocket(fd)) return 1;
  setCloseOnExec(fd, true);
  // The terminal's Ctrl+C is the program's to take: the window ends when the program does.
  ::signal(SIGINT, SIG_IGN);
  return runDisplayServer(fd);
}
