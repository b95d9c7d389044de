/*
 * Runs the text-screen dialogue that ends with a picked indicator. The menu is drawn once, then
 * each round of the loop reads a key and has judgeMenuKey sort it: a refused key or a zoom choice
 * leads back to the prompt, an accepted one is stored in the caller's MenuState and followed by
 * the periods or percentage questions its indicator asks for. Only then are the exits and the keys
 * that start no chart dealt with. The answers reach the caller through that MenuState, the
 * indicator through the return value.
 */
#include "zo/plotrix/indicator_menu.h"

#include <string>

#include "farewell_screen.h"
#include "screen_text.h"
#include "zo/platform/text_console.h"
#include "zo/plotrix/menu_key.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"

namespace zo::plotrix {

using platform::TextConsole;

namespace {

constexpr int kPromptRow = 24;
// The periods prompt has 61 characters of fixed text, which leaves six for the offered number
// before this column.
constexpr int kPeriodsAnswerColumn = 68;
// The percentage prompt's fixed text fills columns 1 to 36, which leaves eight for the offered
// value.
constexpr int kPercentAnswerColumn = 45;
constexpr char kEsc = 27;

std::string item(float value) { return freeFormatItem(value); }

void showHeader(TextConsole& console, const chart::MenuState& menu, const MenuContext& context) {
  // A key of 0 stands for no indicator; it is shown as empty text so that no zero character gets
  // into the line.
  const std::string key = menu.indicatorKey == 0 ? std::string() : std::string(1, menu.indicatorKey);
  console.writeLine("PREV.: #= " + item(context.endRecord) + " CH= " + key +
                    " %= " + item(menu.envelopePercent) + " P.AVE= " + item(context.settings.priceAverage) +
                    " I.AVE.= " + item(menu.periods) + " SC= " + item(context.settings.obOsFraction) +
                    " ZM= " + item(menu.zoomMode));
}

// The first lines take the colour the caller has set. Light red is still set at the end, so a key
// prompt that follows directly begins in it.
void showMenuBlock(TextConsole& console) {
  console.writeLine("CHOOSE WHICH INDICATOR TO DISPLAY");
  console.writeLine();
  console.writeLine("A. MO #1                    G. TRIN                  M. QV OSC.");
  console.writeLine("B. AD-LINE                  H. MACD                  O. A-D DIFF. INDEX");
  console.writeLine("C. QV LINE ENVELOPE         I. RSI                   P. U-D DIFF. INDEX");
  console.writeLine("D. VOLUME                   J. STOCHASTICS           Q. VOL. OSC.");
  console.writeLine("E. MC CLELLAN OSCILLATOR    K. RATE OF CHANGE        V. UP AND DOWN VOL.");
  console.writeLine("F. SUMMATION INDEX          L. DETREND OSC.          W. MODIFIED OBV");
  console.writeLine();
  setForeground(console, color::BrightWhite);
  console.writeLine("Z. SET ZOOM");
  console.writeLine("N. EXIT TO MAIN MENU");
  console.writeLine("S. EXIT TO DOS");
  console.write("     TO EXIT TO MAIN MENU PRESS ");
  setForeground(console, color::LightRed);
  console.writeLine(" ESC ");
  setForeground(console, color::LightCyan);
  console.writeLine();
  console.write("  !! EXIT FROM GRAPHICS TO THIS SCREEN BY PRESSING");
  setForeground(console, color::LightRed);
  console.writeLine("  ESC");
}

void refuseKey(TextConsole& console) {
  setForeground(console, color::LightRed);
  console.writeLine("         OOPS!   CHOOSE A LETTER THAT'S LISTED");
  console.writeLine();
  setForeground(console, color::LightCyan);
  showMenuBlock(console);
}

platform::KeyCode promptForKey(TextConsole& console, chart::MenuState& menu,
                               const std::function<void()>& onShown) {
  console.writeLine("PICK ONE INDICATOR AND TYPE ITS LETTER.");
  setForeground(console, color::BrightWhite);
  chart::beginKeyPrompt(menu);
  // Needed on every round, because runIndicatorMenu hides the cursor after an accepted key and may
  // still come back here.
  console.showCursor(true);
  console.writeLine("???");
  if (onShown) {
    // The screen is brought up to date first, so the user sees the menu while the callback works.
    console.showNow();
    onShown();
  }
  return console.readOneKey();
}

void runZoomDialogue(TextConsole& console, chart::MenuState& menu) {
  console.writeLine("CHOOSE ZOOM MODE AND TYPE ITS NUMBER:");
  console.writeLine("1. NORMAL SCALE      2. LARGE SCALE #2      3. LARGE SCALE #3");
  const platform::KeyCode key = console.readOneKey();
  chart::applyZoom(menu, chart::zoomModeFromKey(key));
  console.writeLine("          OK, YOU PICKED ZOOM #" + item(menu.zoomMode));
}

void askPeriods(TextConsole& console, chart::MenuState& menu, const chart::IndicatorInfo& indicator,
                const MenuContext& context) {
  const std::int16_t offered = chart::defaultPeriods(indicator, context.settings);
  console.locate(kPromptRow, 1);
  console.write("ENTER NUMBER OF PERIODS TO USE OR PRESS ENTER TO USE" + item(offered) + " PERIODS.");
  console.locate(kPromptRow, kPeriodsAnswerColumn);
  const float typed = readNumberOrEmpty(console);
  // Enter alone arrives as 0, so the offered number is passed along to settle which one counts.
  const std::int16_t periods = chart::resolvePeriods(typed, offered);
  console.writeLine(item(periods));
  chart::applyPeriods(menu, periods);
}

void askPercent(TextConsole& console, chart::MenuState& menu, const MenuContext& context) {
  console.locate(kPromptRow, 1);
  console.write("INPUT % VALUE OR PRESS ENTER TO USE " + item(context.settings.envelopeFraction));
  console.locate(kPromptRow, kPercentAnswerColumn);
  // Not yet the final value: runIndicatorMenu calls settleEnvelopePercent afterwards and prints
  // the percentage only then.
  chart::applyTypedPercent(menu, readNumberOrEmpty(console));
}

}  // namespace

const chart::IndicatorInfo& runIndicatorMenu(platform::Machine& machine, chart::MenuState& menu,
                                             const MenuContext& context,
                                             const std::function<void()>& onShown) {
  TextConsole& console = machine.console;
  clearToStandardScreen(console);
  console.writeLine();
  showHeader(console, menu, context);
  showMenuBlock(console);
  for (bool first = true;; first = false) {
    // The callback goes with the first prompt only; a refused key or a zoom choice does not run it
    // again.
    const std::string typed = keyText(promptForKey(console, menu, first ? onShown : std::function<void()>{}));
    const MenuKeyVerdict verdict = judgeMenuKey(typed);
    if (verdict == MenuKeyVerdict::Refused) {
      refuseKey(console);
      continue;
    }
    if (verdict == MenuKeyVerdict::Zoom) {
      runZoomDialogue(console, menu);
      continue;
    }

    const std::string key = upperKeyText(typed);
    console.writeLine();
    console.writeLine("YOU PICKED CHART  " + key);
    console.showCursor(false);
    chart::acceptKey(menu, key[0]);
    // An extended key is two characters long and begins with a zero character, so it is not looked
    // up as a letter.
    const chart::IndicatorInfo* indicator = key.size() == 1 ? chart::findIndicator(key[0]) : nullptr;
    if (indicator != nullptr && indicator->asksPeriods()) askPeriods(console, menu, *indicator, context);
    if (indicator != nullptr && indicator->asksPercent) askPercent(console, menu, context);
    chart::settleEnvelopePercent(menu, key[0], context.settings);
    if (indicator != nullptr && indicator->asksPercent) console.writeLine(item(menu.envelopePercent));

    // The exits must come before the startsChart test: ESC sorts below "A" and would be refused
    // there as an unlisted letter.
    if (key == "N" || key == std::string(1, kEsc)) machine.switchTo(program_file::Vadoz);
    if (key == "S") {
      showFarewellScreen(console);
      // Thrown because a normal return would have to name an indicator.
      throw platform::ProgramEnd{0};
    }
    // Catches keys the first check lets through. A space sorts below "Y" and is accepted there,
    // but it lies below "A" and so ends here with the OOPS line.
    if (!startsChart(key) || indicator == nullptr) {
      refuseKey(console);
      continue;
    }
    return *indicator;
  }
}

}  // namespace zo::plotrix
