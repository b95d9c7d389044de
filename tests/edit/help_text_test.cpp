/*
 * Checks the help text of AMENDR against the screen and the viewer that show it: its title and
 * single end marker, the scroll range and the line width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "zo/amendr/amendr.h"
#include "zo/platform/screen.h"

namespace zo::amendr {
namespace {

TEST(AmendrHelp, IsTitledAndEndsWithTheMarker) {
  const HelpText& text = amendrHelpText();
  ASSERT_FALSE(text.lines.empty());
  EXPECT_EQ(text.lines.front(), "EDIT  DATA  FILE ");
  EXPECT_EQ(text.lines.back(), "END");
  EXPECT_EQ(std::count(text.lines.begin(), text.lines.end(), "END"), 1);
}

TEST(AmendrHelp, RangeIsTheOneTheViewersRuleGivesThisText) {
  // The last top line is the one whose page ends with "END".
  const int endLine = static_cast<int>(amendrHelpText().lines.size());
  EXPECT_EQ(kHelpFirst, 1);
  // A page starting at line t ends at t + kWindowRows - 1. A text shorter than one page keeps 1 as
  // its last top line.
  EXPECT_EQ(kHelpLast, std::max(1, endLine - (HelpViewer::kWindowRows - 1)));
}

TEST(AmendrHelp, EveryLineFitsTheScreenOnceIndented) {
  for (const std::string& line : amendrHelpText().lines)
    EXPECT_LE(static_cast<int>(line.size()) + kHelpStyle.indent, platform::kColumns) << line;
}

}  // namespace
}  // namespace zo::amendr
