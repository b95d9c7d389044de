// The text console's screen model: writing, wrapping, windows, scrolling and clearing.

#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"

namespace zo::platform {
namespace {

using test::ConsoleFixture;

// Drives the console through a fresh fixture in each test, then reads back cells, row text and the
// cursor. Positions count from 1 on a screen of 25 rows by 80 columns. Several tests pin one
// shared rule: filling column 80 leaves the move to the next row pending until another character
// arrives, and a line end uses up that pending move. Scrolling and clearing stay inside the text
// window, and blank cells they make take the current colours.
TEST(ConsoleOutput, WriteAdvancesTheCursorAndWriteLineMovesToTheNextRow) {
  ConsoleFixture f;
  f.console.locate(3, 5);
  f.console.write("ABC");
  EXPECT_EQ(f.console.cursorRow(), 3);
  EXPECT_EQ(f.console.cursorColumn(), 8);
  f.console.writeLine("D");
  EXPECT_EQ(f.console.cursorRow(), 4);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  EXPECT_EQ(f.rowText(3), "    ABCD");
}

TEST(ConsoleOutput, CellsTakeTheCurrentColours) {
  ConsoleFixture f;
  f.console.setColor(11, 1);
  f.console.write("A");
  // 9 + 16 is 25, and 25 modulo 16 is 9, the foreground expected for B. A keeps 11 on 1, since a
  // colour change touches only later writes.
  f.console.setColor(9 + 16, 4);  // colours are taken modulo 16
  f.console.write("B");
  EXPECT_EQ(f.cell(1, 1), (Cell{'A', 11, 1}));
  EXPECT_EQ(f.cell(1, 2), (Cell{'B', 9, 4}));
}

TEST(ConsoleOutput, TextWrapsAtColumn80ToTheNextRow) {
  ConsoleFixture f;
  f.console.locate(2, 79);
  f.console.write("XYZ");
  EXPECT_EQ(f.cell(2, 79).ch, 'X');
  EXPECT_EQ(f.cell(2, 80).ch, 'Y');
  EXPECT_EQ(f.cell(3, 1).ch, 'Z');
  EXPECT_EQ(f.console.cursorRow(), 3);
  EXPECT_EQ(f.console.cursorColumn(), 2);
}

TEST(ConsoleOutput, ExactlyEightyCharactersAndALineEndGiveOneLine) {
  ConsoleFixture f;
  // If the 80th character moved the cursor down by itself, the line end would move it again and B
  // would land on row 3.
  f.console.writeLine(std::string(80, 'A'));
  f.console.writeLine("B");
  EXPECT_EQ(f.row(1), std::string(80, 'A'));
  EXPECT_EQ(f.rowText(2), "B");
}

TEST(ConsoleOutput, WritingAtRow25Column80DoesNotScroll) {
  ConsoleFixture f;
  f.console.locate(1, 1);
  // TOP is the witness: a scroll would carry it off row 1.
  f.console.write("TOP");
  f.console.locate(25, 80);
  f.console.write("Z");
  EXPECT_EQ(f.rowText(1), "TOP");
  EXPECT_EQ(f.cell(25, 80).ch, 'Z');
  EXPECT_EQ(f.console.cursorRow(), 25);
}

TEST(ConsoleOutput, TheNextCharacterAfterTheCornerScrolls) {
  ConsoleFixture f;
  f.console.write("TOP");
  f.console.locate(25, 80);
  // Y fills the corner without scrolling. Z then forces the pending wrap, so Y moves up to row 24
  // and Z starts row 25.
  f.console.write("YZ");
  EXPECT_EQ(f.rowText(1), "");  // row 1 scrolled away; row 2 was empty
  EXPECT_EQ(f.cell(24, 80).ch, 'Y');
  EXPECT_EQ(f.rowText(25), "Z");
}

TEST(ConsoleOutput, LineEndOnTheBottomRowScrollsAndClearsTheNewRowInTheCurrentColours) {
  ConsoleFixture f;
  for (int r = 1; r <= 25; ++r) {
    f.console.locate(r, 1);
    f.console.write("ROW" + std::to_string(r));
  }
  f.console.setColor(14, 4);
  f.console.locate(25, 10);
  f.console.writeLine();
  EXPECT_EQ(f.rowText(1), "ROW2");
  EXPECT_EQ(f.rowText(24), "ROW25");
  EXPECT_EQ(f.rowText(25), "");
  // Column 40 was never written, so 14 on 4 can only come from the fill of the new row.
  EXPECT_EQ(f.cell(25, 40), (Cell{' ', 14, 4}));
  EXPECT_EQ(f.console.cursorRow(), 25);
  EXPECT_EQ(f.console.cursorColumn(), 1);
}

TEST(ConsoleOutput, AWindowOfRows2To25KeepsTheHeaderRowWhenRow25IsWritten) {
  ConsoleFixture f;
  f.console.locate(1, 1);
  f.console.write("HEADER");
  f.console.setTextWindow(2, 25);
  // Setting a window also moves the cursor to its top row, so the loop needs no locate.
  EXPECT_EQ(f.console.cursorRow(), 2);
  for (int i = 1; i <= 30; ++i) f.console.writeLine("LINE" + std::to_string(i));
  EXPECT_EQ(f.rowText(1), "HEADER");
  // 30 lines through a window of 24 rows: the last 23 lines show, the bottom row is the new one.
  EXPECT_EQ(f.rowText(2), "LINE8");
  EXPECT_EQ(f.rowText(24), "LINE30");
  EXPECT_EQ(f.rowText(25), "");
}

TEST(ConsoleOutput, AOneRowWindowScrollsOnlyThatRow) {
  ConsoleFixture f;
  f.console.locate(2, 1);
  f.console.write("BELOW");
  f.console.setTextWindow(1, 1);
  // Top and bottom are the same row, so the line end blanks it and the cursor stays there for
  // SECOND.
  f.console.writeLine("FIRST");
  EXPECT_EQ(f.rowText(1), "");
  EXPECT_EQ(f.rowText(2), "BELOW");
  f.console.write("SECOND");
  EXPECT_EQ(f.rowText(1), "SECOND");
}

TEST(ConsoleOutput, ClearClearsOnlyTheWindowInTheBackgroundColourAndHomesToItsTopRow) {
  ConsoleFixture f;
  f.console.write("HEADER");
  f.console.locate(25, 1);
  f.console.write("FOOTER");
  f.console.setTextWindow(2, 24);
  f.console.setColor(11, 1);
  f.console.locate(10, 10);
  f.console.write("GONE");
  f.console.clear();
  EXPECT_EQ(f.rowText(1), "HEADER");
  EXPECT_EQ(f.rowText(25), "FOOTER");
  EXPECT_EQ(f.rowText(10), "");
  EXPECT_EQ(f.cell(10, 10), (Cell{' ', 11, 1}));
  // A blank cell outside the window shows that its background was left alone too, not just the
  // header text.
  EXPECT_EQ(f.cell(1, 40).bg, 0);
  EXPECT_EQ(f.console.cursorRow(), 2);
  EXPECT_EQ(f.console.cursorColumn(), 1);
}

TEST(ConsoleOutput, ResetTextWindowMakesClearReachTheWholeScreen) {
  ConsoleFixture f;
  f.console.write("HEADER");
  f.console.setTextWindow(2, 25);
  f.console.resetTextWindow();
  f.console.setColor(7, 1);
  f.console.clear();
  EXPECT_EQ(f.rowText(1), "");
  // Row 1 lay outside the window of rows 2 to 25, so its new background proves the reset took
  // effect.
  EXPECT_EQ(f.cell(1, 1).bg, 1);
  EXPECT_EQ(f.cell(25, 80).bg, 1);
}

TEST(ConsoleOutput, LocateClampsToTheScreenAndCursorStateIsKept) {
  ConsoleFixture f;
  f.console.locate(30, 0);
  EXPECT_EQ(f.console.cursorRow(), 25);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  f.console.showCursor(true);
  f.console.setCursorShape(1, 7);
  EXPECT_TRUE(f.console.screen().cursorVisible);
  EXPECT_EQ(f.console.screen().cursorShape, (CursorShape{1, 7}));
}

TEST(ConsoleOutput, CodePage437BytesAreStoredUnchanged) {
  ConsoleFixture f;
  // 0x18 and 0x19 are control codes, yet they must be stored as characters. 0xC4 is negative where
  // char is signed, so the cell must hold it as 196.
  f.console.write("\x18\x19\xC4");
  EXPECT_EQ(f.cell(1, 1).ch, 24);
  EXPECT_EQ(f.cell(1, 2).ch, 25);
  EXPECT_EQ(f.cell(1, 3).ch, 0xC4);
}

TEST(ConsoleOutput, ToneAndBeepGoToTheBackend) {
  ConsoleFixture f;
  f.console.tone(999, 1);
  f.console.beep();
  ASSERT_EQ(f.record.tones.size(), 1u);
  EXPECT_EQ(f.record.tones[0], (std::pair<int, double>{999, 1.0}));
  EXPECT_EQ(f.record.beeps, 1);
}

}  // namespace
}  // namespace zo::platform
