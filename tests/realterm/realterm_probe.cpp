// A small program for the real-terminal chart tests: a text screen; G enters graphics mode with
// the probe chart and waits for keys there (Left and Right move the marker line and present the
// chart again, N presents it again unchanged); Esc leaves graphics for a second text screen;
// Esc there ends; S on the first text screen hands the terminal to a command and takes it back.
// After every present it writes what it shows to the file named by
// ZO_PROBE_STATE ("text-before", "chart <marker> <presents>", "text-after"), so a test can wait
// for a state instead of sleeping.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "probe_chart.h"
#include "term/terminal_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"

namespace {

using namespace zo::platform;

void noteState(const std::string& state) {
  const char* path = std::getenv("ZO_PROBE_STATE");
  if (path == nullptr) return;
  const std::string temporary = std::string(path) + ".tmp";
  if (FILE* f = std::fopen(temporary.c_str(), "w")) {
    std::fprintf(f, "%s\n", state.c_str());
    std::fclose(f);
    std::rename(temporary.c_str(), path);
  }
}

KeyCode waitKey(ConsoleBackend& backend) {
  for (;;) {
    if (auto key = backend.nextKey(std::chrono::milliseconds(-1), WaitKind::Key)) return *key;
  }
}

void runChart(ConsoleBackend& backend) {
  GraphicsCanvas canvas;
  int marker = zo::realterm::kFirstMarker;
  zo::realterm::drawProbeChart(canvas, marker);
  const Screen blank;
  for (int presents = 1;; ++presents) {
    backend.present(blank, &canvas, WaitKind::Key);
    noteState("chart " + std::to_string(marker) + " " + std::to_string(presents));
    const KeyCode key = waitKey(backend);
    if (key == key::Esc) return;
    const int step = key == key::Left    ? -zo::realterm::kMarkerStep
                     : key == key::Right ? zo::realterm::kMarkerStep
                                         : 0;
    if (step != 0 && marker + step >= 40 && marker + step <= 632) {
      marker += step;
      zo::realterm::drawProbeChart(canvas, marker);
    }
  }
}

}  // namespace

int main() {
  auto backend = makeTerminalBackend();
  try {
    std::string state = "text-before";
    for (;;) {
      backend->present(zo::realterm::textScreenBefore(), nullptr, WaitKind::Key);
      noteState(state);
      state = "text-before";
      const KeyCode key = waitKey(*backend);
      if (key == key::Esc) break;
      // The terminal handed to a command and taken back, as a shell command does.
      if (key == 's' || key == 'S') {
        backend->suspend();
        backend->resume();
        state = "resumed";
        continue;
      }
      if (key != 'g' && key != 'G') continue;
      runChart(*backend);
      backend->present(zo::realterm::textScreenAfter(), nullptr, WaitKind::Key);
      noteState("text-after");
      if (waitKey(*backend) == key::Esc) break;
    }
  } catch (const ProgramEnd& end) {
    backend->shutdown();
    return end.status;
  }
  backend->shutdown();
  return 0;
}
