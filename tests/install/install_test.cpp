// `cmake --install` into a temporary prefix: the commands in bin/, the programs together in
// their own directory, nothing of the tests; and the installed suite started from elsewhere.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session.h"
#include "shell_command.h"
#include "temp_directory.h"

namespace zo::launcher {
namespace {

namespace fs = std::filesystem;

// Installs the build once for all tests of this file.
class InstalledSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new test::TempDir("zo-install");
    const std::string command = std::string("\"") + ZO_CMAKE_COMMAND + "\" --install \"" + ZO_BUILD_DIR +
                                "\" --strip --prefix \"" + prefix_->path().string() + "\" >/dev/null";
    installStatus_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << "cmake --install failed"; }

  static fs::path prefix() { return prefix_->path(); }

  // Runs the installed `zo201 ARGS` headless from a directory of its own, through a wrapper
  // that the session runner can start.
  test::SessionResult runInstalled(const std::string& args, const std::string& keys,
                                   std::vector<std::pair<std::string, std::string>> environment = {}) {
    const fs::path wrapper = elsewhere_ / "bin";
    fs::create_directories(wrapper);
    std::ofstream(wrapper / "start") << "#!/bin/sh\nexec '" << (prefix() / "bin" / "zo201").string() << "' "
                                     << args << "\n";
    fs::permissions(wrapper / "start", fs::perms::owner_all);
    test::SessionSetup setup;
    setup.program = "start";
    setup.binDir = wrapper;
    setup.workDir = elsewhere_ / "somewhere";
    setup.keys = keys;
    setup.environment = std::move(environment);
    return test::runSession(setup);
  }

  test::TempDir elsewhere_{"zo-elsewhere"};

 private:
  static test::TempDir* prefix_;
  static int installStatus_;
};

test::TempDir* InstalledSuite::prefix_ = nullptr;
int InstalledSuite::installStatus_ = -1;

std::vector<std::string> filesUnder(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(InstalledSuite, HoldsTheCommandsTheProgramsAndTheirPagesAndNothingOfTheTests) {
  const std::vector<std::string> files = filesUnder(prefix());
  for (const char* expected :
       {"bin/zo201", "bin/brx", "libexec/zo201/vadoz", "libexec/zo201/plotrix", "libexec/zo201/guidem",
        "libexec/zo201/guidex", "libexec/zo201/pruner", "libexec/zo201/zo201-window",
        "libexec/zo201/zo201-pages", "share/man/man1/zo201.1", "share/man/man1/brx.1",
        "share/bash-completion/completions/brx"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
  }
  for (const std::string& file : files) {
    EXPECT_EQ(file.find("test"), std::string::npos) << file;
    EXPECT_EQ(file.find("bench"), std::string::npos) << file;
    EXPECT_EQ(file.find("probe"), std::string::npos) << file;
  }
  for (const auto& entry : fs::directory_iterator(prefix() / "bin")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "zo201" || name == "brx") << "only the user's commands in bin/: " << name;
  }
}

// Every program switch starts a program: only the window's display program loads graphics
// libraries when it starts. libchafa (and GLib behind it) is loaded when block symbols are
// first drawn, cairo when a printout is first drawn as pages; libpng and zlib are linked in
// (brx is linked whole).
TEST_F(InstalledSuite, NoProgramButTheWindowsLoadsAGraphicsLibraryWhenItStarts) {
  std::vector<fs::path> programs = {prefix() / "bin" / "zo201", prefix() / "bin" / "brx"};
  for (const auto& entry : fs::directory_iterator(prefix() / "libexec" / "zo201"))
    if (entry.path().filename() != "zo201-window") programs.push_back(entry.path());
  ASSERT_GE(programs.size(), 12u);
  for (const fs::path& program : programs) {
    const test::ShellRun readelf = test::runShell("readelf -d " + test::shellQuote(program.string()));
    ASSERT_EQ(readelf.status, 0) << program;
    const std::string& dynamic = readelf.output;
    ASSERT_FALSE(dynamic.empty()) << program;  // a program linked whole says it has no dynamic section
    for (const char* library : {"chafa", "glib", "pcre", "png", "libz.", "SDL", "cairo"})
      EXPECT_EQ(dynamic.find(library), std::string::npos) << program << " needs " << library;
  }
}

// brx, linked whole, hands brx print to zo201-pages in the programs' folder.
TEST_F(InstalledSuite, BrxPrintFindsTheProgramThatDrawsThePages) {
  std::ofstream(elsewhere_ / "LPT1.PRN", std::ios::binary) << "\r\n   1.  880104\r\n\f";
  const std::string command = "cd '" + elsewhere_.path().string() + "' && '" +
                              (prefix() / "bin" / "brx").string() +
                              "' print LPT1.PRN --png page.png >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(elsewhere_ / "page-001.png"));
}

TEST_F(InstalledSuite, StartsTheMenuInTheNamedDirectoryAndTheChartFromThere) {
  const fs::path data = elsewhere_ / "my data";
  const test::SessionResult result =
      runInstalled("--demo '" + data.string() + "'", "<Alt+C><Enter><Idle><Esc><Esc>");
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_EQ(result.switches(), (std::vector<std::string>{"PLOTRIX.EXE", "VADOZ.EXE"})) << result.output;
  EXPECT_TRUE(result.anyScreenShows("MAIN MENU"));
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  for (const char* file : {"BRX.NDX", "DEF1", "MEM1"}) EXPECT_TRUE(fs::exists(data / file)) << file;
  EXPECT_FALSE(fs::exists(elsewhere_ / "somewhere" / "BRX.NDX"));
}

TEST_F(InstalledSuite, ADirectoryWhoseNameStartsWithADashIsNamedAfterTheDoubleDash) {
  const test::SessionResult result = runInstalled("--demo -- '-my data'", "<Esc>");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(result.anyScreenShows("MAIN MENU"));
  for (const char* file : {"BRX.NDX", "DEF1", "MEM1", "TASKRUNACH.BAT"})
    EXPECT_TRUE(fs::exists(elsewhere_ / "somewhere" / "-my data" / file)) << file;
}

TEST_F(InstalledSuite, WithoutADirectoryTheUsersDataDirectoryIsMadeAndUsed) {
  const fs::path xdg = elsewhere_ / "xdg";
  const test::SessionResult result = runInstalled("", "<Esc>", {{"XDG_DATA_HOME", xdg.string()}});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(fs::exists(xdg / "zo201" / "DEF1"));
  EXPECT_TRUE(fs::exists(xdg / "zo201" / "MEM1"));
  EXPECT_FALSE(fs::exists(xdg / "zo201" / "BRX.NDX")) << "demo data only when asked for";
}

// Removing an installation by its install manifest (xargs rm < install_manifest.txt) leaves
// nothing behind: every file an install writes is listed. Installed here by component, whose
// manifests no other test writes.
TEST(InstallManifest, ListsEveryFileTheInstallWrote) {
  test::TempDir prefix("zo-manifest");
  std::vector<std::string> listed;
  for (const char* component : {"Unspecified", "desktop"}) {
    const std::string command = std::string("\"") + ZO_CMAKE_COMMAND + "\" --install \"" + ZO_BUILD_DIR +
                                "\" --component " + component + " --prefix \"" + prefix.path().string() +
                                "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream manifest(fs::path(ZO_BUILD_DIR) / (std::string("install_manifest_") + component + ".txt"));
    for (std::string line; std::getline(manifest, line);)
      listed.push_back(fs::relative(line, prefix.path()).string());
  }
  const std::vector<std::string> installed = filesUnder(prefix.path());
  ASSERT_FALSE(installed.empty());
  for (const std::string& file : installed)
    EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end()) << file << " is in no manifest";
}

TEST_F(InstalledSuite, TheManualPagesRender) {
  for (const char* page : {"zo201.1", "brx.1"}) {
    const std::string command =
        "man -l '" + (prefix() / "share/man/man1" / page).string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << page;
  }
}

// The installed completion, sourced by bash and asked for word WORD of "brx ARGS WORD" in a
// directory whose files have blanks and glob characters in their names: one candidate a line.
std::string completions(const fs::path& script, const fs::path& directory, const std::string& words) {
  const std::string command = "cd '" + directory.string() + "' && bash --norc -c '" +
                              "source \"$0\"; COMP_WORDS=(" + words +
                              "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
                              "_brx; printf \"%s\\n\" \"${COMPREPLY[@]}\"' '" + script.string() + "'";
  const test::ShellRun bash = test::runShell(command);
  return bash.succeeded() ? bash.output : bash.output + "(bash failed)";
}

TEST_F(InstalledSuite, CompletionOfBrxKeepsEveryCandidateOneWord) {
  const fs::path directory = elsewhere_ / "files";
  fs::create_directories(directory);
  for (const char* name : {"my days.csv", "a*b.csv", "aXb.csv"}) std::ofstream(directory / name).close();
  const fs::path script = prefix() / "share/bash-completion/completions/brx";
  struct Case {
    const char* words;  // bash words of the command line, the last one being completed
    const char* candidates;
  };
  const Case cases[] = {
      {"brx ex", "export\n"},
      {"brx i", "init\nimport\n"},
      {"brx import my", "my days.csv\n"},
      {"brx import \"a*\"", "a*b.csv\n"},
      {"brx check aX", "aXb.csv\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(completions(script, directory, c.words), c.candidates) << c.words;
}

}  // namespace
}  // namespace zo::launcher
