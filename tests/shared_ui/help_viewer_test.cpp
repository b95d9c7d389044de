/*
 * Drives the help viewer with scripted keys and reads back the screen recorded at each key press.
 * Most tests build a text of numbered lines, pass it with a range of top lines to showHelp through
 * a small helper, and work out the page from the line number in row 2. The helper adds the closing
 * Esc, without which the viewer would not return. Tests about key traps or loading set up the
 * console themselves, since they need handlers armed before the viewer starts or look at the
 * loaded lines without showing them.
 */
#include "zo/shared/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "zo/platform/key_codes.h"

namespace zo {
namespace {

namespace key = platform::key;
using platform::KeyCode;
using platform::Screen;
using test::ConsoleFixture;
using test::screenText;

// The number is the count of blanks put before each text line; the END marker gets none.
constexpr HelpStyle kIndent4{4, kHelpHeaderEmbedded};
constexpr HelpStyle kIndent5{5, kHelpHeaderEmbedded};

// `count` text lines "LINE 1" .. "LINE count", then the marker.
HelpText numberedText(int count) {
  // The result has count + 1 lines, since the marker takes a line of its own. A top line of 75
  // over 97 lines thus has the marker as the 24th and last line of its page.
  HelpText text;
  for (int i = 1; i <= count; ++i) text.lines.push_back("LINE " + std::to_string(i));
  text.lines.push_back("END");
  return text;
}

// Fills a line up to the full screen width, so that a comparison also proves the rest of the row
// blank. A longer text would be cut to 80.
std::string padded(std::string text) {
  text.resize(platform::kColumns, ' ');
  return text;
}

// Runs the viewer over `keys` (Esc is added at the end) and gives the screen at every key.
std::vector<Screen> view(const HelpText& text, HelpStyle style, std::int16_t first, std::int16_t last,
                         std::vector<KeyCode> keys) {
  // One screen is recorded per key, Esc included, so n keys give n + 1 screens and screens[k] is
  // the page after k keys.
  keys.push_back(key::Esc);
  ConsoleFixture scripted(std::move(keys));
  showHelp(scripted.console, text, style, first, last);
  // The viewer must have read to the Esc; a key left over means that it stopped too early.
  EXPECT_EQ(scripted.keys->keysLeft(), 0u);
  return scripted.record.screensAtKeys;
}

// The top line of a page of numberedText, read back from row 2.
int topLineOf(const Screen& screen) {
  const std::string row = screenText(screen, 2);
  const std::size_t at = row.find("LINE ");
  // 0 stands for a row 2 without a numbered line, and no real line has that number. stoi stops at
  // the blanks that follow the digits.
  return at == std::string::npos ? 0 : std::stoi(row.substr(at + 5));
}

TEST(HelpViewer, LoadsWithTheIndentAndStoresTheMarkerAtColumnOne) {
  ConsoleFixture scripted;
  const HelpViewer viewer(scripted.console,
                          HelpText{{"TITLE", "", "end", "End", "end ", "text", "END", "after"}}, kIndent5);
  EXPECT_EQ(viewer.loadedLineCount(), 7);
  EXPECT_EQ(viewer.loadedLine(1), "     TITLE");
  EXPECT_EQ(viewer.loadedLine(2), "     ");
  EXPECT_EQ(viewer.loadedLine(3), "     end");  // only "END" ends the text
  EXPECT_EQ(viewer.loadedLine(4), "     End");
  EXPECT_EQ(viewer.loadedLine(5), "     end ");
  EXPECT_EQ(viewer.loadedLine(7), "END");
  EXPECT_EQ(viewer.loadedLine(8), "");
}

TEST(HelpViewer, LoadsAtMost512Lines) {
  ConsoleFixture scripted;
  HelpText endless;
  for (int i = 1; i <= 600; ++i) endless.lines.push_back("L" + std::to_string(i));
  const HelpViewer viewer(scripted.console, endless, kIndent4);
  EXPECT_EQ(viewer.loadedLineCount(), 512);
  EXPECT_EQ(viewer.loadedLine(512), "    L512");

  HelpText markerAt513 = numberedText(512);
  EXPECT_EQ(HelpViewer(scripted.console, markerAt513, kIndent4).loadedLineCount(), 512);
}

TEST(HelpViewer, HeaderIsEightyCharactersRedOnGreyWithArrows) {
  const std::vector<Screen> screens = view(numberedText(30), kIndent5, 1, 7, {});
  ASSERT_EQ(screens.size(), 1u);
  // The embedded title has 43 characters and the part added here 37, which makes the 80 asserted
  // below.
  const std::string expected =
      std::string(kHelpHeaderEmbedded) + "     MOVE:  \x18 \x19  PGUP PGDN  HOME END ";
  ASSERT_EQ(expected.size(), 80u);
  EXPECT_EQ(screenText(screens[0], 1), expected);
  for (int c = 1; c <= platform::kColumns; ++c) {
    EXPECT_EQ(screens[0].at(1, c).fg, 4);
    EXPECT_EQ(screens[0].at(1, c).bg, 7);
  }
}

TEST(HelpViewer, TextWindowIsYellowOnBlueOverRows2To25) {
  const std::vector<Screen> screens = view(numberedText(30), kIndent5, 1, 7, {});
  const Screen& s = screens[0];
  for (int r = 2; r <= platform::kRows; ++r) {
    EXPECT_EQ(screenText(s, r), padded("     LINE " + std::to_string(r - 1))) << "row " << r;
    for (int c = 1; c <= platform::kColumns; ++c) {
      EXPECT_EQ(s.at(r, c).fg, 14);
      EXPECT_EQ(s.at(r, c).bg, 1);
    }
  }
}

TEST(HelpViewer, A97LineTextWithRange1To75RunsTopFrom1To75) {
  const std::vector<Screen> screens =
      view(numberedText(97), kIndent4, 1, 75, std::vector<KeyCode>(80, key::Down));
  ASSERT_EQ(screens.size(), 81u);
  for (std::size_t k = 0; k < screens.size(); ++k) {
    EXPECT_EQ(topLineOf(screens[k]), std::min<int>(static_cast<int>(k) + 1, 75)) << "after " << k << " keys";
  }
  const Screen& lastPage = screens.back();
  EXPECT_EQ(screenText(lastPage, 25), padded("END"));
  EXPECT_EQ(screenText(lastPage, 24), padded("    LINE 97"));
  // The header is still there after 80 moves.
  EXPECT_EQ(screenText(lastPage, 1, 1, 43), std::string(kHelpHeaderEmbedded));
}

// The keys to press, without the Esc, and the top line expected after them.
struct MoveCase {
  const char* name;
  std::vector<KeyCode> keys;
  int expectedTop;
};

class HelpViewerMoves : public ::testing::TestWithParam<MoveCase> {};

// Range 1 - 75 over a 97-line text; the top line after the keys.
TEST_P(HelpViewerMoves, KeepTopWithinTheRange) {
  const MoveCase& c = GetParam();
  const std::vector<Screen> screens = view(numberedText(97), kIndent4, 1, 75, c.keys);
  EXPECT_EQ(topLineOf(screens.back()), c.expectedTop);
}

std::vector<KeyCode> downs(int n) { return std::vector<KeyCode>(static_cast<std::size_t>(n), key::Down); }
std::vector<KeyCode> then(std::vector<KeyCode> a, std::vector<KeyCode> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A page is 24 lines: PgDn from 1 gives 25 and three of them 73, while PgUp from 50 gives 26. A
// move past either end stops at the end, so PgDn from 70 gives 75 and not 94, and PgUp from 10
// gives 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, HelpViewerMoves,
    ::testing::Values(
        MoveCase{"UpAtFirst", {key::Up}, 1}, MoveCase{"PgUpAtFirst", {key::PgUp}, 1},
        MoveCase{"HomeAtFirst", {key::Home}, 1}, MoveCase{"DownOnce", {key::Down}, 2},
        MoveCase{"PgDnOnce", {key::PgDn}, 25}, MoveCase{"PgDnThrice", {key::PgDn, key::PgDn, key::PgDn}, 73},
        MoveCase{"PgDnFrom70GoesTo75", then(downs(69), {key::PgDn}), 75},
        MoveCase{"PgUpFrom10GoesTo1", then(downs(9), {key::PgUp}), 1},
        MoveCase{"PgUpFrom50", then(downs(49), {key::PgUp}), 26}, MoveCase{"End", {key::End}, 75},
        MoveCase{"DownAtLast", {key::End, key::Down}, 75}, MoveCase{"PgDnAtLast", {key::End, key::PgDn}, 75},
        MoveCase{"EndAtLast", {key::End, key::End}, 75}, MoveCase{"UpFromLast", {key::End, key::Up}, 74},
        MoveCase{"HomeFromLast", {key::End, key::Home}, 1},
        MoveCase{"OtherKeysChangeNothing", {key::Down, 'x', key::Enter, key::F1, key::Left, ' '}, 2}),
    [](const ::testing::TestParamInfo<MoveCase>& caseInfo) { return caseInfo.param.name; });

// Up at 143 stays there although the text has lines before it: the range sets the limits, not the
// text. PgDn after End stays at 160 for the same reason.
TEST(HelpViewer, ARangeStartingInsideTheTextStartsThere) {
  const std::vector<Screen> screens =
      view(numberedText(300), kIndent4, 143, 160, {key::Up, key::End, key::PgDn});
  EXPECT_EQ(topLineOf(screens[0]), 143);
  EXPECT_EQ(topLineOf(screens[1]), 143);
  EXPECT_EQ(topLineOf(screens[2]), 160);
  EXPECT_EQ(topLineOf(screens[3]), 160);
}

// With first and last both 1 no key can move the page. F10 is an ordinary key here, as no trap is
// armed for it. The 21 lines and the marker end at row 23, and the rows below must be blank.
TEST(HelpViewer, AOnePageRangeRedrawsTheSamePageForEveryKeyButEsc) {
  const std::vector<KeyCode> keys = {key::Up,   key::Down, key::PgUp, key::PgDn,
                                     key::Home, key::End,  'q',       key::F10};
  const std::vector<Screen> screens = view(numberedText(21), kIndent5, 1, 1, keys);
  ASSERT_EQ(screens.size(), keys.size() + 1);
  for (const Screen& s : screens) EXPECT_EQ(s.cells, screens[0].cells);
  EXPECT_EQ(screenText(screens[0], 22), padded("     LINE 21"));
  EXPECT_EQ(screenText(screens[0], 23), padded("END"));
  EXPECT_EQ(screenText(screens[0], 24), padded(""));
  EXPECT_EQ(screenText(screens[0], 25), padded(""));
}

// With the indent the line has 5 + 78 + 4 = 87 characters. The last 7 are dropped and not wrapped,
// so the marker still comes in the next row.
TEST(HelpViewer, ALineLongerThan80CharactersOnceIndentedShowsItsFirst80) {
  const std::string longLine(78, 'x');
  const std::vector<Screen> screens = view(HelpText{{longLine + "TAIL", "END"}}, kIndent5, 1, 1, {});
  EXPECT_EQ(screenText(screens[0], 2), "     " + std::string(75, 'x'));
  EXPECT_EQ(screenText(screens[0], 3), padded("END"));
}

TEST(HelpViewer, LowerCaseEndIsOrdinaryText) {
  const std::vector<Screen> screens =
      view(HelpText{{"TOPIC ONE", "end", "TOPIC TWO", "end ", "End", "LAST", "END"}}, kIndent4, 1, 1, {});
  EXPECT_EQ(screenText(screens[0], 3), padded("    end"));
  EXPECT_EQ(screenText(screens[0], 4), padded("    TOPIC TWO"));
  EXPECT_EQ(screenText(screens[0], 6), padded("    End"));
  EXPECT_EQ(screenText(screens[0], 8), padded("END"));
}

TEST(HelpViewer, TheWholeScreenIsRedrawnAfterEveryKey) {
  // A trap scribbles over the page; the next key, though it moves nothing, redraws it all.
  ConsoleFixture scripted({key::F2, 'q', key::Esc});
  // The handler resets the text window before clearing, so that the header is wiped along with the
  // page. It runs for F2, and its damage is first seen in the screen recorded at 'q'.
  scripted.console.armTrap({key::F2}, [&] {
    scripted.console.resetTextWindow();
    scripted.console.setColor(0, 0);
    scripted.console.clear();
  });
  showHelp(scripted.console, numberedText(40), kIndent4, 1, 10);
  const auto& screens = scripted.record.screensAtKeys;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[1].cells, screens[0].cells);  // scribbled over when 'q' was pressed
  EXPECT_EQ(screens[2].cells, screens[0].cells);  // drawn again in full after 'q'
}

// F10 is handled twice by the trap while the viewer is open. The top ends at 3 from the two Downs
// alone, so neither F10 moved the page or ended the viewer.
TEST(HelpViewer, TheCallersTrapsStayLiveAndTheirKeysNeverReachTheViewer) {
  ConsoleFixture scripted({key::Down, key::F10, key::F10, key::Down, key::Esc});
  int menuRequests = 0;
  scripted.console.armTrap({key::F10}, [&] { ++menuRequests; });
  showHelp(scripted.console, numberedText(60), kIndent4, 1, 30);
  EXPECT_EQ(menuRequests, 2);
  EXPECT_EQ(topLineOf(scripted.record.screensAtKeys.back()), 3);
}

// The exception thrown in the handler must pass through showHelp to the caller. The one key left
// is the Down after F10, which shows that nothing more was read once the handler had thrown.
TEST(HelpViewer, ATrapThatLeavesTheProgramEndsTheViewer) {
  struct LeaveRequest {};
  ConsoleFixture scripted({key::Down, key::F10, key::Down});
  scripted.console.armTrap({key::F10}, [] { throw LeaveRequest{}; });
  EXPECT_THROW(showHelp(scripted.console, numberedText(60), kIndent4, 1, 30), LeaveRequest);
  EXPECT_EQ(scripted.keys->keysLeft(), 1u);
}

// Both kinds of line end are accepted. An empty line and a trailing blank are kept, a line end at
// the close of the text adds no extra line, and a last line without one still counts.
TEST(HelpViewer, HelpTextFromTextSplitsAtLineEnds) {
  EXPECT_EQ(HelpText::fromText("A\r\n\nend \nEND\n").lines,
            (std::vector<std::string>{"A", "", "end ", "END"}));
  EXPECT_EQ(HelpText::fromText("A\nB").lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(HelpText::fromText("").lines.empty());
}

}  // namespace
}  // namespace zo
