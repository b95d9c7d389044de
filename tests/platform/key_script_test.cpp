// The headless key script: what each written form becomes.

#include "zo/platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"

namespace zo::platform {
namespace {

ScriptItem keyItem(KeyCode code, int line = 1) {
  ScriptItem item;
  item.key = code;
  item.line = line;
  return item;
}
ScriptItem idleItem(int line = 1) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::Idle;
  item.line = line;
  return item;
}

struct KeyCase {
  const char* script;
  std::vector<KeyCode> keys;
};

class KeyScriptKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyScriptKeys, GivesTheKeyCodes) {
  std::vector<KeyCode> keys;
  for (const ScriptItem& item : parseKeyScript(GetParam().script)) {
    // Stops the case at a directive, since only a key item has a key code worth collecting.
    ASSERT_EQ(item.kind, ScriptItem::Kind::Key);
    keys.push_back(item.key);
  }
  EXPECT_EQ(keys, GetParam().keys);
}

// A click becomes 65536 plus its zero-based cell on rows of 80: row 1, column 5 gives 65536 + 0 *
// 80 + 4 = 65540. Names match in either case, line ends give no key, and a lone > stands for
// itself while < is written as Lt.
INSTANTIATE_TEST_SUITE_P(
    Forms, KeyScriptKeys,
    ::testing::Values(KeyCase{"ab 1,", {'a', 'b', ' ', '1', ','}},
                      KeyCase{"<Enter><Esc><Backspace><Tab><Space>", {13, 27, 8, 9, 32}},
                      KeyCase{"<F1><F2><F3><F4><F6><F10>", {15104, 15360, 15616, 15872, 16384, 17408}},
                      KeyCase{"<Up><Down><Left><Right>", {18432, 20480, 19200, 19712}},
                      KeyCase{"<Home><End><PgUp><PgDn><Ins><Del>",
                              {18176, 20224, 18688, 20736, 20992, 21248}},
                      KeyCase{"<Ctrl+Left><Ctrl+Right>", {29440, 29696}},
                      KeyCase{"<Alt+P><alt+x>", {25 * 256, 45 * 256}}, KeyCase{"<Ctrl+Q><Ctrl+Y>", {17, 25}},
                      KeyCase{"<Lt>x>", {'<', 'x', '>'}}, KeyCase{"<Code 1234><code 0>", {1234, 0}},
                      KeyCase{"<enter><ENTER>", {13, 13}},
                      KeyCase{"<Click 1,5><click 25, 80>", {65540, 65536 + 24 * 80 + 79}},
                      KeyCase{"ab\ncd\r\n", {'a', 'b', 'c', 'd'}}, KeyCase{"# a comment <F1>\nx\n#\n", {'x'}},
                      KeyCase{"", {}}),
    test::nameBy(&KeyCase::script));

TEST(KeyScript, IdleAndPrinterDirectivesAreItemsInOrder) {
  const std::vector<ScriptItem> items =
      parseKeyScript("<Alt+P><Idle><Esc>\n<Printer 1 fault>\n<printer 2 ready>y");
  ScriptItem fault;
  fault.kind = ScriptItem::Kind::Printer;
  fault.printer = 1;
  fault.printerFault = true;
  fault.line = 2;
  // The copy keeps the Printer kind; the port, the fault flag and the line are then changed.
  ScriptItem ready = fault;
  ready.printer = 2;
  ready.printerFault = false;
  ready.line = 3;
  EXPECT_EQ(items, (std::vector<ScriptItem>{keyItem(key::AltP), idleItem(), keyItem(key::Esc), fault, ready,
                                            keyItem('y', 3)}));
}

TEST(KeyScript, UnknownNamesAndOpenBracketsNameTheirLine) {
  for (const char* bad : {"ok\n<F11>", "ok\n<Enter", "ok\n<Printer 3 fault>", "ok\n<Code x>", "ok\n<Alt+1>",
                          "ok\n<Click 26,1>", "ok\n<Click 1,0>", "ok\n<Click 3>", "ok\n<Click 1,2,3>"}) {
    try {
      parseKeyScript(bad);
      // A non-fatal failure, so the remaining bad scripts are still tried.
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const KeyScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zo::platform
