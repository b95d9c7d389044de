/*
 * Shows the values about to be written as a record and asks whether to write them or to edit them
 * first. showValues draws rows 19 to 21 and leaves the question on row 21; writeChosen then waits
 * for the answer beside it, so showValues has to run first.
 */
#include <string>
#include <utility>

#include "amendr_steps.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/numbers.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {

void showValues(platform::TextConsole& console, std::int64_t recordNumber, const DailyRecord& values) {
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, 19, 2, "THE FOLLOWING VALUES WILL ADDED TO THE FILE AS RECORD ");
  console.setColor(color::Yellow, color::Blue);
  console.writeLine(freeFormatItem(static_cast<float>(recordNumber)));
  console.setColor(color::LightCyan, color::Blue);
  std::string list;
  for (const float value :
       {values.date, values.adv, values.dec, values.vol, values.upVol, values.downVol, values.oex}) {
    if (!list.empty()) list += "   ";
    list += freeFormatItem(value);
  }
  console.locate(20, 2);
  // The 37 trailing blanks wipe what a longer list shown before would leave on row 20.
  console.writeLine(list + std::string(37, ' '));
  const std::pair<int, std::string_view> parts[] = {{color::LightCyan, "PRESS"},
                                                    {color::Yellow, "  W  "},
                                                    {color::LightCyan, "TO WRITE THE FILE;  OR"},
                                                    {color::Yellow, "  E  "},
                                                    {color::LightCyan, "TO EDIT THE NUMBERS FIRST."}};
  console.locate(21, 2);
  for (const auto& [foreground, text] : parts) {
    console.setColor(foreground, color::Blue);
    console.write(text);
  }
  console.writeLine();
}

bool writeChosen(platform::TextConsole& console) {
  // The question's 63 characters fill columns 2 to 64, so the cursor waits one blank after them.
  // Keys other than W and E beep and leave the question open.
  console.locate(21, 66);
  for (;;) {
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'W') return true;
    if (answer == 'E') return false;
    console.beep();
  }
}

}  // namespace zo::amendr
