/*
 * Checks two help texts and the programs that show them, first as data and then by running them.
 * The text tests find the closing lines, work out from them which top lines a topic may have, and
 * compare that with the ranges stored for the viewer. The session tests feed a program scripted
 * keys through a console fixture and compare the screens captured at each key read. Both halves
 * lean on the same closing-line helper, so an edit to a text that moves a closing line shows up as
 * a stale range or a wrong page.
 */
#include "zo/help/help_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"

namespace zo::help {
namespace {

namespace key = platform::key;
using platform::KeyCode;
using platform::Screen;
using zo::test::ConsoleFixture;
using zo::test::screenText;

// The whole line must match, so a sentence that merely contains "end", or an indented "end", does
// not close a topic. One trailing blank is accepted on the lower-case form only.
bool closesATopic(const std::string& line) { return line == "end" || line == "end " || line == "END"; }

// The closing lines of a text, by line number (1-based).
std::vector<int> closingLines(const HelpText& text) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (closesATopic(text.lines[i])) numbers.push_back(static_cast<int>(i) + 1);
  }
  return numbers;
}

// The range the viewer's rule gives a topic: its first line, and the top line whose page ends
// with the topic's closing line (the first line again when the topic fits one page).
TopicRange rangeByRule(int firstLine, int closingLine) {
  return {static_cast<std::int16_t>(firstLine),
          static_cast<std::int16_t>(std::max(firstLine, closingLine - (HelpViewer::kWindowRows - 1)))};
}

TEST(GuidemText, HasFourTopicsTheLastClosedByTheMarker) {
  const std::vector<int> closing = closingLines(guidemHelpText());
  ASSERT_EQ(closing.size(), 4u);
  EXPECT_EQ(guidemHelpText().lines[static_cast<std::size_t>(closing[3] - 1)], "END");
  // The last marker is also the last line, so nothing trails after the final topic.
  EXPECT_EQ(static_cast<int>(guidemHelpText().lines.size()), closing[3]);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(guidemHelpText().lines[static_cast<std::size_t>(closing[i] - 1)], "END");
  }
}

TEST(GuidemText, TopicRangesFollowTheViewersRule) {
  const std::vector<int> closing = closingLines(guidemHelpText());
  ASSERT_EQ(closing.size(), kGuidemTopics.size());
  int firstLine = 1;
  for (std::size_t i = 0; i < kGuidemTopics.size(); ++i) {
    const TopicRange expected = rangeByRule(firstLine, closing[i]);
    EXPECT_EQ(kGuidemTopics[i].first, expected.first) << "topic " << i + 1;
    EXPECT_EQ(kGuidemTopics[i].last, expected.last) << "topic " << i + 1;
    // A one-page topic must still show its closing line on its page.
    EXPECT_LE(closing[i] - kGuidemTopics[i].last, HelpViewer::kWindowRows - 1) << "topic " << i + 1;
    // Topics adjoin: the line after a closing line is already the next topic's first, with no
    // separator between them.
    firstLine = closing[i] + 1;
  }
}

TEST(GuidexText, OneTopicClosedByTheMarkerAndItsRangeFollowsTheRule) {
  const std::vector<int> closing = closingLines(guidexHelpText());
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_EQ(guidexHelpText().lines.back(), "END");
  const TopicRange expected = rangeByRule(1, closing[0]);
  EXPECT_EQ(kGuidexRange.first, expected.first);
  EXPECT_EQ(kGuidexRange.last, expected.last);
  EXPECT_EQ(guidexHelpText().lines.front(), "EXIT MENU HELP");
}

TEST(HelpTexts, EveryLineFitsTheScreenOnceIndented) {
  // The indent counts against the screen width, so a line may be at most the column count less its
  // own program's indent.
  const std::pair<const HelpText*, int> texts[] = {{&guidemHelpText(), kGuidemStyle.indent},
                                                   {&guidexHelpText(), kGuidexStyle.indent}};
  for (const auto& [text, indent] : texts) {
    for (std::size_t i = 0; i < text->lines.size(); ++i) {
      EXPECT_LE(static_cast<int>(text->lines[i].size()) + indent, platform::kColumns) << "line " << i + 1;
    }
    EXPECT_LE(static_cast<int>(text->lines.size()), HelpViewer::kMaxLines);
  }
}

TEST(Guidem, ChoosesTheTopicFromTheHandOverValue) {
  for (std::size_t i = 0; i < kGuidemTopics.size(); ++i) {
    const auto topic = guidemTopic(static_cast<float>(i + 1));
    ASSERT_TRUE(topic.has_value());
    EXPECT_EQ(topic->first, kGuidemTopics[i].first);
  }
  // 0 and 5 lie just outside the four topics, and 1.5 must be refused rather than cut down to
  // topic 1.
  for (const float other : {0.0f, 5.0f, -1.0f, 1.5f, 100.0f})
    EXPECT_FALSE(guidemTopic(other).has_value()) << other;
}

// A screen is captured as a key is read, before that key acts: screens[k] shows the effect of the
// first k keys, and the last key's effect can only be seen in finalScreen.
struct SessionResult {
  std::vector<Screen> screens;  // at every key
  bool switched = false;
  std::string switchTarget;
  std::size_t keysLeft = 0;
  Screen finalScreen;
};

SessionResult runSession(void (*program)(platform::Machine&), int handOver, std::vector<KeyCode> keys) {
  ConsoleFixture scripted(std::move(keys));
  platform::GraphicsCanvas canvas;
  platform::Machine machine{scripted.console, canvas, handOver};
  SessionResult result;
  try {
    program(machine);
  } catch (const platform::ProgramSwitchRequest& request) {
    result.switched = true;
    result.switchTarget = request.programFile;
  }
  result.screens = scripted.record.screensAtKeys;
  result.keysLeft = scripted.keys->keysLeft();
  result.finalScreen = scripted.console.screen();
  return result;
}

// In topic order, since the paging test uses one index for these and for kGuidemTopics.
const char* const kHeadings[] = {"MAIN MENU HELP", "ONE DAY CHARTS", "THREE DAY CHARTS", "DEFAULT HELP"};

std::string trimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string lineShown(const Screen& screen, int row) { return trimmedRight(screenText(screen, row)); }

TEST(Guidem, EveryTopicPagesFromItsFirstLineToThePageOfItsClosingLineAndNoFurther) {
  const std::vector<int> closing = closingLines(guidemHelpText());
  for (std::size_t i = 0; i < kGuidemTopics.size(); ++i) {
    SCOPED_TRACE("topic " + std::to_string(i + 1));
    // Screens 0 to 4 are thus the opening page, then the page after Up, End, Down and PgDn; Esc
    // leaves the program.
    const SessionResult run =
        runSession(runGuidem, static_cast<int>(i + 1), {key::Up, key::End, key::Down, key::PgDn, key::Esc});
    ASSERT_EQ(run.screens.size(), 5u);
    EXPECT_TRUE(run.switched);
    EXPECT_EQ(run.switchTarget, "VADOZ.EXE");
    EXPECT_EQ(screenText(run.screens[0], 1, 1, 43), std::string(kHelpHeaderStandAlone));
    // The first page starts with the topic's heading, indented by 4, and Up keeps it there.
    EXPECT_EQ(lineShown(run.screens[0], 2), "    " + std::string(kHeadings[i]));
    EXPECT_EQ(run.screens[1].cells, run.screens[0].cells);
    // End shows the page whose last row is the closing line; Down and PgDn go no further.
    const int closingRow = closing[i] - kGuidemTopics[i].last + 2;
    const std::string closingLine = guidemHelpText().lines[static_cast<std::size_t>(closing[i] - 1)];
    // The "END" marker is shown at the left margin, while the other closing lines get the usual
    // indent of 4.
    const std::string shownClosing = closingLine == "END" ? "END" : "    " + closingLine;
    for (std::size_t k = 2; k < 5; ++k) {
      EXPECT_EQ(screenText(run.screens[k], closingRow).substr(0, shownClosing.size()), shownClosing);
      EXPECT_EQ(run.screens[k].cells, run.screens[2].cells);
    }
    // Only the first topic is longer than a page. The others have one possible top line, so End
    // must leave their page unchanged.
    if (i == 0) {
      EXPECT_EQ(closingRow, 25);
      EXPECT_NE(run.screens[2].cells, run.screens[0].cells);
    } else {
      EXPECT_EQ(run.screens[2].cells, run.screens[0].cells);  // a fixed page
    }
  }
}

TEST(Guidem, FixedPagesEndWithTheirOwnClosingLine) {
  // Topics 2 and 3 fill their page exactly, so no line of the next topic shows.
  for (std::size_t i = 1; i <= 2; ++i) {
    const SessionResult run = runSession(runGuidem, static_cast<int>(i + 1), {key::Esc});
    EXPECT_EQ(lineShown(run.screens[0], 25), "    end") << "topic " << i + 1;
  }
}

TEST(Guidem, TopicOnePagesDownLineByLine) {
  // Five or more Downs beyond the last top line test that scrolling stops there.
  std::vector<KeyCode> keys(static_cast<std::size_t>(kGuidemTopics[0].last + 5), key::Down);
  keys.push_back(key::Esc);
  const SessionResult run = runSession(runGuidem, 1, keys);
  ASSERT_EQ(run.screens.size(), keys.size());
  const HelpText& text = guidemHelpText();
  for (std::size_t k = 0; k < run.screens.size(); ++k) {
    // After k Downs the top line is k + 1 until the limit: with a last top line of 37, 36 keys
    // reach it and 40 still show it. The braces make the stored 16-bit value an int, as std::min
    // needs two arguments of one type.
    const int top = std::min(static_cast<int>(k) + 1, int{kGuidemTopics[0].last});
    const std::string& line = text.lines[static_cast<std::size_t>(top - 1)];
    EXPECT_EQ(lineShown(run.screens[k], 2), trimmedRight("    " + line)) << "after " << k << " keys";
  }
}

TEST(Guidem, OtherHandOverValuesShowNothingAndEnd) {
  for (const int value : {0, 5}) {
    // Run without runSession, which would catch a switch request; here even that must not be
    // thrown. The Esc still waiting proves that no key was read.
    ConsoleFixture scripted({key::Esc});
    const Screen before = scripted.console.screen();
    platform::GraphicsCanvas canvas;
    platform::Machine machine{scripted.console, canvas, value};
    EXPECT_NO_THROW(runGuidem(machine)) << value;
    EXPECT_EQ(scripted.keys->keysLeft(), 1u) << value;
    EXPECT_EQ(scripted.console.screen(), before) << value;
  }
}

TEST(Guidex, ShowsItsTextAndReturnsToTheMainMenuOnEsc) {
  // The second PgDn and the 'x' come after End, so screens 3 and 4 must equal screen 2: one key
  // has nowhere further to go, the other does nothing.
  const SessionResult run = runSession(runGuidex, 0, {key::PgDn, key::End, key::PgDn, 'x', key::Esc});
  ASSERT_EQ(run.screens.size(), 5u);
  EXPECT_TRUE(run.switched);
  EXPECT_EQ(run.switchTarget, "VADOZ.EXE");
  EXPECT_EQ(screenText(run.screens[0], 1, 1, 43), std::string(kHelpHeaderStandAlone));
  EXPECT_EQ(lineShown(run.screens[0], 2), "     EXIT MENU HELP");
  EXPECT_EQ(lineShown(run.screens[2], 25), "END");
  EXPECT_EQ(run.screens[3].cells, run.screens[2].cells);
  EXPECT_EQ(run.screens[4].cells, run.screens[2].cells);
}

}  // namespace
}  // namespace zo::help
