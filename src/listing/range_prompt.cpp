/*
 * Clears the screen, shows the last record's number and date, and reads the two numbers of the
 * range.
 */
#include <string>

#include "lister_steps.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/numbers.h"

namespace zo::lister {

Range askRange(platform::TextConsole& console, std::int64_t lastRecord, float lastDate) {
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  console.locate(2, 2);
  // As a float the record number stays exact up to 16,777,216.
  console.writeLine("Last record number in the file is: " + freeFormatItem(static_cast<float>(lastRecord)) +
                    ";   Its date is  " + freeFormatItem(lastDate));
  console.locate(3, 2);
  console.write("Enter start and stop record numbers (separate W/ a comma) the press Enter.");
  console.setColor(color::LightGrey, color::Blue);
  console.locate(4, 6);
  console.writeLine("(EXAMPLE:  5,12)");
  // Two numbers separated by a comma; anything else is asked for again by the console.
  const std::vector<float> numbers = console.readNumbers("", 2);
  // The order and limits of the two numbers aren't checked here; listRecords copes with a start or
  // stop outside the file.
  return Range{numbers[0], numbers[1]};
}

}  // namespace zo::lister
