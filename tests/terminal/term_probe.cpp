// A small program for the real-terminal tests: shows a screen in the PC colours with code
// page 437 characters and echoes every KeyCode it decodes. Esc ends it; Ctrl+C ends it with
// status 130; 'm' turns mouse reporting on; 's' runs a shell command between suspend() and
// resume() (the command writes `stty -a` to $ZO_PROBE_STTY); 'g' shows a graphics canvas
// until the next key; 'x' hands the terminal to a new
// instance of itself as a program switch does; 'f' has the backend follow a frame that cannot be
// drawn, and ends with status 3 once that failure reached the probe's own thread. The first argument, if any,
// names a file that gets the process id.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "term/terminal_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/mouse.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"

namespace {

using namespace zo::platform;

void put(Screen& screen, int row, int column, const std::string& text, std::uint8_t fg, std::uint8_t bg) {
  for (char c : text) {
    if (column > kColumns) break;
    screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), fg, bg};
  }
}

Screen probeScreen(int generation, const std::deque<KeyCode>& keys) {
  Screen s;
  for (int c = 1; c <= kColumns; ++c) s.at(1, c) = Cell{' ', 11, 1};
  put(s, 1, 2, "ZO TERM PROBE", 11, 1);
  put(s, 1, 20, "GENERATION " + std::to_string(generation), 14, 1);
  for (int color = 0; color < 16; ++color)
    put(s, 3, 1 + color * 5, "C" + std::to_string(color), 15, static_cast<std::uint8_t>(color));
  const std::uint8_t box[] = {201, 205, 187, 186, 200, 188, 24, 25, 176, 219};
  for (int i = 0; i < 10; ++i) s.at(5, 1 + i) = Cell{box[i], 14, 0};
  put(s, 7, 1, "READY", 10, 0);
  std::string last = "LAST KEY: ";
  std::string history = "KEYS:";
  if (!keys.empty()) {
    const KeyCode k = keys.back();
    last += isMouseClick(k)
                ? "MOUSE " + std::to_string(mouseRowOf(k)) + "," + std::to_string(mouseColumnOf(k))
                : std::to_string(k);
  }
  for (KeyCode k : keys) history += " " + std::to_string(k);
  put(s, 9, 1, last, 7, 0);
  put(s, 10, 1, history, 7, 0);
  s.cursorVisible = true;
  s.cursorRow = 9;
  s.cursorColumn = static_cast<int>(last.size()) + 1;
  s.cursorShape = {6, 7};
  return s;
}

// A live frame that fails whenever it is read, as a frame whose picture cannot be drawn does.
class FailingFrame final : public LiveFrame {
 public:
  void read(const std::function<void(const Screen&, const GraphicsCanvas*)>&) const override {
    throw PlatformError("draw", "the followed frame", "it cannot be drawn");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const FailingFrame failing;  // outlives the backend, whose follower may read it to the end
  const int generation = argc > 2 ? std::atoi(argv[2]) : 1;
  if (argc > 1 && argv[1][0] != '\0') {
    if (FILE* f = std::fopen(argv[1], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
      std::fclose(f);
    }
  }
  auto backend = makeTerminalBackend();
  std::deque<KeyCode> keys;
  try {
    for (;;) {
      backend->present(probeScreen(generation, keys), nullptr, WaitKind::Key);
      const auto key = backend->nextKey(std::chrono::milliseconds(-1), WaitKind::Key);
      if (!key) continue;
      if (*key == key::Esc) break;
      keys.push_back(*key);
      if (keys.size() > 8) keys.pop_front();
      if (*key == 'm') backend->setMouseReporting(true);
      if (*key == 'f') {
        backend->followChanges(failing);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the follower draws meanwhile
        try {
          backend->present(probeScreen(generation, keys), nullptr, WaitKind::Key);
        } catch (const PlatformError& failure) {
          backend->shutdown();
          std::printf("FOLLOWER FAILURE: %s\n", failure.reason().c_str());
          return 3;
        }
      }
      if (*key == 'g') {
        GraphicsCanvas canvas;
        canvas.clear(1);
        canvas.rectangle(0, 0, 639, 349, 14);
        canvas.line(0, 349, 639, 0, 12);
        canvas.text(2, 3, "CANVAS", 15);
        backend->present(probeScreen(generation, keys), &canvas, WaitKind::Key);
        while (!backend->nextKey(std::chrono::milliseconds(-1), WaitKind::Key)) {
        }
      }
      if (*key == 's') {
        backend->suspend();
        const char* out = std::getenv("ZO_PROBE_STTY");
        const std::string command = std::string("stty -a > ") + (out != nullptr ? out : "/dev/null");
        [[maybe_unused]] const int status = std::system(command.c_str());
        backend->resume();
      }
      if (*key == 'x') {
        backend->prepareForSwitch();
        backend.reset();
        const std::string next = std::to_string(generation + 1);
        char* args[] = {argv[0], const_cast<char*>(argc > 1 ? argv[1] : ""), const_cast<char*>(next.c_str()),
                        nullptr};
        ::execv(argv[0], args);
        return 127;
      }
    }
  } catch (const ProgramEnd& end) {
    backend->shutdown();
    return end.status;
  }
  backend->shutdown();
  return 0;
}
