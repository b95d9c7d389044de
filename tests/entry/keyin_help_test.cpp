// KEYIN's help text: two topics, each range by the viewer's rule for the text as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zo/keyin/keyin.h"
#include "zo/platform/screen.h"

namespace zo::keyin {
namespace {

// Exactly these three spellings close a topic. Other mixtures of case count as ordinary text.
bool closesATopic(const std::string& line) { return line == "end" || line == "End" || line == "END"; }

// Gives 1-based line numbers, so a closing number used as an index points at the line after it,
// where the next topic starts.
std::vector<int> closingLines() {
  const std::vector<std::string>& lines = keyinHelpText().lines;
  std::vector<int> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (closesATopic(lines[i])) numbers.push_back(static_cast<int>(i) + 1);
  return numbers;
}

TEST(KeyinHelp, TwoTopicsTheSecondClosedByTheMarker) {
  const std::vector<int> closing = closingLines();
  ASSERT_EQ(closing.size(), 2u);
  const std::vector<std::string>& lines = keyinHelpText().lines;
  EXPECT_EQ(static_cast<int>(lines.size()), closing[1]);
  EXPECT_EQ(lines.back(), "END");
  // The first topic closes with another spelling, which leaves END to mark the end of the whole
  // text.
  EXPECT_NE(lines[static_cast<std::size_t>(closing[0] - 1)], "END");
  EXPECT_EQ(lines[0], "MANUAL DATA ENTRY HELP");
  EXPECT_EQ(lines[static_cast<std::size_t>(closing[0])], "CIS DATA ENTRY HELP");
}

// Recomputes both ranges from the text, so adding or removing a help line fails here until the
// constants follow.
TEST(KeyinHelp, EachRangeRunsFromTheTopicsFirstLineToThePageThatEndsWithItsClosingLine) {
  const std::vector<int> closing = closingLines();
  ASSERT_EQ(closing.size(), 2u);
  const HelpTopic topics[] = {kManualEntryHelp, kAutoEntryHelp};
  int firstLine = 1;
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(topics[i].first, firstLine) << "topic " << i + 1;
    EXPECT_EQ(topics[i].last, std::max(firstLine, closing[i] - (HelpViewer::kWindowRows - 1)))
        << "topic " << i + 1;
    firstLine = closing[i] + 1;
  }
  // The final page must also end within the lines the viewer can hold.
  EXPECT_LE(kAutoEntryHelp.last + HelpViewer::kWindowRows - 1, HelpViewer::kMaxLines);
}

TEST(KeyinHelp, EveryLineFitsTheScreenOnceIndented) {
  const std::vector<std::string>& lines = keyinHelpText().lines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(static_cast<int>(lines[i].size()) + kKeyinHelpStyle.indent, platform::kColumns)
        << "line " << i + 1;
}

TEST(KeyinHelp, TheManualTopicGivesTheExampleLine) {
  const std::vector<std::string>& lines = keyinHelpText().lines;
  const auto example = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("930712,1393,736,329.12,208.24,80.23,396.89") != std::string::npos;
  });
  ASSERT_NE(example, lines.end());
  // The 0-based index is below the 1-based closing number only when the example stands within the
  // first topic.
  EXPECT_LT(example - lines.begin(), closingLines().front());
}

}  // namespace
}  // namespace zo::keyin
