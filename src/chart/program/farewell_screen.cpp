/*
 * Draws a cyan panel with a line of text at its top and bottom, then waits for a key.
 */
#include "farewell_screen.h"

#include <string>

#include "screen_text.h"

namespace zo::plotrix {

namespace {
constexpr int kPanelBackground = 3;  // cyan
constexpr int kPanelTop = 6;
constexpr int kPanelBottom = 21;
constexpr int kPanelLeft = 6;
// The two text lines are padded to this width, so the panel's right edge stays straight.
constexpr std::size_t kPanelWidth = 71;
}  // namespace

void showFarewellScreen(platform::TextConsole& console) {
  clearToStandardScreen(console);
  console.setColor(color::Red, kPanelBackground);
  console.locate(kPanelTop, kPanelLeft);
  console.write("                 THANK YOU FOR USING THE ZO201 PROGRAM.                ");
  // Rows 7 to 20 are blank; rows 6 and 21 carry the text.
  for (int row = kPanelTop + 1; row < kPanelBottom; ++row) {
    console.locate(row, kPanelLeft);
    console.write(std::string(kPanelWidth, ' '));
  }
  console.setColor(color::BrightWhite, kPanelBackground);
  console.locate(kPanelBottom, kPanelLeft);
  console.write("                        <Press a key to Exit.>                         ");
  console.readOneKey();
  console.writeLine();
}

}  // namespace zo::plotrix
