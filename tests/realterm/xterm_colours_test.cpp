// The PC's colours and the terminal given back as it was, in an xterm of its own defaults (80 x 24,
// its 16 colours, no COLORTERM) under a private Xvfb: AMENDR's edit line shows the PC's yellow on
// its brown, not xterm's yellows, and after the programs (AMENDR, then the main menu it switches
// to) the terminal's palette and cursor style are what they were before, as the terminal itself
// answers when asked before and after.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo_installation.h"
#include "required_tool.h"
#include "x_session.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kPcBrown = 0xAA5500;
constexpr std::uint32_t kPcYellow = 0xFFFF55;
constexpr std::uint32_t kPcBlue = 0x0000AA;

// Shell text that asks the terminal for its colour 3 and its cursor style and keeps the answers
// in `file`: raw mode, the questions, a moment for the answers, one read of them all.
std::string askTheTerminal(const std::string& file) {
  return "stty raw -echo min 0 time 10; printf '\\033]4;3;?\\033\\\\\\033P$q q\\033\\\\\\033[c'; sleep 0.5; "
         "dd bs=4096 count=1 2>/dev/null > " +
         file + "; stty sane; ";
}

// How many pixels of `rgb` the shot has.
long countOf(const RgbImage& shot, std::uint32_t rgb) {
  long count = 0;
  for (const std::uint32_t pixel : shot.pixels) count += pixel == rgb;
  return count;
}

TEST(XTermColours, TheEditLineIsYellowOnBrownAndTheTerminalIsGivenBackAsItWas) {
  const std::string missing = missingXTools();
  ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
  const DemoInstallation demo;
  ASSERT_TRUE(demo.ready()) << demo.error();
  const std::string dir = shellQuote(demo.directory());
  const std::string command = "cd " + dir + " && unset COLORTERM ZO201_COLORS ZO201_GRAPHICS; " +
                              askTheTerminal("before") + shellQuote(std::string(ZO_BIN_DIR) + "/amendr") +
                              "; " + askTheTerminal("after") + "mv after after.done; exec sleep 600";
  XTermSession session({"-geometry", "80x24+0+0"}, command);
  ASSERT_TRUE(session.started()) << session.log();

  const RgbImage start = session.shootUntil([](const RgbImage& s) { return countOf(s, kPcBlue) > 100000; },
                                            20s, "xterm-colours");
  ASSERT_GT(countOf(start, kPcBlue), 100000) << "AMENDR's start screen in the PC's blue";
  session.key("space");
  session.key("3");
  session.key("Return");
  session.key("N");
  // The record's values on the edit line: the PC's yellow on the PC's brown.
  const RgbImage edit = session.shootUntil(
      [](const RgbImage& s) { return countOf(s, kPcBrown) > 2000 && countOf(s, kPcYellow) > 300; }, 20s,
      "xterm-colours");
  EXPECT_GT(countOf(edit, kPcBrown), 2000) << "no PC brown: the palette was not set";
  EXPECT_GT(countOf(edit, kPcYellow), 300) << "no PC yellow on it";
  EXPECT_EQ(countOf(edit, 0xCDCD00), 0) << "xterm's own dark yellow";

  // Out of AMENDR to the main menu, and out of that to the shell.
  session.key("F10");
  session.key("Return");
  session.shootUntil([](const RgbImage& s) { return countOf(s, kPcBrown) == 0; }, 20s, "xterm-colours");
  const std::filesystem::path after = demo.directory() + "/after.done";
  for (int attempt = 0; attempt < 5 && !std::filesystem::exists(after); ++attempt) {
    session.key("Escape");
    waitUntil([&] { return std::filesystem::exists(after); }, 3s);
  }
  ASSERT_TRUE(std::filesystem::exists(after)) << session.log();
  const std::string before = readText(demo.directory() + "/before");
  ASSERT_NE(before.find("\x1b]4;3;rgb:"), std::string::npos) << "xterm answers for its palette";
  ASSERT_NE(before.find("$r"), std::string::npos) << "xterm answers for its cursor style";
  EXPECT_NE(before.find("rgb:cdcd/cdcd/0000"), std::string::npos) << "xterm's own colour 3";
  EXPECT_NE(before.find("$r2 q"), std::string::npos) << "xterm's own steady block";
  EXPECT_EQ(readText(after.string()), before);
}

// Every program leaves the terminal's palette and cursor style as they were: the keys that lead
// out of it (to the main menu, whose Esc then leads to the shell).
struct LeavingCase {
  std::string name;
  std::string command;
  std::vector<std::string> keys;
};

class XTermGivenBack : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(XTermGivenBack, AfterTheProgramThePaletteAndCursorStyleAreAsBefore) {
  const std::string missing = missingXTools();
  ZO_REQUIRE_TOOL(missing.empty(), "needs Xvfb, xterm, xwd and xdotool; missing: " << missing);
  const DemoInstallation demo;
  ASSERT_TRUE(demo.ready()) << demo.error();
  const std::string command =
      "cd " + shellQuote(demo.directory()) + " && unset COLORTERM ZO201_COLORS ZO201_GRAPHICS; " +
      askTheTerminal("before") + "touch started; " + shellQuote(std::string(ZO_BIN_DIR)) + "/" +
      GetParam().command + "; " + askTheTerminal("after") + "mv after after.done; exec sleep 600";
  XTermSession session({"-geometry", "80x24+0+0"}, command);
  ASSERT_TRUE(session.started()) << session.log();
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(demo.directory() + "/started"); }, 20s));
  // The program's first screen, in the PC's colours.
  session.shootUntil([](const RgbImage& s) { return countOf(s, kPcBlue) + countOf(s, 0x000000) > 200000; },
                     20s, "xterm-given-back");
  for (const std::string& key : GetParam().keys) {
    session.key(key);
    std::this_thread::sleep_for(300ms);
  }
  const std::filesystem::path after = demo.directory() + "/after.done";
  for (int attempt = 0; attempt < 6 && !waitUntil([&] { return std::filesystem::exists(after); }, 2s);
       ++attempt)
    session.key("Escape");
  ASSERT_TRUE(std::filesystem::exists(after)) << "the program did not end";
  const std::string before = readText(demo.directory() + "/before");
  ASSERT_NE(before.find("$r2 q"), std::string::npos) << "xterm's own steady block";
  EXPECT_EQ(readText(after.string()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, XTermGivenBack,
    ::testing::Values(LeavingCase{"vadoz", "vadoz", {}}, LeavingCase{"plotrix", "plotrix 1", {"Escape"}},
                      LeavingCase{"keyin", "keyin", {"F10"}}, LeavingCase{"lister", "lister", {"F10"}},
                      LeavingCase{"amendr", "amendr", {"F10", "Return"}},
                      LeavingCase{"pruner", "pruner", {"F10"}}, LeavingCase{"setvals", "setvals", {"F10"}},
                      LeavingCase{"guidem", "guidem 1", {"Escape"}},
                      LeavingCase{"guidex", "guidex", {"Escape"}},
                      LeavingCase{"taskruna", "taskruna", {"Return"}}),
    [](const ::testing::TestParamInfo<LeavingCase>& item) { return item.param.name; });

}  // namespace
}  // namespace zo::realterm::testing
