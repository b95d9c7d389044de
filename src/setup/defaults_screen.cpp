// The defaults screen: the seven values of DEF1 in three columns, a highlight moved over
// them, values typed at column 55, and Q to save all seven.
#include <array>
#include <string>

#include "setvals_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/setvals/setvals.h"
#include "zo/shared/colors.h"
#include "zo/shared/numbers.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/settings_files.h"

namespace zo::setvals {
namespace {

namespace key = platform::key;
using Values = std::array<float, 7>;

constexpr int kNoRow = 10;
constexpr int kLabelColumn = 2;
constexpr int kValueNowColumn = 42;
constexpr int kChangedToColumn = 53;
constexpr int kTypingColumn = 55;
constexpr int kMessageRow = 20;           // between the save line and the numbers saved
constexpr std::size_t kLegendField = 35;  // the columns of a key's legend on the screen's two rows

// The order must match kLabels, since one index picks an item's label, its value and its row.
// toDefaults fills the fields back by position.
Values toValues(const ChartDefaults& d) {
  return {d.priceAverage, d.oexDowFactor,     d.shortDtoAverage, d.longAverage,
          d.shortAverage, d.envelopeFraction, d.obOsFraction};
}

ChartDefaults toDefaults(const Values& v) { return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}; }

// Row 11 gives 0 and row 17 gives 6. kNoRow would give -1, a huge index once unsigned, so a row
// must be selected first.
std::size_t itemOf(int row) { return static_cast<std::size_t>(row - kNoRow - 1); }

// Repaints the label and suggested value alone, so the highlight comes and goes without touching
// the value columns.
void drawLabel(platform::TextConsole& console, int row, int foreground, int background) {
  console.setColor(foreground, background);
  writeAt(console, row, kLabelColumn, kLabels[itemOf(row)]);
}

ChartDefaultsAsRead buildScreen(platform::TextConsole& console, const FunctionKeys& keys) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  writeAt(console, 1, 2, "  CHANGE DEFAULT VALUES PROGRAM");
  console.setColor(color::LightBlue, color::Blue);
  console.write("  (201.02)");
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 3, 2,
          keys.legendLine(kDefaultsScreenKeys, {key::F1, key::F2}, "      ", "", kLegendField));
  writeAt(console, 4, 2,
          keys.legendLine(kDefaultsScreenKeys, {key::F3, key::F10}, "      ", "", kLegendField));
  console.setColor(color::Yellow, color::Blue);
  writeAt(console, 7, 2, "SELECT WITH UP AND DOWN ARROW KEYS THEN PRESS THE SPACE BAR TO CHANGE.");
  writeAt(console, 8, 2, "TYPE THE NEW NUMBER AND PRESS ENTER.");
  const ChartDefaultsAsRead read = readChartDefaults();
  const Values valuesNow = toValues(read.values);
  writeAt(console, 10, 14, "SUGGESTED VALUES:    VALUES NOW:     CHANGED TO:");
  console.setColor(color::LightCyan, color::Blue);
  for (std::size_t k = 0; k < kLabels.size(); ++k) {
    const int row = kNoRow + 1 + static_cast<int>(k);
    writeAt(console, row, kLabelColumn, kLabels[k]);
    writeAt(console, row, kValueNowColumn, freeFormatItem(valuesNow[k]));
  }
  console.setColor(color::Yellow, color::Blue);
  writeAt(console, 19, 2, "PRESS Q TO SAVE THE NUMBERS.");
  console.setColor(color::LightCyan, color::Blue);
  return read;
}

// The item's name, as its label begins.
std::string_view nameOf(std::size_t k) { return kLabels[k].substr(0, kLabels[k].find("  ")); }

// A typed number the file cannot hold: said on row 20 with the console's beep, the typed text
// cleared for the number to be typed again.
void refuseTyped(platform::TextConsole& console, int row, std::size_t k, const TypedValue& typed) {
  console.setColor(color::LightRed, color::Blue);
  writeAt(console, kMessageRow, 2,
          std::string(nameOf(k)) + (typed.tooLarge ? " IS TOO LARGE" : " IS TOO CLOSE TO 0") +
              " TO STORE! TYPE ANOTHER NUMBER.");
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, row, kTypingColumn, std::string(platform::kColumns - kTypingColumn + 1, ' '));
  console.beep();
}

void editValue(platform::TextConsole& console, int row, const Values& valuesNow, Values& changedTo) {
  const std::size_t k = itemOf(row);
  bool refused = false;
  for (;;) {
    console.setColor(color::Red, color::Cyan);
    console.locate(row, kTypingColumn);
    const TypedValue typed = typedValue(console.readLine(), valuesNow[k]);
    if (!typed.unstorable) {
      changedTo[k] = typed.value;
      break;
    }
    refuseTyped(console, row, k, typed);
    refused = true;
  }
  if (refused) {
    console.setColor(color::LightCyan, color::Blue);
    writeAt(console, kMessageRow, 1, std::string(platform::kColumns, ' '));
  }
  if (changedTo[0] > kMostPriceAverage) changedTo[0] = kMostPriceAverage;
  console.setColor(color::Red, color::BrightWhite);
  writeAt(console, row, kChangedToColumn, " " + freeFormatItem(changedTo[k]));
}

void writeFunctionKeyLines(platform::TextConsole& console, const FunctionKeys& keys) {
  console.writeLine();
  console.setColor(color::Yellow, color::Blue);
  console.writeLine("MAKE A SELECTION AND PRESS THE F KEY.");
  console.setColor(color::LightRed, color::Blue);
  console.writeLine(keys.legendLine(kAfterSaveKeys, {key::F1, key::F2, key::F10}, "", "     "));
}

[[noreturn]] void saveAndWait(platform::TextConsole& console, const FunctionKeys& keys,
                              const ChartDefaultsAsRead& read, const Values& changedTo) {
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 21, 1, "THE NUMBERS ARE NOW:");
  console.locate(22, 1);
  for (const float value : changedTo) console.write(freeFormatItem(value) + "  ");
  // Over the DEF1 this screen was built from only: one changed since is refused, not undone.
  saveChartDefaultsOver(read, toDefaults(changedTo));
  writeFunctionKeyLines(console, keys);
  // Only the function keys leave this wait.
  for (;;) {
    console.readKey();
    console.clear();
    console.setColor(color::LightMagenta, color::Blue);
    writeAt(console, 24, 1, "Press a designated F key");
    refusalTone(console);
    writeFunctionKeyLines(console, keys);
  }
}

}  // namespace

void changeDefaults(platform::TextConsole& console, const FunctionKeys& keys) {
  const ChartDefaultsAsRead read = buildScreen(console, keys);
  const Values valuesNow = toValues(read.values);
  Values changedTo = valuesNow;
  int selectedRow = kNoRow;
  for (;;) {
    const KeyAction action = classifyKey(console.readKey());
    if (action.refused()) {
      refusalTone(console);
      continue;
    }
    selectedRow = selectedRow == kNoRow && action.move == 0 ? kNoRow : rowAfterMove(selectedRow, action.move);
    // Before a row is selected, Space and Q have no row to act on: Space does nothing.
    if (selectedRow != kNoRow) {
      drawLabel(console, selectedRow, color::Red, color::Cyan);
      if (action.space) editValue(console, selectedRow, valuesNow, changedTo);
    }
    if (action.save) saveAndWait(console, keys, read, changedTo);
    if (selectedRow == kNoRow) continue;
    // The highlight stays until the next key, which the loop then takes.
    console.waitForKey();
    drawLabel(console, selectedRow, color::LightCyan, color::Blue);
  }
}

}  // namespace zo::setvals
