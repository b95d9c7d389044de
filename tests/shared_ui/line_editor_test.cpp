/*
 * Plays a fixed list of keys into a LineEditor on a fake console and checks the text, the cursor,
 * the screen and the tones that come out. Most cases are rows of kKeyCases: one parameterised test
 * hands each row to runEditor, which sets up the console, runs one edit and returns copies of what
 * the test needs. The tests after it look at what a row can't express, such as the cursor shape
 * after each key, the colours on the screen, two edits with one editor, and trapped keys. Each
 * script has to hold the key that ends its edit.
 */
#include "zo/shared/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "zo/platform/key_codes.h"

namespace zo {
namespace {

namespace key = platform::key;
using platform::KeyCode;
using test::ConsoleFixture;
using test::screenText;

// Away from row 1 and column 1 on purpose, so an editor that ignored the cursor and drew at the
// corner would be noticed. Positions in the cases count from this column.
constexpr int kHomeRow = 10;
constexpr int kHomeColumn = 5;
// Cases cut this to its first 65 characters, which is a full field of the record form.
const std::string kFullLine = "0123456789012345678901234567890123456789012345678901234567890123ABCDE";

// Going through unsigned char keeps a character above 127 at 128 to 255; where char is signed it
// would otherwise become a negative key code.
std::vector<KeyCode> typed(std::string_view text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

// The left list is taken by value, so appending works on a copy and the constant rows of kKeyCases
// stay unchanged.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Holds copies, so a test can look at the outcome after the console of runEditor is gone.
struct EditRun {
  std::string text;
  platform::Screen lastScreen;  // as drawn when the ending key was pressed
  std::vector<test::ToneEvent> tones;
  // Keys the editor never took. A 0 proves that no earlier key ended the edit.
  std::size_t keysLeft;
};

// The text comes in by value and is edited in place, so the caller's string keeps its old content
// and the result is read from EditRun. The list needs at least one key, because the last recorded
// screen is read without a check.
EditRun runEditor(LineEditorForm form, std::string text, std::vector<KeyCode> keys) {
  ConsoleFixture scripted(std::move(keys));
  scripted.console.setColor(11, 1);
  // The editor takes the cursor's place as the start of its field, so this has to come before
  // edit().
  scripted.console.locate(kHomeRow, kHomeColumn);
  LineEditor(scripted.console, form).edit(text);
  return {text, scripted.record.screensAtKeys.back(), scripted.tones(), scripted.keys->keysLeft()};
}

// Zero-based: column 5 is position 0, and the last column of the record form, position 64, is
// screen column 69.
int positionOf(const platform::Screen& screen) { return screen.cursorColumn - kHomeColumn; }
// The two shapes differ only in their first number, 6 for thin and 1 for block.
bool thinCursor(const platform::Screen& screen) { return screen.cursorShape == platform::CursorShape{6, 7}; }
bool blockCursor(const platform::Screen& screen) { return screen.cursorShape == platform::CursorShape{1, 7}; }

// One row of the table: a start text and a script, with the state expected at the closing Enter.
struct KeyCase {
  // Also becomes the name of the generated test, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  LineEditorForm form;
  std::string text;
  std::vector<KeyCode> keys;  // Enter is added at the end
  std::string expectedText;
  // Counts from the home column. It can be one more than the last column: a character typed at
  // position 64 leaves the cursor at 65.
  int expectedPosition;  // when Enter is pressed
  // Counts the refused keys, as each refusal sounds one tone.
  std::size_t expectedTones;
};

// The rows show how the two forms differ. The record form has 65 columns whatever the text and
// starts in insert mode. The data entry form stays within the length the text came with and starts
// in overwrite mode, so typing "ab" over "12345" gives "ab345", not "ab12345".
constexpr auto kRecord = LineEditorForm::RecordEditor;
constexpr auto kEntry = LineEditorForm::DataEntry;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// clang-format off
const std::vector<KeyCase> kKeyCases = {
    // Insert and overwrite.
    {"InsertAtStart", kRecord, "950823", typed("12"), "12950823", 2, 0},
    {"InsTogglesToOverwrite", kRecord, "950823", {key::Ins, 'X', key::Ins, 'Y'}, "XY50823", 2, 0},
    {"InsertPastTheEndAddsAtTheEnd", kRecord, "ab", {key::End, 'Z'}, "abZ", 65, 0},
    {"OverwritePastTheEndFillsWithBlanks", kRecord, "ab", {key::Ins, key::Right, key::Right, key::Right, 'Z'},
     "ab Z", 4, 0},
    {"OverwriteAtTheLastColumnOfAShortText", kRecord, "ab", {key::Ins, key::End, 'Z'}, "ab" + blanks(62) + "Z", 65, 0},
    {"SixtySixthCharacterDropsTheLast", kRecord, kFullLine.substr(0, 65), {'x'}, "x" + kFullLine.substr(0, 64), 1, 0},
    {"LastColumnTakesOneMoreThenTones", kRecord, kFullLine.substr(0, 65), {key::End, 'Z', 'Y'},
     kFullLine.substr(0, 64) + "Z", 65, 1},
    {"OverwriteLastColumnThenTones", kRecord, kFullLine.substr(0, 65), {key::Ins, key::End, 'Z', 'Y'},
     kFullLine.substr(0, 64) + "Z", 65, 1},
    // Removing characters keeps the length.
    {"BackspaceRemovesTheCharacterBefore", kRecord, "abcd", {key::Right, key::Right, key::Backspace}, "acd ", 1, 0},
    {"BackspaceAtTheStartDoesNothing", kRecord, "abcd", {key::Backspace}, "abcd", 0, 0},
    // Past the end of the text there is nothing to remove, but the blank is still added: the
    // text grows, and a character typed there lands after the blanks.
    {"BackspacePastTheEndAddsABlank", kRecord, "ab", {key::End, key::Backspace}, "ab ", 63, 0},
    {"BackspacePastTheEndThenTyping", kRecord, "ab", {key::End, key::Backspace, key::Backspace, 'Z'}, "ab  Z",
     63, 0},
    {"BackspaceJustPastTheEndKeepsTheText", kRecord, "ab",
     {key::Right, key::Right, key::Right, key::Backspace}, "ab", 2, 0},
    {"DelRemovesTheCharacterUnder", kRecord, "abcd", {key::Right, key::Del}, "acd ", 1, 0},
    {"DelPastTheEndAddsABlank", kRecord, "ab", {key::End, key::Del}, "ab ", 64, 0},
    {"DelPastTheEndThenTyping", kRecord, "ab", {key::Right, key::Right, key::Right, key::Del, key::End, 'Z'},
     "ab Z", 65, 0},
    {"DelAtTheEndOfTheTextKeepsTheText", kRecord, "ab", {key::Right, key::Right, key::Del}, "ab", 2, 0},
    {"DelOnAFullLineKeepsItsLength", kRecord, kFullLine.substr(0, 65), {key::End, key::Del},
     kFullLine.substr(0, 64) + " ", 64, 0},
    {"EntryDelAfterTheLastCharacterKeepsTheText", kEntry, "12345", {key::End, 'x', key::Del}, "1234x", 5, 0},
    // Cursor moves.
    {"LeftStopsAtZero", kRecord, "abc", {key::Left, key::Right, key::Left, key::Left}, "abc", 0, 0},
    {"RightStopsAtTheLastColumn", kRecord, "abc", {key::End, key::Right}, "abc", 64, 0},
    {"HomeGoesToTheStart", kRecord, "abc", {key::Right, key::Right, key::Home}, "abc", 0, 0},
    {"EndGoesToTheLastColumnWhateverTheText", kRecord, "abc", {key::End}, "abc", 64, 0},
    // Word moves.
    {"WordRight", kRecord, "abc def ghi", {key::CtrlRight}, "abc def ghi", 4, 0},
    {"WordRightTwice", kRecord, "abc def ghi", {key::CtrlRight, key::CtrlRight}, "abc def ghi", 8, 0},
    {"WordRightFromTheLastWordGoesToTheLastColumn", kRecord, "abc def ghi",
     {key::CtrlRight, key::CtrlRight, key::CtrlRight}, "abc def ghi", 64, 0},
    {"WordRightOverLeadingBlanks", kRecord, "   abc", {key::CtrlRight}, "   abc", 3, 0},
    {"WordLeftFromAFirstLetter", kRecord, "abc def ghi", {key::CtrlRight, key::CtrlRight, key::CtrlLeft},
     "abc def ghi", 4, 0},
    {"WordLeftFromInsideAWord", kRecord, "abc def ghi",
     {key::CtrlRight, key::CtrlRight, key::Right, key::CtrlLeft}, "abc def ghi", 4, 0},
    {"WordLeftFromTheSecondWordGoesToTheFirst", kRecord, "abc def ghi", {key::CtrlRight, key::CtrlLeft},
     "abc def ghi", 0, 0},
    {"WordLeftInsideTheFirstWord", kRecord, "abc def", {key::Right, key::CtrlLeft}, "abc def", 0, 0},
    {"WordLeftCanStopOnALeadingBlank", kRecord, " abc def", {key::CtrlRight, key::CtrlLeft}, " abc def", 0, 0},
    // Blanking and the way back.
    {"CtrlYBlanksTheField", kRecord, "950823 1500", {key::Right, key::CtrlY}, blanks(65), 0, 0},
    {"CtrlYThenTypingInsertsAndKeepsTheLength", kRecord, "950823", {key::CtrlY, 'Q'}, "Q" + blanks(64), 1, 0},
    {"EscBringsBackTheExactText", kRecord, "950823 1500",
     {key::Ins, 'X', key::Right, key::Del, key::CtrlY, 'a', key::End, key::Esc}, "950823 1500", 0, 0},
    {"EscTurnsInsertModeOn", kRecord, "950823", {key::Ins, 'X', key::Esc, 'Z'}, "Z950823", 1, 0},
    // Refused keys.
    {"OtherExtendedKeysTone", kRecord, "abc", {key::F5, key::Up, key::PgDn}, "abc", 0, 3},
    {"OtherControlCharactersTone", kRecord, "abc", {1, key::Tab, 31}, "abc", 0, 3},
    // The data entry form.
    {"EntryStartsInOverwrite", kEntry, "12345", typed("ab"), "ab345", 2, 0},
    {"EntryEndIsTheTextsLastCharacter", kEntry, "12345", {key::End, key::Right}, "12345", 4, 0},
    {"EntryLastCharacterTakesOneMoreThenTones", kEntry, "12345", {key::End, 'x', 'y'}, "1234x", 5, 1},
    {"EntryInsertKeepsTheTextsLength", kEntry, "12345", {key::Ins, 'x'}, "x1234", 1, 0},
    {"EntryInsertAtTheEndTones", kEntry, "12345", {key::Ins, key::End, 'x', 'y'}, "1234x", 5, 1},
    {"EntryCtrlYBlanksTheTextsLength", kEntry, "12345", {key::CtrlY}, blanks(5), 0, 0},
    {"EntryEscTurnsInsertModeOn", kEntry, "12345", {'a', key::Esc, 'b'}, "b1234", 1, 0},
    {"EntryHasNoCtrlQ", kEntry, "12345", {key::CtrlQ}, "12345", 0, 1},
    {"EntryWordMovesStayInsideTheText", kEntry, "12 45", {key::CtrlRight, key::CtrlRight}, "12 45", 4, 0},
    {"EntryEmptyTextStaysPut", kEntry, "", {key::End, key::Right, 'x'}, "", 0, 1},
};
// clang-format on

class LineEditorKeys : public ::testing::TestWithParam<KeyCase> {};

// Runs one row. In LastColumnTakesOneMoreThenTones, for example, the text fills all 65 columns:
// End goes to position 64, Z takes the place of the last character and moves the cursor to 65, and
// Y finds no room there and sounds the one expected tone.
TEST_P(LineEditorKeys, ActsAsTheKeyTableSays) {
  const KeyCase& c = GetParam();
  // Enter is added here and not in the rows, so a row lists only the keys it is about.
  const EditRun run = runEditor(c.form, c.text, c.keys + std::vector<KeyCode>{key::Enter});
  EXPECT_EQ(run.text, c.expectedText);
  EXPECT_EQ(positionOf(run.lastScreen), c.expectedPosition);
  EXPECT_EQ(run.tones.size(), c.expectedTones);
  // Every refusal must sound alike, whichever key caused it: 999 Hz for one clock tick.
  for (const test::ToneEvent& t : run.tones) {
    EXPECT_EQ(t.frequencyHz, 999);
    EXPECT_DOUBLE_EQ(t.clockTicks, 1.0);
  }
  // Enter must be the key that ended the edit. EntryHasNoCtrlQ depends on this too: had Ctrl-Q
  // ended the data entry form, Enter would still be waiting.
  EXPECT_EQ(run.keysLeft, 0u);
}

// The last argument names each test after its row, so a failure shows the row's name and not its
// index.
INSTANTIATE_TEST_SUITE_P(BothForms, LineEditorKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& caseInfo) {
                           return caseInfo.param.name;
                         });

// The table only counts tones; this ties the tone to its key. A tone sounding already at Z would
// show 2 keys taken, not 3.
TEST(LineEditor, TheToneSoundsAtTheKeyThatIsRefused) {
  const EditRun run = runEditor(kRecord, kFullLine.substr(0, 65), {key::End, 'Z', 'Y', key::Enter});
  // Must stop the test on a mismatch, since the next line reads the first tone.
  ASSERT_EQ(run.tones.size(), 1u);
  EXPECT_EQ(run.tones[0].keysTaken, 3u);  // after End and Z, at Y
}

// Ctrl-Q ends the edit as Enter does and keeps the change: x stays inserted before "abc", and y is
// left unread.
TEST(LineEditor, CtrlQEndsTheRecordForm) {
  const EditRun run = runEditor(kRecord, "abc", {'x', key::CtrlQ, 'y'});
  EXPECT_EQ(run.text, "xabc");
  EXPECT_EQ(run.keysLeft, 1u);
  EXPECT_TRUE(run.tones.empty());
}

// The thin cursor stands for the mode a form starts in, not for insert mode. The record form
// starts in insert and the data entry form in overwrite, yet both begin thin and turn to block at
// the first Ins.
TEST(LineEditor, TheStartingModeHasTheThinCursorInBothForms) {
  for (const LineEditorForm form : {kRecord, kEntry}) {
    ConsoleFixture scripted({key::Ins, key::Ins, key::Ins, key::Esc, key::Enter});
    scripted.console.locate(kHomeRow, kHomeColumn);
    std::string text = "12345";
    LineEditor(scripted.console, form).edit(text);
    const auto& screens = scripted.record.screensAtKeys;
    // Screen i is taken when key i is read, so it shows the effect of the i keys before it. Five
    // keys give five screens, and the fixed indexes below rely on that.
    ASSERT_EQ(screens.size(), 5u);
    EXPECT_TRUE(thinCursor(screens[0]));
    EXPECT_TRUE(blockCursor(screens[1]));
    EXPECT_TRUE(thinCursor(screens[2]));
    // After three Ins keys both forms are out of their starting mode. Esc then sets insert mode,
    // which is the starting mode of the record form only.
    EXPECT_TRUE(blockCursor(screens[3]));
    // Esc turns insert mode on: thin in the record form, block in the data entry form.
    EXPECT_EQ(thinCursor(screens[4]), form == kRecord);
    for (const platform::Screen& s : screens) EXPECT_TRUE(s.cursorVisible);
  }
}

// Inserting x turns the 11 characters into 12, and each of those 12 cells must have the colour
// runEditor set before the edit, 11 on 1.
TEST(LineEditor, ShowsTheTextAtTheHomePositionInTheCurrentColour) {
  const EditRun run = runEditor(kRecord, "950823 1500", {key::Right, key::Right, 'x', key::Enter});
  EXPECT_EQ(screenText(run.lastScreen, kHomeRow, kHomeColumn, 12), "95x0823 1500");
  EXPECT_EQ(run.lastScreen.cursorRow, kHomeRow);
  for (int c = kHomeColumn; c < kHomeColumn + 12; ++c) {
    EXPECT_EQ(run.lastScreen.at(kHomeRow, c).fg, 11);
    EXPECT_EQ(run.lastScreen.at(kHomeRow, c).bg, 1);
  }
  EXPECT_EQ(screenText(run.lastScreen, kHomeRow, 1, kHomeColumn - 1), "    ");  // left of home untouched
}

// Typing xyz makes the field "xyzab", five characters wide. After Esc only "ab" is left, so the
// editor has to blank the three cells behind it; reading six cells covers them all.
TEST(LineEditor, AShorterTextAfterEscLeavesNothingOfTheLongerOne) {
  const EditRun run = runEditor(kRecord, "ab", {'x', 'y', 'z', key::Esc, key::Enter});
  EXPECT_EQ(run.text, "ab");
  EXPECT_EQ(screenText(run.lastScreen, kHomeRow, kHomeColumn, 6), "ab    ");
}

// The first edit ends in overwrite mode at position 64. If the mode carried over, q would give
// "qef"; if the position did, q would land behind "def".
TEST(LineEditor, KeepsNothingBetweenCalls) {
  ConsoleFixture scripted({key::Ins, key::End, key::Enter, 'q', key::Enter});
  std::string first = "abc";
  LineEditor editor(scripted.console);
  scripted.console.locate(kHomeRow, kHomeColumn);
  editor.edit(first);
  std::string second = "def";
  // Needed again because the first edit moved the cursor, and the second takes its home position
  // from it.
  scripted.console.locate(kHomeRow, kHomeColumn);
  editor.edit(second);
  EXPECT_EQ(second, "qdef");  // insert mode and position 0 again
}

// F1 comes between two typed characters, so the text also shows that the edit went on at the same
// position after the trap. Had F1 reached the editor, it would have been refused with a tone.
TEST(LineEditor, TrappedKeysActBetweenKeysAndNeverReachTheEditor) {
  ConsoleFixture scripted({'a', key::F1, 'b', key::Enter});
  int helpShown = 0;
  // The action runs inside the editor's wait for a key, while edit() is still active.
  scripted.console.armTrap({key::F1}, [&] { ++helpShown; });
  scripted.console.locate(kHomeRow, kHomeColumn);
  std::string text = "xyz";
  LineEditor(scripted.console).edit(text);
  EXPECT_EQ(helpShown, 1);
  EXPECT_EQ(text, "abxyz");
  EXPECT_TRUE(scripted.tones().empty());
}

}  // namespace
}  // namespace zo
