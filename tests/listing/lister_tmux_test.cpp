// LISTER in a real terminal: records 1 to 20 of a demo installation on the screen inside a
// private tmux server, F10 to the main menu, Esc out of it; the daily file is untouched and
// the terminal the user's again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_program_in_tmux.h"
#include "file_bytes.h"
#include "zo/lister/record_line.h"
#include "zo/shared/daily_file.h"

namespace zo::lister {
namespace {

using namespace std::chrono_literals;
using platform::term::testing::shellQuote;
using realterm::testing::brxOutput;
using realterm::testing::DemoProgramInTmux;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string brx(const std::string& arguments) { return brxOutput(ZO_BRX, arguments); }

class ListerTmux : public DemoProgramInTmux {
 protected:
  void SetUp() override { start(ZO_LISTER, "LISTER-ENDED"); }
};

TEST_F(ListerTmux, RecordsOneToTwentyScrollUpTheScreenAndTheFileStaysAsItWas) {
  const std::string exportBefore = brx("export " + shellQuote(dailyFile()));
  ASSERT_TRUE(session_->waitForText("DATA READING PROGRAM")) << session_->capture();
  session_->sendKeys("F3");
  ASSERT_TRUE(session_->waitForText("(EXAMPLE:  5,12)")) << session_->capture();
  session_->sendKeys("-l 1,20");
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("<F10=Menu>")) << session_->capture();

  // The last rows of the scrolled listing: record 20 and the ones before it, each after an
  // empty line, then the end menu.
  const std::vector<std::string> pane = linesOf(session_->capture());
  std::size_t menuRow = 0;
  while (menuRow < pane.size() && pane[menuRow].find("<F10=Menu>") == std::string::npos) ++menuRow;
  ASSERT_GE(menuRow, 21u) << session_->capture();
  EXPECT_EQ(pane[menuRow - 1], "  Make a selection and press the F key.");
  EXPECT_EQ(pane[menuRow - 2], "");
  const DailyFile file(dailyFile());
  for (int back = 0; back < 9; ++back) {
    const int n = 20 - back;
    const std::size_t row = menuRow - 3 - 2 * static_cast<std::size_t>(back);
    EXPECT_EQ(pane[row], recordLine(n, file.readRecord(n))) << "record " << n;
    EXPECT_EQ(pane[row - 1], "") << "before record " << n;
  }

  session_->sendKeys("F10");
  ASSERT_TRUE(session_->waitForText("Esc: leave for the command prompt")) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
  EXPECT_TRUE(session_->waitForText("LISTER-ENDED")) << session_->capture();
  EXPECT_EQ(session_->terminalLeftChanged(), "");

  EXPECT_NE(brx("check " + shellQuote(dailyFile())).find("1300 records"), std::string::npos);
  EXPECT_EQ(brx("export " + shellQuote(dailyFile())), exportBefore);
}

// What the printer has while the end menu waits for the user: every line of the listing (far
// more than one block of the printer channel), and after F6 the form feed.
TEST_F(ListerTmux, ThePrinterHasTheWholeListingWhileTheEndMenuWaits) {
  const std::string printer = demo_->directory() + "/LPT1.PRN";
  ASSERT_TRUE(session_->waitForText("DATA READING PROGRAM")) << session_->capture();
  session_->sendKeys("F4");
  ASSERT_TRUE(session_->waitForText("(EXAMPLE:  5,12)")) << session_->capture();
  session_->sendKeys("-l 1,1300");
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("<F10=Menu>", 20s)) << session_->capture();

  const DailyFile file(dailyFile());
  std::string listing;
  for (int n = 1; n <= 1300; ++n) listing += "\r\n" + recordLine(n, file.readRecord(n)) + "\r\n";
  EXPECT_EQ(test::fileBytes(printer), listing);

  session_->sendKeys("F6");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (test::fileBytes(printer).size() == listing.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(test::fileBytes(printer), listing + "\f\r\n");

  session_->sendKeys("F10");
  ASSERT_TRUE(session_->waitForText("Esc: leave for the command prompt")) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

// Space ends a long listing at once: the listing looks at the keyboard after every record,
// most of those looks answered from memory, and a key typed still counts within moments.
TEST_F(ListerTmux, SpaceEndsALongListingOnTheScreenPartWay) {
  ASSERT_TRUE(session_->waitForText("DATA READING PROGRAM")) << session_->capture();
  constexpr int kRecords = 1'000'000;
  {
    std::vector<DailyRecord> records(kRecords, DailyRecord{100101, 900, 800, 3000, 1500, 1400, 550});
    test::writeFileBytes(dailyFile(), encodeRecords(records));
  }
  session_->sendKeys("F3");
  ASSERT_TRUE(session_->waitForText("(EXAMPLE:  5,12)")) << session_->capture();
  session_->sendKeys("-l 1," + std::to_string(kRecords));
  session_->sendKeys("Enter");
  ASSERT_TRUE(session_->waitForText("  100101")) << session_->capture();
  session_->sendKeys("Space");
  ASSERT_TRUE(session_->waitForText("<F10=Menu>", 5s)) << session_->capture();

  // The last record listed stands above the end menu; it is far from the last of the file.
  const std::vector<std::string> pane = linesOf(session_->capture());
  std::size_t menuRow = 0;
  while (menuRow < pane.size() && pane[menuRow].find("<F10=Menu>") == std::string::npos) ++menuRow;
  ASSERT_GE(menuRow, 3u) << session_->capture();
  const std::string& last = pane[menuRow - 3];
  ASSERT_NE(last.find('.'), std::string::npos) << session_->capture();
  const std::string number = last.substr(0, last.find('.'));
  EXPECT_LT(std::stol(number.substr(number.find_first_not_of(" %"))), kRecords / 2) << last;

  session_->sendKeys("F10");
  ASSERT_TRUE(session_->waitForText("Esc: leave for the command prompt")) << session_->capture();
  session_->sendKeys("Escape");
  EXPECT_EQ(waitForExit(), 0);
}

}  // namespace
}  // namespace zo::lister
