// The chart printed to a port that leads to pages: a PDF file (a second print appends a page),
// numbered PNG files, or a PDF piped to a command. The bytes the dump sends are the same as
// ever; the pages hold the chart's dots, a quarter turn clockwise, and the top row says where
// they went. Ports that cannot take pages say why and print nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "page_images.h"
#include "print_machine.h"
#include "required_tool.h"
#include "test_canvases.h"
#include "zo/chart/print/print_chart.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::chart {
namespace {

namespace fs = std::filesystem;

const platform::GraphicsCanvas& chartCanvas() {
  static const platform::GraphicsCanvas canvas = [] {
    for (test::NamedCanvas& item : test::testCanvases()) {
      if (item.name == "chart-like") return item.canvas;
    }
    return platform::GraphicsCanvas{};
  }();
  return canvas;
}

std::string topRowText(const platform::GraphicsCanvas& canvas) {
  std::string text;
  for (int column = 1; column <= platform::kCanvasTextColumns; ++column) {
    const auto cell = canvas.textCell(1, column);
    text += cell ? static_cast<char>(cell->character) : ' ';
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Printer {
  std::string type;
  int dpiX, dpiY;
  int left, top;  // where the screen's top left pixel lands, as the page tests place it
};
const Printer kPrinters[] = {{"E", 60, 72, 15, 36}, {"L", 75, 75, 19, 63}};

test::DotSet chartDots(const Printer& printer) {
  return test::turnedDots(chartCanvas(), printer.left, printer.top, printer.type == "E");
}

class PageDestination : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("ZO201_PAPER", "A4", 1); }
  void TearDown() override { ::unsetenv("ZO201_PAPER"); }

  // Prints the chart on port 1 leading to `destination`; the top row's message while it shows.
  std::string print(test::PrintMachine& m, const std::string& type, const std::string& destination) {
    ::setenv("ZO201_LPT1", destination.c_str(), 1);
    std::string shown;
    m.backend->onPause = [&] { shown = topRowText(m.canvas); };
    EXPECT_EQ(printChart(*m.machine, m.canvas, type, "1"), PrintOutcome::Printed);
    return shown;
  }
};

TEST_F(PageDestination, APdfGetsThePageAndASecondPrintAppendsItsOwn) {
  ZO_REQUIRE_TOOL(test::popplerAvailable(), "pdftoppm and pdftotext (poppler-utils) are not installed");
  for (const Printer& printer : kPrinters) {
    SCOPED_TRACE(printer.type);
    test::PrintMachine m;
    m.canvas = chartCanvas();
    const fs::path pdf = m.dir() / "chart.pdf";
    EXPECT_EQ(print(m, printer.type, pdf.string()), " PRINTED TO LPT1 (" + pdf.string() + ", page 1)");
    EXPECT_EQ(print(m, printer.type, pdf.string()), " PRINTED TO LPT1 (" + pdf.string() + ", page 2)");
    const auto pages = test::rasterisePdf(pdf, printer.dpiX, printer.dpiY);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 2u);
    for (const test::GreyImage& page : *pages) EXPECT_TRUE(page.black() == chartDots(printer));
    // The prints it was drawn from are kept beside it, as they were sent.
    const std::string sent = printer.type == "E" ? encodeDotMatrixPage(chartCanvas()) : encodeLaserPage(chartCanvas());
    EXPECT_EQ(test::PrintMachine::fileBytes(m.dir() / "chart.pdf.prints" / "0001.prn"), sent);
    EXPECT_EQ(test::PrintMachine::fileBytes(m.dir() / "chart.pdf.prints" / "0002.prn"), sent);
    // A PDF removed starts afresh.
    fs::remove(pdf);
    EXPECT_EQ(print(m, printer.type, pdf.string()), " PRINTED TO LPT1 (" + pdf.string() + ", page 1)");
    EXPECT_EQ(test::rasterisePdf(pdf, printer.dpiX, printer.dpiY)->size(), 1u);
  }
}

TEST_F(PageDestination, PngPagesAreNumberedOnFromTheHighestThere) {
  for (const Printer& printer : kPrinters) {
    SCOPED_TRACE(printer.type);
    test::PrintMachine m;
    m.canvas = chartCanvas();
    const fs::path png = m.dir() / "chart.png";
    std::ofstream(m.dir() / "chart-004.png") << "someone else's";
    EXPECT_EQ(print(m, printer.type, png.string()), " PRINTED TO LPT1 (" + (m.dir() / "chart-005.png").string() + ")");
    EXPECT_EQ(print(m, printer.type, png.string()), " PRINTED TO LPT1 (" + (m.dir() / "chart-006.png").string() + ")");
    EXPECT_EQ(test::PrintMachine::fileBytes(m.dir() / "chart-004.png"), "someone else's");
    EXPECT_FALSE(fs::exists(png));
    for (const char* name : {"chart-005.png", "chart-006.png"}) {
      const auto page = test::readGreyPng(test::PrintMachine::fileBytes(m.dir() / name));
      ASSERT_TRUE(page.has_value()) << name;
      EXPECT_TRUE(page->black() == chartDots(printer)) << name;
    }
  }
}

TEST_F(PageDestination, ACommandGetsThePdfOfThePrint) {
  ZO_REQUIRE_TOOL(test::popplerAvailable(), "pdftoppm and pdftotext (poppler-utils) are not installed");
  const Printer& printer = kPrinters[1];
  test::PrintMachine m;
  m.canvas = chartCanvas();
  const fs::path piped = m.dir() / "piped.pdf";
  const std::string destination = "pdf:|cat > '" + piped.string() + "'";
  EXPECT_EQ(print(m, printer.type, destination), " PRINTED TO LPT1 (" + destination + ")");
  const auto pages = test::rasterisePdf(piped, printer.dpiX, printer.dpiY);
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 1u);
  EXPECT_TRUE((*pages)[0].black() == chartDots(printer));
}

TEST_F(PageDestination, APdfThesePrintsDidNotMakeIsNeverReplaced) {
  test::PrintMachine m;
  m.canvas = chartCanvas();
  const fs::path pdf = m.dir() / "report.pdf";
  std::ofstream(pdf) << "%PDF-1.4 a report";
  ::setenv("ZO201_LPT1", pdf.c_str(), 1);
  std::string shown;
  m.backend->onPause = [&] { shown = topRowText(m.canvas); };
  EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "1"), PrintOutcome::DeviceFailed);
  EXPECT_EQ(shown.substr(0, 36), " NOTHING PRINTED - open LPT1: (" + pdf.string().substr(0, 5)) << shown;
  EXPECT_EQ(test::PrintMachine::fileBytes(pdf), "%PDF-1.4 a report");
  EXPECT_FALSE(fs::exists(m.dir() / "report.pdf.prints"));
}

}  // namespace
}  // namespace zo::chart
