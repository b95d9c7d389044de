// brx print on streams saved earlier: the built brx (which hands the drawing to zo201-pages)
// draws a chart's stream as a PNG page dot for dot and as a PDF, a listing as numbered PNG
// pages, a cut stream as what it holds with the loss said, and refuses wrong command lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "file_bytes.h"
#include "page_images.h"
#include "required_tool.h"
#include "temp_directory.h"
#include "test_canvases.h"
#include "zo/chart/print/dump_streams.h"

namespace zo::platform {
namespace {

namespace fs = std::filesystem;

// What one run of brx left behind. The status stays -1 when the program did not exit normally, for
// instance when a signal ended it.
struct BrxRun {
  int status = -1;
  std::string out, err;
};

class BrxPrint : public ::testing::Test {
 protected:
  BrxRun brx(const std::string& arguments) {
    // The run happens inside the temporary directory, so relative file names resolve there. The
    // paper is fixed to Letter because it would otherwise depend on the locale. The arguments are
    // not quoted, so the shell splits them at blanks.
    const std::string command = "cd '" + dir_.path().string() + "' && ZO201_PAPER=Letter '" + ZO_BIN_DIR +
                                "/brx' print " + arguments + " >out.txt 2>err.txt";
    BrxRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test::fileBytes(dir_ / "out.txt");
    run.err = test::fileBytes(dir_ / "err.txt");
    return run;
  }
  fs::path save(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // brx reads them. Binary mode keeps them as given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  static const GraphicsCanvas& chart() {
    static const GraphicsCanvas canvas = test::testCanvases().at(5).canvas;  // chart-like
    return canvas;
  }

  test::TempDir dir_{"zo-brx-print"};
};

TEST_F(BrxPrint, AChartsStreamBecomesAPageWithTheChartsDotsWhetherThePrinterIsGivenOrGuessed) {
  struct Case {
    std::string stream, printer, said;
    int left, top;
  };
  // The offsets are a quarter inch in and half an inch down. At 60 by 72 dots an inch that is 15
  // and 36. At 75 it is 18.75, rounded to 19, and 37.5 plus two text lines of 12.5, which is 62.5,
  // rounded to 63.
  const Case cases[] = {
      {chart::encodeDotMatrixPage(chart()), "", "1 page (dot matrix, Letter) to chart-001.png\n", 15, 36},
      {chart::encodeDotMatrixPage(chart()), " --printer E", "1 page (dot matrix, Letter) to chart-001.png\n", 15, 36},
      {chart::encodeLaserPage(chart()), "", "1 page (laser, Letter) to chart-001.png\n", 19, 63},
      {chart::encodeLaserPage(chart()), " --printer L", "1 page (laser, Letter) to chart-001.png\n", 19, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said + c.printer);
    save("LPT1.PRN", c.stream);
    const BrxRun run = brx("LPT1.PRN --png chart.png" + c.printer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.said);
    EXPECT_EQ(run.err, "");
    const auto page = test::readGreyPng(test::fileBytes(dir_ / "chart-001.png"));
    ASSERT_TRUE(page.has_value());
    // A left offset of 15 marks the dot matrix cases, which turnedDots must be told apart from the
    // laser ones.
    EXPECT_TRUE(page->black() == test::turnedDots(chart(), c.left, c.top, c.left == 15));
    EXPECT_FALSE(fs::exists(dir_ / "chart-002.png"));
  }
}

TEST_F(BrxPrint, AListingBecomesNumberedPagesAndAPdf) {
  ZO_REQUIRE_TOOL(test::popplerAvailable(), "pdftoppm and pdftotext (poppler-utils) are not installed");
  std::string listing;
  // Each entry takes two lines, an empty one and the text, so 70 entries make 140 lines. At 60
  // lines a Letter page they fill two pages and 20 lines of a third.
  for (int n = 1; n <= 70; ++n) listing += "\r\n  " + std::to_string(n) + ".  880104\r\n";
  save("LPT2.PRN", listing);
  const BrxRun png = brx("LPT2.PRN --png pages.png");
  EXPECT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(png.out, "3 pages (dot matrix, Letter) to pages-001.png ...\n");
  for (const char* name : {"pages-001.png", "pages-002.png", "pages-003.png"})
    EXPECT_TRUE(test::readGreyPng(test::fileBytes(dir_ / name)).has_value()) << name;
  EXPECT_FALSE(fs::exists(dir_ / "pages-004.png"));
  const BrxRun pdf = brx("LPT2.PRN --pdf pages.pdf");
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  const std::optional<std::string> text = test::pdfText(dir_ / "pages.pdf");
  ASSERT_TRUE(text.has_value());
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(std::count(text->begin(), text->end(), '\f'), 3);
  // The last line on the last page, its words apart as pdftotext sets them.
  const std::size_t lastPage = text->rfind('\f', text->size() - 2);
  // The search began before the closing form feed, so it finds the one that ends the second page.
  ASSERT_NE(lastPage, std::string::npos);
  std::istringstream words(text->substr(lastPage));
  std::string word, before;
  // Each step moves the previous word into before, so the loop ends with the last two words of the
  // page.
  for (std::string next; words >> next;) before = std::exchange(word, next);
  EXPECT_EQ(before + " " + word, "70. 880104");
}

TEST_F(BrxPrint, ACutStreamGivesWhatItHoldsAndSaysWhatWasLost) {
  const std::string whole = chart::encodeDotMatrixPage(chart());
  save("cut.prn", whole.substr(0, 3 + 10 * 356 + 100));  // ten whole bands and a cut one
  const BrxRun run = brx("cut.prn --png cut.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "1 page (dot matrix, Letter) to cut-001.png\n");
  // The cut band starts at byte 3 + 10 * 356 = 3563. Of its 100 bytes four are the command, which
  // leaves 96 columns of data.
  EXPECT_EQ(run.err, "brx: print: cut.prn: byte 3563: the stream ends inside a bit image: 96 of 350 columns\n");
  const auto page = test::readGreyPng(test::fileBytes(dir_ / "cut-001.png"));
  ASSERT_TRUE(page.has_value());
  const test::DotSet printed = page->black();
  for (const auto& dot : test::turnedDots(chart(), 15, 36, true)) {
    // A band is 8 dots high, so the ten whole bands cover the 80 rows below the top offset of 36.
    // Dots of the cut band are not required.
    if (dot.second < 36 + 80) {
      ASSERT_TRUE(printed.contains(dot));
    }
  }
}

TEST_F(BrxPrint, WrongCommandLinesAndFilesAreRefused) {
  save("s.prn", "text\r\n");
  struct Case {
    std::string arguments, errStart;
    int status;
  };
  // Status 2 stands for a wrong command line or a file that cannot be opened, and 1 for a run
  // refused later: output onto its own input, or a stream without a page. Where only the prefix is
  // given, the rest of the message is left open.
  const Case cases[] = {
      {"s.prn", "brx: print: give one of --pdf FILE and --png FILE", 2},
      {"s.prn --pdf a.pdf --png a.png", "brx: print: give one of --pdf FILE and --png FILE", 2},
      {"s.prn --pdf a.pdf --printer X", "brx: print: --printer is E or L", 2},
      {"missing.prn --pdf a.pdf", "brx: print: ", 2},
      {"s.prn --pdf /nonexistent-zo/a.pdf", "brx: print: ", 2},
      {"s.prn --pdf s.prn", "brx: print: ", 1},
      {"empty.prn --pdf a.pdf", "brx: print: empty.prn holds no page", 1},
  };
  save("empty.prn", "\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const BrxRun run = brx(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "a.pdf"));
  // The refused attempt to write the PDF over its own source must leave the source as it was.
  EXPECT_EQ(test::fileBytes(dir_ / "s.prn"), "text\r\n");
}

}  // namespace
}  // namespace zo::platform
