/*
 * Imports a downloaded file of daily values into the daily data file. autoEntry counts the data
 * file's records, has the download parsed, shows its dates, finds the record where it begins,
 * shows the days for review and writes them after W. A fault in the download, a first date that
 * cannot be placed and a refused write end in refuseImport, which restarts KEYIN and does not
 * return, so each step can rely on the one before. A snapshot taken before the count ties the
 * write to the file the placement was worked out from.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "keyin_steps.h"
#include "zo/keyin/download_parser.h"
#include "zo/keyin/import_placement.h"
#include "zo/keyin/import_write.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/screen.h"
#include "zo/shared/daily_file.h"
#include "zo/platform/file_replace.h"
#include "zo/shared/numbers.h"
#include "zo/shared/program_files.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {
namespace {

namespace key = platform::key;
using platform::TextConsole;

// 16 shifted left by 20 bits is 16,777,216 bytes, the limit handed to readWholeFile.
constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{16} << 20;
constexpr int kReviewTop = 12;
constexpr int kReviewPageEnd = 22;  // the row after a full page of ten days
// A review row takes 63 columns when the values fit their patterns, 8 for the record number and 55
// for the values, so blanking 65 clears it whole.
constexpr int kReviewWidth = 65;

std::string fileName(const std::filesystem::path& path) { return path.filename().string(); }

// A number inside a sentence: no blanks around it.
std::string plain(float value) { return freeFormatSettings(value); }

// Says what stops the import, from `row` on, and starts KEYIN over after a key. Nothing has
// been written at this point.
[[noreturn]] void refuseImport(KeyinRun& run, int row, const std::vector<std::string>& lines) {
  TextConsole& console = run.machine.console;
  for (const std::string& line : lines) writeAt(console, row++, 2, line, color::LightRed, kScreenBackground);
  // The loop has moved row past the last message line: two lines from row 3 leave it at 5, which
  // puts this text on row 6 and the key prompt on row 8.
  writeAt(console, row + 1, 2, "NOTHING HAS BEEN WRITTEN TO " + fileName(run.dailyFile) + ".",
          kScreenForeground, kScreenBackground);
  writeAt(console, row + 3, 2, "Press a key to start over.", color::Yellow, kScreenBackground);
  screenColors(console);
  console.readKey();
  run.machine.switchTo(program_file::Keyin);
}

std::string faultPlace(const KeyinRun& run, int line) {
  const std::string name = fileName(run.downloadFile);
  return line > 0 ? name + " LINE " + std::to_string(line) + ":" : name + ":";
}

// Step 3: the whole download, read and checked at once.
ParsedDownload readDownload(const KeyinRun& run) {
  std::string text;
  try {
    text = readWholeFile(run.downloadFile, kMaxDownloadBytes, "read");
  } catch (const platform::PlatformError& error) {
    std::error_code ignored;
    // The link itself is examined, not its target, so a link that leads nowhere is reported as
    // unreadable and not as missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(run.downloadFile, ignored))) {
      return DownloadFault{0, "THE FILE IS MISSING: SAVE THE DOWNLOAD UNDER THIS NAME HERE."};
    }
    return DownloadFault{0, "THE FILE CANNOT BE READ: " + error.reason()};
  }
  return parseDownload(text);
}

// Lets the user compare the last date on file with the download's first one before the placement
// is worked out. Esc restarts KEYIN; another key goes on.
void showHeader(KeyinRun& run, const Download& download, std::int64_t count, float lastDate) {
  TextConsole& console = run.machine.console;
  writeAt(
      console, 2, 2,
      "(Latest download was for" + freeFormatItem(download.days) + "day(s)" + "   " + download.spanText + ")",
      color::LightGrey, kScreenBackground);
  if (count > 0) {
    writeAt(console, 4, 2, "Last date in the ZO201 program data file = ", kScreenForeground,
            kScreenBackground);
    writeIn(console, freeFormatItem(lastDate), color::Yellow);
  } else {
    // Opened only to tell an empty file from a missing one, since both arrive here with a count of
    // 0.
    const DailyFile file(run.dailyFile);
    writeAt(console, 4, 2,
            "The data file " + fileName(run.dailyFile) + (file.exists() ? " is empty" : " is missing") +
                ": the import starts it.",
            color::LightGreen, kScreenBackground);
  }
  // From column 60, or further left where a count of seven digits would run past column 80
  // and wrap onto the next row.
  const std::string lastRecord = "(Last rec# = " + freeFormatText(static_cast<float>(count)) + ")";
  // From column 60 a text of 21 characters ends exactly on column 80; one of 22 starts at 81 - 22
  // = 59 instead.
  const int column = std::min(60, platform::kColumns + 1 - static_cast<int>(lastRecord.size()));
  writeAt(console, 4, column, lastRecord, color::LightGrey, kScreenBackground);
  writeAt(console, 5, 2, "You will be adding data starting with    =  ", kScreenForeground,
          kScreenBackground);
  writeIn(console, download.firstDateText, color::LightGreen);
  writeAt(console, 8, 2, "Check the dates, then press a key to continue or ESC to Exit.", color::Yellow,
          kScreenBackground);
  screenColors(console);
  if (console.readKey() == key::Esc) run.machine.switchTo(program_file::Keyin);
}

// Steps 12 and 13, with the cases the search cannot place refused.
std::int64_t placeOrRefuse(KeyinRun& run, const Download& download, const DailyFile& file, std::int64_t count,
                           float lastDate) {
  // Stays empty when the file has no records or the download begins after the last date: the days
  // are then appended, and placeDownload decides that without looking at the window.
  std::vector<float> windowDates;
  if (count > 0 && download.firstDate <= lastDate) {
    for (const DailyRecord& record : file.readRecords(firstWindowRecord(count), count))
      windowDates.push_back(record.date);
  }
  const Placement placement = placeDownload(download.firstDate, count, lastDate, windowDates);
  if (placement.fault == PlacementFault::None) return placement.startRecord;
  // placeDownload refuses only after its own append test, which matches the condition above, so
  // the window has been read by now and front() is the date of this oldest record.
  const std::int64_t oldest = firstWindowRecord(count);
  refuseImport(run, 11,
               {faultPlace(run, 1) + " THE FIRST DATE " + plain(download.firstDate) + " LIES BEFORE " +
                    plain(windowDates.front()) + ",",
                "THE DATE OF RECORD " + std::to_string(oldest) + " OF " + fileName(run.dailyFile) +
                    (oldest == 1 ? ", ITS FIRST RECORD."
                                 : ", THE OLDEST OF THE LAST 510 THAT AN IMPORT MAY REPLACE.")});
}

// Steps 17 to 19.
void reviewOneDay(TextConsole& console, const DailyRecord& day, std::int64_t start) {
  // This text covers columns 2 to 41 of row 10 and so replaces CONVERTING DATA, which stood in
  // columns 22 to 40.
  writeAt(console, 10, 2, "YOU WILL ADD THE ABOVE DATA AS RECORD # ", kScreenForeground, kScreenBackground);
  writeIn(console, freeFormatItem(static_cast<float>(start)), color::Yellow);
  console.writeLine();
  const float values[] = {day.date, day.adv, day.dec, day.vol, day.upVol, day.downVol, day.oex};
  std::string line;
  for (const float value : values) {
    if (!line.empty()) line += "  ";
    line += freeFormatItem(value);
  }
  writeAt(console, 11, 2, line, kScreenForeground, kScreenBackground);
  console.writeLine();
  writeAt(console, 12, 2, "REVIEW THE NUMBERS BEFORE WRITING TO THE FILE!", color::LightRed,
          kScreenBackground);
  screenColors(console);
}

// The patterns have fixed widths, 7 + 6 + 6 and four times 9, so the values of successive days
// line up in columns.
std::string reviewValues(const DailyRecord& day) {
  return formatPattern("###### ", day.date) + formatPattern("##### ", day.adv) +
         formatPattern("##### ", day.dec) + formatPattern("######.##", day.vol) +
         formatPattern("######.##", day.upVol) + formatPattern("######.##", day.downVol) +
         formatPattern("######.##", day.oex);
}

void pressAKey(TextConsole& console) {
  console.write("Press a key to continue.");
  console.readOneKey();
}

// Steps 22 to 26: one row a day, ten days a page.
void reviewDays(TextConsole& console, const std::vector<DailyRecord>& days, std::int64_t start) {
  // The heading goes where the cursor stands: autoEntry's writeLine has moved it from row 10 to
  // row 11, just above the first review row.
  writeIn(console, "YOU WILL ADD THE FOLLOWING DATA STARTING WITH RECORD # ", kScreenForeground);
  writeIn(console, freeFormatItem(static_cast<float>(start)), color::Yellow);
  console.writeLine();
  console.locate(kReviewTop, 1);
  for (std::size_t k = 0; k < days.size(); ++k) {
    writeIn(console, "#" + formatPattern("#####  ", static_cast<double>(start) + static_cast<double>(k)),
            color::LightGrey);
    writeIn(console, reviewValues(days[k]), color::Yellow);
    console.writeLine();
    // The last day is tested first, so exactly ten days pause once, not twice. Twelve days pause
    // after the tenth, when the cursor reaches row 22, then the page is blanked and they pause
    // again after the twelfth.
    if (k + 1 == days.size()) {
      console.locate(kReviewPageEnd, 1);
      pressAKey(console);
    } else if (console.cursorRow() == kReviewPageEnd) {
      pressAKey(console);
      for (int row = kReviewTop; row < kReviewPageEnd; ++row) blankColumns(console, row, 1, kReviewWidth);
      console.locate(kReviewTop, 1);
    }
    console.setColor(color::LightGrey, kScreenBackground);
  }
  writeAt(console, 23, 2, "REVIEW THE NUMBERS BEFORE WRITING TO THE FILE!", color::LightRed,
          kScreenBackground);
}

// Steps 27 and 28: true for "W"; "E" starts over.
void askToWrite(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  console.locate(25, 1);
  const std::pair<const char*, int> parts[] = {{"                PRESS  ", color::Black},
                                               {"W  ", color::Red},
                                               {"TO WRITE THE FILE OR  ", color::Black},
                                               {"E", color::Red},
                                               {"  TO START OVER.               ", color::Black}};
  for (const auto& [text, foreground] : parts) {
    console.setColor(foreground, color::LightGrey);
    console.write(text);
  }
  // The cursor waits on the question's row, so that a terminal of fewer rows than the screen,
  // which shows the rows around the cursor, shows the question too.
  console.showCursor(true);
  // W is the one answer that returns to autoEntry, because switchTo does not come back after E;
  // other keys are ignored.
  for (;;) {
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'W') return;
    if (answer == 'E') run.machine.switchTo(program_file::Keyin);
  }
}

}  // namespace

void autoEntry(KeyinRun& run) {
  TextConsole& console = run.machine.console;
  screenColors(console);
  console.clear();
  run.keys.setLive(key::F10, true);
  writeAt(console, 1, 2, "AUTOMATIC DATA ENTRY", color::Yellow, kScreenBackground);

  const DailyFile file(run.dailyFile);
  // Which file the count and the dates come from, noted first: the import is written only
  // into that file.
  const FileSnapshot placedAgainst = snapshotOf(run.dailyFile);
  const std::int64_t count = file.recordCount();
  // An empty file has no last date; the 0 is neither compared nor shown, because the count is
  // tested first wherever the date is used.
  const float lastDate = count > 0 ? file.readRecord(count).date : 0.0f;

  const ParsedDownload parsed = readDownload(run);
  if (const auto* fault = std::get_if<DownloadFault>(&parsed)) {
    refuseImport(run, 3, {faultPlace(run, fault->line), fault->reason});
  }
  // refuseImport does not return after a fault, so parsed holds a Download here.
  const Download& download = std::get<Download>(parsed);
  showHeader(run, download, count, lastDate);

  writeAt(console, 9, 2, "WORKING ...", color::LightRed, kScreenBackground);
  screenColors(console);
  const std::int64_t start = placeOrRefuse(run, download, file, count, lastDate);
  writeAt(console, 10, 22, "CONVERTING DATA ...", color::LightRed, kScreenBackground);
  screenColors(console);
  console.writeLine();

  if (download.layout == DownloadLayout::OneDay) {
    reviewOneDay(console, download.records.front(), start);
  } else {
    reviewDays(console, download.records, start);
  }
  askToWrite(run);

  try {
    // The one place where the import reaches the data file. writeImport takes the writer lock and
    // checks that the file still matches placedAgainst before it replaces anything. Exceptions
    // other than WriteRefused pass on to the caller.
    writeImport(run.dailyFile, placedAgainst, start, download.records);
  } catch (const WriteRefused& refused) {
    // Below the header, in place of the review: the days were placed against a file that is
    // no longer there, or another program is changing it.
    blankRows(console, 9, platform::kRows);
    refuseImport(run, 10, messageRows(refused.what(), 2));
  }
  screenColors(console);
  writeIn(console, "DATA FILE UPDATED.", color::Yellow);
  run.machine.switchTo(program_file::Vadoz);
}

}  // namespace zo::keyin
