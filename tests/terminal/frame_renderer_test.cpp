/*
 * Checks the bytes that FrameRenderer emits in two ways: fed into a model terminal whose cells and
 * cursor must then match the frame, and compared with exact escape sequences where the output has
 * to be minimal. Renderer and model both keep state from frame to frame, so within a test the
 * model has to get every output in order once it is in use. The random frames come from fixed
 * seeds, so a failing step can be repeated. The last tests use terminals larger than the screen
 * and terminals one row too short for it.
 */
#include "term/frame_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "vt_model.h"

namespace zo::platform::term {
namespace {

using testing::VtModel;

// With one character and one colour pair everywhere, a later change gives a diff that can be
// written down exactly.
Screen filledScreen(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  Screen s;
  for (auto& c : s.cells) c = Cell{ch, fg, bg};
  return s;
}

Screen randomScreen(std::mt19937& rng) {
  Screen s;
  std::uniform_int_distribution<int> ch(1, 255), color(0, 15);
  // Characters start at 1, so 0 does not occur. The values inside the braces are evaluated from
  // left to right, which fixes the order of the random draws.
  for (auto& c : s.cells) {
    c = Cell{static_cast<std::uint8_t>(ch(rng)), static_cast<std::uint8_t>(color(rng)),
             static_cast<std::uint8_t>(color(rng))};
  }
  s.cursorVisible = rng() % 2 == 0;
  // The remainder is 0 to 24, so adding 1 gives the rows 1 to 25.
  s.cursorRow = 1 + static_cast<int>(rng() % 25);
  s.cursorColumn = 1 + static_cast<int>(rng() % 80);
  return s;
}

// A few scattered changes, runs of changes and a changed corner cell.
Screen changed(Screen s, std::mt19937& rng) {
  std::uniform_int_distribution<int> row(1, 25), column(1, 80), color(0, 15), ch(1, 255), count(0, 12);
  // The count can be 0, so some steps change no cell at all.
  for (int i = count(rng); i > 0; --i) {
    const int r = row(rng), first = column(rng), length = 1 + static_cast<int>(rng() % 9);
    // The end is included, so a run has length + 1 cells: from column 10 with length 3 it covers
    // 10 to 13. From column 78 it stops at 80 instead of running into the next row.
    for (int c = first; c <= std::min(80, first + length); ++c) {
      Cell& cell = s.at(r, c);
      // A cell changes in one property at a time, so the renderer also meets cells where only a
      // colour differs.
      switch (rng() % 3) {
        case 0:
          cell.ch = static_cast<std::uint8_t>(ch(rng));
          break;
        case 1:
          cell.fg = static_cast<std::uint8_t>(color(rng));
          break;
        default:
          cell.bg = static_cast<std::uint8_t>(color(rng));
          break;
      }
    }
  }
  // The bottom right cell gets extra weight, as writing there can make a terminal wrap or scroll.
  if (rng() % 4 == 0) s.at(25, 80).ch = static_cast<std::uint8_t>(ch(rng));
  if (rng() % 3 == 0) {
    s.cursorVisible = !s.cursorVisible;
    s.cursorRow = row(rng);
    s.cursorColumn = column(rng);
  }
  return s;
}

// The position of a hidden cursor is not compared, since nobody sees it. A failed ASSERT leaves
// only this helper; the calling test goes on.
void expectSameCells(const Screen& shown, const Screen& expected, const std::string& what) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(shown.at(r, c), expected.at(r, c)) << what << " at " << r << "," << c;
    }
  }
  ASSERT_EQ(shown.cursorVisible, expected.cursorVisible) << what;
  if (expected.cursorVisible) {
    ASSERT_EQ(shown.cursorRow, expected.cursorRow) << what;
    ASSERT_EQ(shown.cursorColumn, expected.cursorColumn) << what;
  }
}

class RendererInBothColorModes : public ::testing::TestWithParam<ColorMode> {};

// Each frame is drawn over what the earlier diffs left in the model, so a cell the renderer
// wrongly takes for unchanged shows up as a difference.
TEST_P(RendererInBothColorModes, OldFramePlusEmittedDiffIsTheNewFrame) {
  std::mt19937 rng(201);
  FrameRenderer renderer(GetParam());
  VtModel terminal;
  Screen frame = randomScreen(rng);
  terminal.feed(renderer.render(frame));
  expectSameCells(terminal.screen(), frame, "first frame");
  for (int step = 0; step < 300; ++step) {
    frame = changed(frame, rng);
    terminal.feed(renderer.render(frame));
    expectSameCells(terminal.screen(), frame, "step " + std::to_string(step));
  }
}

TEST_P(RendererInBothColorModes, AnUnchangedFrameEmitsNothing) {
  std::mt19937 rng(7);
  FrameRenderer renderer(GetParam());
  const Screen frame = randomScreen(rng);
  EXPECT_FALSE(renderer.render(frame).empty());
  EXPECT_EQ(renderer.render(frame), "");
  // The second repeat shows that a render without output leaves the renderer's memory of the frame
  // intact.
  EXPECT_EQ(renderer.render(frame), "");
}

TEST_P(RendererInBothColorModes, AfterInvalidateEverythingIsDrawnAgain) {
  std::mt19937 rng(11);
  FrameRenderer renderer(GetParam());
  const Screen frame = randomScreen(rng);
  renderer.render(frame);
  renderer.invalidate();
  // This model did not get the first output, so a mere diff would leave its old contents standing.
  VtModel freshTerminal;  // full of garbage
  freshTerminal.feed(renderer.render(frame));
  expectSameCells(freshTerminal.screen(), frame, "redraw");
}

INSTANTIATE_TEST_SUITE_P(Modes, RendererInBothColorModes,
                         ::testing::Values(ColorMode::TrueColor, ColorMode::Ansi16, ColorMode::Indexed256),
                         [](const ::testing::TestParamInfo<ColorMode>& caseInfo) {
                           // GoogleTest needs a different name for each case, made of letters,
                           // digits and underscores.
                           return caseInfo.param == ColorMode::TrueColor ? "TrueColor"
                                  : caseInfo.param == ColorMode::Ansi16  ? "Ansi16"
                                                                         : "Indexed256";
                         });

TEST(FrameRenderer, OneChangedCellIsOneMoveAndOneCharacter) {
  FrameRenderer renderer(ColorMode::Ansi16);
  Screen frame = filledScreen('.', 11, 1);
  renderer.render(frame);
  // Row and column count from 1 in the move sequence, as they do in at(). The colours stay the
  // same, so no colour code is expected.
  frame.at(5, 10).ch = 'X';
  EXPECT_EQ(renderer.render(frame), "\x1b[5;10HX");
  frame.at(5, 11).ch = 'Y';  // the cursor stands right there: no move needed
  EXPECT_EQ(renderer.render(frame), "Y");
}

TEST(FrameRenderer, ColourCodesOnlyWhenTheColourChanges) {
  FrameRenderer renderer(ColorMode::TrueColor);
  Screen frame = filledScreen(' ', 11, 1);
  const std::string full = renderer.render(frame);
  // The frame holds nothing but spaces, so every m in the output ends a colour sequence and
  // counting them counts the colour changes.
  std::size_t sgrCount = 0;
  for (std::size_t at = full.find("m"); at != std::string::npos; at = full.find("m", at + 1)) ++sgrCount;
  EXPECT_EQ(sgrCount, 1u);
  // Foreground 11 is 85,255,255 and background 1 is 0,0,170; both go out in a single sequence.
  EXPECT_NE(full.find("\x1b[38;2;85;255;255;48;2;0;0;170m"), std::string::npos);

  // Three neighbouring cells take one move. A and B share one foreground code, C returns to colour
  // 11, and the background is not sent again because it stays 1.
  frame.at(3, 1) = Cell{'A', 14, 1};
  frame.at(3, 2) = Cell{'B', 14, 1};
  frame.at(3, 3) = Cell{'C', 11, 1};
  EXPECT_EQ(renderer.render(frame), "\x1b[3;1H\x1b[38;2;255;255;85mAB\x1b[38;2;85;255;255mC");
}

// The PC has blue in bit 0 and red in bit 2, the terminal the other way round: PC colour 1 becomes
// 4, thus 34, and 3 becomes 6, thus 36. From 8 up the codes start at 90, so 9 gives 94;
// backgrounds are 10 higher.
TEST(FrameRenderer, SixteenColoursInTheTerminalsOwnOrder) {
  const struct {
    int pc;
    std::string fg, bg;
  } cases[] = {{0, "30", "40"},   {1, "34", "44"},   {2, "32", "42"},  {3, "36", "46"},  {4, "31", "41"},
               {5, "35", "45"},   {6, "33", "43"},   {7, "37", "47"},  {8, "90", "100"}, {9, "94", "104"},
               {12, "91", "101"}, {14, "93", "103"}, {15, "97", "107"}};
  for (const auto& c : cases) {
    EXPECT_EQ(sgrForeground(c.pc, ColorMode::Ansi16), c.fg) << c.pc;
    EXPECT_EQ(sgrBackground(c.pc, ColorMode::Ansi16), c.bg) << c.pc;
  }
  // Colour 6 is the PC's brown, with half the green of a dark yellow: 170,85,0.
  EXPECT_EQ(sgrForeground(6, ColorMode::TrueColor), "38;2;170;85;0");
  EXPECT_EQ(sgrBackground(9, ColorMode::TrueColor), "48;2;85;85;255");
}

TEST(FrameRenderer, CodePage437GoesOutAsUtf8) {
  FrameRenderer renderer(ColorMode::Ansi16);
  Screen frame = filledScreen(' ', 7, 0);
  // The first render is only there to set the baseline, so that the next one holds just the four
  // changed cells behind a single move.
  renderer.render(frame);
  frame.at(1, 1).ch = 201;  // double corner
  frame.at(1, 2).ch = 205;  // double line
  // Sent as they are, 24 and 25 would be control bytes to a terminal, so they must go out as the
  // arrow characters.
  frame.at(1, 3).ch = 24;   // arrow up
  frame.at(1, 4).ch = 25;   // arrow down
  EXPECT_EQ(renderer.render(frame), "\x1b[1;1H\u2554\u2550\u2191\u2193");
}

TEST(FrameRenderer, CursorShapeAndVisibility) {
  const struct {
    CursorShape shape;
    int style;
  } shapes[] = {{{6, 7}, 3}, {{7, 7}, 3}, {{4, 7}, 3}, {{0, 7}, 1}, {{1, 7}, 1}, {{12, 13}, 3}, {{0, 13}, 1}};
  for (const auto& s : shapes) {
    EXPECT_EQ(cursorStyleFor(s.shape), s.style) << s.shape.firstLine << "-" << s.shape.lastLine;
  }

  FrameRenderer renderer(ColorMode::Ansi16);
  VtModel terminal;
  Screen frame = filledScreen(' ', 7, 0);
  frame.cursorVisible = true;
  frame.cursorRow = 10;
  frame.cursorColumn = 20;
  frame.cursorShape = {0, 7};
  terminal.feed(renderer.render(frame));
  EXPECT_EQ(terminal.cursorStyle(), 1);
  EXPECT_TRUE(terminal.screen().cursorVisible);
  frame.cursorShape = {6, 7};
  // Just the shape changed, so neither a move nor a show sequence may come with it.
  EXPECT_EQ(renderer.render(frame), "\x1b[3 q");
  frame.cursorVisible = false;
  EXPECT_EQ(renderer.render(frame), "\x1b[?25l");
  frame.cursorVisible = true;
  frame.cursorColumn = 21;
  // The move comes before the cursor is shown, so it does not flash up at its old place.
  EXPECT_EQ(renderer.render(frame), "\x1b[10;21H\x1b[?25h");
}

// Around the screen the PC's border colour, black, as a monitor shows it; not the terminal's own.
TEST(FrameRenderer, ALargerTerminalShowsTheScreenInItsMiddleOnBlack) {
  FrameRenderer renderer(ColorMode::TrueColor);
  // 101 columns leave 21 over, 10 to the left and 11 to the right; 31 rows leave 6, so 3 above and
  // 3 below.
  renderer.resize(101, 31);
  VtModel terminal(101, 31);
  std::mt19937 rng(5);
  Screen frame = randomScreen(rng);
  terminal.feed(renderer.render(frame));
  EXPECT_EQ(renderer.rowShift(), 3);
  EXPECT_EQ(renderer.columnShift(), 10);
  expectSameCells(terminal.screenAt(3, 10), frame, "middle");
  // Shifted by 3 and 10, the screen covers rows 4 to 28 and columns 11 to 90 of the terminal.
  EXPECT_TRUE(terminal.blackOutside(4, 11, 28, 90));
  for (int step = 0; step < 50; ++step) {
    frame = changed(frame, rng);
    terminal.feed(renderer.render(frame));
    expectSameCells(terminal.screenAt(3, 10), frame, "step " + std::to_string(step));
  }
}

// A window of 24 rows shows either rows 1 to 24, shift 0, or rows 2 to 25, shift -1. The random
// rows hold text, so there is no empty row to leave out instead.
TEST(FrameRenderer, TwentyFourRowsShowTheRowsThatHoldAVisibleCursor) {
  FrameRenderer renderer(ColorMode::Ansi16);
  renderer.resize(80, 24);
  VtModel terminal(80, 24);
  std::mt19937 rng(9);
  Screen frame = randomScreen(rng);
  // A hidden cursor moves nothing: the first screen keeps its top row, later ones their view.
  const struct {
    int cursorRow;
    bool visible;
    int firstRowShown;
  } steps[] = {{25, false, 1}, {10, true, 1},  {25, true, 2}, {12, true, 2}, {1, false, 2}, {2, true, 2},
               {1, true, 1},   {25, false, 1}, {24, true, 1}, {25, true, 2}, {3, false, 2}};
  // The steps build on each other: a visible cursor on row 12 fits both views, so the one from the
  // step before stays, and only row 1 or row 25 forces a change.
  for (const auto& step : steps) {
    frame = changed(frame, rng);
    frame.cursorRow = step.cursorRow;
    frame.cursorVisible = step.visible;
    terminal.feed(renderer.render(frame));
    const int shift = 1 - step.firstRowShown;
    EXPECT_EQ(renderer.rowShift(), shift) << "cursor on row " << step.cursorRow;
    // Reading back with the same shift gives the model's cells their screen row numbers, so both
    // sides can be indexed alike.
    const Screen shown = terminal.screenAt(shift, 0);
    for (int row = step.firstRowShown; row < step.firstRowShown + 24; ++row) {
      for (int column = 1; column <= kColumns; ++column)
        ASSERT_EQ(shown.at(row, column), frame.at(row, column)) << row << "," << column;
    }
    if (frame.cursorVisible) {
      EXPECT_EQ(shown.cursorRow, step.cursorRow);
    }
  }
}

// Cells of rows with nothing on them but blanks, in any colours.
void emptyRow(Screen& frame, int row) {
  // Mixes spaces with 255, the no-break space of code page 437, since both look blank. The colours
  // stay as they were.
  for (int column = 1; column <= kColumns; ++column) frame.at(row, column).ch = column % 2 == 0 ? ' ' : 255;
}

TEST(FrameRenderer, TwentyFourRowsLeaveOutTheLowestEmptyRowSoEveryOtherRowShows) {
  FrameRenderer renderer(ColorMode::Ansi16);
  renderer.resize(80, 24);
  VtModel terminal(80, 24);
  std::mt19937 rng(11);
  Screen frame = randomScreen(rng);
  frame.cursorVisible = true;
  frame.cursorColumn = 7;
  // Two empty rows are needed to see that the lower one is chosen.
  emptyRow(frame, 5);
  emptyRow(frame, 20);
  // What the screen should look like with `leftOut` left out: every other row in order.
  auto expectShownWithout = [&](int leftOut, const std::string& what) {
    terminal.feed(renderer.render(frame));
    EXPECT_EQ(renderer.leftOutRow(), leftOut) << what;
    const Screen shown = terminal.screenAt(0, 0);
    for (int row = 1; row <= kRows; ++row) {
      if (row == leftOut) continue;
      // Rows below the gap move up by one: with row 20 left out, row 21 stands on terminal row 20
      // while row 19 stays.
      const int terminalRow = row < leftOut ? row : row - 1;
      for (int column = 1; column <= kColumns; ++column)
        ASSERT_EQ(shown.at(terminalRow, column), frame.at(row, column))
            << what << ": " << row << "," << column;
    }
    if (!frame.cursorVisible) return;
    EXPECT_EQ(shown.cursorRow, frame.cursorRow < leftOut ? frame.cursorRow : frame.cursorRow - 1) << what;
    // The renderer's own mapping must agree with where the cursor really landed, for instance row
    // 25 on terminal row 24.
    EXPECT_EQ(renderer.terminalRow(frame.cursorRow), shown.cursorRow) << what;
  };
  frame.cursorRow = 25;  // the hints row the cursor waits on: shown
  expectShownWithout(20, "rows 5 and 20 empty");
  frame.cursorRow = 20;  // the cursor's row is never the one left out
  expectShownWithout(5, "the cursor on row 20");
  frame.cursorRow = 25;
  frame.at(20, 40).ch = 'X';  // text on the row left out: the gap moves to the other empty row
  expectShownWithout(5, "text on row 20");
  frame = changed(frame, rng);  // other rows change: the gap stays where it is
  // The random changes may have put text on row 5 or changed the cursor, so both are set again
  // before the check.
  emptyRow(frame, 5);
  frame.cursorVisible = false;
  expectShownWithout(5, "changes elsewhere");
  frame.cursorVisible = true;
  frame.cursorRow = 25;
  frame.at(5, 1).ch = 'Y';  // no empty row left: the 24 rows around the cursor
  terminal.feed(renderer.render(frame));
  // 0 stands for no row left out. With the cursor on row 25 the view falls back to rows 2 to 25, a
  // shift of -1.
  EXPECT_EQ(renderer.leftOutRow(), 0);
  EXPECT_EQ(renderer.rowShift(), -1);
  const Screen shown = terminal.screenAt(-1, 0);
  for (int row = 2; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(shown.at(row, column), frame.at(row, column));
}

}  // namespace
}  // namespace zo::platform::term
