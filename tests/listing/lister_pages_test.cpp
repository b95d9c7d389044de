// LISTER printing to a PDF: the pages hold the text the printer file holds, line for line, with
// the page breaks a printer makes at the foot of each sheet (60 lines on Letter, 64 on A4), and
// the end says where the pages went.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "page_images.h"
#include "required_tool.h"
#include "session.h"
#include "temp_directory.h"
#include "zo/shared/daily_file.h"

namespace zo::lister {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

constexpr int kRecords = 100;

std::vector<DailyRecord> days() {
  std::vector<DailyRecord> records;
  for (int n = 1; n <= kRecords; ++n) {
    const auto v = static_cast<float>(n);
    records.push_back({870100 + v, 900 + 3 * v, 800 - v, 150 + v / 4, 70 + v / 8, 60 - v / 8, 280 + v / 2});
  }
  return records;
}

// Runs the listing of every record to LPT1 leading to `destination` (the default LPT1.PRN when
// empty); the last screen.
test::TraceScreen listAll(const fs::path& dir, const std::string& destination, const std::string& paper) {
  std::ofstream(dir / "BRX.NDX", std::ios::binary) << encodeRecords(days());
  std::ofstream(dir / "MEM1", std::ios::binary) << "1300,0,\"\",\"\",\"L\",\"1\"\r\n";
  test::SessionSetup setup;
  setup.program = "lister";
  setup.workDir = dir;
  setup.keys = "<F4>1," + std::to_string(kRecords) + "<Enter>";
  setup.environment = {{"ZO201_PAPER", paper}};
  if (!destination.empty()) setup.environment.emplace_back("ZO201_LPT1", destination);
  setup.timeout = std::chrono::seconds(30);
  const test::SessionResult result = test::runSession(setup);
  EXPECT_FALSE(result.timedOut);
  return result.lastScreen();
}

Words wordsOf(const std::string& line) {
  std::istringstream in(line);
  Words words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The words of each line that holds any, page by page.
using Pages = std::vector<std::vector<Words>>;
Pages pagesOfLines(const std::vector<std::string>& lines, std::size_t linesPerPage) {
  Pages pages;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % linesPerPage == 0) pages.emplace_back();
    if (Words words = wordsOf(lines[i]); !words.empty()) pages.back().push_back(words);
  }
  return pages;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

TEST(ListerPages, APdfHoldsThePrinterFilesTextWithAPrintersPageBreaks) {
  ZO_REQUIRE_TOOL(test::popplerAvailable(), "pdftoppm and pdftotext (poppler-utils) are not installed");
  struct Case {
    std::string paper;
    std::size_t linesPerPage;
    std::string pagesSaid;
  };
  for (const Case& c : {Case{"Letter", 60, "pages 1-4"}, Case{"A4", 64, "pages 1-4"}}) {
    SCOPED_TRACE(c.paper);
    test::TempDir dir("zo-lister-pages");
    listAll(dir.path(), "", c.paper);
    const std::string printed = test::fileBytes(dir / "LPT1.PRN");
    std::vector<std::string> lines = split(printed, "\r\n");
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_EQ(lines.size(), 2u * kRecords);

    const test::TraceScreen last = listAll(dir.path(), "listing.pdf", c.paper);
    EXPECT_EQ(last.rowText(6), "  Printed to LPT1 (listing.pdf, " + c.pagesSaid + ").");
    const std::optional<std::string> text = test::pdfText(dir / "listing.pdf");
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> pdfPages = split(*text, "\f");
    ASSERT_EQ(pdfPages.back(), "");  // pdftotext ends every page with a form feed
    pdfPages.pop_back();
    Pages fromPdf;
    for (const std::string& page : pdfPages) fromPdf.push_back(pagesOfLines(split(page, "\n"), 1 << 20).at(0));
    const Pages want = pagesOfLines(lines, c.linesPerPage);
    ASSERT_EQ(fromPdf.size(), want.size());
    for (std::size_t p = 0; p < want.size(); ++p) EXPECT_EQ(fromPdf[p], want[p]) << "page " << p + 1;
  }
}

}  // namespace
}  // namespace zo::lister
