/*
 * Brings days from a file into the data file through a dialogue on the console. The user picks a
 * file by list number or path, a dry run of the import command reports on it, and only after a Y
 * does the command run without the dry-run option. What the commands write is caught in string
 * streams, so that it can be broken to the screen's width and placed on chosen rows. A typed
 * number is looked up in the same vector the list was drawn from, which keeps numbers and names in
 * step.
 */
#include "zo/vadoz/import_screen.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "zo/outside/command_io.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/prompts.h"
#include "zo/shared/screen_pieces.h"

namespace zo::vadoz {
namespace {

constexpr int kListTop = 4;
constexpr int kListRows = 12;
constexpr int kPromptRow = 18;
constexpr int kReportTop = 3;
// Counted with the heading: the text starts two rows below kReportTop and gets 17 - 2 = 15 rows, 5
// to 19, so it ends above the question on row 22.
constexpr int kReportRows = 17;
constexpr int kQuestionRow = 22;
constexpr std::size_t kWidth = 78;

// What a command left behind; the screen takes a status of 0 as success and shows `err` for any
// other.
struct ImportRun {
  int status = 0;
  std::string out;
  std::string err;
};

// One brx command in this process: the same checks and the same words.
ImportRun runBrx(std::string_view name, brx::CommandFunction command, const brx::CommandArgs& args) {
  std::ostringstream out, err;
  // An empty stream: a command that reads from it meets the end of input at once instead of
  // waiting for the keyboard.
  std::istringstream noInput;
  brx::CommandIo io{out, err, noInput};
  ImportRun run;
  run.status = brx::runReported(name, command, args, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

ImportRun runImport(bool dryRun, const std::string& file) {
  brx::CommandArgs args;
  if (dryRun) args.push_back("--dry-run");
  // By the usual convention "--" ends the options, so that a file name beginning with a dash is
  // taken as a name.
  args.insert(args.end(), {"--", file, std::string(kImportTarget)});
  return runBrx("import", brx::runImport, args);
}

// A text's lines broken to the screen's width, at a blank where there is one.
std::vector<std::string> screenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (line.size() > kWidth) {
      // The search includes index 78, since a blank there still leaves a full 78 characters before
      // it.
      const std::size_t blank = line.rfind(' ', kWidth);
      // A blank at index 0 would give an empty piece, so such a line is cut at the width, as one
      // without blanks is: 100 characters without a blank become 78 and 22.
      const std::size_t cut = blank == std::string::npos || blank == 0 ? kWidth : blank;
      lines.push_back(line.substr(0, cut));
      // The blank at a cut is dropped; a cut inside a word drops nothing.
      line.erase(0, cut == blank ? cut + 1 : cut);
    }
    lines.push_back(line);
  }
  return lines;
}

// Both end rows are included, and 80 blanks from column 1 cover the margins too.
void clearRows(platform::TextConsole& console, int from, int to) {
  for (int row = from; row <= to; ++row) writeAt(console, row, 1, std::string(80, ' '));
}

// The text from row `top` on, at most `rows` lines; returns the row after it.
int showText(platform::TextConsole& console, const std::string& text, int top, int rows) {
  const std::vector<std::string> lines = screenLines(text);
  int row = top;
  for (std::size_t i = 0; i < lines.size() && row < top + rows; ++i) writeAt(console, row++, 2, lines[i]);
  return row;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Waits for Y or N (either case); any other key sounds the beep.
bool confirmed(platform::TextConsole& console) {
  for (;;) {
    const platform::KeyCode answer = readAnswerKey(console);
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
    console.beep();
  }
}

std::string failed(platform::TextConsole& console, const ImportRun& run, int row) {
  console.setColor(color::LightRed, color::Blue);
  // The text may run to row 23, which leaves row 24 for the closing message: from row 5 that is 22
  // - 5 + 2 = 19 lines, from row 22 it is 2.
  const int after = showText(console, run.err, row, kQuestionRow - row + 2);
  console.setColor(color::LightCyan, color::Blue);
  writeAt(console, std::min(after + 1, 24), 2, "NOTHING WAS IMPORTED. PRESS A KEY FOR THE MENU.");
  console.readOneKey();
  return "nothing imported";
}

}  // namespace

std::vector<std::string> csvFilesHere() {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a directory that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    // Only the copy is lowered, and only A to Z: "DAYS.CSV" is found and keeps its spelling for
    // opening.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::error_code kind;
    if (lower.ends_with(".csv") && entry.is_regular_file(kind)) names.push_back(std::move(name));
  }
  // Directory order isn't specified; sorting gives the numbers on the screen a fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

// A number on the list wins over a file of that name. With five files offered, " 2 " gives the
// second, while "12" and "0" come back as paths; blanks alone give an empty string.
std::string chosenFile(std::string_view answer, const std::vector<std::string>& offered) {
  while (!answer.empty() && answer.front() == ' ') answer.remove_prefix(1);
  while (!answer.empty() && answer.back() == ' ') answer.remove_suffix(1);
  if (!answer.empty() && answer.size() <= 4 &&
      answer.find_first_not_of("0123456789") == std::string_view::npos) {
    // Digits only and at most four of them, so the conversion can't throw.
    const std::size_t number = std::stoul(std::string(answer));
    if (number >= 1 && number <= offered.size()) return offered[number - 1];
  }
  return std::string(answer);
}

std::string runImportScreen(platform::Machine& machine) {
  platform::TextConsole& console = machine.console;
  console.setColor(color::LightCyan, color::Blue);
  console.clear();
  console.locate(1, 2);
  writeTitle(console, "IMPORT DAYS INTO BRX.NDX FROM A FILE", color::Yellow, color::Blue);
  const std::vector<std::string> offered = csvFilesHere();
  writeAt(console, kListTop - 1, 2,
          offered.empty() ? "THIS DIRECTORY HOLDS NO CSV FILE." : "CSV FILES IN THIS DIRECTORY:");
  // Files past the twelfth aren't drawn, but their numbers still work, because chosenFile gets the
  // whole list.
  for (std::size_t i = 0; i < offered.size() && i < kListRows; ++i) {
    const std::string number = std::to_string(i + 1);
    // Numbers are set flush right in three places.
    writeAt(console, kListTop + static_cast<int>(i), 2,
            std::string(3 - std::min<std::size_t>(number.size(), 3), ' ') + number + "  " +
                offered[i].substr(0, 70));
  }
  if (offered.size() > kListRows)
    writeAt(console, kListTop + kListRows, 2,
            "... AND " + std::to_string(offered.size() - kListRows) + " MORE");
  writeAt(console, kPromptRow - 1, 2,
          "A NUMBER FROM THE LIST OR THE FILE'S PATH (ENTER ALONE: BACK TO THE MENU):");
  console.locate(kPromptRow, 2);
  console.showCursor(true);
  const std::string file = chosenFile(console.readLine(), offered);
  // An empty answer leaves before any command has run.
  if (file.empty()) return "";

  clearRows(console, kReportTop, 25);
  writeAt(console, kReportTop, 2, ("WHAT " + file + " WOULD BRING INTO BRX.NDX:").substr(0, kWidth));
  // The dry run comes first, so that a file the command refuses never reaches the question.
  const ImportRun dryRun = runImport(true, file);
  if (dryRun.status != 0) return failed(console, dryRun, kReportTop + 2);
  showText(console, dryRun.out, kReportTop + 2, kReportRows - 2);
  console.setColor(color::Yellow, color::Blue);
  writeAt(console, kQuestionRow, 2, "IMPORT THESE DAYS INTO BRX.NDX (Y/N)?");
  console.setColor(color::LightCyan, color::Blue);
  if (!confirmed(console)) return "nothing imported";

  const ImportRun run = runImport(false, file);
  // Only the question's rows are cleared; the dry run's report stays above.
  clearRows(console, kQuestionRow, 25);
  if (run.status != 0) return failed(console, run, kQuestionRow);
  // A directory that had no days may have no settings either: the chart needs them. Those
  // missing are written with the suggested values, as brx init writes them.
  const ImportRun settings = runBrx("init", brx::runInit, {"--", "."});
  if (settings.status != 0) return failed(console, settings, kQuestionRow);
  return firstLine(run.out);
}

}  // namespace zo::vadoz
