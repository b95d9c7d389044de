// The questions the programs ask alike: the answer key, the key of a menu-like screen, the
// record number, a message broken at blanks; and the key table the screens draw legends from.

#include "zo/shared/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_screen_test.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/shared/colors.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo {
namespace {

namespace key = platform::key;

class PromptsTest : public test::ConsoleScreenTest {};

// The brace guards against raising case by clearing one bit: that turns 'y' (121) into 'Y' (89),
// but would also turn '{' (123) into '[' (91). F3 shows that a key without a character passes
// unchanged.
TEST_F(PromptsTest, TheAnswerKeyIsALetterInUpperCaseAndAnyOtherKeyAsItIs) {
  type("yY7");
  press(key::F3);
  press('{');
  platform::Machine& m = machine();
  EXPECT_EQ(readAnswerKey(m.console), 'Y');
  EXPECT_EQ(readAnswerKey(m.console), 'Y');
  EXPECT_EQ(readAnswerKey(m.console), '7');
  EXPECT_EQ(readAnswerKey(m.console), key::F3);
  EXPECT_EQ(readAnswerKey(m.console), '{');
}

// The keys a and F2 are refused with one tone each, and F6 ends the wait although it is second in
// the list.
TEST_F(PromptsTest, AMenuKeyQuestionTakesOnlyItsKeysAndSoundsTheToneForEveryOther) {
  type("a");
  press(key::F2);
  press(key::F6);
  platform::Machine& m = machine();
  EXPECT_EQ(readKeyOf(m.console, {key::F3, key::F6}), key::F6);
  // Must hold before the first tone is read below.
  ASSERT_EQ(record_.tones.size(), 2U);
  EXPECT_EQ(record_.tones[0].first, kRefusalToneHz);
}

// The a is dropped and the blank ends the wait. The x must still be there for the next read, so
// the wait takes nothing beyond its own key.
TEST_F(PromptsTest, AWaitForOneKeyThrowsEveryOtherAwayAndTakesThatOne) {
  type("a x");
  platform::Machine& m = machine();
  waitForTheKey(m.console, key::Space);
  EXPECT_EQ(m.console.readKey(), 'x');
}

// The three keys serve two questions: x and n go to the first, y to the second. Each question
// blanks its row whatever the answer was.
TEST_F(PromptsTest, TheCheckOfTheNumbersAsksUntilYOrNAndBlanksItsQuestion) {
  type("xny");
  platform::Machine& m = machine();
  EXPECT_FALSE(askNumbersAreOk(m.console, 9));  // x asks again, n is no
  EXPECT_TRUE(anyScreenHolds("CHECK THE NUMBERS, ARE THEY OK (Y/N)?"));
  EXPECT_EQ(row(9), "");
  EXPECT_TRUE(askNumbersAreOk(m.console, 17));
  EXPECT_EQ(row(17), "");
  // The row is blanked in the screen's blue, not in black, so no dark stripe is left behind.
  EXPECT_EQ(screen().at(17, 2).bg, color::Blue);
}

// The typed text is read as a number and then checked, so blanks around it and "3E0" pass, while
// "2.5" is refused for not being whole. With a last record of 0 there is nothing to choose, and
// even "1" gives no number.
TEST_F(PromptsTest, ARecordNumberIsAWholeNumberFromOneToTheLastRecord) {
  struct Case {
    std::string typed;
    std::int64_t lastRecord;
    std::optional<std::int64_t> named;
  };
  const Case cases[] = {{"1", 5, 1},
                        {"5", 5, 5},
                        {" 3 ", 5, 3},
                        {"6", 5, std::nullopt},
                        {"0", 5, std::nullopt},
                        {"-1", 5, std::nullopt},
                        {"2.5", 5, std::nullopt},
                        {"", 5, std::nullopt},
                        {"X", 5, std::nullopt},
                        {"1", 0, std::nullopt},
                        {"3E0", 5, 3}};
  // The quotes in the message make blanks in the typed text visible.
  for (const Case& c : cases)
    EXPECT_EQ(recordNumberIn(c.typed, c.lastRecord), c.named) << '"' << c.typed << '"';
}

// The blank at a break belongs to neither row, and an empty text gives no rows at all, not one
// empty row.
TEST_F(PromptsTest, AMessageIsBrokenAtBlanksIntoRowsOfTheWidth) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> rows;
  };
  // "ONE TWO" is 7 characters, so it just fits a width of 7; at 6 each word gets its own row. The
  // word of 14 letters is kept whole even at a width of 5.
  const Case cases[] = {
      {"ONE TWO THREE", 80, {"ONE TWO THREE"}},
      {"ONE TWO THREE", 7, {"ONE TWO", "THREE"}},
      {"ONE TWO THREE", 6, {"ONE", "TWO", "THREE"}},
      {"A LONGERTHANAROW B", 5, {"A", "LONGERTHANAROW", "B"}},  // a long word stands alone
      {"", 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsAtBlanks(c.text, c.width), c.rows) << c.text << " / " << c.width;
}

// From column 8 a row has room for 80 - 8 + 1 = 73 characters, and the text has 81. The break
// falls at its only blank, the second row starts at column 8 as well, and the result 24 is the
// first free row.
TEST_F(PromptsTest, AMessageWrittenAtBlanksEndsByColumn80AndSaysTheRowAfterIt) {
  platform::Machine& m = machine();
  const std::string text = std::string(60, 'A') + " " + std::string(20, 'B');
  EXPECT_EQ(writeAtBlanks(m.console, 22, 8, text), 24);
  EXPECT_EQ(row(22), std::string(7, ' ') + std::string(60, 'A'));
  EXPECT_EQ(row(23), std::string(7, ' ') + std::string(20, 'B'));
}

// F3 is declared with an empty action, so it has legends but no trap and readKey returns it. F10
// has an action and never comes back to the caller.
TEST_F(PromptsTest, TheKeyTableArmsItsActionsKeepsItsAnswerKeysUntrappedAndGivesItsLegends) {
  press(key::F3);
  press(key::F10);
  platform::Machine& m = machine();
  FunctionKeys keys(m);
  // The values index each key's list of legends: 0 for the list, 1 for the bar. F3 gives only one
  // legend, so asking for its bar text yields an empty string.
  enum Place { kList, kBar };
  keys.declare({
      {key::F10, keys.switchToMenu(), {"F10 ... Menu", "<F10=Menu>"}},
      {key::F3, {}, {"F3 .... Screen"}},
  });
  EXPECT_EQ(keys.legend(key::F3, kList), "F3 .... Screen");
  EXPECT_EQ(keys.legend(key::F3, kBar), "");
  // The last argument is the width to which a legend is padded before a separator. "F3 ....
  // Screen" is 14 characters, so two blanks come before the "|"; the last legend is not padded.
  EXPECT_EQ(keys.legendLine(kList, {key::F3, key::F10}, "  ", "|", 16), "  F3 .... Screen  |F10 ... Menu");
  EXPECT_EQ(keys.legendLine(kBar, {key::F10}, " ", "  "), " <F10=Menu>");
  EXPECT_EQ(m.console.readKey(), key::F3);  // an answer key reaches the question
  try {
    m.console.readKey();
    // Reached only if readKey returns, that is, if the armed key failed to act.
    ADD_FAILURE() << "F10 did not act";
  } catch (const platform::ProgramSwitchRequest& request) {
    EXPECT_EQ(request.programFile, program_file::Vadoz);
  }
}

// A program can redraw these rows while a question waits for input, so both calls must put the
// cursor back. It starts at row 3, column 40, away from either row, and the bar must survive the
// blanking of the row above it.
TEST_F(PromptsTest, TheStatusBarAndABlankRowLeaveTheCursorWhereItWas) {
  platform::Machine& m = machine();
  writeAt(m.console, 24, 1, "ABOVE THE BAR");
  m.console.locate(3, 40);
  statusLine(m.console, "BAR", color::Red, color::LightGrey, color::LightCyan, color::Blue);
  blankRow(m.console, 24);
  EXPECT_EQ(m.console.cursorRow(), 3);
  EXPECT_EQ(m.console.cursorColumn(), 40);
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "BAR");
}

}  // namespace
}  // namespace zo
