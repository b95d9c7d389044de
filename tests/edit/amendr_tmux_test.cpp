// AMENDR in a real terminal: one value of record 3 of a demo installation rewritten inside a
// private tmux server, then M to the main menu and Esc out of it; brx then finds the file
// whole with exactly that value changed, and the terminal is the user's again.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "demo_program_in_tmux.h"
#include "zo/amendr/record_text.h"
#include "zo/shared/daily_file.h"

namespace zo::amendr {
namespace {

using platform::term::testing::shellQuote;
using realterm::testing::brxOutput;
using realterm::testing::DemoProgramInTmux;

std::string brx(const std::string& arguments) { return brxOutput(ZO_BRX, arguments); }

// `csv` with field `field` of data row `row` (1 = the first record) replaced.
std::string withField(const std::string& csv, int row, int field, const std::string& value) {
  std::istringstream in(csv);
  std::string out;
  int number = 0;
  for (std::string line; std::getline(in, line); ++number) {
    if (number == row) {
      std::vector<std::string> fields;
      std::istringstream items(line);
      for (std::string item; std::getline(items, item, ',');) fields.push_back(item);
      fields[static_cast<std::size_t>(field)] = value;
      line.clear();
      for (const std::string& item : fields) line += (line.empty() ? "" : ",") + item;
    }
    out += line + "\n";
  }
  return out;
}

class AmendrTmux : public DemoProgramInTmux {
 protected:
  void SetUp() override { start(ZO_AMENDR, "AMENDR-ENDED"); }
};

TEST_F(AmendrTmux, OneValueOfRecordThreeIsRewrittenAndNothingElseChanges) {
  const std::string exportBefore = brx("export " + shellQuote(dailyFile()));
  const DailyRecord record3 = DailyFile(dailyFile()).readRecord(3);
  const std::string line = recordText(record3);
  // A 1 typed in front of the advancing issues' first digit.
  const std::size_t advFirstDigit = line.find(',') + 2;
  const float newAdv = 10000 + record3.adv;
  ASSERT_LT(record3.adv, 10000);
  ASSERT_GE(record3.adv, 1000);

  ASSERT_TRUE(session_->waitForText("PRESS THE SPACE BAR FOR THE EDIT PROGRAM.")) << session_->capture();
  session_->sendKeys("Space");
  ASSERT_TRUE(session_->waitForText("WHICH RECORD NUMBER DO WANT TO EDIT?")) << session_->capture();
  session_->sendKeys("-l 3");
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("ARE THEY OK (Y/N)?")) << session_->capture();
  EXPECT_TRUE(session_->waitForText(line.substr(1))) << session_->capture();
  session_->sendKeys("n");
  // The line being edited, yellow on brown: two colours apart in the terminal's 16 (bright
  // yellow on its yellow, which the PC's palette shows as brown where the terminal takes one).
  ASSERT_TRUE(session_->waitForText("(PRESS ENTER WHEN EDIT IS CORRECT)")) << session_->capture();
  const auto [editFg, editBg] =
      platform::term::testing::coloursAt(session_->capture(true), line.substr(1, 12));
  EXPECT_EQ(editFg, "93");
  EXPECT_EQ(editBg, "43");
  std::string moves;
  for (std::size_t i = 0; i < advFirstDigit; ++i) moves += "Right ";
  session_->sendKeys(moves + "1 Enter");
  ASSERT_TRUE(session_->waitForText("ARE THEY OK (Y/N)?")) << session_->capture();
  session_->sendKeys("y");
  ASSERT_TRUE(session_->waitForText("TO WRITE THE FILE;")) << session_->capture();
  session_->sendKeys("w");
  ASSERT_TRUE(session_->waitForText("FILE UPDATED")) << session_->capture();
  session_->sendKeys("m");
  ASSERT_TRUE(session_->waitForText("Esc: leave for the command prompt")) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_TRUE(session_->waitForText("AMENDR-ENDED")) << session_->capture();
  EXPECT_EQ(session_->terminalLeftChanged(), "");

  EXPECT_NE(brx("check " + shellQuote(dailyFile())).find("1300 records"), std::string::npos);
  EXPECT_EQ(brx("export " + shellQuote(dailyFile())),
            withField(exportBefore, 3, 1, std::to_string(static_cast<int>(newAdv))));
}

}  // namespace
}  // namespace zo::amendr
