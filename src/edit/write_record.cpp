/*
 * Writes the corrected values over the chosen record and ends the run. The count is checked
 * immediately before the write, and a refusal there and a failed write reach the user by the same
 * path, as a PlatformError. After success the user chooses the next program by key.
 */
#include <cctype>
#include <string>

#include "zo/amendr/amendr_steps.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {
namespace {

// One 28-byte write over the record; the file keeps its length. A file that no longer holds
// the record (changed since it was read) is not written at all.
void writeInPlace(std::int64_t recordNumber, const DailyRecord& values) {
  DailyFile file;
  if (file.recordCount() < recordNumber) {
    throw platform::PlatformError("write record to", file.path().string(),
                                  "the file no longer holds record " + std::to_string(recordNumber));
  }
  file.writeRecord(recordNumber, values);
}

}  // namespace

void writeThenContinue(platform::Machine& machine, std::int64_t recordNumber, const DailyRecord& values) {
  platform::TextConsole& console = machine.console;
  try {
    // Only a PlatformError becomes a message here; another kind of exception passes on to the
    // caller.
    writeInPlace(recordNumber, values);
  } catch (const platform::PlatformError& error) {
    console.locate(22, 8);
    console.setColor(color::LightRed, color::Blue);
    console.writeLine("RECORD " + std::to_string(recordNumber) + " WAS NOT WRITTEN: " + error.what());
    console.locate(23, 8);
    // Control must not come back from this call, or the success message below would follow a
    // failed write.
    pressKeyThenMenu(machine, "PRESS A KEY FOR THE MAIN MENU.");
  }
  console.setColor(color::Yellow, color::Blue);
  console.locate(22, 8);
  console.writeLine("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  for (;;) {
    const platform::KeyCode code = console.readOneKey();
    // Codes outside 0 to 255 skip toupper, which is not defined for them; they match neither
    // letter and get the refusal tone.
    const int answer = code >= 0 && code < 256 ? std::toupper(code) : code;
    if (answer == 'C') machine.switchTo(program_file::Amendr);
    if (answer == 'M') machine.switchTo(program_file::Vadoz);
    refusalTone(console);
  }
}

}  // namespace zo::amendr
