// The window on a real X server (Xvfb): the main menu and a chart as the PC draws them, the same
// window across the switch from the menu to the chart program, a resize that keeps the picture
// sharp and whole, and keys typed through the X server arriving as their KeyCodes. The shots are
// kept in the build's window-shots folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "required_tool.h"
#include "session.h"
#include "shot_compare.h"
#include "temp_directory.h"
#include "x_session.h"
#include "zo/platform/key_codes.h"

namespace zo::window_test {
namespace {

using namespace std::chrono_literals;
using realterm::testing::RgbImage;
using realterm::testing::WindowGeometry;
using realterm::testing::XTermSession;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Keeps a picture for a person to look at, as <name>.png in the build's window-shots folder.
void keepForAPerson(const RgbPicture& picture, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(ZO_WINDOW_SHOTS_DIR);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  writeRgbPng(picture, folder / (name + ".png"));
}

class XWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = realterm::testing::missingXTools();
    ZO_REQUIRE_TOOL(missing.empty(), "missing for the window tests under X: " + missing);
  }

  // Starts `command` from the xterm's shell (with the terminal as a user has it) and waits for
  // the window to show.
  void start(const std::string& command) {
    session_ = std::make_unique<XTermSession>(std::vector<std::string>{}, command);
    ASSERT_TRUE(session_->started()) << session_->log();
    ASSERT_TRUE(realterm::testing::waitUntil([&] { return windowId() != ""; }, 20s))
        << "no window came: " << session_->log();
  }

  std::string x(const std::string& command) { return session_->run(command); }

  std::string windowId() {
    std::string id = x("xdotool search --onlyvisible --name '^ZO201$'");
    id.erase(id.find_last_not_of(" \n") + 1);
    return id.find('\n') == std::string::npos ? id : id.substr(0, id.find('\n'));
  }

  std::optional<WindowGeometry> geometry() {
    const std::string id = windowId();
    if (id.empty()) return std::nullopt;
    std::istringstream lines(x("xdotool getwindowgeometry --shell " + id));
    WindowGeometry g;
    for (std::string line; std::getline(lines, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const int value = std::atoi(line.c_str() + eq + 1);
      const std::string name = line.substr(0, eq);
      if (name == "X") g.x = value;
      if (name == "Y") g.y = value;
      if (name == "WIDTH") g.width = value;
      if (name == "HEIGHT") g.height = value;
    }
    if (g.width <= 0) return std::nullopt;
    return g;
  }

  // Keys go to the window under the pointer (there is no window manager).
  void type(const std::string& keys) {
    const std::optional<WindowGeometry> g = geometry();
    ASSERT_TRUE(g.has_value());
    x("xdotool mousemove " + std::to_string(g->x + g->width / 2) + " " +
      std::to_string(g->y + g->height / 2));
    ASSERT_EQ(std::system(
                  ("DISPLAY=" + session_->display() + " xdotool key --delay 60 " + keys + " >/dev/null 2>&1")
                      .c_str()),
              0);
  }

  // What the window shows: its part of the screen.
  std::optional<RgbPicture> windowShot() {
    const std::optional<WindowGeometry> g = geometry();
    const std::optional<RgbImage> screen = session_->screenshot();
    if (!g || !screen || g->x < 0 || g->y < 0 || g->x + g->width > screen->width ||
        g->y + g->height > screen->height)
      return std::nullopt;
    RgbPicture out{g->width, g->height, {}};
    for (int y = 0; y < g->height; ++y)
      for (int x0 = 0; x0 < g->width; ++x0) out.pixels.push_back(screen->at(g->x + x0, g->y + y));
    return out;
  }

  // Shots until the window shows `expected` (640 x 350), at most `limit`; the last one is kept.
  bool showsWithin(const RgbPicture& expected, const std::string& name,
                   std::chrono::milliseconds limit = 20s) {
    RgbPicture last;
    const bool shown = realterm::testing::waitUntil(
        [&] {
          const std::optional<RgbPicture> shot = windowShot();
          if (!shot) return false;
          last = *shot;
          return canvasPixelsOf(last).pixels == expected.pixels;
        },
        limit);
    if (last.width > 0) keepForAPerson(last, name);
    if (!shown) {
      const std::optional<WindowGeometry> g = geometry();
      const std::optional<RgbImage> screen = session_->screenshot();
      std::cerr << name << ": window "
                << (g ? std::to_string(g->x) + "," + std::to_string(g->y) + " " + std::to_string(g->width) +
                            "x" + std::to_string(g->height)
                      : std::string("not found"))
                << ", screen "
                << (screen ? std::to_string(screen->width) + "x" + std::to_string(screen->height) : "none")
                << "\n";
    }
    return shown;
  }

  test::TempDir dir_{"zo-window-x"};
  std::unique_ptr<XTermSession> session_;
};

TEST_F(XWindow, TheMenuAndAChartAsThePcShowsThemInOneWindowThatStaysAndStaysSharp) {
  const std::string demo = (dir_ / "demo").string();
  ASSERT_EQ(std::system((std::string(ZO_BIN_DIR) + "/brx demo " + quoted(demo) + " >/dev/null").c_str()), 0);
  // What the headless backend shows for the same keys: the menu, then the RSI chart.
  test::SessionSetup headless;
  headless.program = "vadoz";
  headless.workDir = dir_ / "headless";
  std::filesystem::copy(demo, headless.workDir);
  headless.keys = "<Alt+C><Enter><Enter>i<Enter>";
  const test::SessionResult expected =
      headless.keys.empty() ? test::SessionResult{} : test::runSession(headless);
  const std::vector<test::TraceScreen> screens = expected.screens();
  ASSERT_GE(screens.size(), 2u);
  ASSERT_TRUE(screens.back().graphics);
  const RgbPicture menu = expectedPicture(screenOf(screens.front()));
  const std::optional<RgbPicture> chart = canvasPicture(screens.back().png);
  ASSERT_TRUE(chart.has_value());

  // Started with no terminal (setsid, no standard input) on the desktop: the window by default.
  start("cd " + quoted(demo) + " && unset ZO201_DISPLAY && setsid -w " + std::string(ZO_BIN_DIR) +
        "/vadoz </dev/null >" + quoted((dir_ / "vadoz.out").string()) + " 2>&1; echo $? >" +
        quoted((dir_ / "status").string()));
  EXPECT_TRUE(showsWithin(menu, "main-menu")) << "the main menu is not in the window";
  const std::string menuWindow = windowId();
  const std::optional<WindowGeometry> before = geometry();
  ASSERT_TRUE(before.has_value());

  type("alt+c Return");
  // The chart program's first screen: the same window, in the same place and size.
  ASSERT_TRUE(realterm::testing::waitUntil(
      [&] {
        const std::optional<RgbPicture> shot = windowShot();
        return shot && canvasPixelsOf(*shot).pixels != menu.pixels;
      },
      10s));
  EXPECT_EQ(windowId(), menuWindow) << "the program switch opened another window";
  const std::optional<WindowGeometry> after = geometry();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->x, before->x);
  EXPECT_EQ(after->y, before->y);
  EXPECT_EQ(after->width, before->width);
  EXPECT_EQ(after->height, before->height);

  type("Return i Return");
  EXPECT_TRUE(showsWithin(*chart, "chart")) << "the chart is not in the window as the headless canvas";

  // Another size and shape: the whole picture again, every pixel a PC colour, black beside it.
  x("xdotool windowsize " + windowId() + " 1100 600");
  ASSERT_TRUE(realterm::testing::waitUntil([&] { return geometry() && geometry()->width == 1100; }, 5s));
  EXPECT_TRUE(showsWithin(*chart, "chart-resized")) << "the chart is not whole after the resize";
  const std::optional<RgbPicture> resized = windowShot();
  ASSERT_TRUE(resized.has_value());
  EXPECT_TRUE(onlyPcColours(*resized)) << "the resized picture is smoothed";
  for (int y = 0; y < resized->height; y += 7) {
    EXPECT_EQ(resized->at(10, y), 0u);  // the bars beside the 800 x 600 picture
    EXPECT_EQ(resized->at(1089, y), 0u);
  }

  type("Escape n");
  EXPECT_TRUE(realterm::testing::waitUntil([&] { return windowId() == menuWindow; }, 5s));
}

TEST_F(XWindow, TypedKeysArriveAsTheirKeyCodesWithTheLockStates) {
  const std::string keysFile = (dir_ / "keys.txt").string();
  start("cd " + quoted(dir_.path().string()) +
        " && ZO201_DISPLAY=window ZO201_PROBE_KEYS=" + quoted(keysFile) + " " + std::string(ZO_WINDOW_PROBE));
  std::this_thread::sleep_for(300ms);
  type("F1 alt+p ctrl+Left ctrl+F4 shift+Tab F10 a Caps_Lock a Caps_Lock KP_8");
  const std::vector<std::string> wanted = {std::to_string(platform::key::F1) + " 0 0",
                                           std::to_string(platform::key::AltP) + " 0 0",
                                           std::to_string(platform::key::CtrlLeft) + " 0 0",
                                           std::to_string(platform::key::extended(97)) + " 0 0",
                                           std::to_string(platform::key::extended(15)) + " 0 0",
                                           std::to_string(platform::key::F10) + " 0 0",
                                           "97 0 0",
                                           "65 1 0",
                                           "56 0 1"};  // xdotool types the keypad's 8 with Num Lock on
  std::vector<std::string> lines;
  realterm::testing::waitUntil(
      [&] {
        std::istringstream in(realterm::testing::readText(keysFile));
        lines.clear();
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines.size() >= wanted.size();
      },
      15s);
  EXPECT_EQ(lines, wanted) << session_->log();
  if (const std::optional<RgbPicture> shot = windowShot()) keepForAPerson(*shot, "keys-probe");
  type("x");
}

}  // namespace
}  // namespace zo::window_test
