/*
 * Asks for the record to edit and returns once the answer is a record of the file. Each round
 * opens and counts the file again, shows the last record's number and date, and draws the bar of
 * keys from the key table; an answer that recordNumberIn does not accept starts a new round with
 * no message.
 */
#include <optional>
#include <string>

#include "amendr_steps.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/numbers.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {

std::int64_t chooseRecord(platform::Machine& machine, const FunctionKeys& keys) {
  platform::TextConsole& console = machine.console;
  for (;;) {
    const DailyFile file;
    const std::int64_t lastRecord = file.recordCount();
    console.setColor(color::LightCyan, color::Blue);
    console.clear();
    if (lastRecord < 1) {
      console.locate(3, 2);
      console.write(kBringDaysIn);
      console.locate(2, 2);
      pressKeyThenMenu(machine, "THERE ARE NO RECORDS IN BRX.NDX TO EDIT.  PRESS A KEY FOR THE MAIN MENU.");
    }
    float lastDate = 0;
    try {
      lastDate = file.readRecord(lastRecord).date;
    } catch (const platform::PlatformError&) {
      // Another program shortened the file between its count and this read: count again.
      if (file.recordCount() < lastRecord) continue;
      // The count has not dropped, so the failure has another cause and goes on to the caller
      // unchanged; a drop from 100 to 99 would have started a new round instead.
      throw;
    }
    console.locate(1, 2);
    console.write("EDIT PROGRAM");
    console.locate(2, 2);
    console.writeLine("LAST RECORD NUMBER IS " + freeFormatItem(static_cast<float>(lastRecord)) +
                      "  ITS DATE IS " + freeFormatItem(lastDate));
    console.locate(3, 2);
    console.write("WHICH RECORD NUMBER DO WANT TO EDIT?");
    statusLine(console,
               keys.legendLine(kBottomBarKeys, {platform::key::F10, platform::key::F1}, "     ", "    |    "),
               color::Red, color::LightGrey, color::LightCyan, color::Blue);
    // Set after the bar is drawn, so that typing starts past the question, which ends in column
    // 37.
    console.locate(3, 40);
    if (const std::optional<std::int64_t> record = recordNumberIn(console.readLine(), lastRecord))
      return *record;
  }
}

}  // namespace zo::amendr
