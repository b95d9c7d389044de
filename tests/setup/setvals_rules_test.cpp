// The defaults screen's rules for keys, rows and typed values, and the help text's range.
#include <gtest/gtest.h>

#include <string>

#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"
#include "zo/setvals/setvals.h"

namespace zo::setvals {
namespace {

namespace key = platform::key;

// One key and what classifyKey must make of it; a row with move 0 and both flags false is a key
// the screen refuses.
struct KeyCase {
  platform::KeyCode key;
  int move;
  bool space;
  bool save;
};

TEST(SetvalsKeys, OnlyTheLastCodeOfAKeyCountsAndQIsTestedWhole) {
  // 'H' (72) and 'P' (80) equal the PC scan codes of Up and Down, and Alt+D's scan code is 32, the
  // space, so they act alike. Alt+Q is not Q, lower-case 'h' moves nothing, and 65536 + 72 is
  // refused although its low byte is 72.
  const KeyCase cases[] = {
      {key::Up, -1, false, false}, {key::Down, 1, false, false},  {'H', -1, false, false},
      {'P', 1, false, false},      {key::Space, 0, true, false},  {key::alt('D'), 0, true, false},
      {'Q', 0, false, true},       {'q', 0, false, true},         {key::alt('Q'), 0, false, false},
      {'X', 0, false, false},      {key::Enter, 0, false, false}, {key::Left, 0, false, false},
      {'h', 0, false, false},      {65536 + 72, 0, false, false},
  };
  for (const KeyCase& c : cases) {
    const KeyAction action = classifyKey(c.key);
    EXPECT_EQ(action.move, c.move) << c.key;
    EXPECT_EQ(action.space, c.space) << c.key;
    EXPECT_EQ(action.save, c.save) << c.key;
    EXPECT_EQ(action.refused(), c.move == 0 && !c.space && !c.save) << c.key;
  }
}

TEST(SetvalsRows, TheHighlightWrapsAroundTheSevenRows) {
  // Rows run from 11 to 17. Row 10 lies above them: down from it enters at 11, up from it wraps to
  // 17.
  const int cases[][3] = {{10, 1, 11}, {10, -1, 17}, {11, -1, 17}, {17, 1, 11},
                          {12, 1, 13}, {13, -1, 12}, {14, 0, 14}};
  for (const auto& c : cases) EXPECT_EQ(rowAfterMove(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(SetvalsValues, NothingZeroOrTextKeepTheValueNow) {
  // The leading number counts and the rest is dropped, so "3,4" gives 3. A result of zero keeps
  // the 45 passed in, so zero cannot be entered.
  const std::pair<const char*, float> cases[] = {
      {"", 45},     {"0", 45},          {"abc", 45},     {"  0.0", 45},   {"3,4", 3},
      {"200", 200}, {"-5", -5},         {"20.5", 20.5f}, {" .07x", .07f}, {"3.4E38", 3.4e38f},
      {"1E-45", 1e-45f},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(typedValue(typed, 45).value, expected) << '"' << typed << '"';
    EXPECT_FALSE(typedValue(typed, 45).unstorable) << '"' << typed << '"';
  }
}

// A number single precision cannot hold is refused, not taken as the value now or as 0.
TEST(SetvalsValues, ANumberSinglePrecisionCannotHoldIsRefused) {
  // The flag is the expected tooLarge: 1E39 exceeds the largest float, about 3.4E38, while 1E-46
  // is nonzero but would round to 0.
  const std::pair<const char*, bool> cases[] = {
      {"1E39", true}, {"-1E40", true}, {"1E99", true}, {"1E-46", false}, {"-1E-50", false},
  };
  for (const auto& [typed, tooLarge] : cases) {
    EXPECT_TRUE(typedValue(typed, 45).unstorable) << '"' << typed << '"';
    EXPECT_EQ(typedValue(typed, 45).tooLarge, tooLarge) << '"' << typed << '"';
  }
}

TEST(SetvalsLabels, AllButQvEnvelopeEndInColumn30) {
  // Started in column 2, 29 characters end in column 30; index 5 is one shorter.
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    EXPECT_EQ(kLabels[k].size(), k == 5 ? 28u : 29u) << kLabels[k];
}

}  // namespace
}  // namespace zo::setvals
