// The text console's input: typed lines, numbers, single keys, polling, pauses, and the key
// traps in each kind of wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "test_name.h"
#include "zo/platform/key_codes.h"

namespace zo::platform {
namespace {

using test::ConsoleFixture;
using test::OutOfKeys;

// A type of its own, so that EXPECT_THROW can tell an exception that came out of a trap's action
// from OutOfKeys, which ends a wait when the scripted keys are used up.
struct Thrown {
  int id;
};

// The prompt starts at column 3 and takes columns 3 and 4, so "A" lands in column 5 and "B" in
// column 6, the cell whose colour is checked.
TEST(ConsoleInput, ReadLineEchoesInTheCurrentColourAndEndsOnTheNextRow) {
  ConsoleFixture f;
  f.console.setColor(14, 1);
  f.console.locate(5, 3);
  f.keys->addText("AB C\r");
  EXPECT_EQ(f.console.readLine("? "), "AB C");
  EXPECT_EQ(f.rowText(5), "  ? AB C");
  EXPECT_EQ(f.cell(5, 6), (Cell{'B', 14, 1}));
  EXPECT_EQ(f.console.cursorRow(), 6);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  ASSERT_FALSE(f.record.presents.empty());
  EXPECT_EQ(f.record.presents.front().first, WaitKind::Line);
}

// Four Backspaces meet only three characters: the fourth finds an empty line and must neither end
// the input nor move the cursor, or "CD" would not start in column 1.
TEST(ConsoleInput, BackspaceErasesTheLastCharacterOnScreenAndInTheText) {
  ConsoleFixture f;
  f.keys->addText("ABX");
  f.keys->addKeys({key::Backspace, key::Backspace, key::Backspace, key::Backspace});
  f.keys->addText("CD\r");
  EXPECT_EQ(f.console.readLine(), "CD");
  EXPECT_EQ(f.rowText(1), "CD");
}

// Left stands for the extended keys and 1 for the control characters; both must be missing from
// the text and from the echo, so that "B" directly follows "A".
TEST(ConsoleInput, ReadLineIgnoresExtendedKeysAndControlCharactersButKeepsATab) {
  ConsoleFixture f;
  f.keys->addKeys({'A', key::Left, 1, 'B', key::Tab, 'C', key::Enter});
  EXPECT_EQ(f.console.readLine(), "AB\tC");
  EXPECT_EQ(f.rowText(1), "AB C");  // the Tab shows as a blank
}

// "X" and "Y" fill columns 79 and 80 of row 3 and "Z" wraps to row 4, column 1. The first
// Backspace blanks "Z", the second has to climb back to row 3 to erase "Y", and "Q" then takes
// column 80.
TEST(ConsoleInput, ReadLineWrapsAndBacksUpAcrossTheRowEnd) {
  ConsoleFixture f;
  f.console.locate(3, 79);
  f.keys->addText("XYZ");
  f.keys->addKeys({key::Backspace, key::Backspace});
  f.keys->addText("Q\r");
  EXPECT_EQ(f.console.readLine(), "XQ");
  EXPECT_EQ(f.cell(3, 79).ch, 'X');
  EXPECT_EQ(f.cell(3, 80).ch, 'Q');
  EXPECT_EQ(f.cell(4, 1).ch, ' ');
}

// One typed line, without the Enter that the test adds, and the count of numbers asked for. A
// refused case leaves `values` empty, as nothing compares them.
struct NumbersCase {
  const char* typed;
  int count;
  bool accepted;
  std::vector<float> values;
};

class ReadNumbersTable : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(ReadNumbersTable, AcceptsExactlyTheAskedCountOfNumbers) {
  const NumbersCase& c = GetParam();
  ConsoleFixture f;
  f.keys->addText(std::string(c.typed) + "\r");
  if (c.accepted) {
    EXPECT_EQ(f.console.readNumbers("", c.count), c.values);
  } else {
    f.keys->addText("7");  // one number, never the two every refused case asks for
    // The refused line makes readNumbers ask again. The "7" has no Enter after it, so the second
    // line cannot end and OutOfKeys is the only way out; a wrongly accepted line would return and
    // fail here.
    EXPECT_THROW(f.console.readNumbers("", c.count), OutOfKeys);
    EXPECT_EQ(f.rowText(2), "?Redo from start");
  }
}

// An empty field counts as 0, so "5,,12" gives {5, 0, 12} when three are asked for and is refused
// for two. A wholly empty line gives 0 for each number asked for, whatever the count. "d" marks an
// exponent as "E" does: 2.5d-1 is 0.25. A point without digits, an "E" without an exponent and
// 1E99, beyond the range of a float, are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadNumbersTable,
    ::testing::Values(NumbersCase{"5,12", 2, true, {5, 12}}, NumbersCase{" 5 , 12 ", 2, true, {5, 12}},
                      NumbersCase{"-1.5,+2,.25", 3, true, {-1.5f, 2, 0.25f}},
                      NumbersCase{"1E3,2.5d-1", 2, true, {1000, 0.25f}},
                      NumbersCase{"950823", 1, true, {950823}}, NumbersCase{"5", 2, false, {}},
                      NumbersCase{"5,12,13", 2, false, {}}, NumbersCase{"5,X", 2, false, {}},
                      NumbersCase{"12abc,1", 2, false, {}}, NumbersCase{"5,,12", 2, false, {}},
                      NumbersCase{"5,,12", 3, true, {5, 0, 12}}, NumbersCase{"", 2, true, {0, 0}},
                      NumbersCase{"  ", 1, true, {0}}, NumbersCase{".,1", 2, false, {}},
                      NumbersCase{"1E,1", 2, false, {}}, NumbersCase{"1E99,1", 2, false, {}}),
    [](const ::testing::TestParamInfo<NumbersCase>& caseInfo) {
      // GoogleTest needs names that are unique within the suite. "5,,12" is listed twice, with
      // counts 2 and 3, so the typed text alone would not do.
      const NumbersCase& c = caseInfo.param;
      return test::spelledNameOf(c.typed) + "_count" + std::to_string(c.count) +
             (c.accepted ? "_accepted" : "_refused");
    });

TEST(ConsoleInput, RedoFromStartAsksAgainWithThePrompt) {
  ConsoleFixture f;
  f.keys->addText("ABC\r3,4\r");
  EXPECT_EQ(f.console.readNumbers("RANGE? ", 2), (std::vector<float>{3, 4}));
  EXPECT_EQ(f.rowText(1), "RANGE? ABC");
  EXPECT_EQ(f.rowText(2), "?Redo from start");
  EXPECT_EQ(f.rowText(3), "RANGE? 3,4");
}

// The action notes the cursor column to show when it ran: at the moment F1 was pressed, after
// "AB", it would have been column 3. The returned "SECOND" shows that "ABC" was dropped and a new
// line read.
TEST(ConsoleTraps, ReadLineActsOnATrappedKeyOnlyAfterEnterAndDiscardsTheLine) {
  ConsoleFixture f;
  std::vector<std::string> seen;
  f.console.armTrap({key::F1},
                    [&] { seen.push_back("trap at column " + std::to_string(f.console.cursorColumn())); });
  f.keys->addText("AB");
  f.keys->addKeys({key::F1});
  f.keys->addText("C\rSECOND\r");
  EXPECT_EQ(f.console.readLine(), "SECOND");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "trap at column 1");  // after Enter: the cursor is on the next row
  EXPECT_EQ(f.rowText(1), "ABC");          // the rest of the line was still typed and echoed
  EXPECT_EQ(f.rowText(2), "SECOND");
}

TEST(ConsoleTraps, ATrapThatThrowsDuringReadLineThrowsAfterEnter) {
  ConsoleFixture f;
  f.console.armTrap({key::F10}, [] { throw Thrown{10}; });
  f.keys->addKeys({'A', key::F10, 'B'});
  // Without Enter the line never ends, so the trap never acts: the keys run out first.
  EXPECT_THROW(f.console.readLine(), OutOfKeys);
  // A fresh console for the counterpart: the same keys with Enter added, which now lets the trap
  // act and its exception pass out through readLine.
  ConsoleFixture g;
  g.console.armTrap({key::F10}, [] { throw Thrown{10}; });
  g.keys->addKeys({'A', key::F10, 'B', key::Enter});
  EXPECT_THROW(g.console.readLine(), Thrown);
}

// F1 is only noted, "Y" triggers the action and is lost, and "N" is the first key the caller gets.
TEST(ConsoleTraps, ReadOneKeyActsAfterTheNextKeyWhichIsUsedUp) {
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({key::F1}, [&] { ++actions; });
  f.keys->addKeys({key::F1, 'Y', 'N'});
  EXPECT_EQ(f.console.readOneKey(), 'N');
  EXPECT_EQ(actions, 1);
}

TEST(ConsoleTraps, ReadOneKeyRunsTheActionOnlyOnceTheNextKeyCame) {
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({key::F1}, [&] { ++actions; });
  f.keys->addKeys({key::F1});
  EXPECT_THROW(f.console.readOneKey(), OutOfKeys);
  EXPECT_EQ(actions, 0);
}

TEST(ConsoleTraps, ReadOneKeyDoesNotEcho) {
  ConsoleFixture f;
  f.keys->addKeys({'Y'});
  EXPECT_EQ(f.console.readOneKey(), 'Y');
  EXPECT_EQ(f.rowText(1), "");
}

// The actions and the returned key go into one list, so it also proves the order: both F2 actions
// ran before readKey returned "x".
TEST(ConsoleTraps, ReadKeyActsAtOnceAndNeverReturnsATrappedKey) {
  ConsoleFixture f;
  std::vector<KeyCode> order;
  f.console.armTrap({key::F2}, [&] { order.push_back(key::F2); });
  f.keys->addKeys({key::F2, key::F2, 'x'});
  order.push_back(f.console.readKey());
  EXPECT_EQ(order, (std::vector<KeyCode>{key::F2, key::F2, 'x'}));
}

// The first poll takes Esc out of the queue, yet reports no key, since the trap used it up. The
// blank is left for the second poll, and the third finds nothing, which is an ordinary result here
// and not OutOfKeys.
TEST(ConsoleTraps, PollKeyActsAtOnceAndReportsNoKey) {
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({key::Esc}, [&] { ++actions; });
  f.keys->addKeys({key::Esc, ' '});
  EXPECT_EQ(f.console.pollKey(), std::nullopt);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(f.console.pollKey(), std::optional<KeyCode>(' '));
  EXPECT_EQ(f.console.pollKey(), std::nullopt);
}

// addKeys passes no lock states, so the one Esc could match all four traps; the action must still
// run once, not four times.
TEST(ConsoleTraps, ATrapForEveryLockStateActsOnceForOnePress) {
  ConsoleFixture f;
  int actions = 0;
  for (bool caps : {false, true}) {
    for (bool num : {false, true}) f.console.armTrap({key::Esc, caps, num}, [&] { ++actions; });
  }
  f.keys->addKeys({key::Esc, 'a'});
  EXPECT_EQ(f.console.readKey(), 'a');
  EXPECT_EQ(actions, 1);
}

// Where the backend reports lock states, a user-defined key acts only in the lock state it was
// armed with; F1-F10 act in every lock state.
struct LockCase {
  std::string name;
  KeyCode trapped;
  LockStates armedWith;
  LockStates pressedWith;
  // Whether the trap acts. If not, the pressed key itself must reach the program.
  bool acts;
};

class ConsoleTrapLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(ConsoleTrapLocks, ActsOnlyInItsLockState) {
  const LockCase& c = GetParam();
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({c.trapped, c.armedWith.capsLock, c.armedWith.numLock}, [&] { ++actions; });
  f.keys->addKeysWithLocks({c.trapped, 'a'}, c.pressedWith);
  // A trap that acts uses up its key and readKey goes on to "a"; otherwise readKey returns the
  // trapped key and "a" stays unread.
  const KeyCode first = f.console.readKey();
  EXPECT_EQ(actions, c.acts ? 1 : 0);
  EXPECT_EQ(first, c.acts ? 'a' : c.trapped);
}

// The lock pairs are Caps Lock first, then Num Lock. Both must match for a user-defined key: armed
// with {true, true} and pressed with {true, false}, Esc does not act.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleTrapLocks,
    ::testing::Values(LockCase{"EscLocksOff", key::Esc, {false, false}, {false, false}, true},
                      LockCase{"EscArmedOffPressedNumLock", key::Esc, {false, false}, {false, true}, false},
                      LockCase{"EscArmedOffPressedCapsLock", key::Esc, {false, false}, {true, false}, false},
                      LockCase{"EscArmedNumLockPressedNumLock", key::Esc, {false, true}, {false, true}, true},
                      LockCase{"EscArmedBothPressedCapsOnly", key::Esc, {true, true}, {true, false}, false},
                      LockCase{"AltPArmedCapsPressedCaps", key::AltP, {true, false}, {true, false}, true},
                      LockCase{"F1AnyLockState", key::F1, {false, false}, {true, true}, true},
                      LockCase{"F10AnyLockState", key::F10, {false, false}, {false, true}, true}),
    test::nameBy(&LockCase::name));

// Two presses with Caps Lock alone and one with Num Lock alone run just the traps armed for those
// states, in the order pressed; the other two traps stay silent.
TEST(ConsoleTraps, OneOfFourLockStateTrapsActsWhereLockStatesAreKnown) {
  ConsoleFixture f;
  std::vector<std::string> acted;
  for (bool caps : {false, true}) {
    for (bool num : {false, true}) {
      f.console.armTrap({key::Esc, caps, num}, [&acted, caps, num] {
        acted.push_back(std::string(caps ? "caps" : "-") + (num ? "num" : "-"));
      });
    }
  }
  f.keys->addKeysWithLocks({key::Esc, key::Esc}, {true, false});
  f.keys->addKeysWithLocks({key::Esc, 'a'}, {false, true});
  EXPECT_EQ(f.console.readKey(), 'a');
  EXPECT_EQ(acted, (std::vector<std::string>{"caps-", "caps-", "-num"}));
}

// The trap wants Num Lock on. The first "x" comes without it, so it ends the pause as a plain key
// and stays pending until polled. The second matches: its action runs during the pause and nothing
// is left for the poll.
TEST(ConsoleTraps, APauseEndedByAKeyInAnotherLockStateKeepsTheKeyForTheProgram) {
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({'x', false, true}, [&] { ++actions; });
  f.keys->addKeysWithLocks({'x'}, {false, false});
  f.keys->addKeysWithLocks({'x'}, {false, true});
  f.console.pause(5);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(f.console.pollKey(), std::optional<KeyCode>('x'));
  f.console.pause(5);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(f.console.pollKey(), std::nullopt);
}

TEST(ConsoleTraps, ADisabledTrapLetsTheKeyThroughAndCanBeEnabledAgain) {
  ConsoleFixture f;
  int actions = 0;
  const TrapId id = f.console.armTrap({key::F10}, [&] { ++actions; });
  f.console.setTrapEnabled(id, false);
  f.keys->addKeys({key::F10, key::F10, 'z'});
  EXPECT_EQ(f.console.readKey(), key::F10);
  f.console.setTrapEnabled(id, true);
  EXPECT_EQ(f.console.readKey(), 'z');
  EXPECT_EQ(actions, 1);
  // Disarming works on an enabled trap too: the F10 that was caught a moment ago now comes back as
  // an ordinary key.
  f.console.disarmAllTraps();
  f.keys->addKeys({key::F10});
  EXPECT_EQ(f.console.readKey(), key::F10);
}

TEST(ConsoleTraps, TrapsStayLiveInsideAnActionButItsOwnKeyIsNotRunAgain) {
  ConsoleFixture f;
  std::vector<std::string> log;
  f.console.armTrap({key::F10}, [&] { log.push_back("F10"); });
  // The outer readKey takes the first F1 and runs this action. Its inner readKey drops the second
  // F1, lets F10 act and returns "q", code 113; only then does the outer call go on to "r". Were
  // the second F1 run again, "help opens" would be logged twice.
  f.console.armTrap({key::F1}, [&] {
    log.push_back("help opens");
    // A viewer inside the action reads keys: F10 acts, a second F1 is dropped.
    log.push_back("help got " + std::to_string(f.console.readKey()));
  });
  f.keys->addKeys({key::F1, key::F1, key::F10, 'q', 'r'});
  EXPECT_EQ(f.console.readKey(), 'r');
  EXPECT_EQ(log, (std::vector<std::string>{"help opens", "F10", "help got 113"}));
}

TEST(ConsoleInput, WaitForKeyLeavesTheKeyPending) {
  ConsoleFixture f;
  f.keys->addKeys({'k'});
  f.console.waitForKey();
  EXPECT_EQ(f.console.pollKey(), std::optional<KeyCode>('k'));
  // The last recorded wait is still the one for waitForKey, although a poll came after it.
  ASSERT_FALSE(f.record.presents.empty());
  EXPECT_EQ(f.record.presents.back().first, WaitKind::WaitForKey);
}

// A trapped key does not end the wait: F1 is used up by its action, and only "k" lets waitForKey
// return.
TEST(ConsoleInput, WaitForKeyRunsATrapAndWaitsOn) {
  ConsoleFixture f;
  int actions = 0;
  f.console.armTrap({key::F1}, [&] { ++actions; });
  f.keys->addKeys({key::F1, 'k'});
  f.console.waitForKey();
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(f.console.readKey(), 'k');
}

TEST(ConsoleInput, PauseRunsTheWholeTimeWithoutKeys) {
  ConsoleFixture f;
  f.console.pause(1.5);
  // Time is read from the fake backend's record, in seconds from 0; the tolerance leaves room for
  // a pause that advances in small steps.
  EXPECT_NEAR(f.record.clock, 1.5, 0.002);
}

TEST(ConsoleInput, PauseEndsEarlyAndTheKeyStaysPending) {
  ConsoleFixture f;
  f.keys->addKeys({'k'});
  f.console.pause(5);
  // The key is scripted but the console has not yet seen it, so a little time may pass before the
  // pause notices it. Compare the next test, where no time at all may pass.
  EXPECT_LT(f.record.clock, 0.01);
  EXPECT_EQ(f.console.pollKey(), std::optional<KeyCode>('k'));
}

TEST(ConsoleInput, PauseWithAKeyAlreadyPendingReturnsAtOnce) {
  ConsoleFixture f;
  f.keys->addKeys({'k'});
  // Waiting first makes the key pending in the console before the pause begins, hence the exact 0
  // below.
  f.console.waitForKey();
  f.console.pause(5);
  EXPECT_EQ(f.record.clock, 0);
}

// The gap stands for a moment without a key and is used up by one poll, so the second poll finds
// "a".
TEST(ConsoleInput, PollSeesNothingAtAGapAndTheKeyAfterItLater) {
  ConsoleFixture f;
  f.keys->addGap();
  f.keys->addKeys({'a'});
  EXPECT_EQ(f.console.pollKey(), std::nullopt);
  EXPECT_EQ(f.console.pollKey(), std::optional<KeyCode>('a'));
}

}  // namespace
}  // namespace zo::platform
