// The indicator menu driven through the in-memory console backend.

#include "zo/plotrix/indicator_menu.h"

#include <gtest/gtest.h>

#include "plotrix_fixture.h"
#include "test_name.h"
#include "zo/chart/chart_settings.h"

namespace zo::plotrix::testing {
namespace {

using platform::ProgramSwitchRequest;
using platform::WaitKind;

// Types keys into runIndicatorMenu over an in-memory console and checks the screen, the recorded
// presents and the MenuState left behind. Keys are queued first, then pick() runs the menu until
// it returns an indicator, the keys run out or an exception leaves it. The menu state and the
// recording live as long as the test, so a second pick() starts from what the first one chose, as
// the next chart would.
class PlotrixMenuTest : public PlotrixScreenTest {
 protected:
  void SetUp() override {
    // The base comes first: the chart settings are made from the defaults_ it holds.
    PlotrixScreenTest::SetUp();
    context_.endRecord = 700;
    context_.settings = chart::chartSettingsFrom(defaults_);
  }
  // Runs the menu until it returns a pick; nullptr when the keys ran out first.
  const chart::IndicatorInfo* pick() {
    try {
      return &runIndicatorMenu(machine(0), menu_, context_);
    } catch (const test::OutOfKeys&) {
      return nullptr;
    }
  }
  std::string rowOf(const platform::Screen& shown, int r) const {
    std::string line;
    for (int c = 1; c <= 80; ++c) line += static_cast<char>(shown.at(r, c).ch);
    // Trailing blanks are cut. For an all-blank row find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the result is the empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  // The screen at the first wait of the given kind.
  const platform::Screen* firstWait(WaitKind kind) const {
    for (const auto& [why, shown] : record_.presents) {
      if (why == kind) return &shown;
    }
    return nullptr;
  }

  chart::MenuState menu_;
  MenuContext context_;
};

TEST_F(PlotrixMenuTest, MenuScreenTextsAndColours) {
  // No key is typed, so the menu stops at its first wait with the full screen drawn.
  EXPECT_EQ(pick(), nullptr);
  const std::vector<std::string> expected = {
      "",
      "PREV.: #=  700  CH=  %=  0  P.AVE=  30  I.AVE.=  0  SC=  .6  ZM=  1",
      "CHOOSE WHICH INDICATOR TO DISPLAY",
      "",
      "A. MO #1                    G. TRIN                  M. QV OSC.",
      "B. AD-LINE                  H. MACD                  O. A-D DIFF. INDEX",
      "C. QV LINE ENVELOPE         I. RSI                   P. U-D DIFF. INDEX",
      "D. VOLUME                   J. STOCHASTICS           Q. VOL. OSC.",
      "E. MC CLELLAN OSCILLATOR    K. RATE OF CHANGE        V. UP AND DOWN VOL.",
      "F. SUMMATION INDEX          L. DETREND OSC.          W. MODIFIED OBV",
      "",
      "Z. SET ZOOM",
      "N. EXIT TO MAIN MENU",
      "S. EXIT TO DOS",
      "     TO EXIT TO MAIN MENU PRESS  ESC",
      "",
      "  !! EXIT FROM GRAPHICS TO THIS SCREEN BY PRESSING  ESC",
      "PICK ONE INDICATOR AND TYPE ITS LETTER.",
      "???",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row(static_cast<int>(i) + 1), expected[i]);
  struct Colour {
    int row, column, fg;
  };
  // Pairs in one row pin the column where the colour changes. In row 15 that is between the two
  // blanks before ESC (32 and 33), in row 17 right after PRESSING, which ends in column 50.
  for (const Colour c : {Colour{2, 1, 11}, Colour{5, 1, 11}, Colour{12, 1, 15}, Colour{15, 1, 15},
                         Colour{15, 32, 15}, Colour{15, 33, 12}, Colour{17, 1, 11}, Colour{17, 50, 11},
                         Colour{17, 51, 12}, Colour{18, 1, 12}, Colour{19, 1, 15}}) {
    EXPECT_EQ(screen().at(c.row, c.column).fg, c.fg) << "row " << c.row << " column " << c.column;
    EXPECT_EQ(screen().at(c.row, c.column).bg, 1);
  }
  EXPECT_TRUE(screen().cursorVisible);
  EXPECT_EQ(screen().cursorRow, 20);
}

// The work that follows the first screen (the rewrite of MEM1) runs once, with the whole menu
// already presented and before the first key is taken.
TEST_F(PlotrixMenuTest, WhatFollowsTheFirstScreenRunsOnceTheMenuIsShown) {
  type("1b");  // a refused key, the menu again, then a pick
  int runs = 0;
  std::size_t presentsThen = 0;
  const chart::IndicatorInfo& picked = runIndicatorMenu(machine(0), menu_, context_, [&] {
    ++runs;
    presentsThen = record_.presents.size();
  });
  EXPECT_EQ(picked.key, 'B');
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(presentsThen, 1u) << "the menu is shown before, and no key has been read";
  // The present seen by the callback is a poll, not the wait for a key. Comparing it with the
  // first OneKey screen proves that nothing was still to be drawn when the callback ran.
  EXPECT_EQ(record_.presents.front().first, WaitKind::Poll);
  const platform::Screen* menuWait = firstWait(WaitKind::OneKey);
  ASSERT_NE(menuWait, nullptr);
  EXPECT_TRUE(record_.presents.front().second == *menuWait) << "the whole menu, up to its prompt";
}

TEST_F(PlotrixMenuTest, DigitsAndUnlistedLettersAreRefusedSilently) {
  // The cases are digits, letters the menu does not list, and "[", the character just after Z.
  // None of them may be named by a YOU PICKED line, unlike the "!" of the next test.
  for (const char* key : {"7", "r", "0", "U", "["}) {
    type(key);
    EXPECT_EQ(pick(), nullptr);
    // The menu is drawn again below the message and scrolls it up, so the rows around it are
    // checked relative to where it is found.
    const int oops = rowHolding("         OOPS!   CHOOSE A LETTER THAT'S LISTED");
    ASSERT_GT(oops, 0) << key;
    EXPECT_EQ(screen().at(oops, 10).fg, 12);
    EXPECT_EQ(row(oops - 1), "???");
    EXPECT_EQ(row(oops + 1), "");
    EXPECT_EQ(row(oops + 2), "CHOOSE WHICH INDICATOR TO DISPLAY");
    EXPECT_EQ(screen().at(oops + 2, 1).fg, 11);
    // "???" on the last row ends its line, so the screen scrolls by one.
    EXPECT_EQ(row(23), "PICK ONE INDICATOR AND TYPE ITS LETTER.");
    EXPECT_EQ(row(24), "???");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(rowHolding("YOU PICKED"), 0) << key;
    EXPECT_TRUE(record_.tones.empty());
    EXPECT_EQ(record_.beeps, 0);
  }
}

TEST_F(PlotrixMenuTest, KeysBelowALetterAreNamedThenRefused) {
  type("!");
  EXPECT_EQ(pick(), nullptr);
  const int picked = rowHolding("YOU PICKED CHART  !");
  ASSERT_GT(picked, 0);
  EXPECT_EQ(row(picked + 1), "         OOPS!   CHOOSE A LETTER THAT'S LISTED");
}

TEST_F(PlotrixMenuTest, EscapeNamesTheKeyAndLeavesForTheMenu) {
  press(platform::key::Esc);
  // Caught by hand because the target program matters too. ADD_FAILURE covers a normal return,
  // which includes pick() giving nullptr when the keys run out.
  try {
    pick();
    ADD_FAILURE() << "ESC did not leave";
  } catch (const ProgramSwitchRequest& request) {
    EXPECT_EQ(request.programFile, "VADOZ.EXE");
  }
  EXPECT_GT(rowHolding("YOU PICKED CHART  \x1b"), 0);
}

TEST_F(PlotrixMenuTest, NLeavesForTheMenu) {
  type("n");
  EXPECT_THROW(pick(), ProgramSwitchRequest);
  // The key was typed as a small n; the screen names the capital.
  EXPECT_GT(rowHolding("YOU PICKED CHART  N"), 0);
}

// The key typed after Z, with the zoom mode and first bar it must lead to.
struct ZoomCase {
  char key;
  std::int16_t mode;
  std::int16_t firstBar;
};

class PlotrixZoomTest : public PlotrixMenuTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PlotrixZoomTest, ZoomKeyIsClampedToTheThreeModes) {
  // Not zero beforehand, so that the 0 checked below shows that choosing a zoom resets the count.
  menu_.chartsSinceZoom = 4;
  type(std::string("z") + GetParam().key);
  // Z is no pick: the menu asks for an indicator again and runs out of keys there.
  EXPECT_EQ(pick(), nullptr);
  EXPECT_EQ(menu_.zoomMode, GetParam().mode);
  EXPECT_EQ(menu_.firstBarShown, GetParam().firstBar);
  EXPECT_EQ(menu_.chartsSinceZoom, 0);
  const int ok = rowHolding("          OK, YOU PICKED ZOOM #");
  ASSERT_GT(ok, 0);
  EXPECT_EQ(row(ok), "          OK, YOU PICKED ZOOM # " + std::to_string(GetParam().mode));
  EXPECT_EQ(row(ok - 2), "CHOOSE ZOOM MODE AND TYPE ITS NUMBER:");
  EXPECT_EQ(row(ok - 1), "1. NORMAL SCALE      2. LARGE SCALE #2      3. LARGE SCALE #3");
  EXPECT_EQ(row(ok + 1), "PICK ONE INDICATOR AND TYPE ITS LETTER.");
  EXPECT_EQ(row(ok + 2), "???");
}

INSTANTIATE_TEST_SUITE_P(Keys, PlotrixZoomTest,
                         ::testing::Values(ZoomCase{'1', 1, 1}, ZoomCase{'2', 2, 106}, ZoomCase{'3', 3, 141},
                                           ZoomCase{'9', 3, 141}, ZoomCase{'x', 1, 1}, ZoomCase{'0', 1, 1}),
                         [](const ::testing::TestParamInfo<ZoomCase>& caseInfo) {
                           // Names of gtest cases may hold only letters, digits and underscores,
                           // so the key is spelled out.
                           return "key_" + test::spelledNameOf(std::string(1, caseInfo.param.key));
                         });

TEST_F(PlotrixMenuTest, PeriodsAboveFiftyBecomeFiftyInTheNextHeader) {
  type("a75\r");
  const chart::IndicatorInfo* picked = pick();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->key, 'A');
  EXPECT_EQ(menu_.periods, 50);
  EXPECT_EQ(menu_.paramText, " 50");
  // The smoothing follows the limited number, not the typed one: 2 / (50 + 1), about 0.039, where
  // 75 would give 2 / 76.
  EXPECT_FLOAT_EQ(menu_.smoothing, 2.0f / 51.0f);
  EXPECT_EQ(menu_.indicatorKey, 'A');
  EXPECT_EQ(row(24), " 50");  // after the answer on row 24, on its own line (the screen scrolls)
  EXPECT_GT(rowHolding("YOU PICKED CHART  A"), 0);
  EXPECT_FALSE(screen().cursorVisible);

  EXPECT_EQ(pick(), nullptr);  // the menu shown again for the next chart
  EXPECT_EQ(row(2), "PREV.: #=  700  CH= A %=  .05  P.AVE=  30  I.AVE.=  50  SC=  .6  ZM=  1");
}

TEST_F(PlotrixMenuTest, MoOneOffersHalfTheShortAverageRoundedToEven) {
  // Half of 5 is 2.5, and the tie goes to the even neighbour 2; rounding halves up would offer 3.
  context_.settings.shortAverage = 5;
  type("a\r");
  const chart::IndicatorInfo* picked = pick();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(menu_.periods, 2);
  const platform::Screen* asked = firstWait(WaitKind::Line);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(rowOf(*asked, 24), "ENTER NUMBER OF PERIODS TO USE OR PRESS ENTER TO USE 2  PERIODS.");
  EXPECT_EQ(asked->cursorRow, 24);
  // The text ends in column 64 and blanks follow it. rowOf cuts those, so only the cursor column
  // shows where the answer is typed.
  EXPECT_EQ(asked->cursorColumn, 68);
}

TEST_F(PlotrixMenuTest, UpAndDownVolumeOffersTheLongAverage) {
  // A typed 0 takes the offered number just as a bare Enter does, while a negative one becomes 1,
  // as the next test shows.
  type("v0\r");
  const chart::IndicatorInfo* picked = pick();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->key, 'V');
  EXPECT_EQ(menu_.periods, 20);
  EXPECT_TRUE(anyScreenHolds("ENTER NUMBER OF PERIODS TO USE OR PRESS ENTER TO USE 20  PERIODS."));
}

TEST_F(PlotrixMenuTest, NegativePeriodsBecomeOne) {
  type("k-1\r");
  ASSERT_NE(pick(), nullptr);
  EXPECT_EQ(menu_.periods, 1);
  // One period gives 2 / (1 + 1) = 1.
  EXPECT_FLOAT_EQ(menu_.smoothing, 1.0f);
}

TEST_F(PlotrixMenuTest, TextAtThePeriodsPromptIsReadAgain) {
  // The g picks TRIN; "ten" is then refused as a number and the same prompt reads 12, without
  // going back to the menu.
  type("gten\r12\r");
  ASSERT_NE(pick(), nullptr);
  EXPECT_EQ(menu_.periods, 12);
  EXPECT_TRUE(anyScreenHolds("?Redo from start"));
}

TEST_F(PlotrixMenuTest, EnvelopeAsksAPercentageAndShowsIt) {
  type("c\r");
  const chart::IndicatorInfo* picked = pick();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->key, 'C');
  EXPECT_FLOAT_EQ(menu_.envelopePercent, .05f);
  EXPECT_EQ(menu_.paramText, " .05");
  const platform::Screen* asked = firstWait(WaitKind::Line);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(rowOf(*asked, 24), "INPUT % VALUE OR PRESS ENTER TO USE  .05");
  EXPECT_EQ(asked->cursorColumn, 45);
  EXPECT_EQ(row(24), " .05");

  // The second pick types its own percentage in place of the offered one. It is checked through
  // menu_ alone, as firstWait would still find the first prompt.
  type("c.1\r");
  ASSERT_NE(pick(), nullptr);
  EXPECT_FLOAT_EQ(menu_.envelopePercent, .1f);
  EXPECT_EQ(menu_.paramText, " .1");
}

TEST_F(PlotrixMenuTest, IndicatorsWithoutParametersAskNothing) {
  type("b");
  const chart::IndicatorInfo* picked = pick();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->key, 'B');
  // No line prompt anywhere in the recording means that nothing was asked.
  EXPECT_EQ(firstWait(WaitKind::Line), nullptr);
  EXPECT_FLOAT_EQ(menu_.envelopePercent, .05f) << "the first pick settles the percentage";
  EXPECT_EQ(menu_.paramText, "");
}

TEST_F(PlotrixMenuTest, FarewellScreenPanel) {
  // The s opens the farewell panel and the x is the key it waits for; without the x, pick() would
  // return nullptr and the program would not end.
  type("sx");
  try {
    pick();
    ADD_FAILURE() << "S did not end the program";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  // The panel as shown while it waits for its key.
  const platform::Screen& shown = record_.presents.back().second;
  EXPECT_EQ(rowOf(shown, 6), "                      THANK YOU FOR USING THE ZO201 PROGRAM.");
  EXPECT_EQ(rowOf(shown, 21), "                             <Press a key to Exit.>");
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // The panel covers rows 6 to 21 and columns 6 to 76, on background 3 against 1 around it.
      // Its first and last rows hold the texts checked above, so only the rows between them must
      // be blank.
      const bool inPanel = r >= 6 && r <= 21 && c >= 6 && c <= 76;
      const platform::Cell cell = shown.at(r, c);
      // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
      ASSERT_EQ(cell.bg, inPanel ? 3 : 1) << r << "," << c;
      if (!inPanel || (r > 6 && r < 21)) {
        ASSERT_EQ(cell.ch, ' ') << r << "," << c;
      }
    }
  }
  EXPECT_EQ(shown.at(6, 24).fg, 4);
  EXPECT_EQ(shown.at(21, 31).fg, 15);
}

}  // namespace
}  // namespace zo::plotrix::testing
