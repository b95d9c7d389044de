// The help texts of the programs whose help is one topic (AMENDR, LISTER, PRUNER, SETVALS): each
// titled, closed by its one "END", its range of top lines the one the viewer's rule gives it
// (from the first line to the page that ends with "END"), every line on the screen once
// indented.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "test_name.h"
#include "zo/amendr/amendr.h"
#include "zo/lister/lister.h"
#include "zo/platform/screen.h"
#include "zo/pruner/pruner.h"
#include "zo/setvals/setvals.h"

namespace zo {
namespace {

struct OneTopicHelp {
  std::string name;
  const HelpText& (*text)();
  const char* title;
  std::int16_t first, last;
  HelpStyle style;
};

class OneTopicHelpText : public ::testing::TestWithParam<OneTopicHelp> {};

TEST_P(OneTopicHelpText, IsTitledClosedByItsOneMarkerAndItsRangeIsTheViewersRule) {
  const OneTopicHelp& help = GetParam();
  const HelpText& text = help.text();
  ASSERT_FALSE(text.lines.empty());
  EXPECT_EQ(text.lines.front(), help.title);
  EXPECT_EQ(text.lines.back(), "END");
  EXPECT_EQ(std::count(text.lines.begin(), text.lines.end(), "END"), 1);
  // The last top line is the one whose page ends with "END" (the first line when it fits one page).
  const int endLine = static_cast<int>(text.lines.size());
  EXPECT_EQ(help.first, 1);
  EXPECT_EQ(help.last, std::max(1, endLine - (HelpViewer::kWindowRows - 1)));
}

TEST_P(OneTopicHelpText, EveryLineFitsTheScreenOnceIndented) {
  const OneTopicHelp& help = GetParam();
  for (const std::string& line : help.text().lines)
    EXPECT_LE(static_cast<int>(line.size()) + help.style.indent, platform::kColumns) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OneTopicHelpText,
    ::testing::Values(OneTopicHelp{"amendr", amendr::amendrHelpText, "EDIT  DATA  FILE ", amendr::kHelpFirst,
                                   amendr::kHelpLast, amendr::kHelpStyle},
                      OneTopicHelp{"lister", lister::listerHelpText, "VIEW  FILE", lister::kHelpFirst,
                                   lister::kHelpLast, lister::kHelpStyle},
                      OneTopicHelp{"pruner", pruner::prunerHelpText, "REMOVE DATA ", pruner::kHelpFirst,
                                   pruner::kHelpLast, pruner::kHelpStyle},
                      OneTopicHelp{"setvals", setvals::setvalsHelpText, "CHANGE DEFAULTS",
                                   setvals::kHelpFirst, setvals::kHelpLast, setvals::kHelpStyle}),
    test::nameBy(&OneTopicHelp::name));

}  // namespace
}  // namespace zo
