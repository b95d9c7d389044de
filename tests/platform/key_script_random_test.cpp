// The key script parser on damaged scripts: each gives script items or a KeyScriptError naming
// a line; never another exception, a crash or a hang.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "byte_mutator.h"
#include "zo/platform/key_script.h"

namespace zo::platform {
namespace {

// Damages one valid key script 2500 times and checks what parseKeyScript makes of each copy.
// Parsed items must carry a line that exists in the damaged text, and a refusal must be a
// KeyScriptError whose message mentions a line. The closing counts prove that both outcomes
// occurred.
const std::string kValidScript =
    "# open the chart\n"
    "1<Enter><F10><Alt+P><Idle><Printer 1 fault><Esc>\n"
    "<Code 15104><Click 1,5><Click 25,80><Ctrl+Q><Lt><Shift+Tab>abc\r\n"
    "<Up><Down><PgUp><PgDn><Home><End><Ins><Del><Printer 2 ready>\n";

// The zero byte is built with a count because a plain literal holding it would convert to an empty
// string.
const std::vector<std::string> kNastyPieces = {
    std::string(1, '\0'),
    "<",
    ">",
    "<<",
    ">>",
    "\n",
    "\r",
    "#",
    " ",
    ",",
    "<Code ",
    "<Code -1>",
    "<Code 99999999999999999999>",
    "<Code 1e999>",
    "<Click 0,0>",
    "<Click 26,81>",
    "<Click 99999999999,1>",
    "<Click 1,>",
    "<Printer 3 fault>",
    "<Printer 1>",
    "<Alt+>",
    "<Ctrl+1>",
    "<F0>",
    "<F99999999999>",
    "\xff",
    std::string(500, 'x'),
    "<" + std::string(3000, 'F'),
};

// Counts line feeds plus one, so empty text has 1 line and "a\n" has 2; this is the highest line
// an item may report.
int lineCount(const std::string& text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

TEST(KeyScriptRandom, DamagedScriptsGiveItemsOrAnErrorNamingALine) {
  test::ByteMutator mutator(15104, kNastyPieces);
  int parsed = 0;
  constexpr int kCases = 2500;
  for (int i = 0; i < kCases; ++i) {
    const std::string script = mutator.mutate(kValidScript);
    // Made before the try so that the handlers can use it too; it also keeps control bytes
    // readable in a failure message.
    const std::string shown = testing::PrintToString(script);
    try {
      const std::vector<ScriptItem> items = parseKeyScript(script);
      ++parsed;
      for (const ScriptItem& item : items) {
        EXPECT_GE(item.line, 1) << shown;
        EXPECT_LE(item.line, lineCount(script)) << shown;
        if (item.kind == ScriptItem::Kind::Printer) {
          EXPECT_TRUE(item.printer == 1 || item.printer == 2) << shown;
        }
      }
    } catch (const KeyScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("line"), std::string::npos)
          << error.what() << " for " << shown;
    } catch (const std::exception& error) {
      ADD_FAILURE() << "unexpected exception " << error.what() << " for " << shown;
    }
  }
  // More than 125 of the 2500 copies must parse, or the item checks above would hardly run.
  EXPECT_GT(parsed, kCases / 20);
  EXPECT_LT(parsed, kCases);
}

}  // namespace
}  // namespace zo::platform
