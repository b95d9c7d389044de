// Every program's screens as a person sees them in each display the suite meets: an xterm of its
// own defaults (80 x 24, its bitmap font, its 16 colours), the same with sixel graphics, an xterm
// with 24-bit colour and a larger font, a large xterm (the screen in its middle on black), and
// tmux inside an xterm, with 16 colours and with 24-bit colour. Each screen is taken once it
// stands still after its keys, and kept as PNG in the build's terminal-shots folder, one folder
// a display, for a person to look at. Where the display draws the PC's colours exactly (a bitmap
// font), no pixel of the text area is of another colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "demo_installation.h"
#include "required_tool.h"
#include "shot_compare.h"
#include "test_name.h"
#include "x_session.h"
#include "zo/platform/canvas_png.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

struct Display {
  std::string name;
  std::vector<std::string> xtermOptions;
  std::string environment;  // shell text before the program
  bool insideTmux = false;
  bool pcColoursOnly = false;  // a bitmap font: every pixel one of the PC's colours
};

const std::vector<std::string> kSixel = {
    "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm", "XTerm*numColorRegisters: 256"};
const char kPlain[] = "unset COLORTERM ZO201_COLORS ZO201_GRAPHICS; ";

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Display kDisplays[] = {
    {"xterm", {"-geometry", "80x24+0+0"}, kPlain, false, true},
    {"xterm_sixel", joined(kSixel, {"-geometry", "80x24+0+0"}), kPlain, false, true},
    {"xterm_truecolor_dejavu",
     joined(kSixel, {"-fa", "DejaVu Sans Mono", "-fs", "12", "-geometry", "80x25+0+0"}),
     std::string(kPlain) + "export COLORTERM=truecolor; ", false, false},
    {"xterm_large", {"-geometry", "120x40+0+0"}, kPlain, false, true},
    {"tmux_16_colours",
     {"-fa", "DejaVu Sans Mono", "-fs", "10", "-geometry", "80x25+0+0"},
     kPlain,
     true,
     false},
    {"tmux_truecolor",
     {"-fa", "DejaVu Sans Mono", "-fs", "10", "-geometry", "80x25+0+0", "-xrm",
      "XTerm*termName: xterm-256color"},
     std::string(kPlain) + "export COLORTERM=truecolor; ",
     true,
     false},
};

// A step: X key names typed one after another, then a shot once the screen stands still.
using Step = std::vector<std::string>;

struct Program {
  std::string name;
  std::string command;  // the executable and its arguments
  std::vector<Step> steps;
};

const Program kPrograms[] = {
    {"vadoz", "vadoz", {{}, {"Return"}}},
    {"plotrix", "plotrix 1", {{}, {"i", "Return"}, {"Left", "Left"}}},
    {"keyin", "keyin", {{}, {"F8"}}},
    {"lister", "lister", {{}, {"F3"}, {"1", "comma", "5", "Return"}}},
    {"amendr", "amendr", {{}, {"space", "3", "Return"}, {"N"}}},
    {"pruner", "pruner", {{}, {"space"}}},
    {"setvals", "setvals", {{}, {"F3"}}},
    {"guidem", "guidem 1", {{}}},
    {"guidex", "guidex", {{}}},
    {"taskruna", "taskruna", {{}}},
};

struct ShotCase {
  std::string name;
  Display display;
  Program program;
};

std::vector<ShotCase> allCases() {
  std::vector<ShotCase> cases;
  for (const Display& display : kDisplays) {
    for (const Program& program : kPrograms)
      cases.push_back({display.name + "_" + program.name, display, program});
  }
  return cases;
}

// One of the PC's colours; a sixel picture's may be a step off (its colours travel as percentages).
bool isPcColour(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
  for (const std::uint32_t c : platform::kPcPalette) {
    bool near = true;
    for (int shift = 0; shift <= 16; shift += 8)
      near = near && std::abs(channel(c, shift) - channel(rgb, shift)) <= 2;
    if (near) return true;
  }
  return false;
}

class TerminalShots : public ::testing::TestWithParam<ShotCase> {
 protected:
  void SetUp() override {
    const std::string missing = missingXTools();
    ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
    if (GetParam().display.insideTmux)
      ZO_REQUIRE_TOOL(runShell("command -v tmux").succeeded(), "tmux is not installed");
    ASSERT_TRUE(demo_.ready()) << demo_.error();
  }
  void TearDown() override {
    session_.reset();
    if (!socket_.empty()) runShell("tmux -S " + shellQuote(socket_) + " kill-server");
  }

  std::string command() {
    const ShotCase& c = GetParam();
    const std::string dir = demo_.directory();
    // The batch file of the demo waits for Enter: its message stays to be seen.
    const std::string program = "cd " + shellQuote(dir) + " && " + c.display.environment +
                                shellQuote(std::string(ZO_BIN_DIR)) + "/" + c.program.command +
                                "; exec sleep 600";
    if (!c.display.insideTmux) return program;
    socket_ = dir + "/tmux.socket";
    const std::string conf = dir + "/tmux.conf";
    runShell("printf '%s\\n' 'set -g status off' 'set -as terminal-features \",xterm-256color:RGB\"' > " +
             shellQuote(conf));
    return "tmux -S " + shellQuote(socket_) + " -f " + shellQuote(conf) + " new-session " +
           shellQuote(program);
  }

  // The text area: the window without its border.
  RgbImage textArea(const RgbImage& shot) const {
    RgbImage out{window_.width - 4, window_.height - 4, {}};
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) out.pixels.push_back(shot.at(window_.x + 2 + x, window_.y + 2 + y));
    return out;
  }

  DemoInstallation demo_;
  std::unique_ptr<XTermSession> session_;
  std::string socket_;
  WindowGeometry window_;
};

TEST_P(TerminalShots, EachScreenIsKeptOnceItStandsStill) {
  const ShotCase& c = GetParam();
  session_ = std::make_unique<XTermSession>(c.display.xtermOptions, command(), 1600, 1000);
  ASSERT_TRUE(session_->started()) << session_->log();
  const auto window = session_->xtermWindow();
  ASSERT_TRUE(window.has_value()) << session_->log();
  window_ = *window;
  const std::filesystem::path folder = std::filesystem::path(ZO_TERMINAL_SHOTS_DIR) / c.display.name;
  std::filesystem::create_directories(folder);

  // The first screen is the program's own, not the xterm's white before it; each later one
  // differs from the one before it.
  const auto programsOwn = [](const std::vector<std::uint32_t>& pixels) {
    long white = 0;
    for (const std::uint32_t p : pixels) white += p == 0xFFFFFF;
    return white * 2 < static_cast<long>(pixels.size());
  };
  std::vector<std::uint32_t> before;  // the last screen kept
  for (std::size_t step = 0; step < c.program.steps.size(); ++step) {
    for (const std::string& key : c.program.steps[step]) ASSERT_TRUE(session_->key(key)) << key;
    // The same in two shots a moment apart.
    std::vector<std::uint32_t> previous;
    bool still = false;
    const RgbImage shot = session_->shootUntil(
        [&](const RgbImage& s) {
          const std::vector<std::uint32_t> now = textArea(s).pixels;
          still = (step == 0 ? programsOwn(now) : now != before) && now == previous;
          previous = now;
          if (!still) std::this_thread::sleep_for(150ms);
          return still;
        },
        20s, "terminal-shot");
    const RgbImage area = textArea(shot);
    const std::string name = c.program.name + "-" + std::to_string(step + 1);
    EXPECT_TRUE(window_test::writeRgbPng({area.width, area.height, area.pixels}, folder / (name + ".png")));
    ASSERT_TRUE(still) << name << ": the screen did not change and stand still";
    if (c.display.pcColoursOnly) {
      std::set<std::uint32_t> others;
      long count = 0;
      for (const std::uint32_t p : area.pixels) {
        if (isPcColour(p)) continue;
        ++count;
        if (others.size() < 5) others.insert(p);
      }
      // The cursor's cell aside (xterm draws it in its own colour).
      EXPECT_LE(count, 13 * 8) << name << ": colours not the PC's, such as " << std::hex << *others.begin();
    }
    before = area.pixels;
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, TerminalShots, ::testing::ValuesIn(allCases()),
                         test::nameBy(&ShotCase::name));

}  // namespace
}  // namespace zo::realterm::testing
