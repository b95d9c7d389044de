#include <cctype>
#include <string>
#include <vector>

#include "zo/amendr/amendr_steps.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/program.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/program_files.h"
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
  if (encodeRecord(file.readRecord(recordNumber)) != encodeRecord(read.record)) throw changedSinceRead(file.path());
  file.writeRecord(recordNumber, values);
}

// The text cut at blanks into rows that end at column 80 from `column` on.
std::vector<std::string> rowsOf(const std::string& text, int column) {
  const std::size_t width = static_cast<std::size_t>(platform::kColumns - column + 1);
  std::vector<std::string> rows;
  std::string row;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = text.find(' ', at);
    const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
    at = blank == std::string::npos ? text.size() : blank + 1;
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(row);
      row.clear();
    }
    row += (row.empty() ? "" : " ") + word;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

RecordAsRead readForEditing(std::int64_t recordNumber) {
  const DailyFile file;
  RecordAsRead read;
  read.file = snapshotOf(file.path());
  read.record = file.readRecord(recordNumber);
  return read;
}

void writeThenContinue(platform::Machine& machine, std::int64_t recordNumber, const RecordAsRead& read,
                       const DailyRecord& values) {
  platform::TextConsole& console = machine.console;
  try {
    writeInPlace(recordNumber, read, values);
  } catch (const platform::PlatformError& error) {
    console.setColor(color::LightRed, color::Blue);
    int row = 22;
    for (const std::string& text :
         rowsOf("RECORD " + std::to_string(recordNumber) + " WAS NOT WRITTEN: " + error.what(), kMessageColumn))
      writeAt(console, row++, kMessageColumn, text);
    console.locate(row, kMessageColumn);
    pressKeyThenMenu(machine, "PRESS A KEY FOR THE MAIN MENU.");
  }
  console.setColor(color::Yellow, color::Blue);
  console.locate(22, kMessageColumn);
  console.writeLine("FILE UPDATED, PRESS  C  TO CONTINUE OR  M  FOR MAIN MENU.");
  for (;;) {
    const platform::KeyCode code = console.readOneKey();
    const int answer = code >= 0 && code < 256 ? std::toupper(code) : code;
    if (answer == 'C') machine.switchTo(program_file::Amendr);
    if (answer == 'M') machine.switchTo(program_file::Vadoz);
    refusalTone(console);
  }
}

}  // namespace zo::amendr
