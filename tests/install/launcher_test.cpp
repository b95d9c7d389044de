// zo201's command line and the directory it chooses.

#include "launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_directory.h"

namespace zo::launcher {
namespace {

namespace fs = std::filesystem;

// Each row is parsed on its own. After "--" words are taken as directories even when they look
// like options, so {"--demo", "--", "--help"} asks for the demo in a directory named --help.
TEST(LaunchCommandLine, ReadsTheOptionsAndOneDirectory) {
  const struct {
    std::vector<std::string> args;
    bool demo, help, version;
    const char* directory;  // "" for none
    const char* error;      // "" for none
  } cases[] = {
      {{}, false, false, false, "", ""},
      {{"data"}, false, false, false, "data", ""},
      {{"--demo", "d"}, true, false, false, "d", ""},
      {{"--help"}, false, true, false, "", ""},
      {{"--version"}, false, false, true, "", ""},
      {{"--colour"}, false, false, false, "", "zo201: unknown option --colour (zo201 --help)"},
      {{"a", "b"}, false, false, false, "", "zo201: one directory only (zo201 --help)"},
      {{"--", "-data"}, false, false, false, "-data", ""},
      {{"--demo", "--", "--help"}, true, false, false, "--help", ""},
      {{"--", "--"}, false, false, false, "--", ""},
      {{"--", "a", "b"}, false, false, false, "", "zo201: one directory only (zo201 --help)"},
  };
  for (const auto& c : cases) {
    const ParsedLaunch parsed = parseLaunch(c.args);
    EXPECT_EQ(parsed.error, c.error);
    // A row with no request ends here: its error text has been compared, and there are no flags to
    // read.
    if (!parsed.request) continue;
    EXPECT_EQ(parsed.request->demo, c.demo);
    EXPECT_EQ(parsed.request->help, c.help);
    EXPECT_EQ(parsed.request->version, c.version);
    // value_or turns an absent directory into "", which is how the table writes "none".
    EXPECT_EQ(parsed.request->directory.value_or("").string(), c.directory);
  }
}

// The first argument wins only when it is an absolute path; a relative one counts as unset and the
// home directory is used. With neither there is no answer.
TEST(LaunchDirectory, FollowsTheXdgRuleAndRefusesRelativeNames) {
  EXPECT_EQ(userDataDirectory("/x/data", "/home/u"), fs::path("/x/data/zo201"));
  EXPECT_EQ(userDataDirectory(nullptr, "/home/u"), fs::path("/home/u/.local/share/zo201"));
  EXPECT_EQ(userDataDirectory("relative", "/home/u"), fs::path("/home/u/.local/share/zo201"));
  EXPECT_EQ(userDataDirectory("", nullptr), std::nullopt);
}

TEST(LaunchPreparation, TheDemoFillsOnlyADirectoryWithoutDataAndSettingsAreNeverReplaced) {
  test::TempDir dir;
  std::ostringstream out, err;
  ASSERT_TRUE(prepareDataDirectory(dir / "new", true, out, err)) << err.str();
  EXPECT_TRUE(fs::exists(dir / "new" / "BRX.NDX"));

  fs::create_directories(dir / "mine");
  std::ofstream(dir / "mine" / "DEF1") << "my own";
  EXPECT_FALSE(prepareDataDirectory(dir / "mine", true, out, err));
  // Both streams are shared by all three calls, so this searches everything reported so far.
  EXPECT_NE(err.str().find("already holds settings"), std::string::npos);
  EXPECT_TRUE(prepareDataDirectory(dir / "mine", false, out, err));
  std::ifstream def1(dir / "mine" / "DEF1");
  // DEF1 must keep its bytes while the missing MEM1 is added beside it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(def1), {}), "my own");
  EXPECT_TRUE(fs::exists(dir / "mine" / "MEM1"));
}

}  // namespace
}  // namespace zo::launcher
