// brx against hostile input: special files, huge and damaged CSVs, a full disk behind standard
// output, stale temporary files. Each gives one clear line and leaves every file as it was,
// nothing waits, and memory stays bounded.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

const std::string kHeader = "date,adv,dec,vol,upvol,downvol,oex\n";

// Empty text fails, and so does a second message before or after the first, as the newline count
// is then 2.
bool isOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

// The built brx run as a process: standard input and output from and to the named files.
struct Process {
  // Stays -1 until the process has been waited for; a kill by SIGKILL (9) shows as 137.
  int status = -1;    // the exit status, or 128 + the signal
  // Stays 0 if the process ended before a sample of it was taken.
  long maxRssKb = 0;  // its peak resident memory
  std::string err;
};

// Forks, points the child's three standard streams at the given files and executes brx, while the
// parent polls its memory until it ends. Standard error goes to a file that is read back
// afterwards, so no pipe can fill up and block the child.
Process runBinary(const std::vector<std::string>& args, const char* inputPath, const char* outputPath,
                  const std::filesystem::path& errPath) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(inputPath, O_RDONLY);
    // Opened without O_CREAT, so the output path must exist already, as /dev/null and /dev/full
    // do.
    const int out = ::open(outputPath, O_WRONLY);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 120 and 121 tell a failed setup or exec apart from the statuses the tests expect of brx.
    // _exit skips the exit handlers and buffered output copied from the test process.
    if (in < 0 || out < 0 || err < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::alarm(60);  // a hang ends as a failure, not as a stuck test
    // execv wants a null-terminated array of non-const pointers. They point into program and args,
    // which stay alive until the exec replaces the process.
    std::vector<char*> argv;
    const std::string program = std::string(ZO_BIN_DIR) + "/brx";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  Process result;
  int status = 0;
  // The peak memory of the program itself, as the kernel counts it for the process after the
  // exec, looked at while it runs (the rusage of a child also counts the forked test process).
  const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
  // With WNOHANG, waitpid returns 0 while the child still runs. The call that ends the loop also
  // reaps the child and fills in status.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    // Opened anew in each round, because the kernel produces the text when it is read.
    std::ifstream in(statusFile);
    bool afterExec = false;
    for (std::string line; std::getline(in, line);) {
      // Until the exec, the child still carries the name and the memory of the test program. The
      // Name line comes before VmHWM, so a sample taken that early is ignored.
      if (line == "Name:\tbrx") afterExec = true;
      // The number follows the six characters of the label; stol skips the blanks before it and
      // stops at the unit.
      if (afterExec && line.starts_with("VmHWM:"))
        result.maxRssKb = std::max(result.maxRssKb, std::stol(line.substr(6)));
    }
    ::usleep(5000);
  }
  // A hang ended by the alarm reports 142, which is 128 + SIGALRM (14).
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.err = test::readBytes(errPath);
  return result;
}

// A sound record in which only the date varies: up 1500 and down 1400 make 2900, within the total
// of 3000.
Fields day(float date) { return {date, 1500, 1400, 3000, 1500, 1400, 600}; }

// The FIFO has no writer, so a plain blocking open for reading would never return, and /dev/zero
// has no end to read to. Coming back at all is thus part of what is tested.
TEST(BrxSpecialFiles, APipeOrDeviceIsRefusedAtOnceWithoutWaiting) {
  ScratchDir dir;
  const std::filesystem::path fifo = dir / "FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The daily file and the CSV are both sound, which leaves the special file as the only reason to
  // refuse.
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(250102)}));
  test::writeBytes(dir / "rows.csv", kHeader + "2025-01-03,1,1,3,1,1,1\n");
  struct Case {
    const char* command;
    std::vector<std::string> args;
    const char* reason;
  };
  // Special files are tried in each role: as the input of check, export and import, as the target
  // of import and as the --out file of export.
  const Case cases[] = {
      {"check", {fifo.string()}, "is a pipe (FIFO), not a daily file"},
      {"check", {"/dev/zero"}, "is a device, not a daily file"},
      {"check", {dir.path().string()}, "is a directory, not a daily file"},
      {"export", {fifo.string()}, "is a pipe (FIFO), not a daily file"},
      {"import", {fifo.string(), (dir / "BRX.NDX").string()}, "is a pipe (FIFO), not a file"},
      {"import", {"/dev/zero", (dir / "BRX.NDX").string()}, "is a device, not a file"},
      {"import", {(dir / "rows.csv").string(), fifo.string()}, "is a pipe (FIFO), not a file"},
      {"import", {(dir / "rows.csv").string(), dir.path().string()}, "is a directory, not a file"},
      {"export", {(dir / "BRX.NDX").string(), "--out", fifo.string()}, "is a pipe (FIFO), not a file"},
  };
  for (const Case& c : cases) {
    const test::CommandResult result = test::runBrx(c.command, c.args);
    // Status 2 marks a file that cannot be used at all; the tests on damaged contents expect 1.
    EXPECT_EQ(result.status, 2) << c.command << " " << c.args[0];
    EXPECT_TRUE(isOneLine(result.err)) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  }
  // The daily file was the target of two of the refused imports and the source of the last export.
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), test::fileBytes({day(250102)}));
  struct stat info {};
  // lstat does not follow links, so a link put in place of the FIFO would be noticed too.
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));  // never replaced by a regular file
}

TEST(BrxSpecialFiles, ALinkLoopIsNamedAsOne) {
  ScratchDir dir;
  // The target is relative and names the link itself, so resolving it never arrives at a file.
  std::filesystem::create_symlink("LOOP", dir / "LOOP");
  for (const char* command : {"check", "export"}) {
    const test::CommandResult result = test::runBrx(command, {(dir / "LOOP").string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("the name is a loop of symbolic links"), std::string::npos) << result.err;
  }
  test::writeBytes(dir / "rows.csv", kHeader);
  const test::CommandResult result =
      test::runBrx("import", {(dir / "rows.csv").string(), (dir / "LOOP").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("the name is a loop of symbolic links"), std::string::npos) << result.err;
}

// Each write to /dev/full fails with ENOSPC. Short output such as the help text may sit in a
// buffer until the end, so a failure of the final flush has to be reported as well.
TEST(BrxStandardOutput, AFullDiskBehindItIsAFailure) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(250102), day(250103)}));
  // The series case needs a complete installation to read, so that only its output can fail.
  ASSERT_EQ(test::runBrx("demo", {(dir / "demo").string()}).status, 0);
  const struct {
    std::vector<std::string> args;
    // Written out for each case because it does not follow from the first argument: "help import"
    // reports as import, and "--help" names no command.
    const char* label;  // how the message begins
  } cases[] = {
      {{"check", (dir / "BRX.NDX").string()}, "brx: check: "},
      {{"export", (dir / "BRX.NDX").string()}, "brx: export: "},
      {{"series", (dir / "demo").string(), "--end", "1300", "--key", "A"}, "brx: series: "},
      {{"--help"}, "brx: "},
      {{"help", "import"}, "brx: import: "},
  };
  for (const auto& c : cases) {
    const Process run = runBinary(c.args, "/dev/null", "/dev/full", dir / "err");
    EXPECT_EQ(run.status, 2) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.err, std::string(c.label) + "write standard output: No space left on device\n");
  }
}

// The address sanitizer's shadow memory and its slower reads make the size bound meaningless
// there: a smaller file still shows that every record is checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
constexpr std::uint64_t kBigFileRecords = 200'000;
#else
constexpr bool kMemoryMeasurable = true;
constexpr std::uint64_t kBigFileRecords = 2'000'000;
#endif

TEST(BrxCheck, StreamsAFileMuchLargerThanTheMemoryItUses) {
  ScratchDir dir;
  // Records of zeros (a sparse file): a date that is none in each, repeated from the second
  // on, every problem listed.
  const std::uint64_t records = kBigFileRecords;
  {
    // resize_file needs an existing file, so an empty one is created first.
    std::ofstream(dir / "BIG.NDX").close();
    std::filesystem::resize_file(dir / "BIG.NDX", records * 28);
  }
  // The listing of millions of problems goes to /dev/null; only the summary on standard error is
  // kept.
  const Process run = runBinary({"check", (dir / "BIG.NDX").string()}, "/dev/null", "/dev/null", dir / "err");
  EXPECT_EQ(run.status, 1) << run.err;
  // Each record has one bad date and all but the first also repeat the date before: 2,000,000 +
  // 1,999,999 = 3,999,999 for the large file.
  EXPECT_EQ(run.err, "brx: check: " + (dir / "BIG.NDX").string() + ": " + std::to_string(2 * records - 1) +
                         " problems found\n");
  // The file is 56 MB; holding it whole would take more than that (peak memory in kB).
  EXPECT_GT(run.maxRssKb, 0);
  if (kMemoryMeasurable) {
    // 56,000,000 bytes are 54,687 kB. The check for a value above 0 comes first, since without any
    // sample this bound would hold for nothing.
    EXPECT_LT(run.maxRssKb, static_cast<long>(records * 28 / 1024));
  }
}

TEST(BrxImport, StandardInputWithoutEndIsRefusedAtItsLimit) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(250102)}));
  // The input is endless zero bytes without a single newline, so the limit has to count bytes and
  // not wait for a line to end. 268435456 is 256 MiB.
  const Process run =
      runBinary({"import", "-", (dir / "BRX.NDX").string()}, "/dev/zero", "/dev/null", dir / "err");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(
      run.err,
      "brx: import: standard input: the CSV is too large (more than 268435456 bytes); nothing written\n");
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), test::fileBytes({day(250102)}));
}

struct CsvDamage {
  // Also becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* what;
  std::string csv;
  std::string message;  // after "brx: import: CSV: "
};

class BrxImportMessage : public ::testing::TestWithParam<CsvDamage> {};

TEST_P(BrxImportMessage, IsOneShortLineThatShowsTheField) {
  ScratchDir dir;
  test::writeBytes(dir / "rows.csv", GetParam().csv);
  const test::CommandResult result =
      test::runBrx("import", {(dir / "rows.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 1);
  // Compares the whole text, so an extra line or an unshortened field fails as well.
  EXPECT_EQ(result.err, "brx: import: " + (dir / "rows.csv").string() + ": " + GetParam().message +
                            "; nothing written to " + (dir / "BRX.NDX").string() + "\n");
  // The target did not exist before, and a refused import must not leave even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir / "BRX.NDX"));
}

// Some literals are split on purpose. An octal escape takes up to three digits, so \0 joined to 00
// would be a single NUL; a hex escape takes all the hex digits that follow, so \x9b joined to 2J
// would swallow the 2. In the expected text, 15\x0000 is the shown NUL followed by the two zeros
// of the field. The last case adds 2 + 1.5 = 3.5, above the total of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrxImportMessage,
    ::testing::Values(
        CsvDamage{
            "huge_field", kHeader + "2025-01-02," + std::string(10'000'000, '9') + "x,1,3,1,1,1\n",
            "line 2: adv \"9999999999999999999999999999999999999999...\" (10000001 characters) is not a "
            "number"},
        CsvDamage{"nul_in_a_field",
                  kHeader + std::string("2025-01-02,15\0"
                                        "00,1,3,1,1,1\n",
                                        25),
                  "line 2: adv \"15\\x0000\" is not a number"},
        // A byte a terminal could take for a control (CSI raw, and as UTF-8) never reaches it.
        CsvDamage{"terminal_controls_in_the_header",
                  "\x9b"
                  "2J\xc2\x9b"
                  "1m\x1b[0m\n",
                  "line 1: expected the header date,adv,dec,vol,upvol,downvol,oex "
                  "(or with index for oex), found \"\\x9b2J\\xc2\\x9b1m\\x1b[0m\""},
        CsvDamage{"header_not_there", "hello world\n",
                  "line 1: expected the header date,adv,dec,vol,upvol,downvol,oex "
                  "(or with index for oex), found \"hello world\""},
        CsvDamage{"negative_count", kHeader + "2025-01-02,-5,1,3,1,1,1\n",
                  "line 2: advancing issues -5 is negative"},
        CsvDamage{"up_and_down_above_total", kHeader + "2025-01-02,1,1,3,2,1.5,1\n",
                  "line 2: up volume 2 + down volume 1.5 is above the total volume 3"}),
    [](const ::testing::TestParamInfo<CsvDamage>& caseInfo) { return std::string(caseInfo.param.what); });

// Each volume is stored as the nearest single-precision number to its own amount: a day with
// no unchanged volume may then store up + down a unit of the last place above the total,
// which is no fault; one unit of the total's own size above it is.
TEST(BrxImport, TakesUpAndDownVolumeThatPassTheTotalOnlyByRounding) {
  ScratchDir dir;
  test::writeBytes(dir / "rounded.csv", kHeader + "2020-01-02,1,1,25.498,9.83,15.668,100\n");
  const test::CommandResult rounded =
      test::runBrx("import", {(dir / "rounded.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_EQ(rounded.status, 0) << rounded.err;
  test::writeBytes(dir / "above.csv", kHeader + "2020-01-03,1,1,25.498,9.831,15.668,100\n");
  const test::CommandResult above = test::runBrx("import", {(dir / "above.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_EQ(above.status, 1);
  EXPECT_NE(above.err.find("is above the total volume"), std::string::npos) << above.err;
}

TEST(BrxImport, ReadsLinesEndedByCarriageReturnsAlone) {
  ScratchDir dir;
  test::writeBytes(dir / "rows.csv",
                   "date,adv,dec,vol,upvol,downvol,oex\r2025-01-02,1,1,3,1,1,1\r"
                   "2025-01-03,2,2,4,1,1,2\r");
  const test::CommandResult result =
      test::runBrx("import", {(dir / "rows.csv").string(), (dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // Two records show that each lone carriage return ended a line; otherwise everything would be
  // part of the header line.
  EXPECT_EQ(test::parseRecords(test::readBytes(dir / "BRX.NDX")).size(), 2u);
}

// Takes the wording from check itself: the record is checked, exported to CSV and imported again,
// and the import must repeat the problem that check printed.
TEST(BrxImport, RefusesExactlyTheRecordsCheckReports) {
  // Every record check reports a problem in is refused by import with the same words.
  const Fields unsound[] = {{250102, -1, 1, 3, 1, 1, 1}, {250102, 1, -2, 3, 1, 1, 1},
                            {250102, 1, 1, -3, 0, 0, 1}, {250102, 1, 1, 3, -1, 1, 1},
                            {250102, 1, 1, 3, 1, -1, 1}, {250102, 1, 1, 3, 2, 2, 1}};
  for (const Fields& f : unsound) {
    ScratchDir dir;
    test::writeBytes(dir / "ONE.NDX", test::fileBytes({f}));
    const test::CommandResult checked = test::runBrx("check", {(dir / "ONE.NDX").string()});
    ASSERT_EQ(checked.status, 1);
    const std::size_t at = checked.out.find("problem: record 1: ");
    ASSERT_NE(at, std::string::npos) << checked.out;
    // The prefix is 19 characters long, so this cuts out the text from behind it up to the end of
    // that line.
    const std::string problem = checked.out.substr(at + 19, checked.out.find('\n', at) - at - 19);
    // Export has to pass the unsound values through unchanged in meaning, or the import would have
    // nothing to refuse.
    const test::CommandResult exported = test::runBrx("export", {(dir / "ONE.NDX").string()});
    test::writeBytes(dir / "rows.csv", exported.out);
    const test::CommandResult imported =
        test::runBrx("import", {(dir / "rows.csv").string(), (dir / "NEW.NDX").string()});
    EXPECT_EQ(imported.status, 1) << problem;
    EXPECT_NE(imported.err.find("line 2: " + problem), std::string::npos) << imported.err;
  }
  // And a sound one goes in and checks clean.
  ScratchDir dir;
  // Up 1 and down 2 add up to exactly the total of 3, the highest sum the rule allows.
  test::writeBytes(dir / "rows.csv", kHeader + "2025-01-02,1,1,3,1,2,1\n");
  ASSERT_EQ(test::runBrx("import", {(dir / "rows.csv").string(), (dir / "NEW.NDX").string()}).status, 0);
  EXPECT_EQ(test::runBrx("check", {(dir / "NEW.NDX").string()}).status, 0);
}

TEST(BrxImport, RemovesOnlyItsOwnStaleTemporaryFilesBesideTheTarget) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({day(250102)}));
  test::writeBytes(dir / "rows.csv", kHeader + "2025-01-03,1,1,3,1,1,1\n");
  // The names that count as stale: a leading dot, the target's name, .zo- or .brx- and six letters
  // or digits, or the target's name with .tmp- and digits only.
  const std::vector<std::string> stale = {".BRX.NDX.zo-a1B2c3", ".BRX.NDX.brx-Zz9yX8", "BRX.NDX.tmp-4242"};
  // Near misses that must survive: five or seven characters instead of six, another file's name, a
  // letter among the digits, and a missing leading dot.
  const std::vector<std::string> kept = {".BRX.NDX.zo-a1B2c", ".BRX.NDX.zo-a1B2c34", ".OTHER.zo-a1B2c3",
                                         "BRX.NDX.tmp-42a",   "MEM1.tmp-4242",       "BRX.NDX.zo-a1B2c3"};
  for (const std::string& name : stale) test::writeBytes(dir / name, std::string(1000, 'x'));
  for (const std::string& name : kept) test::writeBytes(dir / name, "keep");
  ASSERT_EQ(test::runBrx("import", {(dir / "rows.csv").string(), (dir / "BRX.NDX").string()}).status, 0);
  std::vector<std::string> expected = kept;
  expected.push_back("BRX.NDX");
  expected.push_back("rows.csv");
  // The listing is compared in order, so the expected names are sorted too. The exact match also
  // shows that the import left no temporary file of its own.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.fileNames(), expected);
}

}  // namespace
}  // namespace zo::brx
