// The window under SDL's dummy video driver against the headless backend: the same key script
// through the main menu, program switches and the chart gives, at every wait, the same screen
// cell for cell and the same chart pixel for pixel.

#include "session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "shot_compare.h"
#include "temp_directory.h"
#include "test_name.h"

namespace zo::window_test {
namespace {

// One key script, given unchanged to both the headless and the window session.
struct ScriptCase {
  std::string name;
  std::string keys;
  int shownAtLeast;  // waits the session must reach, so a script that stops early fails
};

// Each minimum lies below the number of keys in its script, so it is a floor and not an exact
// count: the first script has 9 keys and must reach 8 waits.
const ScriptCase kScripts[] = {
    {"menu bar and menus", "<Right><Down><Right><Right><Left><Esc><Alt+H><Down><Esc>", 8},
    {"help program and back", "<Alt+H><Enter><PgDn><Esc><Idle><Esc>", 4},
    {"a chart and its marker", "<Alt+C><Enter><Enter>i<Enter><Idle><Left><Idle><Left><Idle><Home><Idle><Esc>",
     8},
    {"typed line with the cursor", "<Alt+C><Enter>12<Backspace>", 3},
};

// Each test gets its own demo data and shot folder. The demo folder is only a master copy; the
// sessions work in copies of it.
class WindowAgainstHeadless : public ::testing::TestWithParam<ScriptCase> {
 protected:
  void SetUp() override {
    const std::string command =
        std::string(ZO_BIN_DIR) + "/brx demo " + (data_ / "demo").string() + " >/dev/null";
    // A fatal failure in SetUp keeps the test body from running, so no session starts without its
    // data.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  test::SessionResult run(const std::string& keys,
                          const std::vector<std::pair<std::string, std::string>>& env,
                          const std::string& dir) {
    // Each session gets a fresh copy, so whatever the first one writes cannot change what the
    // second one shows. The dir names must differ within a test.
    std::filesystem::copy(data_ / "demo", data_ / dir);
    test::SessionSetup setup;
    setup.program = "vadoz";
    setup.workDir = data_ / dir;
    setup.keys = keys;
    setup.environment = env;
    return test::runSession(setup);
  }

  test::TempDir data_{"zo-window-session"};
  test::TempDir shots_{"zo-window-shots"};
};

TEST_P(WindowAgainstHeadless, ShowsTheSameScreensAndCharts) {
  const ScriptCase& c = GetParam();
  const test::SessionResult headless = run(c.keys, {}, "headless");
  // SDL's dummy drivers need neither a desktop nor a sound device. The shots go to a folder of
  // their own, outside the session's data.
  const test::SessionResult window = run(c.keys,
                                         {{"ZO201_DISPLAY", "window"},
                                          {"SDL_VIDEODRIVER", "dummy"},
                                          {"SDL_AUDIODRIVER", "dummy"},
                                          {"ZO201_WINDOW_SHOTS", shots_.path().string()}},
                                         "window");
  // Fatal, because a session that was cut off has no full set of shots to compare.
  ASSERT_FALSE(window.timedOut) << window.output;
  EXPECT_EQ(window.exitStatus, headless.exitStatus) << window.output;

  std::vector<test::TraceScreen> screens;
  // Waits of the kind "poll" are left out, since the window is expected to leave no shot for them.
  // What remains must match the shots one to one.
  for (const test::TraceScreen& screen : headless.screens())
    if (screen.wait != "poll") screens.push_back(screen);
  std::vector<std::filesystem::path> shots;
  // Shots are numbered from 1 without gaps, as shot-0001.png, so the first missing number ends the
  // list.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", n);
    if (!std::filesystem::exists(shots_ / name)) break;
    shots.push_back(shots_ / name);
  }
  // Without this floor, two sessions that both stopped at once would agree on having nothing to
  // compare.
  ASSERT_GE(static_cast<int>(screens.size()), c.shownAtLeast);
  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(shots.size(), screens.size()) << "a shot at every wait the headless trace shows";

  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::optional<RgbPicture> shot = readRgbPng(shots[i]);
    ASSERT_TRUE(shot.has_value()) << shots[i];
    // Checked on the full-size shot: the reduction below takes a single pixel from the middle of
    // each canvas pixel, and would miss blended colours at the edges.
    EXPECT_TRUE(onlyPcColours(*shot)) << shots[i] << ": not sharp";
    const RgbPicture shown = canvasPixelsOf(*shot);
    // A chart is compared with the canvas PNG of the headless trace. A text screen has to be drawn
    // first, from the characters, colours and cursor in the trace.
    if (screens[i].graphics) {
      const std::optional<RgbPicture> chart = canvasPicture(screens[i].png);
      ASSERT_TRUE(chart.has_value()) << screens[i].png;
      EXPECT_TRUE(chart->pixels == shown.pixels)
          << "wait " << i + 1 << ": the chart differs in cells " << differingCells(*chart, shown);
    } else {
      const RgbPicture expected = expectedPicture(screenOf(screens[i]));
      EXPECT_TRUE(expected.pixels == shown.pixels) << "wait " << i + 1 << " (" << screens[i].wait
                                                   << "): cells differ: " << differingCells(expected, shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, WindowAgainstHeadless, ::testing::ValuesIn(kScripts),
                         test::nameBy(&ScriptCase::name));

// The window comes from the display program installed beside the programs; a program without
// it says so and ends, instead of waiting for a window that cannot come.
TEST(WindowDisplayProgram, MissingBesideTheProgramIsReportedByName) {
  test::TempDir dir{"zo-window-alone"};
  // Only the program itself is copied into the empty folder, so there is no display program beside
  // it to start.
  std::filesystem::copy_file(std::filesystem::path(ZO_BIN_DIR) / "vadoz", dir / "vadoz");
  test::SessionSetup setup;
  setup.program = "vadoz";
  setup.binDir = dir.path();
  setup.workDir = dir / "work";
  setup.keys = "<Esc>";
  setup.environment = {{"ZO201_DISPLAY", "window"}, {"SDL_VIDEODRIVER", "dummy"}};
  const test::SessionResult result = test::runSession(setup);
  // The timeout comes first: waiting forever is the very behaviour this test rules out, and an
  // exit status means something only after a normal end.
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("VADOZ: open window: zo201-window is not installed beside this program"),
            std::string::npos)
      << result.output;
}

// A key script played in the window is read as the headless one is: a pipe is refused by
// name at once, never waited on for a writer.
TEST(WindowKeyScript, ThatIsAPipeIsRefusedByNameAtOnce) {
  test::TempDir dir{"zo-window-keys"};
  const std::filesystem::path fifo = dir / "keys.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::SessionSetup setup;
  setup.program = "vadoz";
  setup.workDir = dir / "work";
  setup.timeout = std::chrono::seconds(10);
  setup.environment = {
      {"ZO201_DISPLAY", "window"}, {"SDL_VIDEODRIVER", "dummy"}, {"ZO201_KEYS", fifo.string()}};
  const test::SessionResult result = test::runSession(setup);
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("VADOZ: read key script " + fifo.string() + ": is a pipe (FIFO), not a file"),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace zo::window_test
