/*
 * Starts the built brx program through the shell and checks what a user of the command line meets:
 * exit status, text on each stream and the files left behind. runProgram does this for all the
 * tests, each in its own scratch directory. The help tests walk the table from commands(), so a
 * new command is covered once it is listed there. Where a test runs several commands in a row,
 * they share one directory and later ones can depend on files made earlier.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "brx.h"
#include "test_support.h"

namespace zo::brx {
namespace {

using test::ScratchDir;

// status is the exit code, or -1 when the shell did not end by a normal exit.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the built program through the shell in `dir`, its output captured in files.
ProgramRun runProgram(const ScratchDir& dir, const std::string& arguments) {
  // The shell changes into dir before starting the program, so a relative ZO_BIN_DIR would be
  // looked up from there.
  const std::string program = std::string(ZO_BIN_DIR) + "/brx";
  // Paths stand in single quotes and must hold none themselves. arguments goes in unquoted so that
  // it can carry several words, and a caller quotes its own paths. Standard input is /dev/null, so
  // a command that reads it meets the end at once instead of waiting.
  const std::string command = "cd '" + dir.path().string() + "' && '" + program + "' " + arguments + " >'" +
                              (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                              "' </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readBytes(dir / "out.txt"),
                    test::readBytes(dir / "err.txt")};
  // Both captures are read by now; removing them keeps them out of the directory the next command
  // sees.
  std::filesystem::remove(dir / "out.txt");
  std::filesystem::remove(dir / "err.txt");
  return result;
}

TEST(CommandLine, HelpForBrxListsEveryCommand) {
  ScratchDir dir;
  for (const char* option : {"--help", "-h", "help"}) {
    const ProgramRun result = runProgram(dir, option);
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_TRUE(result.err.empty()) << result.err;
    for (const Command& command : commands()) {
      // The spaces around the name keep it from matching inside a longer word of the help text.
      EXPECT_NE(result.out.find("  " + std::string(command.name) + " "), std::string::npos) << command.name;
    }
  }
}

TEST(CommandLine, EveryCommandHasHelp) {
  ScratchDir dir;
  for (const Command& command : commands()) {
    const ProgramRun result = runProgram(dir, std::string(command.name) + " --help");
    EXPECT_EQ(result.status, 0) << command.name;
    EXPECT_EQ(result.out.rfind(
                  "usage: brx " + std::string(command.name) + " " + std::string(command.synopsis) + "\n", 0),
              0u)
        << result.out;
    EXPECT_GT(result.out.size(), 200u) << command.name;
    EXPECT_TRUE(result.err.empty());
  }
}

TEST(CommandLine, FailuresGiveOneLineOnStandardErrorAndANonZeroStatus) {
  ScratchDir dir;
  test::writeBytes(dir / "bad.csv",
                   "date,adv,dec,vol,upvol,downvol,oex\n2025-01-02,1,2,3,1,1,4\n2025-01-03,1,2\n");
  const std::string missing = (dir / "missing").string();
  struct Case {
    std::string arguments;
    int status;
    std::string errorStart;
  };
  const Case cases[] = {
      {"", 2, "brx: missing command"},
      {"frobnicate", 2, "brx: unknown command \"frobnicate\""},
      {"demo", 2, "brx: demo: missing DIR"},
      {"check a b", 2, "brx: check: unexpected argument \"b\""},
      {"export x --bogus", 2, "brx: export: unknown option --bogus"},
      {"export x --out", 2, "brx: export: option --out needs a value"},
      {"check '" + missing + "'", 2, "brx: check: open " + missing + ": No such file or directory"},
      {"import '" + (dir / "bad.csv").string() + "' '" + (dir / "BRX.NDX").string() + "'", 1,
       "brx: import: " + (dir / "bad.csv").string() + ": line 3: 3 fields, expected 7"},
  };
  for (const Case& c : cases) {
    const ProgramRun result = runProgram(dir, c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.err.rfind(c.errorStart, 0), 0u) << c.arguments << "\n" << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The good row before the bad one must not have been written either.
  EXPECT_FALSE(std::filesystem::exists(dir / "BRX.NDX"));
}

TEST(CommandLine, AfterADoubleDashANameMayStartWithADash) {
  ScratchDir dir;
  test::writeBytes(dir / "-x.NDX", test::fileBytes({{250102, 1500, 1400, 3000, 1500, 1400, 600}}));
  test::writeBytes(dir / "-rows.csv", "date,adv,dec,vol,upvol,downvol,oex\n2025-01-03,1,1,3,1,1,1\n");
  struct Case {
    std::string arguments;
    int status;
    std::string outStart;
    std::string errStart;
  };
  // Order matters, since the cases share one directory: the import adds a second day to -x.NDX,
  // which the export then writes out. An option takes the next word as its value even with a dash
  // in front, as in --out -out.csv, and a second -- is a plain argument.
  const Case cases[] = {
      {"check -x.NDX", 2, "", "brx: check: unknown option -x.NDX"},
      {"check -- -x.NDX", 0, "-x.NDX: 1 record\n", ""},
      {"check -- -h", 2, "", "brx: check: open -h: No such file or directory"},  // a name, not the help
      {"import -- -rows.csv -x.NDX", 0, "-x.NDX: 1 record added, 2 in all\n", ""},
      {"export --out -out.csv -- -x.NDX", 0, "", ""},
      {"init -- -dir", 0, "-dir: wrote DEF1", ""},
      {"check -- -x.NDX --", 2, "", "brx: check: unexpected argument \"--\""},
  };
  for (const Case& c : cases) {
    const ProgramRun result = runProgram(dir, c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
    // An empty start matches whatever was printed, so such cases leave that stream unchecked.
    EXPECT_EQ(result.out.rfind(c.outStart, 0), 0u) << c.arguments << "\n" << result.out;
    EXPECT_EQ(result.err.rfind(c.errStart, 0), 0u) << c.arguments << "\n" << result.err;
  }
  const std::string csv = test::readBytes(dir / "-out.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);  // the header and both days
  EXPECT_TRUE(std::filesystem::exists(dir / "-dir" / "MEM1"));
}

TEST(CommandLine, DemoThenCheckThenExportRunEndToEnd) {
  ScratchDir dir;
  ProgramRun result = runProgram(dir, "demo '" + (dir / "demo").string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("1300 synthetic trading days"), std::string::npos) << result.out;
  result = runProgram(dir, "check '" + (dir / "demo" / "BRX.NDX").string() + "'");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("1300 records"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("last date: 261130 (2026-11-30)"), std::string::npos) << result.out;
  result = runProgram(dir, "export '" + (dir / "demo" / "BRX.NDX").string() + "'");
  EXPECT_EQ(result.status, 0);
  // One header line and 1300 rows.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1301);
}

}  // namespace
}  // namespace zo::brx
