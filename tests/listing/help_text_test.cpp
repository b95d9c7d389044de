#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "zo/lister/lister.h"
#include "zo/platform/screen.h"

namespace zo::lister {
namespace {

TEST(ListerHelp, IsTitledAndEndsWithTheMarker) {
  const HelpText& text = listerHelpText();
  ASSERT_FALSE(text.lines.empty());
  EXPECT_EQ(text.lines.front(), "VIEW  FILE");
  EXPECT_EQ(text.lines.back(), "END");
  EXPECT_EQ(std::count(text.lines.begin(), text.lines.end(), "END"), 1);
}

TEST(ListerHelp, RangeIsTheOneTheViewersRuleGivesThisText) {
  // The last top line is the one whose page ends with "END" (the first line when it fits one page).
  const int endLine = static_cast<int>(listerHelpText().lines.size());
  EXPECT_EQ(kHelpFirst, 1);
  EXPECT_EQ(kHelpLast, std::max(1, endLine - (HelpViewer::kWindowRows - 1)));
}

TEST(ListerHelp, EveryLineFitsTheScreenOnceIndented) {
  for (const std::string& line : listerHelpText().lines)
    EXPECT_LE(static_cast<int>(line.size()) + kHelpStyle.indent, platform::kColumns) << line;
}

}  // namespace
}  // namespace zo::lister
