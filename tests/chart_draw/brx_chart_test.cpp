// brx chart: the PNG holds exactly the screen the chart program shows after the pick.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "brx.h"
#include "draw_fixtures.h"
#include "file_bytes.h"
#include "reference_drawing.h"
#include "temp_directory.h"
#include "zo/chart/chart_screen.h"
#include "zo/platform/canvas_png.h"
#include "zo/shared/settings_files.h"

namespace zo::chart::testing {
namespace {

namespace fs = std::filesystem;

// Runs the chart command on a temporary folder with a daily file and a DEF1, then looks at the PNG
// it leaves behind. The picture is read back as palette indices and compared with a reference
// drawing made from the same bars, settings and pick. The other tests cover refusals, by exit
// status and message, and what happens to the target path when it is a pipe, a device, a link or
// one of the input files.
class BrxChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBreadthDailyFile(dir_ / "BRX.NDX");
    defaults_.obOsFraction = 0.5f;
    defaults_.longAverage = 18;
    saveChartDefaults(defaults_, dir_ / "DEF1");
  }

  // Output and error text pile up in out_ and err_ over the calls of a test; a check on the
  // message of one call has to clear err_ first.
  int brx(const std::vector<std::string>& args) {
    std::istringstream in;
    brx::CommandIo io{out_, err_, in};
    return brx::runCommand("chart", args, io);
  }

  // Must stay declared before dir_, which is initialised from its path; members are initialised in
  // the order of their declaration.
  test::TempDir scratch_{"zo-brx-chart"};
  const fs::path dir_ = scratch_.path();
  ChartDefaults defaults_;
  std::ostringstream out_, err_;
};

TEST_F(BrxChartTest, ThePngIsTheChartAsTheProgramDrawsIt) {
  struct Case {
    std::vector<std::string> options;
    char key;
    int zoom;
    // Empty when the options hold no --periods, so that pickChart is left to the period the menu
    // offers, like the command.
    std::optional<double> periods;
  };
  for (const Case& c : {Case{{"--key", "j", "--zoom", "3"}, 'J', 3, std::nullopt},
                        Case{{"--key", "D", "--periods", "1"}, 'D', 1, 1.0},
                        Case{{"--key", "V", "--periods", "12", "--zoom", "2"}, 'V', 2, 12.0}}) {
    const fs::path png = dir_ / "chart.png";
    std::vector<std::string> args = {dir_.string(), "--end", "700", "--png", png.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(brx(args), brx::kExitOk) << err_.str();
    const auto read = platform::readPngIndices(png);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->width, 640);
    ASSERT_EQ(read->height, 350);

    // The expected screen starts from the defaults saved in DEF1, so a command that ignored that
    // file would draw with other settings.
    const BarWindow bars = breadthBars(700);
    const ChartSettings settings = chartSettingsFrom(defaults_);
    const PickedChart picked = pickChart(bars, settings, c.key, c.zoom, c.periods);
    const ReferenceView view{c.zoom, picked.menu.periods, picked.menu.paramText, settings.priceAverage,
                             settings.obOsFraction};
    const ReferenceResult expected =
        referenceChartScreen(bars, picked.computed, view, firstRecordOf(700), settings.oexDowFactor);
    // Counting gives one failure for each chart instead of up to 640 x 350 = 224000. The size
    // checks above come first because both pictures are walked with a single index.
    int differing = 0;
    for (std::size_t i = 0; i < read->indices.size(); ++i)
      differing += read->indices[i] != expected.screen.pixels()[i];
    EXPECT_EQ(differing, 0) << c.key;
  }
}

TEST_F(BrxChartTest, RefusesWhatTheChartCannotDraw) {
  const std::string png = (dir_ / "x.png").string();
  EXPECT_EQ(brx({dir_.string(), "--end", "700", "--key", "B"}), brx::kExitUsage);  // no --png
  EXPECT_EQ(brx({dir_.string(), "--end", "700", "--key", "R", "--png", png}), brx::kExitUsage);
  EXPECT_EQ(brx({dir_.string(), "--end", "700", "--key", "B", "--periods", "5", "--png", png}),
            brx::kExitUsage);
  EXPECT_EQ(brx({dir_.string(), "--end", "629", "--key", "B", "--png", png}), brx::kExitRefused);
  EXPECT_EQ(brx({dir_.string(), "--end", "743", "--key", "B", "--png", png}), brx::kExitRefused);
  // Checked before the next call: none of the refusals so far may leave a file, not even an empty
  // one.
  EXPECT_FALSE(fs::exists(png));
  // The folder "no" does not exist, so the options are in order and it is the writing that fails.
  EXPECT_EQ(brx({dir_.string(), "--end", "700", "--key", "B", "--png", (dir_ / "no" / "x.png").string()}),
            brx::kExitUsage);
  EXPECT_NE(err_.str().find("x.png"), std::string::npos);
}

// The picture is written as a whole replacement: a pipe nobody reads or a device is refused at
// once and left as it was (never waited on, never removed), and a link keeps pointing at the
// picture it names.
TEST_F(BrxChartTest, ThePngTargetIsReplacedAsAWholeAndAPipeOrDeviceIsRefused) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
  // A link to /dev/null gives a device as target without the rights needed to create one.
  fs::create_symlink("/dev/null", dir_ / "device.png");
  std::ofstream(dir_ / "old.png") << "an older picture";
  // A relative link, resolved from the folder it lies in, so it names old.png beside it.
  fs::create_symlink("old.png", dir_ / "link.png");
  const struct {
    const char* name;
    int status;
    const char* message;  // in the error line; "" for none
  } cases[] = {
      {"pipe.png", brx::kExitUsage, "is a pipe (FIFO), not a file"},
      {"device.png", brx::kExitUsage, "is a device, not a file"},
      {"link.png", brx::kExitOk, ""},
      {"BRX.NDX", brx::kExitRefused, "BRX.NDX itself; nothing written"},
      {"DEF1", brx::kExitRefused, "DEF1 itself; nothing written"},
  };
  // Taken before the runs, to show afterwards that naming an input file as the picture left its
  // bytes alone.
  const std::string days = test::fileBytes(dir_ / "BRX.NDX"), defaults = test::fileBytes(dir_ / "DEF1");
  ::alarm(30);  // a target that blocks the open ends the test instead of hanging it
  for (const auto& c : cases) {
    // Without this, a message from an earlier case could satisfy the search below. The empty
    // message of the link case is found in any text, so there the status alone decides.
    err_.str("");
    EXPECT_EQ(brx({dir_.string(), "--end", "700", "--key", "B", "--png", (dir_ / c.name).string()}), c.status)
        << c.name << ": " << err_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
  }
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "device.png"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_EQ(test::fileBytes(dir_ / "BRX.NDX"), days);
  EXPECT_EQ(test::fileBytes(dir_ / "DEF1"), defaults);
  // Read through the real name: the link must still be a link and its target must now hold the new
  // picture in place of the old text.
  const auto read = platform::readPngIndices(dir_ / "old.png");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 640);
}

}  // namespace
}  // namespace zo::chart::testing
