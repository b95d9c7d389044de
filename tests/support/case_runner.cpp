/*
 * Runs a program in a fresh temporary directory with scripted keys and checks or reports what it
 * did. A case comes either from a directory on disk, through runCase, or from code, through
 * runProgramCase; both start the program through runIn. For a case on disk, the case's files are
 * copied and prepared before the run, then each line of expect.txt is checked against the recorded
 * screens, events and files, and the work directory is kept if something failed. A case in code
 * gets its outcome back as data and makes its own checks.
 */
#include "case_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "file_bytes.h"
#include "session.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// Drops a CR at the end of a line, so a file with CR LF line ends reads like one with LF only. A
// last line without a line end still counts.
std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(fileBytes(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Removes blanks only; tabs stay.
std::string trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  // Without this, substr would be called with npos and throw for a text that is empty or all
  // blanks.
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Every CR is dropped and one is put before each LF, so text that already has CR LF comes out
// unchanged instead of getting a second CR.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// An expectation is a single line, so line ends in a file's content are spelled there as the four
// characters \r\n. Each is replaced by the two real ones; the new text holds no backslash, so the
// loop comes to an end.
std::string unescapeLineEnds(std::string text) {
  for (std::size_t at; (at = text.find("\\r\\n")) != std::string::npos;) text.replace(at, 4, "\r\n");
  return text;
}

// DOS text files of the suite get CR LF line ends; everything else is copied as it is.
bool isDosText(const std::string& name) {
  // Case matters: "A.BAT" matches, "a.bat" doesn't. The length test comes first because size() - 4
  // would wrap around for a shorter name.
  return name == "DEF1" || name == "MEM1" || name == "BRX.TXT" ||
         (name.size() > 4 && name.compare(name.size() - 4, 4, ".BAT") == 0);
}

// Used both to fill the work directory and to check "same file", so a file the program left alone
// compares equal even though its line ends were changed on the way in.
std::string caseFileContent(const fs::path& path) {
  const std::string text = fileBytes(path);
  return isDosText(path.filename().string()) ? withCrLf(text) : text;
}

// The first "=" splits the line, so "a = b=c" stores "b=c" under "a". A later line with the same
// name replaces the earlier one. A # marks a remark only in the first column.
std::map<std::string, std::string> readSettings(const fs::path& path) {
  std::map<std::string, std::string> settings;
  for (const std::string& line : readLines(path)) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    settings[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
  }
  return settings;
}

// Checks one expectation line against the run; adds a failure naming the line if it fails.
void checkExpectation(const std::string& line, const SessionResult& result, const fs::path& caseDir,
                      const fs::path& workDir) {
  // The two forms about files have no colon, so they must be handled before the search for one.
  // The numbers 10 and 8 are the lengths of the two prefixes.
  if (line.rfind("same file ", 0) == 0) {
    const std::string name = trim(line.substr(10));
    EXPECT_EQ(fileBytes(workDir / name), caseFileContent(caseDir / name)) << line;
    return;
  }
  if (line.rfind("no file ", 0) == 0) {
    EXPECT_FALSE(fs::exists(workDir / trim(line.substr(8)))) << line;
    return;
  }
  // Only the first colon separates, so the value may contain more of them.
  const std::size_t colon = line.find(':');
  // A failure here leaves only this function; runCase goes on with the next line.
  ASSERT_NE(colon, std::string::npos) << "bad expectation: " << line;
  const std::string what = line.substr(0, colon);
  // The value starts after one blank; it may be empty (an empty row).
  const std::string value = line.substr(std::min(line.size(), colon + 2));
  const std::vector<TraceScreen> screens = result.screens();
  const TraceScreen last = result.lastScreen();
  // For "last row 3: TEXT" the verb is "last" and the rest of the words are its arguments. Forms
  // without arguments are compared as a whole, so "shows 3: TEXT" is reported as unknown.
  std::istringstream words(what);
  std::string verb;
  words >> verb;

  if (what == "shows") {
    EXPECT_TRUE(result.anyScreenShows(value)) << line;
  } else if (what == "never") {
    EXPECT_FALSE(result.anyScreenShows(value)) << line;
  } else if (what == "below") {
    // In "below: NAME => SMITH" the arrow is found with its leading blank, and the 4 skips that
    // blank, "=>" and the blank after it. The upper row only has to contain NAME, but the row
    // under it must be exactly SMITH.
    const std::size_t arrow = value.find(" =>");
    ASSERT_NE(arrow, std::string::npos) << line;
    const std::string above = value.substr(0, arrow);
    const std::string next = value.substr(std::min(value.size(), arrow + 4));
    bool found = false;
    for (const TraceScreen& screen : screens) {
      // Stops at row 24, because the row below is read as r + 1.
      for (int r = 1; r < 25 && !found; ++r) {
        found = screen.row(r).find(above) != std::string::npos && screen.rowText(r + 1) == next;
      }
    }
    EXPECT_TRUE(found) << line;
  } else if (verb == "last") {
    std::string kind;
    int r = 0;
    words >> kind >> r;
    // Any word other than "row" means a colour check: a row and a column before the colon,
    // foreground and background after it.
    if (kind == "row") {
      EXPECT_EQ(last.rowText(r), value) << line;
    } else {
      int c = 0;
      words >> c;
      std::istringstream colours(value);
      int fg = -1, bg = -1;
      colours >> fg >> bg;
      EXPECT_EQ(last.fg(r, c), fg) << line;
      EXPECT_EQ(last.bg(r, c), bg) << line;
    }
  } else if (what == "switches") {
    // The order of the switches counts, and an empty value means that none may happen.
    std::vector<std::string> expected;
    std::istringstream names(value);
    for (std::string name; names >> name;) expected.push_back(name);
    EXPECT_EQ(result.switches(), expected) << line;
  } else if (what == "exit") {
    EXPECT_EQ(result.exitStatus, std::stoi(value)) << line;
  } else if (what == "tones") {
    EXPECT_EQ(result.events("tone").size(), static_cast<std::size_t>(std::stoi(value))) << line;
  } else if (what == "beeps") {
    EXPECT_EQ(result.events("beep").size(), static_cast<std::size_t>(std::stoi(value))) << line;
  } else if (verb == "file") {
    // The name ends at the first blank. The "same file" form takes the rest of its line and so
    // also allows names with blanks.
    std::string name;
    words >> name;
    EXPECT_EQ(fileBytes(workDir / name), unescapeLineEnds(value)) << line;
  } else {
    // Makes a mistyped line in expect.txt fail, where it would otherwise pass without checking
    // anything.
    ADD_FAILURE() << "unknown expectation: " << line;
  }
}

// A fresh work directory for a case of `program`.
fs::path caseDirectory(const std::string& program, const std::string& name) {
  // mkdtemp overwrites the six X at the end with the name it chose, so they must stay last and the
  // string must be modifiable. An empty path reports failure, which both callers test for.
  std::string pattern = (fs::temp_directory_path() / (program + "-case-" + name + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// One run of a case in `workDir`, bounded as every case's.
SessionResult runIn(const std::string& program, const fs::path& workDir, const std::string& keys,
                    int handOverValue, const std::vector<std::pair<std::string, std::string>>& environment) {
  SessionSetup setup;
  setup.program = program;
  setup.workDir = workDir;
  setup.keys = keys;
  setup.handOverValue = handOverValue;
  setup.environment = environment;
  // A program that waits for more keys than the case holds is ended after this time and reported
  // as timed out, so it can't block the whole suite.
  setup.timeout = std::chrono::seconds(30);
  return runSession(setup);
}

}  // namespace

std::vector<std::string> caseNames(const fs::path& casesDir) {
  std::vector<std::string> names;
  // A directory that isn't there gives an empty list; the iterator below would throw.
  if (!fs::is_directory(casesDir)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(casesDir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // The file system returns entries in no fixed order, and sorting keeps the list the same on
  // every machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The order is fixed: copy the files, let the caller change them, run the program, check. The
// early exits leave the work directory in place.
void runCase(const std::string& program, const fs::path& casesDir, const std::string& name,
             const CasePreparation& prepare) {
  const fs::path caseDir = casesDir / name;
  const CaseSettings settings = readSettings(caseDir / "case.txt");

  const fs::path workDir = caseDirectory(program, name);
  ASSERT_FALSE(workDir.empty());
  for (const fs::directory_entry& entry : fs::directory_iterator(caseDir)) {
    const std::string file = entry.path().filename().string();
    // The script, the settings and the expectations stay out, so the program finds only its own
    // files.
    if (!entry.is_regular_file() || file == "case.txt" || file == "keys" || file == "expect.txt") continue;
    // Binary mode keeps the bytes as caseFileContent made them. The stream closes with the
    // statement, so the file is complete before the program starts.
    std::ofstream(workDir / file, std::ios::binary) << caseFileContent(entry.path());
  }
  // Comes after the copying, so it can alter or replace a copied file as well as add new ones.
  if (prepare) prepare(caseDir, settings, workDir);

  const auto handOver = settings.find("hand_over");
  const SessionResult result = runIn(program, workDir, fileBytes(caseDir / "keys"),
                                     handOver == settings.end() ? 0 : std::stoi(handOver->second), {});
  // A run that was cut off has no meaningful last screen, so its expectations are not checked.
  ASSERT_FALSE(result.timedOut) << result.output;

  for (const std::string& line : readLines(caseDir / "expect.txt")) {
    // The blank test must come first, because line[0] is meaningful only for a line that isn't
    // empty.
    if (trim(line).empty() || line[0] == '#') continue;
    checkExpectation(line, result, caseDir, workDir);
  }
  // Counts every failure of the current test so far, including one raised in prepare.
  if (::testing::Test::HasFailure()) {
    std::ofstream(workDir / "trace.txt") << result.trace;
    ADD_FAILURE() << "trace kept in " << (workDir / "trace.txt").string() << "\n" << result.output;
  } else {
    fs::remove_all(workDir);
  }
}

// GoogleTest accepts only letters, digits and underscores in names. Both "a-b" and "a_b" become
// "a_b", so directories must differ in more than such characters.
std::string caseTestName(const std::string& name) {
  std::string testName = name;
  for (char& c : testName) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return testName;
}

// Tells a file that is absent, nullopt, from one that is empty, "". A folder gives nullopt too, as
// filesAfter holds only regular files.
std::optional<std::string> CaseRun::file(const std::string& name) const {
  const auto found = filesAfter.find(name);
  if (found == filesAfter.end()) return std::nullopt;
  return found->second;
}

// A timeout is not reported here; the caller finds it in the returned result.
CaseRun runProgramCase(const std::string& program, const ProgramCase& programCase) {
  const fs::path workDir = caseDirectory(program, "in-code");
  // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in a void
  // function.
  EXPECT_FALSE(workDir.empty());
  // Files are written before the folders exist, so they all go to the top level of the work
  // directory.
  for (const auto& [name, bytes] : programCase.files)
    std::ofstream(workDir / name, std::ios::binary) << bytes;
  for (const std::string& folder : programCase.folders) fs::create_directory(workDir / folder);

  CaseRun run{runIn(program, workDir, programCase.keys, programCase.handOverValue, programCase.environment),
              {},
              {},
              {}};
  run.last = run.result.lastScreen();
  // Everything is read into memory before the directory is removed below. Folders appear in
  // namesAfter only, and their content is not looked at.
  for (const fs::directory_entry& entry : fs::directory_iterator(workDir)) {
    run.namesAfter.insert(entry.path().filename().string());
    if (entry.is_regular_file()) run.filesAfter[entry.path().filename().string()] = fileBytes(entry.path());
  }
  fs::remove_all(workDir);
  return run;
}

}  // namespace zo::test
