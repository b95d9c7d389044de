/*
 * Detects an import that would run from the 1900s into the 2000s and words the two commands that
 * split it. centurySplitAdvice picks a second directory beside the present one, and commandLine
 * rebuilds the user's command once for each side with a new range and target. The result is only
 * text to show; nothing here runs it or creates a directory.
 */
#include "zo/outside/century_split.h"

#include <filesystem>

namespace zo::brx {
namespace {

constexpr CalendarDate kLastOf1999{1999, 12, 31};
constexpr CalendarDate kFirstOf2000{2000, 1, 1};

bool isSafeInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./=:,+@%-").find(c) != std::string_view::npos;
}

// The range option goes in as it stands, so its values must already be quoted by the caller. The
// last positional is the old target, which gives way to `target`, so there must be at least one.
std::string commandLine(const ParsedArgs& parsed, const std::string& rangeOption, const std::string& target) {
  std::string line = "brx import";
  for (const auto& [name, value] : parsed.options) {
    if (name == "--from" || name == "--to") continue;
    line += " " + name + " " + shellWord(value);
  }
  for (const std::string& flag : parsed.flags) {
    if (flag != "--dry-run") line += " " + flag;
  }
  line += " " + rangeOption;
  const std::size_t inputs = parsed.positional.size() - 1;
  bool ended = false;
  for (std::size_t i = 0; i <= inputs; ++i) {
    const std::string& word = i == inputs ? target : parsed.positional[i];
    // A name that came after "--" (a file whose name holds "=" or starts with "-") still does.
    const bool plainName = i == inputs || i >= parsed.beforeOptionsEnd;
    // One "--" is enough, since every word after it is read as a name.
    if (plainName && !ended && (word.find('=') != std::string::npos || word.starts_with("-"))) {
      line += " --";
      ended = true;
    }
    line += " " + shellWord(word);
  }
  return line;
}

}  // namespace

// Looks only at the two ends, so the dates must be in order. A readable last date of the file
// takes the place of the first new day: 991230 followed by days from 2000-01-03 crosses, while a
// file already in the 2000s does not.
bool crossesCentury(std::optional<float> lastDate, std::span<const CalendarDate> dates) {
  if (dates.empty()) return false;
  std::optional<CalendarDate> first = dates.front();
  if (lastDate) {
    if (const std::optional<CalendarDate> last = yymmddDate(*lastDate)) first = last;
  }
  return first->year < 2000 && dates.back().year >= 2000;
}

std::string shellWord(const std::string& word) {
  // An empty word needs quotes too, or the argument would vanish from the command.
  bool safe = !word.empty();
  for (const char c : word) safe = safe && isSafeInShell(c);
  if (safe) return word;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
  // added and the quoting reopened: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string centurySplitAdvice(const ParsedArgs& parsed, std::optional<float> lastDate) {
  namespace fs = std::filesystem;
  const fs::path file = parsed.positional.back();
  fs::path directory = file.parent_path();
  // An empty path, "." or ".." has no name of its own to put a suffix on, so the real directory
  // name is worked out.
  if (directory.empty() || directory.filename() == "." || directory.filename() == "..")
    directory = fs::absolute(directory.empty() ? fs::path(".") : directory).lexically_normal();
  // A path that ends in a slash has no filename; its parent is the same directory without the
  // slash.
  if (!directory.has_filename()) directory = directory.parent_path();
  // A file that ends before 2000 keeps the earlier days and the later ones go to "-2000s";
  // otherwise, also when it has no last date, it takes the later days.
  const bool fileHoldsEarlier = lastDate && yymmddDate(*lastDate) && yymmddDate(*lastDate)->year < 2000;
  const std::string otherDirectory = directory.string() + (fileHoldsEarlier ? "-2000s" : "-1900s");
  const std::string otherFile = (fs::path(otherDirectory) / file.filename()).string();

  std::string earlierRange, laterRange;
  // The user's own --from still bounds the earlier half, as --to does the later one.
  if (const auto from = parsed.options.find("--from"); from != parsed.options.end())
    earlierRange = "--from " + shellWord(from->second) + " ";
  earlierRange += "--to " + formatIsoDate(kLastOf1999);
  laterRange = "--from " + formatIsoDate(kFirstOf2000);
  if (const auto to = parsed.options.find("--to"); to != parsed.options.end())
    laterRange += " --to " + shellWord(to->second);

  const std::string intoOther = "mkdir -p " + shellWord(otherDirectory) + " && ";
  const std::string earlier = (fileHoldsEarlier ? "" : intoOther) +
                              commandLine(parsed, earlierRange, fileHoldsEarlier ? file.string() : otherFile);
  const std::string later = (fileHoldsEarlier ? intoOther : "") +
                            commandLine(parsed, laterRange, fileHoldsEarlier ? otherFile : file.string());
  return "  " + earlier + "\n  " + later;
}

}  // namespace zo::brx
