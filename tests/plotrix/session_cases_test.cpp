// PLOTRIX end to end: every folder under sessions/ is one headless run of the built program.
//
// A case folder holds:
//   case.txt    settings of the run, one "name = value" a line:
//                 hand_over = N     the main menu's hand-over value (chart mode)
//                 records = N       a daily file of N trading days (weekdays from 960101)
//   keys        the key script (docs/headless.md)
//   DEF1, MEM1  optional settings files (written with CR LF line ends); without them the
//               suggested defaults and the memo 650,7,"KEEP ME","","L","2"
//   expect.txt  one expectation a line ('#' starts a comment):
//                 shows: TEXT                some screen shows TEXT
//                 never: TEXT                no screen shows TEXT
//                 below: TEXT => NEXT        on some screen the row under TEXT reads NEXT
//                 last row R: TEXT           row R of the last screen reads TEXT
//                 last colour R C: FG BG     the colours of that cell on the last screen
//                 switches: A B ...          the programs switched to, in order (may be empty)
//                 exit: N                    the exit status of the last program
//                 tones: N                   how many tones sounded
//                 file NAME: TEXT            the file's whole content afterwards; "\r\n" is CR LF

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plotrix_fixture.h"
#include "session.h"

namespace zo::plotrix::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(ZO_TEST_SOURCE_DIR) / "sessions";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(readText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string unescapeLineEnds(std::string text) {
  for (std::size_t at; (at = text.find("\\r\\n")) != std::string::npos;) text.replace(at, 4, "\r\n");
  return text;
}

std::map<std::string, std::string> readSettings(const fs::path& path) {
  std::map<std::string, std::string> settings;
  for (const std::string& line : readLines(path)) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    settings[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
  }
  return settings;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  if (!fs::is_directory(kCasesDir)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCasesDir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Checks one expectation line against the run; adds a failure naming the line if it fails.
void checkExpectation(const std::string& line, const test::SessionResult& result, const fs::path& workDir) {
  const std::size_t colon = line.find(':');
  ASSERT_NE(colon, std::string::npos) << "bad expectation: " << line;
  const std::string what = line.substr(0, colon);
  // The value starts after one blank; it may be empty (an empty row).
  const std::string value = line.substr(std::min(line.size(), colon + 2));
  const std::vector<test::TraceScreen> screens = result.screens();
  const test::TraceScreen last = result.lastScreen();
  std::istringstream words(what);
  std::string verb;
  words >> verb;

  if (what == "shows") {
    EXPECT_TRUE(result.anyScreenShows(value)) << line;
  } else if (what == "never") {
    EXPECT_FALSE(result.anyScreenShows(value)) << line;
  } else if (what == "below") {
    const std::size_t arrow = value.find(" =>");
    ASSERT_NE(arrow, std::string::npos) << line;
    const std::string above = value.substr(0, arrow);
    const std::string next = value.substr(std::min(value.size(), arrow + 4));
    bool found = false;
    for (const test::TraceScreen& screen : screens) {
      for (int r = 1; r < 25 && !found; ++r) {
        found = screen.row(r).find(above) != std::string::npos && screen.rowText(r + 1) == next;
      }
    }
    EXPECT_TRUE(found) << line;
  } else if (verb == "last") {
    std::string kind;
    int r = 0;
    words >> kind >> r;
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
    std::vector<std::string> expected;
    std::istringstream names(value);
    for (std::string name; names >> name;) expected.push_back(name);
    EXPECT_EQ(result.switches(), expected) << line;
  } else if (what == "exit") {
    EXPECT_EQ(result.exitStatus, std::stoi(value)) << line;
  } else if (what == "tones") {
    EXPECT_EQ(result.events("tone").size(), static_cast<std::size_t>(std::stoi(value))) << line;
  } else if (verb == "file") {
    std::string name;
    words >> name;
    EXPECT_EQ(readText(workDir / name), unescapeLineEnds(value)) << line;
  } else {
    ADD_FAILURE() << "unknown expectation: " << line;
  }
}

class PlotrixSessionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PlotrixSessionTest, RunsAsExpected) {
  const fs::path caseDir = kCasesDir / GetParam();
  std::map<std::string, std::string> settings = readSettings(caseDir / "case.txt");

  const fs::path workDir =
      fs::temp_directory_path() / ("plotrix-session-" + GetParam() + "-" + std::to_string(::getpid()));
  fs::remove_all(workDir);
  fs::create_directories(workDir);
  if (settings.count("records")) writeDailyFile(workDir / "BRX.NDX", std::stoll(settings["records"]));
  for (const char* name : {"DEF1", "MEM1"}) {
    if (fs::exists(caseDir / name)) {
      std::ofstream(workDir / name, std::ios::binary) << withCrLf(readText(caseDir / name));
    }
  }
  if (!fs::exists(caseDir / "DEF1")) saveChartDefaults(ChartDefaults{}, workDir / "DEF1");
  if (!fs::exists(caseDir / "MEM1"))
    saveUserMemo(UserMemo{650, 7, "KEEP ME", "", "L", "2"}, workDir / "MEM1");

  test::SessionSetup setup;
  setup.program = "plotrix";
  setup.workDir = workDir;
  setup.keys = readText(caseDir / "keys");
  setup.handOverValue = settings.count("hand_over") ? std::stoi(settings["hand_over"]) : 0;
  setup.timeout = std::chrono::seconds(30);
  const test::SessionResult result = test::runSession(setup);
  ASSERT_FALSE(result.timedOut) << result.output;

  for (const std::string& line : readLines(caseDir / "expect.txt")) {
    if (trim(line).empty() || line[0] == '#') continue;
    checkExpectation(line, result, workDir);
  }
  if (HasFailure()) {
    std::ofstream(workDir / "trace.txt") << result.trace;
    ADD_FAILURE() << "trace kept in " << (workDir / "trace.txt").string() << "\n" << result.output;
  } else {
    fs::remove_all(workDir);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotrixSessionTest, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& caseInfo) {
                           std::string name = caseInfo.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zo::plotrix::testing
