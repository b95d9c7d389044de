/*
 * Feeds raw terminal bytes to KeyParser and checks the key codes, reports and waits that come out.
 * One table of byte strings drives both a parameterised test of whole sequences and a test that
 * cuts each string in two. decodeAll runs the chunks through a fresh parser and drains it after
 * each one; tests about time, reports or the mouse shift drive a parser by hand. Either way the
 * order is feed, then next until it gives nothing, and takeReports afterwards for the terminal's
 * answers. Time moves only when a test advances the FakeClock that the parser reads.
 */
#include "term/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/mouse.h"

namespace zo::platform::term {
namespace {

using std::chrono::milliseconds;

// Time stands still until advance moves it, so a wait can be tested to the millisecond without
// sleeping.
class FakeClock {
 public:
  KeyParser::Clock clock() {
    // The lambda holds a pointer to this object, not a copy of now_, so the parser sees each
    // advance at once. The FakeClock must therefore stay where it is and outlive the parser;
    // declaring it first gives that order of destruction.
    return [this] { return now_; };
  }
  void advance(milliseconds ms) { now_ += ms; }

 private:
  KeyParser::TimePoint now_{};
};

// Feeds the chunks one read at a time and collects every key that is ready, letting the
// Esc wait run out at the end.
std::vector<KeyCode> decodeAll(const std::vector<std::string>& chunks) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  std::vector<KeyCode> keys;
  for (const auto& chunk : chunks) {
    // The parser is drained before the next chunk arrives, but no time passes in between. A
    // sequence cut by the end of a chunk therefore stays pending and can be joined to the bytes
    // that follow.
    parser.feed(chunk);
    while (auto k = parser.next()) keys.push_back(*k);
  }
  // Without this step a trailing lone ESC would never come out as a key, and a cut-off sequence
  // would stay pending. The one advance settles both, since it also covers the shorter kEscWait.
  clock.advance(KeyParser::kSequenceWait);
  while (auto k = parser.next()) keys.push_back(*k);
  return keys;
}

// Bytes given as a literal end at the first NUL when the std::string is made, so a NUL has to come
// in through a std::string built with a length.
std::vector<KeyCode> decodeAll(const std::string& bytes) {
  return decodeAll(std::vector<std::string>{bytes});
}

// The dialect text labels a failure and is also what the suite's test names are made from, so keep
// it different in each row.
struct KeyCase {
  const char* dialect;
  std::string bytes;
  KeyCode expected;
};

class SingleKey : public testing::TestWithParam<KeyCase> {};

// The whole list is compared, so a sequence fails if it gives a wrong key, no key, or its key plus
// leaked bytes.
TEST_P(SingleKey, DecodesToItsPcCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(decodeAll(c.bytes), std::vector<KeyCode>{c.expected}) << c.dialect;
}

// Each row must stand for exactly one key, because two tests run over the table. In xterm's form
// the modifier number is 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8: "1;6D" is 1+1+4, Ctrl+Shift+Left,
// which counts as Ctrl+Left. Eight-bit Alt adds 0x80 to the character: 0xF0 - 0x80 = 0x70, 'p'; in
// UTF-8 the same U+00F0 arrives as C3 B0. A hex escape takes in all hex digits after it, so ESC
// before 'a', '1' or '0' needs a literal of its own.
const KeyCase kKeys[] = {
    // Arrows: normal mode (CSI), application mode (SS3).
    {"xterm CSI Up", "\x1b[A", key::Up},
    {"xterm CSI Down", "\x1b[B", key::Down},
    {"xterm CSI Right", "\x1b[C", key::Right},
    {"xterm CSI Left", "\x1b[D", key::Left},
    {"SS3 Up", "\x1bOA", key::Up},
    {"SS3 Down", "\x1bOB", key::Down},
    {"SS3 Right", "\x1bOC", key::Right},
    {"SS3 Left", "\x1bOD", key::Left},
    // Home / End in every dialect.
    {"xterm CSI H", "\x1b[H", key::Home},
    {"xterm CSI F", "\x1b[F", key::End},
    {"xterm SS3 H", "\x1bOH", key::Home},
    {"xterm SS3 F", "\x1bOF", key::End},
    {"linux/tmux 1~", "\x1b[1~", key::Home},
    {"linux/tmux 4~", "\x1b[4~", key::End},
    {"rxvt 7~", "\x1b[7~", key::Home},
    {"rxvt 8~", "\x1b[8~", key::End},
    // Editing keys.
    {"Ins", "\x1b[2~", key::Ins},
    {"Del", "\x1b[3~", key::Del},
    {"PgUp", "\x1b[5~", key::PgUp},
    {"PgDn", "\x1b[6~", key::PgDn},
    // F1-F4 in three dialects, F5-F10.
    {"xterm SS3 F1", "\x1bOP", key::F1},
    {"xterm SS3 F2", "\x1bOQ", key::F2},
    {"xterm SS3 F3", "\x1bOR", key::F3},
    {"xterm SS3 F4", "\x1bOS", key::F4},
    {"rxvt 11~", "\x1b[11~", key::F1},
    {"rxvt 12~", "\x1b[12~", key::F2},
    {"rxvt 13~", "\x1b[13~", key::F3},
    {"rxvt 14~", "\x1b[14~", key::F4},
    {"linux [A", "\x1b[[A", key::F1},
    {"linux [B", "\x1b[[B", key::F2},
    {"linux [C", "\x1b[[C", key::F3},
    {"linux [D", "\x1b[[D", key::F4},
    {"linux [E", "\x1b[[E", key::F5},
    {"F5", "\x1b[15~", key::F5},
    {"F6", "\x1b[17~", key::F6},
    {"F7", "\x1b[18~", key::F7},
    {"F8", "\x1b[19~", key::F8},
    {"F9", "\x1b[20~", key::F9},
    {"F10", "\x1b[21~", key::F10},
    // Modifiers read generically.
    {"xterm Ctrl+Left", "\x1b[1;5D", key::CtrlLeft},
    {"xterm Ctrl+Right", "\x1b[1;5C", key::CtrlRight},
    {"xterm Ctrl+Shift+Left", "\x1b[1;6D", key::CtrlLeft},
    {"rxvt Ctrl+Left", "\x1bOd", key::CtrlLeft},
    {"rxvt Ctrl+Right", "\x1bOc", key::CtrlRight},
    {"xterm Shift+Up is Up", "\x1b[1;2A", key::Up},
    {"rxvt Shift+Up is Up", "\x1b[a", key::Up},
    {"xterm Alt+Left", "\x1b[1;3D", key::extended(155)},
    {"rxvt Alt+Up", "\x1b\x1b[A", key::extended(152)},
    {"xterm Ctrl+Home", "\x1b[1;5H", key::extended(119)},
    {"xterm Ctrl+PgDn", "\x1b[6;5~", key::extended(118)},
    {"rxvt Ctrl+PgUp", "\x1b[5^", key::extended(132)},
    {"rxvt Shift+Del is Del", "\x1b[3$", key::Del},
    {"xterm Shift+F1", "\x1b[1;2P", key::extended(84)},
    {"Konsole Shift+F1", "\x1bO2P", key::extended(84)},
    {"xterm Ctrl+F5", "\x1b[15;5~", key::extended(98)},
    {"xterm Alt+F10", "\x1b[21;3~", key::extended(113)},
    {"xterm Meta+F2 as Alt", "\x1b[12;9~", key::extended(105)},
    {"F11", "\x1b[23~", key::extended(133)},
    {"F12", "\x1b[24~", key::extended(134)},
    // Alt + letter in either case, Alt + digit.
    {"Alt+P", "\x1bp", key::AltP},
    {"Alt+Shift+P", "\x1bP", key::AltP},
    {"Alt+a",
     "\x1b"
     "a",
     key::alt('A')},
    {"Alt+Z", "\x1bZ", key::alt('Z')},
    {"Alt+x", "\x1bx", key::alt('X')},
    {"Alt+1",
     "\x1b"
     "1",
     key::extended(120)},
    {"Alt+0",
     "\x1b"
     "0",
     key::extended(129)},
    // Alt as the eighth bit (xterm's default): the raw byte, or its character in a UTF-8 locale
    // when code page 437 has no such character.
    {"8-bit Alt+p", "\xF0", key::AltP},
    {"8-bit Alt+c", "\xE3", key::alt('C')},
    {"8-bit Alt+d", "\xE4", key::alt('D')},
    {"8-bit Alt+1", "\xB1", key::extended(120)},
    {"UTF-8 meta Alt+p", "\xC3\xB0", key::AltP},
    {"UTF-8 meta Alt+c", "\xC3\xA3", key::alt('C')},
    {"UTF-8 meta Alt+x", "\xC3\xB8", key::alt('X')},
    // The kitty keyboard protocol and xterm's modifyOtherKeys.
    {"kitty Alt+p", "\x1b[112;3u", key::AltP},
    {"kitty Alt+Shift+P", "\x1b[112;4u", key::AltP},
    {"kitty Alt+c press event", "\x1b[99;3:1u", key::alt('C')},
    {"kitty Esc", "\x1b[27u", key::Esc},
    {"kitty Enter", "\x1b[13u", key::Enter},
    {"kitty Tab", "\x1b[9u", key::Tab},
    {"kitty Backspace", "\x1b[127u", key::Backspace},
    {"kitty Ctrl+c", "\x1b[99;5u", kCtrlC},
    {"kitty plain letter", "\x1b[97u", 'a'},
    {"kitty Shift+a", "\x1b[97;2u", 'A'},
    {"kitty keypad 7", "\x1b[57406u", '7'},
    {"kitty keypad Enter", "\x1b[57414u", key::Enter},
    {"kitty e acute", "\x1b[233u", 130},
    {"modifyOtherKeys Alt+p", "\x1b[27;3;112~", key::AltP},
    {"modifyOtherKeys Ctrl+q", "\x1b[27;5;113~", key::CtrlQ},
    // Plain bytes.
    {"Enter CR", "\r", key::Enter},
    {"Enter LF", "\n", key::Enter},
    {"Enter CR LF", "\r\n", key::Enter},
    {"Backspace DEL", "\x7f", key::Backspace},
    {"Backspace BS", "\x08", key::Backspace},
    {"Tab", "\t", key::Tab},
    {"Ctrl+Q", "\x11", key::CtrlQ},
    {"Ctrl+Y", "\x19", key::CtrlY},
    {"Ctrl+C", "\x03", kCtrlC},
    {"space", " ", key::Space},
    {"letter", "q", 'q'},
    {"tilde", "~", '~'},
    {"lone Esc", "\x1b", key::Esc},
    // UTF-8 mapped to code page 437.
    {"e acute", "\xC3\xA9", 130},
    {"pound sign", "\xC2\xA3", 156},
    {"box corner", "\xE2\x95\x94", 201},
    {"pi", "\xCF\x80", 227},
    // Keypad in application mode.
    {"keypad Enter", "\x1bOM", key::Enter},
    {"keypad 7", "\x1bOw", '7'},
    // Mouse: a left press in the SGR encoding.
    {"mouse left press", "\x1b[<0;5;1M", mouseClick(1, 5)},
    {"mouse left press bottom right", "\x1b[<0;80;25M", mouseClick(25, 80)},
};

INSTANTIATE_TEST_SUITE_P(Dialects, SingleKey, testing::ValuesIn(kKeys), test::nameBy(&KeyCase::dialect));

TEST(KeyParser, EveryKeyOfTheTableSurvivesBeingSplitAtEveryPoint) {
  for (const auto& c : kKeys) {
    // Both parts are non-empty: "\x1b[A" is cut after byte 1 and after byte 2, and a one-byte row
    // is not cut at all. Some first parts would be a key by themselves if the wait ran out, such
    // as a lone ESC, or 0xC3 as an eight-bit Alt; they must be held until the second part comes.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(decodeAll({c.bytes.substr(0, cut), c.bytes.substr(cut)}), std::vector<KeyCode>{c.expected})
          << c.dialect << " split at " << cut;
    }
  }
}

TEST(KeyParser, ByteByByteReadsOfAMixedStream) {
  const std::string stream = "a\x1b[1;5D\x1bOP\xE2\x95\x94\x1bxZ\r";
  std::vector<std::string> bytes;
  // The count-and-character constructor makes a string of one byte, so each byte becomes a read of
  // its own.
  for (char b : stream) bytes.emplace_back(1, b);
  // The bytes E2 95 94 are U+2554, which is 201 in code page 437. The 'Z' after ESC x must be a
  // plain letter, as Alt applies to one character. The table expects alt('X') for the same ESC x,
  // so key::alt has to give one code for both cases.
  const std::vector<KeyCode> expected = {'a', key::CtrlLeft, key::F1, 201, key::alt('x'), 'Z', key::Enter};
  EXPECT_EQ(decodeAll(bytes), expected);
}

TEST(KeyParser, SeveralKeysInOneRead) {
  // Up comes twice because the stream holds its CSI form and then its SS3 form. The 'x' directly
  // after "\x1b[B" is typed text: the final byte B has already closed the sequence.
  const std::vector<KeyCode> expected = {key::Up, key::Up, key::Down, 'x', key::F10, key::Del};
  EXPECT_EQ(decodeAll("\x1b[A\x1bOA\x1b[Bx\x1b[21~\x1b[3~"), expected);
}

TEST(KeyParser, LoneEscWaitsForTheShortTimeoutOnly) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  parser.feed("\x1b");
  // An empty result does not mean that nothing is pending. timeUntilResolve tells the two apart:
  // it holds the time left while bytes wait, and nothing once the parser is empty.
  EXPECT_EQ(parser.next(), std::nullopt);
  ASSERT_TRUE(parser.timeUntilResolve().has_value());
  EXPECT_EQ(*parser.timeUntilResolve(), KeyParser::kEscWait);
  // One millisecond short of the limit still gives nothing; at exactly kEscWait the key comes, so
  // the bound is inclusive.
  clock.advance(KeyParser::kEscWait - milliseconds(1));
  EXPECT_EQ(parser.next(), std::nullopt);
  EXPECT_EQ(*parser.timeUntilResolve(), milliseconds(1));
  clock.advance(milliseconds(1));
  EXPECT_EQ(parser.next(), key::Esc);
  EXPECT_EQ(parser.next(), std::nullopt);
  EXPECT_FALSE(parser.timeUntilResolve().has_value());
}

TEST(KeyParser, TheWaitStartsAgainWithEachRead) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  parser.feed("\x1b");
  // next is first called after both feeds, so the restart of the wait cannot depend on the caller
  // having polled in between.
  clock.advance(milliseconds(30));
  parser.feed("[");
  clock.advance(milliseconds(30));
  EXPECT_EQ(parser.next(), std::nullopt);  // 60 ms after the ESC, but only 30 after the '['
  parser.feed("A");
  EXPECT_EQ(parser.next(), key::Up);
}

TEST(KeyParser, CrAndLfOfOneEnterCountOnceEvenWhenReadApart) {
  // Enter is given as soon as the CR is read, and the parser has to remember that CR across reads
  // to drop the LF. The vector type is spelled out because two literals in bare braces would also
  // fit std::string's iterator-pair constructor and make the call ambiguous.
  EXPECT_EQ(decodeAll(std::vector<std::string>{"a\r", "\nb"}), (std::vector<KeyCode>{'a', key::Enter, 'b'}));
  // CR, CR LF, LF: only an LF directly after a CR is dropped, so four bytes make three Enters.
  EXPECT_EQ(decodeAll("\r\r\n\n"), (std::vector<KeyCode>{key::Enter, key::Enter, key::Enter}));
}

TEST(KeyParser, EscapeTwiceIsTwoEscKeys) {
  // Two ESC bytes may also open rxvt's Alt form, as "\x1b\x1b[A" is Alt+Up. They become two Esc
  // keys when nothing follows within the wait.
  EXPECT_EQ(decodeAll("\x1b\x1b"), (std::vector<KeyCode>{key::Esc, key::Esc}));
  EXPECT_EQ(decodeAll("\x1b\x1b\x1b"), (std::vector<KeyCode>{key::Esc, key::Esc, key::Esc}));
}

TEST(KeyParser, EscFollowedByAControlKeyIsBothKeys) {
  // ESC before a printable character means Alt, but CR and Tab are not turned into Alt keys.
  EXPECT_EQ(decodeAll("\x1b\r"), (std::vector<KeyCode>{key::Esc, key::Enter}));
  EXPECT_EQ(decodeAll("\x1b\t"), (std::vector<KeyCode>{key::Esc, key::Tab}));
}

TEST(KeyParser, EscOLeftAloneIsAltShiftO) {
  // ESC O is also the start of the SS3 sequences, such as "\x1bOA" for Up, so only the end of the
  // wait can settle it as a key.
  EXPECT_EQ(decodeAll("\x1bO"), std::vector<KeyCode>{key::alt('O')});
}

TEST(KeyParser, GarbageIsSwallowedWholeWithoutLeakingBytes) {
  // These inputs must give no key at all. Some are well formed but unwanted, such as a mouse
  // release or column 81 of 80; others are cut off or not valid UTF-8. The NUL is built by length
  // because a literal would yield an empty string.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"unknown tilde number", "\x1b[99~"},
      {"unknown final", "\x1b[1;5Y"},
      {"focus in", "\x1b[I"},
      {"long parameter list", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12z"},
      {"mouse release", "\x1b[<0;5;1m"},
      {"mouse wheel", "\x1b[<64;5;1M"},
      {"mouse right button", "\x1b[<2;5;1M"},
      {"mouse outside the screen", "\x1b[<0;81;1M"},
      {"old mouse prefix", "\x1b[>0;1M"},
      {"window title report", "\x1b]l title\x1b\\"},
      {"colour report ending in BEL", "\x1b]11;rgb:0000/0000/0000\a"},
      {"unknown SS3", "\x1bOz"},
      {"linux console unknown", "\x1b[[Z"},
      {"cut-off CSI", "\x1b[1;5"},
      {"cut-off UTF-8", "\xE2\x95"},
      {"stray continuation byte", "\x80"},
      {"invalid lead byte", "\xFF"},
      {"character without a code page 437 glyph", "\xE2\x82\xAC"},
      {"NUL", std::string(1, '\0')},
      {"kitty key release", "\x1b[112;3:3u"},
      {"kitty key with no PC equivalent", "\x1b[8364u"},
      {"kitty Alt with a non-ASCII key", "\x1b[233;3u"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes), std::vector<KeyCode>{}) << c.what;
    // The second check shows that the parser recovers: CR cannot continue a sequence or a UTF-8
    // character, so it ends an unfinished one and still counts as Enter.
    EXPECT_EQ(decodeAll(c.bytes + "\rk"), (std::vector<KeyCode>{key::Enter, 'k'})) << c.what << " then keys";
  }
}

TEST(KeyParser, MouseClicksCountInTheScreenWhereverItStands) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  parser.setScreenShift({.rows = 3, .columns = 10});
  // SGR mouse reports give column before row, while mouseClick takes the row first. With the shift
  // taken off, 11;4 is row 1, column 1 and 90;28 is row 25, column 80. The other three land on
  // column 0, row 0 and column 81, and are dropped.
  parser.feed("\x1b[<0;11;4M\x1b[<0;90;28M\x1b[<0;10;4M\x1b[<0;11;3M\x1b[<0;91;4M");
  std::vector<KeyCode> keys;
  while (auto k = parser.next()) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<KeyCode>{mouseClick(1, 1), mouseClick(25, 80)}));  // beside it: nothing
  // A terminal of 24 rows that leaves out the screen's row 20: the rows below it are one lower.
  parser.setScreenShift({.rows = 0, .columns = 0, .leftOutRow = 20});
  // Terminal row 19 lies above the gap and stays 19; rows 20 and 24 become screen rows 21 and 25.
  parser.feed("\x1b[<0;1;19M\x1b[<0;2;20M\x1b[<0;3;24M");
  keys.clear();
  while (auto k = parser.next()) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<KeyCode>{mouseClick(19, 1), mouseClick(21, 2), mouseClick(25, 3)}));
}

TEST(KeyParser, AnEightBitAltFollowedByKeysIsAltAndThoseKeys) {
  // 0xF0 could open a four-byte UTF-8 character, but 'x' cannot continue one, so the byte is
  // settled as Alt+p without waiting. The last byte, 0xE3, has nothing after it and needs the wait
  // to run out.
  EXPECT_EQ(decodeAll("\xF0x\xE3"), (std::vector<KeyCode>{key::AltP, 'x', key::alt('C')}));
  // A typed accented letter that code page 437 has is that letter, not an Alt.
  EXPECT_EQ(decodeAll("\xC3\xA9\xC3\xB0"), (std::vector<KeyCode>{130, key::AltP}));
}

TEST(KeyParser, ALoneEightBitAltWaitsOnlyTheShortTimeout) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  parser.feed("\xF0");
  EXPECT_EQ(parser.next(), std::nullopt);
  // The byte might still be the start of a UTF-8 character, yet it gets the short wait of an ESC,
  // since it may be a whole key press.
  EXPECT_EQ(*parser.timeUntilResolve(), KeyParser::kEscWait);
  clock.advance(KeyParser::kEscWait);
  EXPECT_EQ(parser.next(), key::AltP);
}

TEST(KeyParser, ASequenceBrokenOffByAnotherKeepsTheSecond) {
  // An ESC or a control character inside an unfinished sequence drops that sequence and is then
  // read afresh itself.
  EXPECT_EQ(decodeAll("\x1b[1;\x1b[B"), std::vector<KeyCode>{key::Down});
  EXPECT_EQ(decodeAll("\x1b[12\r"), std::vector<KeyCode>{key::Enter});
}

TEST(KeyParser, TerminalAnswersBecomeReportsNotKeys) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  // The CSI answers end at their final bytes, y and c, so the 'y' after "22c" is a typed key. The
  // last answer runs on to its ESC backslash.
  parser.feed("x\x1b[?2026;2$y\x1b[?62;4;22cy\x1b_Gi=31;OK\x1b\\");
  std::vector<KeyCode> keys;
  while (auto k = parser.next()) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<KeyCode>{'x', 'y'}));
  // Reports keep their order and their terminator but lose the leading ESC. Taking them empties
  // the list, so each is handed out once.
  EXPECT_EQ(parser.takeReports(), (std::vector<std::string>{"[?2026;2$y", "[?62;4;22c", "_Gi=31;OK\x1b\\"}));
  EXPECT_TRUE(parser.takeReports().empty());
}

// The answers to the palette and cursor-style queries, and Alt+Shift+P, which begins like the latter.
TEST(KeyParser, ColourAndSettingAnswersAreReportsAndAltShiftPStaysAKey) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  // ESC P opens an answer only when what follows looks like one: "1$r" does, while 'x' does not
  // and leaves Alt+Shift+P and a typed x. The b and c right after an ESC backslash show that the
  // terminator is used up with its report.
  parser.feed("a\x1b]4;3;rgb:cdcd/cdcd/0000\x1b\\b\x1bP1$r2 q\x1b\\c\x1bPx\x1bP0$r\x1b\\");
  std::vector<KeyCode> keys;
  while (auto k = parser.next()) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<KeyCode>{'a', 'b', 'c', key::alt('P'), 'x'}));
  EXPECT_EQ(parser.takeReports(),
            (std::vector<std::string>{"]4;3;rgb:cdcd/cdcd/0000\x1b\\", "P1$r2 q\x1b\\", "P0$r\x1b\\"}));
}

TEST(KeyParser, AnEscPressedJustBeforeATerminalsAnswerStaysAnEsc) {
  // A late answer to the start-up query, after the user's Esc (seen under a loaded machine).
  FakeClock clock;
  KeyParser parser(clock.clock());
  // ESC ESC [ would be Alt with a cursor key if a key sequence followed, but the '?' marks a
  // terminal's answer. The first ESC is then a key of its own, and it comes out with no time
  // passing.
  parser.feed("\x1b\x1b[?62;4;22c");
  std::vector<KeyCode> keys;
  while (auto k = parser.next()) keys.push_back(*k);
  EXPECT_EQ(keys, std::vector<KeyCode>{key::Esc});
  EXPECT_EQ(parser.takeReports(), std::vector<std::string>{"[?62;4;22c"});
}

TEST(KeyParser, ACutOffSequenceGoesAfterTheLongerWait) {
  FakeClock clock;
  KeyParser parser(clock.clock());
  parser.feed("\x1b[1;");
  // Once the '[' has arrived the bytes can no longer be a lone Esc key, so kEscWait does not
  // settle them.
  clock.advance(KeyParser::kEscWait);
  EXPECT_EQ(parser.next(), std::nullopt);
  EXPECT_TRUE(parser.timeUntilResolve().has_value());
  clock.advance(KeyParser::kSequenceWait);
  EXPECT_EQ(parser.next(), std::nullopt);
  EXPECT_FALSE(parser.timeUntilResolve().has_value());
  // The 5 would have continued "1;" had the remains been kept; as a plain key it proves they were
  // dropped.
  parser.feed("5");
  EXPECT_EQ(parser.next(), '5');
}

}  // namespace
}  // namespace zo::platform::term
