#include <optional>
#include <string>

#include "amendr_steps.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::amendr {
namespace {

constexpr int kMessageColumn = 8;

// One 28-byte write over the record, the file keeping its length, under the writer lock. A
// file that is no longer the one read (replaced, shortened or grown by another program) or a
// record whose bytes changed since they were read is not written at all: the values would
// land on another day.
void writeInPlace(std::int64_t recordNumber, const RecordAsRead& read, const DailyRecord& values) {
  DailyFile file;
  const WriterLock lock(file.path());
  requireUnchanged(file.path(), read.file);
  if (encodeRecord(file.readRecord(recordNumber)) != encodeRecord(read.record))
    throw changedSinceRead(file.path());
  file.writeRecord(recordNumber, values);
}

}  // namespace

std::optional<RecordAsRead> readForEditing(std::int64_t recordNumber) {
  const DailyFile file;
  RecordAsRead read;
  read.file = snapshotOf(file.path());
  try {
    read.record = file.readRecord(recordNumber);
  } catch (const platform::PlatformError&) {
    if (file.recordCount() < recordNumber) return std::nullopt;
    throw;
  }
  return read;
}

void writeThenContinue(platform::Machine& machine, std::int64_t recordNumber, const RecordAsRead& read,
                       const DailyRecord& values) {
  platform::TextConsole& console = machine.console;
  try {
    writeInPlace(recordNumber, read, values);
  } catch (const platform::PlatformError& error) {
    console.setColor(color::LightRed, color::Blue);
    const int row =
        writeAtBlanks(console, 22, kMessageColumn,
                      "RECORD " + std::to_string(recordNumber) + " WAS NOT WRITTEN: " + error.what());
    console.locate(row, kMessageColumn);
    pressKeyThenMenu(machine, "PRESS A KEY FOR THE MAIN MENU.");
  }
  console.setColor(color::Yellow, color::Blue);
  console.locate(22, kMessageColumn);
  console.writeLine("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  for (;;) {
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'C') machine.switchTo(program_file::Amendr);
    if (answer == 'M') machine.switchTo(program_file::Vadoz);
    refusalTone(console);
  }
}

}  // namespace zo::amendr
