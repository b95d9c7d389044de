#include "zo/plotrix/menu_key.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "test_name.h"

namespace zo::plotrix {
namespace {

using platform::KeyCode;

struct KeyCase {
  KeyCode key;
  MenuKeyVerdict verdict;
  bool startsChart;  // meaningful for accepted keys only
};

class PlotrixMenuKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PlotrixMenuKeyTest, JudgesTheKeyAsTheMenuDoes) {
  const KeyCase c = GetParam();
  const std::string typed = keyText(c.key);
  EXPECT_EQ(judgeMenuKey(typed), c.verdict) << "key " << c.key;
  if (c.verdict == MenuKeyVerdict::Accepted) {
    EXPECT_EQ(startsChart(upperKeyText(typed)), c.startsChart) << "key " << c.key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlotrixMenuKeyTest,
    ::testing::Values(
        // Digits are refused, 0 included.
        KeyCase{'0', MenuKeyVerdict::Refused, false}, KeyCase{'1', MenuKeyVerdict::Refused, false},
        KeyCase{'7', MenuKeyVerdict::Refused, false}, KeyCase{'9', MenuKeyVerdict::Refused, false},
        // Letters the menu does not list, in either case.
        KeyCase{'r', MenuKeyVerdict::Refused, false}, KeyCase{'R', MenuKeyVerdict::Refused, false},
        KeyCase{'T', MenuKeyVerdict::Refused, false}, KeyCase{'u', MenuKeyVerdict::Refused, false},
        KeyCase{'X', MenuKeyVerdict::Refused, false}, KeyCase{'y', MenuKeyVerdict::Refused, false},
        // Above Y in character order.
        KeyCase{'[', MenuKeyVerdict::Refused, false}, KeyCase{'{', MenuKeyVerdict::Refused, false},
        KeyCase{'~', MenuKeyVerdict::Refused, false}, KeyCase{200, MenuKeyVerdict::Refused, false},
        // Zoom in either case.
        KeyCase{'z', MenuKeyVerdict::Zoom, false}, KeyCase{'Z', MenuKeyVerdict::Zoom, false},
        // Indicator letters in either case start a chart.
        KeyCase{'a', MenuKeyVerdict::Accepted, true}, KeyCase{'M', MenuKeyVerdict::Accepted, true},
        KeyCase{'q', MenuKeyVerdict::Accepted, true}, KeyCase{'v', MenuKeyVerdict::Accepted, true},
        KeyCase{'W', MenuKeyVerdict::Accepted, true},
        // N and S are accepted; they pass the letter range too (they leave before it matters).
        KeyCase{'n', MenuKeyVerdict::Accepted, true}, KeyCase{'S', MenuKeyVerdict::Accepted, true},
        // Keys below A pass the first check, then are refused by the second.
        KeyCase{27, MenuKeyVerdict::Accepted, false}, KeyCase{' ', MenuKeyVerdict::Accepted, false},
        KeyCase{13, MenuKeyVerdict::Accepted, false}, KeyCase{'!', MenuKeyVerdict::Accepted, false},
        KeyCase{'.', MenuKeyVerdict::Accepted, false}, KeyCase{'-', MenuKeyVerdict::Accepted, false},
        // An extended key arrives as a zero character and its scan code: below A.
        KeyCase{platform::key::F1, MenuKeyVerdict::Accepted, false},
        KeyCase{platform::key::Down, MenuKeyVerdict::Accepted, false}),
    [](const ::testing::TestParamInfo<KeyCase>& caseInfo) {
      const KeyCode key = caseInfo.param.key;
      const bool letterOrDigit = key < 128 && std::isalnum(key) != 0;
      return letterOrDigit ? "key_" + std::string(1, static_cast<char>(key)) : "code_" + std::to_string(key);
    });

TEST(PlotrixMenuKeyText, ExtendedKeyIsZeroThenScanCode) {
  EXPECT_EQ(keyText(platform::key::F1), std::string("\0;", 2));  // scan code 59 is ';'
  EXPECT_EQ(keyText('v'), "v");
  EXPECT_EQ(upperKeyText("v"), "V");
  EXPECT_EQ(upperKeyText("!"), "!");
}

}  // namespace
}  // namespace zo::plotrix
