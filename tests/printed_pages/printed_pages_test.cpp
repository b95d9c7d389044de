// The printer stream read back as pages: every chart the printers print lands dot for dot, a
// quarter turn clockwise, on the PNG page and on the PDF page; text lines break into pages as a
// printer breaks them; a damaged or cut stream gives what it holds and says what it lost.

#include "zo/platform/printed_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "byte_mutator.h"
#include "page_images.h"
#include "printed_charts.h"
#include "required_tool.h"
#include "temp_directory.h"
#include "zo/chart/print/dump_streams.h"

namespace zo::platform {
namespace {

namespace fs = std::filesystem;
using test::DotSet;
using namespace std::string_literals;

struct PrinterCase {
  const char* name;
  PrinterLanguage language;
  DotResolution resolution;
  // Where the screen's top left pixel lands on the page, in dots from the sheet's corner: the
  // printable area's corner (a quarter inch in, half an inch down) at the stream's resolution,
  // and for the laser below the two lines its first commands end (CR LF at 6 lines an inch),
  // each rounded to the nearest dot.
  int left, top;
  std::string (*encode)(const GraphicsCanvas&);
};
const PrinterCase kPrinters[] = {
    {"dot matrix", PrinterLanguage::DotMatrix, {60, 72}, 15, 36, &chart::encodeDotMatrixPage},
    {"laser", PrinterLanguage::Laser, {75, 75}, 19, 63, &chart::encodeLaserPage},
};

DotSet dotsOf(const test::NamedChart& chart, const PrinterCase& printer) {
  return test::turnedDots(chart.canvas, printer.left, printer.top, printer.language == PrinterLanguage::DotMatrix);
}

// Empty when the two are the same; else how many dots each lacks, and the first of them.
std::string differences(const DotSet& got, const DotSet& want) {
  std::string said;
  const auto count = [&](const DotSet& from, const DotSet& in, const char* what) {
    std::size_t n = 0;
    std::string first;
    for (const auto& dot : from) {
      if (in.contains(dot)) continue;
      if (n++ == 0) first = std::to_string(dot.first) + "," + std::to_string(dot.second);
    }
    if (n > 0) said += std::to_string(n) + " dots " + what + " (first at " + first + ") ";
  };
  count(got, want, "too many");
  count(want, got, "missing");
  return said;
}

TEST(PrintedPages, EveryChartLandsOnThePngPageDotForDotTurnedAQuarterTurn) {
  for (const PrinterCase& printer : kPrinters) {
    for (const test::NamedChart& chart : test::printedCharts()) {
      SCOPED_TRACE(std::string(printer.name) + ", " + chart.name);
      const PrintedStream printed =
          interpretPrinterStream(printer.encode(chart.canvas), printer.language, letterPaper());
      EXPECT_TRUE(printed.problems.empty()) << printed.problems.front();
      ASSERT_EQ(printed.pages.size(), 1u);
      const auto png = test::readGreyPng(pagePng(printed.pages[0], letterPaper()));
      ASSERT_TRUE(png.has_value());
      EXPECT_EQ(png->width, (17 * printer.resolution.x + 1) / 2);  // 8.5 inches, to the nearest dot
      EXPECT_EQ(png->height, 11 * printer.resolution.y);
      EXPECT_EQ(png->metreX, static_cast<std::uint32_t>(printer.resolution.x * 10000 / 254));
      EXPECT_EQ(png->metreY, static_cast<std::uint32_t>(printer.resolution.y * 10000 / 254));
      EXPECT_EQ(differences(png->black(), dotsOf(chart, printer)), "");
    }
  }
}

TEST(PrintedPages, ThePdfDrawnAtTheStreamsResolutionWithoutSmoothingGivesTheSameDots) {
  ZO_REQUIRE_TOOL(test::popplerAvailable(), "pdftoppm and pdftotext (poppler-utils) are not installed");
  test::TempDir scratch("zo-printed-pdf");
  for (const PrinterCase& printer : kPrinters) {
    SCOPED_TRACE(printer.name);
    std::vector<PrintedPage> pages;
    for (const test::NamedChart& chart : test::printedCharts()) {
      PrintedStream printed = interpretPrinterStream(printer.encode(chart.canvas), printer.language, a4Paper());
      ASSERT_EQ(printed.pages.size(), 1u) << chart.name;
      pages.push_back(std::move(printed.pages[0]));
    }
    const fs::path pdf = scratch.path() / "charts.pdf";
    std::ofstream(pdf, std::ios::binary) << pagesPdf(pages, a4Paper());
    const auto drawn = test::rasterisePdf(pdf, printer.resolution.x, printer.resolution.y);
    ASSERT_TRUE(drawn.has_value());
    ASSERT_EQ(drawn->size(), test::printedCharts().size());
    for (std::size_t i = 0; i < drawn->size(); ++i) {
      const test::NamedChart& chart = test::printedCharts()[i];
      EXPECT_EQ(differences((*drawn)[i].black(), dotsOf(chart, printer)), "") << chart.name;
    }
  }
}

// Lines as the listing writes them: an empty line, then the text, each ending in CR LF.
std::string doubleSpacedLines(int count) {
  std::string stream;
  for (int i = 1; i <= count; ++i) stream += "\r\nLINE " + std::to_string(i) + "\r\n";
  return stream;
}

TEST(PrintedPages, TextBreaksIntoPagesOfTheLinesTheSheetHolds) {
  struct Case {
    Paper paper;
    PrinterLanguage language;
    std::size_t linesPerPage;
  };
  for (const Case& c : {Case{letterPaper(), PrinterLanguage::DotMatrix, 60}, Case{letterPaper(), PrinterLanguage::Laser, 60},
                        Case{a4Paper(), PrinterLanguage::DotMatrix, 64}, Case{a4Paper(), PrinterLanguage::Laser, 64}}) {
    SCOPED_TRACE(c.paper.name);
    const PrintedStream printed = interpretPrinterStream(doubleSpacedLines(100), c.language, c.paper);
    EXPECT_TRUE(printed.problems.empty());
    const std::size_t lines = 200;
    ASSERT_EQ(printed.pages.size(), (lines + c.linesPerPage - 1) / c.linesPerPage);
    int next = 1;
    for (std::size_t p = 0; p < printed.pages.size(); ++p) {
      for (const TextRun& run : printed.pages[p].text) {
        // The listed line 2k is "LINE k", one sixth of an inch below the line before it.
        const std::int64_t lineOnPage = run.y / kTextLineHeight;
        EXPECT_EQ(run.y % kTextLineHeight, 0);
        EXPECT_EQ(static_cast<std::size_t>(lineOnPage) + p * c.linesPerPage, static_cast<std::size_t>(2 * next - 1));
        std::u32string want;
        for (char ch : "LINE " + std::to_string(next)) want += static_cast<char32_t>(ch);
        EXPECT_EQ(run.text, want);
        EXPECT_EQ(run.x, 0);
        ++next;
      }
    }
    EXPECT_EQ(next, 101);
  }
}

TEST(PrintedPages, AFormFeedEndsThePageAndALastPageWithNothingOnItIsNone) {
  struct Case {
    std::string stream;
    std::size_t pages;
  };
  for (const Case& c : {Case{"", 0}, Case{"\r\n\r\n", 0}, Case{"A", 1}, Case{"A\f", 1}, Case{"A\f\r\n", 1},
                        Case{"A\fB", 2}, Case{"\f\f", 2}, Case{"A\f\fB\f", 3}}) {
    for (const PrinterCase& printer : kPrinters) {
      EXPECT_EQ(interpretPrinterStream(c.stream, printer.language, a4Paper()).pages.size(), c.pages)
          << printer.name << " " << c.stream.size();
    }
  }
  // The laser's reset ejects a page that holds something, and only such a page.
  EXPECT_EQ(interpretPrinterStream("A\033EB\033E\033E", PrinterLanguage::Laser, a4Paper()).pages.size(), 2u);
}

TEST(PrintedPages, TextBeyondTheRightEdgeIsLeftOutAndSaid) {
  // 78 columns fit on Letter between the quarter-inch margins, 75 on A4.
  const std::string line(90, 'X');
  const PrintedStream letter = interpretPrinterStream(line, PrinterLanguage::DotMatrix, letterPaper());
  ASSERT_EQ(letter.pages.size(), 1u);
  EXPECT_EQ(letter.pages[0].text.at(0).text.size(), 80u);
  ASSERT_EQ(letter.problems.size(), 1u);
  EXPECT_EQ(letter.problems[0], "10 characters beyond the edge of the paper left out");
}

TEST(PrintedPages, PackedLaserRowsGiveTheSameDotsAsPlainOnes) {
  const std::string plain = "\033E\033*t75R\033*r0A\033*b4W\xF0\xF0\xF0\x0F\033*rB\033E"s;
  const std::string runLength = "\033E\033*t75R\033*r0A\033*b1M\033*b4W\x02\xF0\x00\x0F\033*rB\033E"s;
  const std::string tiff = "\033E\033*t75R\033*r0A\033*b2M\033*b4W\xFE\xF0\x00\x0F\033*rB\033E"s;
  const auto dots = [](const std::string& stream) {
    const PrintedStream printed = interpretPrinterStream(stream, PrinterLanguage::Laser, a4Paper());
    EXPECT_TRUE(printed.problems.empty());
    return printed.pages.empty() ? std::vector<std::uint8_t>{} : printed.pages[0].blocks.at(0).dots;
  };
  const std::vector<std::uint8_t> want = dots(plain);
  ASSERT_EQ(std::count(want.begin(), want.end(), 1), 16);
  EXPECT_EQ(dots(runLength), want);
  EXPECT_EQ(dots(tiff), want);
}

TEST(PrintedPages, TheStreamsPrinterIsGuessedFromItsCommands) {
  struct Case {
    std::string stream;
    PrinterLanguage language;
  };
  const GraphicsCanvas canvas;
  for (const Case& c : {Case{chart::encodeDotMatrixPage(canvas), PrinterLanguage::DotMatrix},
                        Case{chart::encodeLaserPage(canvas), PrinterLanguage::Laser},
                        Case{doubleSpacedLines(3), PrinterLanguage::DotMatrix},
                        Case{"\033*\000\002\000ab"s, PrinterLanguage::DotMatrix},
                        Case{"\033*b2W..", PrinterLanguage::Laser}, Case{"", PrinterLanguage::DotMatrix}}) {
    EXPECT_EQ(guessPrinterLanguage(c.stream), c.language) << c.stream.substr(0, 8);
  }
}

TEST(PrintedPages, ThePaperComesFromItsSettingOrTheLocale) {
  struct Case {
    const char* locale;
    const char* paper;
  };
  for (const Case& c : {Case{"en_US.UTF-8", "Letter"}, Case{"fr_CA", "Letter"}, Case{"es_MX.utf8@euro", "Letter"},
                        Case{"de_DE.UTF-8", "A4"}, Case{"en_GB", "A4"}, Case{"C", "A4"}, Case{"POSIX", "A4"},
                        Case{"", "A4"}}) {
    EXPECT_EQ(paperOfLocale(c.locale).name, c.paper) << c.locale;
  }
  ASSERT_EQ(::setenv("ZO201_PAPER", "letter", 1), 0);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(paperFromEnvironment().name, "Letter");
  ::setenv("ZO201_PAPER", "legal", 1);  // not a paper the pages know: the locale's
  EXPECT_EQ(paperFromEnvironment().name, "A4");
  ::unsetenv("ZO201_PAPER");
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(paperFromEnvironment().name, "Letter");
  ::unsetenv("LC_ALL");
}

TEST(PrintedPages, ACutStreamGivesTheWholeUnitsItHoldsAndSaysWhereItEnds) {
  const test::NamedChart& chart = test::printedCharts().back();
  for (const PrinterCase& printer : kPrinters) {
    const std::string whole = printer.encode(chart.canvas);
    const DotSet all = dotsOf(chart, printer);
    for (std::size_t cut = 1; cut < whole.size(); cut += 1499) {
      SCOPED_TRACE(std::string(printer.name) + " cut at " + std::to_string(cut));
      const PrintedStream printed = interpretPrinterStream(whole.substr(0, cut), printer.language, a4Paper());
      ASSERT_LE(printed.pages.size(), 1u);
      DotSet got;
      if (!printed.pages.empty()) got = test::readGreyPng(pagePng(printed.pages[0], a4Paper()))->black();
      // Every dot printed is one of the chart's, and nothing of the chart before the cut is lost.
      for (const auto& dot : got) {
        ASSERT_TRUE(all.contains(dot));
      }
      const bool dotMatrix = printer.language == PrinterLanguage::DotMatrix;
      const std::size_t unitBytes = dotMatrix ? 356 : 52;
      const std::size_t start = dotMatrix ? 3 : 26;
      const int wholeUnits = cut > start ? static_cast<int>((cut - start) / unitBytes) : 0;
      for (const auto& dot : all) {
        const int unit = dotMatrix ? (dot.second - printer.top) / 8 : dot.second - printer.top;
        if (unit < wholeUnits) {
          ASSERT_TRUE(got.contains(dot));
        }
      }
      const bool insideAUnit = cut > start && (cut - start) % unitBytes > 0 && (cut - start) % unitBytes < unitBytes - 2;
      if (insideAUnit) {
        ASSERT_FALSE(printed.problems.empty());
        EXPECT_NE(printed.problems[0].find("the stream ends inside"), std::string::npos) << printed.problems[0];
      }
    }
  }
}

TEST(PrintedPages, ADamagedStreamIsReadToItsEndAndItsPagesDraw) {
  const std::vector<std::string> pieces{"\033K\377\377", "\033*b99999W", "\033*t7R", "\033*b9M", "\033*\040\001\000",
                                        "\033", "\f\f\f", "\033&l0C\n\n", "\033A\000\n\n", "\033*r1A\033*b5000W"};
  for (const PrinterCase& printer : kPrinters) {
    const std::string whole = printer.encode(test::printedCharts().back().canvas);
    test::ByteMutator mutator(25, pieces);
    for (int i = 0; i < 60; ++i) {
      const std::string damaged = mutator.mutate(whole);
      const PrintedStream printed = interpretPrinterStream(damaged, printer.language, letterPaper());
      ASSERT_LE(printed.pages.size(), damaged.size() + 1);
      if (i % 10 == 0) {
        for (const PrintedPage& page : printed.pages) {
          ASSERT_TRUE(test::readGreyPng(pagePng(page, letterPaper())));
        }
        EXPECT_EQ(pagesPdf(printed.pages, letterPaper()).substr(0, 5), "%PDF-");
      }
    }
  }
  // Nothing but damage still reads through, and says so.
  const PrintedStream garbage = interpretPrinterStream("\033K\010\000\001\002"s, PrinterLanguage::DotMatrix, a4Paper());
  ASSERT_EQ(garbage.problems.size(), 1u);
  EXPECT_EQ(garbage.problems[0], "byte 0: the stream ends inside a bit image: 2 of 8 columns");
  ASSERT_EQ(garbage.pages.size(), 1u);
}

}  // namespace
}  // namespace zo::platform
