/*
 * Checks how a graphics protocol is chosen from a setting, two terminal replies and hints from the
 * environment. A table of cases runs through chooseProtocol, and the tests after it call the reply
 * parsers and the multiplexer check directly. Together the rows fix an order: a known setting
 * wins, then a multiplexer means symbols, then a kitty OK comes before the sixel attribute. With
 * both replies empty the terminal's hints decide, and symbols are what remains.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "zo/platform/protocol_choice.h"

namespace zo::platform {
namespace {

constexpr std::string_view kXtermVt340 = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
// Differs from the reply above in having no attribute 4, which is the one that offers sixel; the
// 64 in front must not be taken for it.
constexpr std::string_view kXtermPlain = "\x1b[?64;1;2;6;9;15;16;22;28c";
// Both 42 and 44 contain the digit 4, so a search for the character instead of the whole number
// would wrongly find sixel here.
constexpr std::string_view kAttribute42 = "\x1b[?62;42;44c";
constexpr std::string_view kKittyOk = "\x1b_Gi=31;OK\x1b\\";
// Terminated just like the OK reply, so only the text after the semicolon tells success from
// failure.
constexpr std::string_view kKittyError = "\x1b_Gi=31;ENOENT:no such file\x1b\\";

// The views point at string literals, which live as long as the program, so cases can be copied
// freely into the test parameters.
struct ChoiceCase {
  const char* name;
  std::string_view setting;
  std::string_view da;
  std::string_view kitty;
  TerminalHints env;
  GraphicsProtocol expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages, in place of a dump of the struct's bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ProtocolChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProtocolChoice, PicksTheExpectedProtocol) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(chooseProtocol(c.setting, c.da, c.kitty, c.env), c.expected);
}

// The term name alone says nothing about graphics here, so in rows that use kXterm the setting or
// the replies decide, and without either the answer is symbols.
const TerminalHints kXterm{.term = "xterm-256color"};
const TerminalHints kTmux{.term = "tmux-256color", .insideTmux = true};

// The names become test names through the lambda at the end, so they have to be unique and made of
// letters and digits. RepliesInOneBuffer passes the same bytes as both replies: each parser has to
// find its own part and skip the other's.
INSTANTIATE_TEST_SUITE_P(
    Table, ProtocolChoice,
    ::testing::Values(
        ChoiceCase{"SettingSixel", "sixel", "", "", kXterm, GraphicsProtocol::Sixel},
        ChoiceCase{"SettingKittyAnyCase", "KiTTy", kXtermVt340, "", kXterm, GraphicsProtocol::Kitty},
        ChoiceCase{"SettingSymbolsBeatsReplies", "symbols", kXtermVt340, kKittyOk, kXterm,
                   GraphicsProtocol::Symbols},
        ChoiceCase{"SettingWinsInsideTmux", "sixel", "", "", kTmux, GraphicsProtocol::Sixel},
        ChoiceCase{"UnknownSettingIgnored", "fancy", kXtermVt340, "", kXterm, GraphicsProtocol::Sixel},
        ChoiceCase{"TmuxMeansSymbols", "", kXtermVt340, kKittyOk, kTmux, GraphicsProtocol::Symbols},
        ChoiceCase{"ScreenMeansSymbols",
                   "",
                   kXtermVt340,
                   "",
                   {.term = "xterm", .insideScreen = true},
                   GraphicsProtocol::Symbols},
        ChoiceCase{"ScreenTermMeansSymbols",
                   "",
                   kXtermVt340,
                   "",
                   {.term = "screen-256color"},
                   GraphicsProtocol::Symbols},
        ChoiceCase{"KittyAnswerOk", "", "\x1b[?62;c", kKittyOk, kXterm, GraphicsProtocol::Kitty},
        ChoiceCase{"KittyAnswerBeatsSixel", "", kXtermVt340, kKittyOk, kXterm, GraphicsProtocol::Kitty},
        ChoiceCase{"KittyErrorIsNoKitty", "", kXtermPlain, kKittyError, kXterm, GraphicsProtocol::Symbols},
        ChoiceCase{"SixelAttribute", "", kXtermVt340, "", kXterm, GraphicsProtocol::Sixel},
        ChoiceCase{"SixelAttributeLast", "", "\x1b[?62;4c", "", kXterm, GraphicsProtocol::Sixel},
        ChoiceCase{"AttributeFortyTwoIsNotSixel", "", kAttribute42, "", kXterm, GraphicsProtocol::Symbols},
        ChoiceCase{"RepliesInOneBuffer", "", std::string_view("\x1b_Gi=31;OK\x1b\\\x1b[?62;c"),
                   std::string_view("\x1b_Gi=31;OK\x1b\\\x1b[?62;c"), kXterm, GraphicsProtocol::Kitty},
        ChoiceCase{"NoRepliesKittyTerm", "", "", "", {.term = "xterm-kitty"}, GraphicsProtocol::Kitty},
        ChoiceCase{"NoRepliesKittyWindow",
                   "",
                   "",
                   "",
                   {.term = "xterm", .kittyWindow = true},
                   GraphicsProtocol::Kitty},
        ChoiceCase{"NoRepliesWezTerm",
                   "",
                   "",
                   "",
                   {.term = "xterm-256color", .termProgram = "WezTerm"},
                   GraphicsProtocol::Sixel},
        ChoiceCase{"NoRepliesFoot", "", "", "", {.term = "foot"}, GraphicsProtocol::Sixel},
        ChoiceCase{"NoRepliesPlainXterm", "", "", "", kXterm, GraphicsProtocol::Symbols},
        ChoiceCase{"LinuxConsole", "", "\x1b[?6c", "", {.term = "linux"}, GraphicsProtocol::Symbols},
        ChoiceCase{"Nothing", "", "", "", {}, GraphicsProtocol::Symbols}),
    [](const ::testing::TestParamInfo<ChoiceCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(TerminalHints, TheKittyQueryIsKeptFromMultiplexersOnly) {
  EXPECT_TRUE(kTmux.insideMultiplexer());
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces. Each of these cases gives a single sign of a multiplexer, a flag or a term name, so
  // each sign has to be enough by itself.
  EXPECT_TRUE((TerminalHints{.term = "xterm", .insideTmux = true}.insideMultiplexer()));
  EXPECT_TRUE((TerminalHints{.term = "xterm", .insideScreen = true}.insideMultiplexer()));
  EXPECT_TRUE((TerminalHints{.term = "screen.xterm-256color"}.insideMultiplexer()));
  EXPECT_TRUE((TerminalHints{.term = "tmux"}.insideMultiplexer()));
  EXPECT_FALSE(kXterm.insideMultiplexer());
  EXPECT_FALSE((TerminalHints{.term = "xterm-kitty", .kittyWindow = true}.insideMultiplexer()));
}

TEST(ReplyParsing, DeviceAttributesNeedACompleteReply) {
  // Bytes in front of the reply are skipped.
  EXPECT_TRUE(deviceAttributesOfferSixel("junk\x1b[?63;4c"));
  EXPECT_FALSE(deviceAttributesOfferSixel("\x1b[?63;4"));    // cut short
  EXPECT_FALSE(deviceAttributesOfferSixel("\x1b[63;4c"));    // not a private reply
  EXPECT_FALSE(deviceAttributesOfferSixel("\x1b[?14;44c"));  // neither is attribute 4
  // The first reply is complete but lacks attribute 4, so the search has to go on to the second.
  // There 4 is the very first number, which counts as well.
  EXPECT_TRUE(deviceAttributesOfferSixel("\x1b[?1;2c\x1b[?4c"));
}

TEST(ReplyParsing, KittyNeedsOkInATerminatedReply) {
  EXPECT_TRUE(kittyGraphicsAnswered("\x1b_Gi=31;OK\x1b\\"));
  // The OK is there but the terminator is not, so the reply does not count yet.
  EXPECT_FALSE(kittyGraphicsAnswered("\x1b_Gi=31;OK"));
  EXPECT_FALSE(kittyGraphicsAnswered("\x1b_Gi=31;EINVAL:bad\x1b\\"));
  EXPECT_FALSE(kittyGraphicsAnswered(""));
}

}  // namespace
}  // namespace zo::platform
