// The main menu in a real terminal: vadoz runs in a private tmux server at 80x25, alone in
// its program directory (so every other program reads as not installed). The tests type
// arrows, Alt letters and mouse clicks, read the pane with its colours, and check that the
// terminal is the user's again once the menu ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "required_tool.h"
#include "tmux_fixture.h"

namespace zo::vadoz {
namespace {

using platform::term::testing::PaneRun;
using platform::term::testing::paneScript;
using platform::term::testing::shellQuote;
using platform::term::testing::tmuxAvailable;
using platform::term::testing::TmuxProgramTest;
using platform::term::testing::TmuxSession;
using std::chrono::seconds;

// Copies vadoz into the session's directory, notes the terminal mode, runs the menu with the
// 16 standard colours, then notes its exit status and the mode afterwards.
const PaneRun menuRun{.command = "ZO201_COLORS=16 ../bin/vadoz",
                      .prepare = "mkdir bin work && cp " + shellQuote(ZO_VADOZ) + " bin/vadoz",
                      .runIn = "work",
                      .endLine = "MENU-ENDED"};

// One cell of the pane as tmux shows it: the character (UTF-8) and the SGR colour numbers
// in force (30-37/90-97 foreground, 40-47/100-107 background; 39/49 the defaults).
struct PaneCell {
  std::string ch;
  int fg = 39;
  int bg = 49;
};
using Pane = std::vector<std::vector<PaneCell>>;

// Reads `capture-pane -e` output: colour sequences carry over from line to line, so the
// colours are followed through the whole text.
Pane parsePane(const std::string& capture) {
  Pane pane(1);
  int fg = 39, bg = 49;
  for (std::size_t i = 0; i < capture.size();) {
    const char c = capture[i];
    if (c == '\n') {
      pane.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::istringstream parameters(capture.substr(i + 2, end - i - 2));
        std::string part;
        bool any = false;
        while (std::getline(parameters, part, ';')) {
          any = true;
          const int n = part.empty() ? 0 : std::stoi(part);
          if (n == 0) fg = 39, bg = 49;
          if ((n >= 30 && n <= 39) || (n >= 90 && n <= 97)) fg = n;
          if ((n >= 40 && n <= 49) || (n >= 100 && n <= 107)) bg = n;
        }
        if (!any) fg = 39, bg = 49;
      }
      i = end + 1;
    } else {
      std::size_t length = 1;
      while (i + length < capture.size() &&
             (static_cast<unsigned char>(capture[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      pane.back().push_back({capture.substr(i, length), fg, bg});
      i += length;
    }
  }
  return pane;
}

// The cell where `text` begins in the pane, as {row, column} counted from 1, or {0, 0}.
std::pair<int, int> find(const Pane& pane, const std::string& text) {
  for (std::size_t r = 0; r < pane.size(); ++r) {
    std::string line;
    std::vector<std::size_t> startOf;
    for (const PaneCell& cell : pane[r]) {
      startOf.push_back(line.size());
      line += cell.ch;
    }
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    for (std::size_t c = 0; c < startOf.size(); ++c) {
      if (startOf[c] == at) return {static_cast<int>(r) + 1, static_cast<int>(c) + 1};
    }
  }
  return {0, 0};
}

const PaneCell& cellAt(const Pane& pane, std::pair<int, int> at) {
  static const PaneCell none{"", -1, -1};
  if (at.first < 1 || static_cast<std::size_t>(at.first) > pane.size()) return none;
  const auto& row = pane[static_cast<std::size_t>(at.first - 1)];
  if (at.second < 1 || static_cast<std::size_t>(at.second) > row.size()) return none;
  return row[static_cast<std::size_t>(at.second - 1)];
}

std::string sgrMouseClick(int row, int column) {
  const std::string where = std::to_string(column) + ";" + std::to_string(row);
  return "-l " + shellQuote("\x1b[<0;" + where + "M\x1b[<0;" + where + "m");
}

class VadozInTmux : public TmuxProgramTest {
 protected:
  void SetUp() override {
    ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
    ASSERT_NO_FATAL_FAILURE(startPaneRun(menuRun));
    ASSERT_TRUE(session_->waitForText("MAIN MENU")) << session_->capture();
  }

  void expectShown(const std::string& text) {
    EXPECT_TRUE(session_->waitForText(text, seconds(5))) << "waiting for " << text << "\n"
                                                         << session_->capture();
  }
  void expectGone(const std::string& text) {
    EXPECT_TRUE(TmuxSession::waitUntil([&] { return session_->capture().find(text) == std::string::npos; },
                                       seconds(5)))
        << text << " should be gone\n"
        << session_->capture();
  }

  void expectTerminalRestored() {
    EXPECT_TRUE(session_->waitForText("MENU-ENDED", seconds(5)));
    EXPECT_EQ(session_->terminalLeftChanged(), "");
  }
};

TEST_F(VadozInTmux, AppearsInTheSuitesColours) {
  // As the 16 standard colours in the terminal's order: light cyan (96) on blue (44) for the
  // screen, the version label light blue (94), the bar blue (34) on light cyan (106).
  const Pane pane = parsePane(session_->capture(true));
  const PaneCell& name = cellAt(pane, find(pane, "ZO201"));
  EXPECT_EQ(name.fg, 96);
  EXPECT_EQ(name.bg, 44);
  const PaneCell& version = cellAt(pane, find(pane, "(201.01)"));
  EXPECT_EQ(version.fg, 94);
  EXPECT_EQ(version.bg, 44);
  const PaneCell& setup = cellAt(pane, find(pane, "etup"));
  EXPECT_EQ(setup.fg, 34);
  EXPECT_EQ(setup.bg, 106);
  const PaneCell& chart = cellAt(pane, find(pane, "hart"));
  EXPECT_EQ(chart.fg, 97) << "the highlighted title, white on red";
  EXPECT_EQ(chart.bg, 41);
  EXPECT_EQ(session_->display("#{alternate_on}"), "1");
  EXPECT_EQ(session_->display("#{cursor_flag}"), "0");
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

TEST_F(VadozInTmux, AltLettersAndArrowsOpenMenusAndMoveTheHighlight) {
  session_->sendKeys("M-h");
  expectShown("General information");
  session_->sendKeys("Down Down");
  EXPECT_TRUE(TmuxSession::waitUntil(
      [&] {
        const Pane pane = parsePane(session_->capture(true));
        return cellAt(pane, find(pane, "hree day charts")).bg == 41;
      },
      seconds(5)))
      << session_->capture();
  const Pane pane = parsePane(session_->capture(true));
  EXPECT_EQ(cellAt(pane, find(pane, "hree day charts")).fg, 97);
  EXPECT_EQ(cellAt(pane, find(pane, "eneral information")).fg, 96);
  EXPECT_EQ(cellAt(pane, find(pane, "eneral information")).bg, 44);

  session_->sendKeys("Right");
  expectShown("To command prompt");
  expectGone("General information");
  session_->sendKeys("Left Left");
  expectShown("Defaults and printer");
  session_->sendKeys("M-d");
  expectShown("Delete data");
  session_->sendKeys("Enter");
  expectShown("KEYIN is not installed yet");
  expectShown("Delete data");  // the menu stays open

  session_->sendKeys("Escape");
  expectGone("Delete data");
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

TEST_F(VadozInTmux, MouseClicksOpenAMenuAndChooseAnItem) {
  // "Exit" on the bar, then its third item (the second batch file, missing here).
  const std::string bar = session_->capture();
  const std::size_t exitTitle = bar.find("Exit");
  ASSERT_NE(exitTitle, std::string::npos);
  session_->sendKeys(sgrMouseClick(1, static_cast<int>(exitTitle) + 1));
  expectShown("To command prompt");
  const std::string menu = session_->capture();
  std::istringstream lines(menu);
  int row = 0;
  std::string line;
  while (std::getline(lines, line) && line.find("Second batch file") == std::string::npos) ++row;
  session_->sendKeys(sgrMouseClick(row + 1, static_cast<int>(line.find("Second")) + 1));
  expectShown("B_BATCH.BAT is not in this directory");
  session_->sendKeys(sgrMouseClick(20, 5));  // outside the box: closes it
  expectGone("To command prompt");
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  expectTerminalRestored();
}

// At 80x24 the menu shows 24 of its 25 rows, leaving out an empty one: the bar on the top row,
// the keys' line at the bottom, and a menu opened, an item chosen and its message all in view.
TEST(VadozInTmuxAt80x24, TheBarAMenuAndAChosenItemsMessageAreShown) {
  ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
  TmuxSession session([](const std::string& dir) { return paneScript(dir, menuRun); }, 80, 24);
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("MAIN MENU")) << session.capture();
  const auto firstLine = [&] { return session.capture().substr(0, session.capture().find('\n')); };
  EXPECT_TRUE(TmuxSession::waitUntil(
      [&] {
        const std::string bar = firstLine();
        return bar.find("Chart") != std::string::npos && bar.find("Exit") != std::string::npos;
      },
      seconds(5)))
      << "the bar is not on the top row:\n"
      << session.capture();
  EXPECT_NE(session.capture().find("Esc: leave for the"), std::string::npos) << "no keys' line:\n"
                                                                             << session.capture();

  session.sendKeys("M-c");
  EXPECT_TRUE(session.waitForText("History chart by record number", seconds(5))) << session.capture();
  session.sendKeys("Down Enter");
  EXPECT_TRUE(session.waitForText("PLOTRIX is not installed yet", seconds(5))) << session.capture();
  const std::string shown = session.capture();
  EXPECT_NE(firstLine().find("Chart"), std::string::npos) << "the bar left the top row:\n" << shown;
  EXPECT_NE(shown.find("History chart by date"), std::string::npos) << "the menu stays open:\n" << shown;

  session.sendKeys("Escape");
  EXPECT_TRUE(TmuxSession::waitUntil(
      [&] { return session.capture().find("History chart by date") == std::string::npos; }, seconds(5)))
      << session.capture();
  EXPECT_NE(firstLine().find("Chart"), std::string::npos) << session.capture();
  session.sendKeys("Escape");
  EXPECT_TRUE(session.waitForText("MENU-ENDED", seconds(5))) << session.capture();
  EXPECT_EQ(session.terminalLeftChanged(), "");
}

}  // namespace
}  // namespace zo::vadoz
