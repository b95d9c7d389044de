/*
 * Tests the way from the daily file, 28 bytes a record, to CSV and back. Most tests write files
 * into a scratch directory, run the export or import command and compare status, messages and the
 * resulting bytes. Comparing bytes and not numbers also catches a lost sign of zero or a last bit
 * rounded differently. The others call the CSV reader in process, to hold its quick and general
 * ways of reading, and whole and split input, against each other. A refused import must leave the
 * directory exactly as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "test_support.h"
#include "zo/outside/breadth_csv.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

// Export writes exactly this line first. Import is more lenient, as tests below show with capitals
// and with another name for the last column. Being a plain pointer, it has to be wrapped in
// std::string before text can be added to it.
constexpr const char* kHeader = "date,adv,dec,vol,upvol,downvol,oex\n";

// Without --out the CSV goes to standard output, so the rows are in the result's out.
test::CommandResult exportFile(const std::filesystem::path& file) {
  return test::runBrx("export", {file.string()});
}

// The CSV comes first and the daily file second; the latter is created if it is not there and
// extended if it is.
test::CommandResult importFile(const std::filesystem::path& csv, const std::filesystem::path& file) {
  return test::runBrx("import", {csv.string(), file.string()});
}

TEST(Export, WritesTheHeaderAndOneRowPerRecordInShortestForm) {
  ScratchDir dir;
  // 3027.17 has no exact float; export writes the fewest digits that read back as the same float,
  // not the longer exact value. The 1e-7 shows that small values are written without an exponent.
  test::writeBytes(dir / "BRX.NDX",
                   test::fileBytes({{251231, 1192, 1826, 3027.17f, 969.15f, 1937.54f, 643.37f},
                                    {260102, 0, 3400, 0.5f, 0.25f, 0.125f, 1e-7f}}));
  const test::CommandResult result = exportFile(dir / "BRX.NDX");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kHeader) +
                            "2025-12-31,1192,1826,3027.17,969.15,1937.54,643.37\n"
                            "2026-01-02,0,3400,0.5,0.25,0.125,0.0000001\n");
}

TEST(Export, DatesFollowTheCenturyRuleAndAnInvalidDateStaysItsRawNumber) {
  // Two-digit years 50 to 99 belong to 1950-1999 and 00 to 49 to 2000-2049, so 500101 and 491231
  // are the two ends of the range. 103 is 000103 without its leading zeros. The last three are not
  // valid dates, yet export still succeeds and passes the number through.
  const std::pair<float, const char*> cases[] = {
      {500101, "1950-01-01"}, {991231, "1999-12-31"},  {103, "2000-01-03"},  {491231, "2049-12-31"},
      {250132, "250132"},     {250101.5f, "250101.5"}, {-250101, "-250101"},
  };
  for (const auto& [date, text] : cases) {
    ScratchDir dir;
    test::writeBytes(dir / "BRX.NDX", test::fileBytes({{date, 1, 2, 3, 1, 1, 4}}));
    const test::CommandResult result = exportFile(dir / "BRX.NDX");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(kHeader) + text + ",1,2,3,1,1,4\n") << date;
  }
}

TEST(Export, OutWritesAFileAndRefusesADamagedDailyFile) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({{251231, 1, 2, 3, 1, 1, 4}}));
  test::CommandResult result =
      test::runBrx("export", {(dir / "BRX.NDX").string(), "--out", (dir / "x.csv").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(test::readBytes(dir / "x.csv"), std::string(kHeader) + "2025-12-31,1,2,3,1,1,4\n");
  // The option is taken in both spellings, with the path as the next argument or after an equals
  // sign.
  result = test::runBrx("export", {(dir / "BRX.NDX").string(), "--out=" + (dir / "y.csv").string()});
  EXPECT_EQ(test::readBytes(dir / "y.csv"), test::readBytes(dir / "x.csv"));

  // 28 + 3 = 31 bytes. The refusal has to come before any output, so that not even the header is
  // written.
  test::writeBytes(dir / "BRX.NDX", test::readBytes(dir / "BRX.NDX") + "abc");
  result = exportFile(dir / "BRX.NDX");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.out.empty());
  EXPECT_NE(result.err.find("length 31 bytes is not a multiple of 28"), std::string::npos) << result.err;
}

// --out naming the daily file itself (directly, through a link or a hard link) would replace
// the days with their CSV: refused, the file byte for byte as it was.
TEST(Export, OutNamingTheDailyFileItselfIsRefused) {
  ScratchDir dir;
  const std::string days = test::fileBytes({{251231, 1, 2, 3, 1, 1, 4}});
  test::writeBytes(dir / "BRX.NDX", days);
  // The target is relative and is resolved from the directory of the link, so it names the daily
  // file in the scratch directory.
  std::filesystem::create_symlink("BRX.NDX", dir / "LINK.NDX");
  // A hard link is a second name for the same file, with no link to follow, so comparing resolved
  // paths would not reveal it.
  std::filesystem::create_hard_link(dir / "BRX.NDX", dir / "HARD.NDX");
  for (const char* out : {"BRX.NDX", "LINK.NDX", "HARD.NDX"}) {
    const test::CommandResult result =
        test::runBrx("export", {(dir / "BRX.NDX").string(), "--out", (dir / out).string()});
    EXPECT_EQ(result.status, 1) << out;
    EXPECT_EQ(result.err, "brx: export: --out " + (dir / out).string() + " is the daily file " +
                              (dir / "BRX.NDX").string() + " itself; nothing written\n");
    EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), days) << out;
  }
  // Writing by rename over the link would have turned it into an ordinary file while leaving the
  // daily file intact; the byte comparison alone would not notice.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.NDX"));
}

TEST(ExportImport, TheDemoFileComesBackByteForByte) {
  ScratchDir dir;
  ASSERT_EQ(test::runBrx("demo", {dir.path().string()}).status, 0);
  const test::CommandResult exported = test::runBrx("export", {(dir / "BRX.NDX").string()});
  ASSERT_EQ(exported.status, 0);
  test::writeBytes(dir / "demo.csv", exported.out);
  // COPY.NDX does not exist yet, so the import creates it and the number added equals the number
  // in all.
  const test::CommandResult imported = importFile(dir / "demo.csv", dir / "COPY.NDX");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, (dir / "COPY.NDX").string() + ": 1300 records added, 1300 in all\n");
  EXPECT_EQ(test::readBytes(dir / "COPY.NDX"), test::readBytes(dir / "BRX.NDX"));
}

TEST(ExportImport, AwkwardValuesComeBackBitForBit) {
  ScratchDir dir;
  // Values at the edges of float: 1.17549435e-38 is the smallest normal number, 7e-45 lies below
  // it among the subnormals, and 16777217 is already rounded to 16777216 in the literal. Minus
  // zero equals zero in a comparison, so only the bytes show whether its sign survived.
  const std::vector<Fields> records = {
      {500101, 0.1f, 1e-30f, 3.4e38f, 1.17549435e-38f, 16777217.0f, -0.0f},
      {991231, 1.0f / 3.0f, 2.0f / 3.0f, 123456.789f, 0.3f, 0.2f, 99999.99f},
      {103, -0.0f, 0.000123f, 7e-45f, 0, 0, -3},
      {491231, 3400, 1, 8e6f, 4e6f, 3.99e6f, 12345.67f},
  };
  test::writeBytes(dir / "A.NDX", test::fileBytes({records[0], records[1]}));
  test::writeBytes(dir / "B.NDX", test::fileBytes({records[2], records[3]}));
  // 1950 then 1999 ascend; 2000 then 2049 ascend: each file on its own round-trips.
  for (const char* name : {"A.NDX", "B.NDX"}) {
    const test::CommandResult exported = exportFile(dir / name);
    ASSERT_EQ(exported.status, 0);
    test::writeBytes(dir / "rows.csv", exported.out);
    // Import appends to a file that exists. Without this, the second pass would add 000103 after
    // the 991231 left by the first and be refused. On the first pass there is nothing to remove,
    // which is not an error.
    std::filesystem::remove(dir / "COPY.NDX");
    const test::CommandResult imported = importFile(dir / "rows.csv", dir / "COPY.NDX");
    ASSERT_EQ(imported.status, 0) << name << ": " << imported.err << "\n" << exported.out;
    EXPECT_EQ(test::readBytes(dir / "COPY.NDX"), test::readBytes(dir / name)) << name;
  }
}

TEST(ExportImport, AnEmptyFileRoundTripsToAnEmptyFile) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", "");
  const test::CommandResult exported = exportFile(dir / "BRX.NDX");
  EXPECT_EQ(exported.out, kHeader);
  // A header without rows is valid input and gives a file of zero bytes; input without even a
  // header is refused, as the bad inputs below show.
  test::writeBytes(dir / "rows.csv", exported.out);
  ASSERT_EQ(importFile(dir / "rows.csv", dir / "COPY.NDX").status, 0);
  EXPECT_EQ(test::readBytes(dir / "COPY.NDX"), "");
}

// The real market data: seven numbers a line, read here with strtof alone.
std::vector<Fields> readBreadthCsvByHand(const std::string& text) {
  // Reading with code independent of the importer keeps the test from checking the importer
  // against itself.
  std::vector<Fields> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    int year = 0, month = 0, dayOfMonth = 0;
    float v[6];
    // Nine conversions: three parts of the date and six values. Fewer means a line of another
    // shape, whose values would be unset.
    EXPECT_EQ(std::sscanf(line.c_str(), "%d-%d-%d,%f,%f,%f,%f,%f,%f", &year, &month, &dayOfMonth, &v[0],
                          &v[1], &v[2], &v[3], &v[4], &v[5]),
              9)
        << line;
    // 2012-12-03 becomes 12 * 10000 + 12 * 100 + 3 = 121203, the number the daily file stores.
    const auto date = static_cast<float>((year % 100) * 10000 + month * 100 + dayOfMonth);
    rows.push_back({date, v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  return rows;
}

TEST(ExportImport, RealBreadthDataImportsExportsAndImportsAgainUnchanged) {
  ScratchDir dir;
  const std::filesystem::path real = std::filesystem::path(ZO_TEST_DATA_DIR) / "breadth.csv";
  test::CommandResult result = importFile(real, dir / "FIRST.NDX");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string first = test::readBytes(dir / "FIRST.NDX");
  const std::vector<Fields> expected = readBreadthCsvByHand(test::readBytes(real));
  // Guards against a data file that is cut short or reads as empty, with which the comparisons
  // below would pass without showing much.
  ASSERT_GT(expected.size(), 700u);
  const std::vector<Fields> stored = test::parseRecords(first);
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(stored.size(), expected.size());
  EXPECT_EQ(first.size(), expected.size() * 28);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The header is row 1, so the record at index 0 comes from row 2.
    ASSERT_TRUE(test::sameBits(stored[i], expected[i])) << "row " << i + 2;
  }

  result = exportFile(dir / "FIRST.NDX");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind(kHeader, 0), 0u);
  // The line end on each side makes this match a whole row and not part of a longer one.
  EXPECT_NE(result.out.find("\n2012-12-03,1192,1826,3027.17,969.15,1937.54,643.37\n"), std::string::npos);
  test::writeBytes(dir / "again.csv", result.out);
  ASSERT_EQ(importFile(dir / "again.csv", dir / "SECOND.NDX").status, 0);
  // The file made from the exported text equals the file that was exported, so the CSV form lost
  // nothing.
  EXPECT_EQ(test::readBytes(dir / "SECOND.NDX"), first);
}

TEST(Import, AppendsToAnExistingFileAndAcceptsBothDateForms) {
  ScratchDir dir;
  const std::string old = test::fileBytes({{991230, 1, 2, 3, 1, 1, 4}});
  test::writeBytes(dir / "BRX.NDX", old);
  // One input gathers several liberties: another name for the last column, CR LF line ends, blanks
  // around a value and an empty line at the end, which must not count as a row.
  test::writeBytes(dir / "rows.csv",
                   "date,adv,dec,vol,upvol,downvol,index\r\n"
                   "991231, 10 ,20,30,10,10,40\r\n"
                   "\r\n");
  test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, (dir / "BRX.NDX").string() + ": 1 record added, 2 in all\n");
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), old + test::recordBytes({991231, 10, 20, 30, 10, 10, 40}));

  ScratchDir other;
  // Both date forms may be mixed in one input, and 103 without its leading zeros is taken as
  // 000103.
  test::writeBytes(other / "rows.csv", std::string(kHeader) + "103,1,2,3,1,1,4\n2000-01-04,1,2,3,1,1,5\n");
  ASSERT_EQ(importFile(other / "rows.csv", other / "BRX.NDX").status, 0);
  EXPECT_EQ(test::readBytes(other / "BRX.NDX"),
            test::fileBytes({{103, 1, 2, 3, 1, 1, 4}, {104, 1, 2, 3, 1, 1, 5}}));
}

// Many rows, plain ones in long runs and now and then one that only the general reader takes
// (blanks around a value), land in order across the blocks the file is written in, after the
// records the file held.
TEST(Import, ManyRowsLandInOrderAcrossTheBlocksTheyAreWrittenIn) {
  ScratchDir dir;
  // 2049-12-30 is later in the calendar than the rows from 1950 that follow, but dates are ordered
  // by their two-digit-year numbers, and 491230 is below 500101.
  const std::vector<Fields> old = {{491230, 1, 2, 3, 1, 1, 4}};
  test::writeBytes(dir / "BRX.NDX", test::fileBytes(old));
  std::vector<Fields> expected = old;
  std::string csv = kHeader;
  int n = 0;
  // Stopping at day 28 makes each date exist in every month. 40 years of 12 months of 28 days give
  // 13440 rows.
  for (int year = 1950; year < 1990; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 28; ++day, ++n) {
        // The amounts are made from whole hundredths. Each is exact in a float before the
        // division, so the quotient is the float nearest to the decimal printed below. The total
        // runs from 50.00 to 89.99, while up stays below 10 and down below 15, so their sum never
        // exceeds it.
        const Fields row{static_cast<float>(year % 100 * 10000 + month * 100 + day),
                         static_cast<float>(n % 3000),
                         static_cast<float>(n % 977),
                         static_cast<float>(5000 + n % 4000) / 100,
                         static_cast<float>(n % 1000) / 100,
                         static_cast<float>(n % 1500) / 100,
                         static_cast<float>(100000 + n) / 100};
        expected.push_back(row);
        char line[128];
        // Every thousandth row gets blanks around its second field. Units and hundredths are
        // printed as separate integers, 5007 as 50.07, so the text does not depend on how a float
        // is printed.
        std::snprintf(line, sizeof line,
                      n % 1000 == 999 ? "%d-%02d-%02d, %d ,%d,%d.%02d,%d.%02d,%d.%02d,%d.%02d\n"
                                      : "%d-%02d-%02d,%d,%d,%d.%02d,%d.%02d,%d.%02d,%d.%02d\n",
                      year, month, day, n % 3000, n % 977, (5000 + n % 4000) / 100, (5000 + n % 4000) % 100,
                      n % 1000 / 100, n % 1000 % 100, n % 1500 / 100, n % 1500 % 100, (100000 + n) / 100,
                      (100000 + n) % 100);
        csv += line;
      }
    }
  }
  test::writeBytes(dir / "rows.csv", csv);
  const test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
  ASSERT_EQ(result.status, 0) << result.err;
  // The total is one higher because of the record the file held before.
  EXPECT_EQ(result.out, (dir / "BRX.NDX").string() + ": " + std::to_string(n) + " records added, " +
                            std::to_string(n + 1) + " in all\n");
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), test::fileBytes(expected));
}

TEST(Import, ReadsStandardInputForADash) {
  ScratchDir dir;
  // The third argument is the text the command finds on its standard input.
  const test::CommandResult result = test::runBrx("import", {"-", (dir / "BRX.NDX").string()},
                                                  std::string(kHeader) + "2026-11-30,1,2,3,1,1,4\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), test::recordBytes({261130, 1, 2, 3, 1, 1, 4}));
}

// A row read the quick way (a plain date and decimals between bare commas) and the same row
// written any other way the reader takes give the same record, bit for bit.
TEST(ImportCsv, EveryWayOfWritingARowGivesTheSameRecord) {
  const DailyRecord expected{250102, 1500, 1400, 3014.29f, 1244.44f, 1300, 555.5f};
  // The variants differ in the date form, added zeros before and after the digits, blanks and a
  // tab, exponents (14e2 is 1400), and more digits than a float can tell apart.
  for (const char* row :
       {"250102,1500,1400,3014.29,1244.44,1300,555.5", "2025-01-02,1500,1400,3014.29,1244.44,1300,555.5",
        "250102,1500.0,1400.00,3014.290,1244.4400,1300.000,555.50000",
        "250102,0001500,01400,03014.29,1244.44,1300,555.5",
        " 250102 ,1500, 1400,3014.29 ,1244.44,1300,555.5\t",
        "2025-01-02 ,1.5e3,14e2,3.01429e3,1244.44,1300,555.5",
        "250102,1500,1400,3014.29000000000000000001,1244.44,1300,555.5"}) {
    const std::vector<DailyRecord> records = importCsv(std::string(kHeader) + row + "\n", std::nullopt);
    ASSERT_EQ(records.size(), 1u) << row;
    EXPECT_EQ(records[0], expected) << row;
  }
}

// What importing a text gives: its records, or the refusal's message.
struct Outcome {
  // An importer that hands over records one at a time may deliver some before it refuses. Those
  // stay here, so two outcomes are equal only if they also got equally far.
  std::vector<DailyRecord> records;
  std::string refusal;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  // GoogleTest finds this function by argument lookup and uses it in failure messages; it prints
  // the number of records, not their contents.
  friend void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.records.size() << " records, refusal \"" << outcome.refusal << '"';
  }
};

template <typename Import>
Outcome outcomeOf(Import import) {
  // Only a refused row becomes part of the outcome. Another exception passes through and fails the
  // test.
  Outcome outcome;
  try {
    import(outcome.records);
  } catch (const CsvRowError& error) {
    outcome.refusal = error.what();
  }
  return outcome;
}

// A text read piece by piece gives what it gives read whole, wherever it is split: line ends of
// every kind cut between their CR and LF, a byte-order mark cut apart, a bad row's line number.
TEST(CsvImport, ATextSplitAnywhereGivesWhatItGivesWhole) {
  const std::string texts[] = {
      std::string(kHeader) + "2025-01-02,1,2,3,1,1,4\n250103,1,2,3,1,1,4\n",
      "\xEF\xBB\xBF" +
          std::string("date,adv,dec,vol,upvol,downvol,oex\r\n250102,1,2,3,1,1,4\r\n\r\n250103,1,2,3,1,1,5"),
      "date,adv,dec,vol,upvol,downvol,oex\r250102,1,2,3,1,1,4\r\r250103, 1 ,2,3,1,1,4\r",
      "date,adv,dec,vol,upvol,downvol,oex\r\n\n\r\r\n250102,1,2,3,1,1,4\n\r250103,1,2,3,1,1,x\r\n",
      "\xEF\xBB",
      "\xEF\xBB\xBF",
      "",
      "date,adv,dec,vol,upvol,downvol,oex",
      std::string(kHeader) + "250102,1,2,3,1,1,4\n250102,1,2,3,1,1,4\n",
      std::string(kHeader) + "250102,1,2,3,1,1,4\n\n\n250103,1,2,3,1,1,4\r\n\n250106,1,2,3,1,1,x\n",
  };
  for (const std::string& text : texts) {
    const Outcome whole = outcomeOf([&](std::vector<DailyRecord>& records) {
      importCsv(text, std::nullopt, [&](const DailyRecord& record) { records.push_back(record); });
    });
    // The cuts must ascend: each piece runs from the last cut to the next, and a smaller one would
    // make the unsigned length wrap around. The rest of the text follows as the final piece, and
    // finish is needed because a last line may have no line end.
    const auto pieces = [&](const std::vector<std::size_t>& cuts) {
      return outcomeOf([&](std::vector<DailyRecord>& records) {
        CsvImport import(std::nullopt, [&](const DailyRecord& record) { records.push_back(record); });
        std::size_t from = 0;
        for (const std::size_t cut : cuts) {
          import.add(std::string_view(text).substr(from, cut - from));
          from = cut;
        }
        import.add(std::string_view(text).substr(from));
        import.finish();
      });
    };
    // Both ends are included, so an empty first piece and an empty last piece are tried as well.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      EXPECT_EQ(pieces({cut}), whole) << "cut at " << cut << " of " << ::testing::PrintToString(text);
    }
    std::vector<std::size_t> everyByte;
    // Cuts at 1 up to size - 1 give pieces of one byte each. For the empty text there are no cuts,
    // and a single empty piece is added.
    for (std::size_t cut = 1; cut < text.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(pieces(everyByte), whole) << "byte by byte: " << ::testing::PrintToString(text);
  }
}

// Random rows, most in the plain form the quick reader takes and some not, each read as it is
// and with a blank after every comma (which only the general reader takes): the same records,
// or the same refusal.
TEST(ImportCsv, TheQuickReaderAgreesWithTheGeneralOneOnRandomRows) {
  // The fixed seed makes a failure come back when the same build runs again.
  std::mt19937 random(1221);
  // Gives 1 to most digits, leading zeros included; most must be above 0, as it is the divisor.
  const auto digits = [&](int most) {
    std::string text;
    for (int n = 1 + static_cast<int>(random() % static_cast<unsigned>(most)); n > 0; --n)
      text += static_cast<char>('0' + random() % 10);
    return text;
  };
  // A plain decimal of up to `whole` digits (and a fraction of up to 3), now and then a form
  // the quick reader leaves to the general one.
  const auto value = [&](int whole) {
    // Seven of the 24 draws give a special form: empty, a bare point at one end, a sign, an
    // exponent, or more digits than a float holds. The other 17 give a plain decimal, half of them
    // with a fraction.
    switch (random() % 24) {
      case 0:
        return std::string();
      case 1:
        return digits(3) + ".";
      case 2:
        return "." + digits(3);
      case 3:
        return "-" + digits(3);
      case 4:
        return digits(2) + "e" + digits(1);
      case 5:
        return digits(20);
      case 6:
        return digits(9) + "." + digits(12);
      default:
        return digits(whole) + (random() % 2 ? "." + digits(3) : std::string());
    }
  };
  const auto twoDigits = [&](unsigned first, unsigned last) {
    // Both bounds can be drawn: for 1 and 12 the remainder runs from 0 to 11.
    const auto n = static_cast<unsigned>(first + random() % (last - first + 1));
    return std::string(n < 10 ? "0" : "") + std::to_string(n);
  };
  for (int n = 0; n < 20000; ++n) {
    std::vector<std::string> fields;
    // Mostly days that exist; now and then one that does not, or a wrong length.
    fields.push_back(random() % 10 == 0 ? digits(7) : twoDigits(0, 99) + twoDigits(1, 12) + twoDigits(1, 31));
    // Volumes mostly with the up and down parts below the total.
    for (const int whole : {4, 4, 6, 3, 3, 4}) fields.push_back(value(whole));
    // One row in about 50 gets an eighth field, so that the refusal for a wrong number of fields
    // is compared too.
    if (random() % 50 == 0) fields.push_back(value(2));
    std::string plain = fields[0], spaced = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) {
      plain += "," + fields[i];
      spaced += ", " + fields[i];
    }
    // Here the whole list is assigned at the end, so a refused row leaves the records empty and
    // the outcomes differ only in their message.
    const Outcome quick = outcomeOf([&](std::vector<DailyRecord>& records) {
      records = importCsv(std::string(kHeader) + plain + "\n", std::nullopt);
    });
    const Outcome general = outcomeOf([&](std::vector<DailyRecord>& records) {
      records = importCsv(std::string(kHeader) + spaced + "\n", std::nullopt);
    });
    ASSERT_EQ(quick, general) << plain;
  }
}

// The expected error is matched from its start and may end before the real message does.
struct BadInput {
  const char* name;
  std::string csv;
  std::string error;  // what follows "brx: import: <csv>: "
};

std::vector<BadInput> badInputs() {
  const std::string good = std::string(kHeader) + "2025-01-02,1,2,3,1,1,4\n2025-01-03,1,2,3,1,1,4\n";
  return {
      {"no header", "2025-01-02,1,2,3,1,1,4\n", "line 1: expected the header"},
      {"empty input", "", "line 1: empty input"},
      {"too few fields", good + "2025-01-06,1,2,3,1,4\n", "line 4: 6 fields, expected 7"},
      {"too many fields", good + "2025-01-06,1,2,3,1,1,4,5\n", "line 4: 8 fields, expected 7"},
      {"unparsable count", good + "2025-01-06,12x,2,3,1,1,4\n", "line 4: adv \"12x\" is not a number"},
      {"empty volume", good + "2025-01-06,1,2,,1,1,4\n", "line 4: vol is empty"},
      {"not finite", good + "2025-01-06,1,2,3,nan,1,4\n", "line 4: upvol \"nan\" is not a number"},
      {"out of range", good + "2025-01-06,1,2,3,1,1e40,4\n", "line 4: downvol \"1e40\" is out of the single"},
      {"bad index", good + "2025-01-06,1,2,3,1,1,4.0.1\n", "line 4: oex \"4.0.1\" is not a number"},
      {"no such day", good + "2025-02-30,1,2,3,1,1,4\n", "line 4: date \"2025-02-30\" is neither"},
      {"no such month", good + "2025-13-01,1,2,3,1,1,4\n", "line 4: date \"2025-13-01\" is neither"},
      {"other date form", good + "06/01/2025,1,2,3,1,1,4\n", "line 4: date \"06/01/2025\" is neither"},
      {"invalid YYMMDD", good + "250132,1,2,3,1,1,4\n",
       "line 4: date \"250132\" is not a valid YYMMDD date (day 32 out of range for month 01)"},
      {"beyond two-digit years", good + "2050-01-03,1,2,3,1,1,4\n",
       "line 4: date \"2050-01-03\" is outside 1950-2049"},
      {"repeated date", good + "2025-01-03,1,2,3,1,1,4\n",
       "line 4: date 2025-01-03 repeats the date of the row before"},
      {"earlier date", good + "2025-01-01,1,2,3,1,1,4\n",
       "line 4: date 2025-01-01 is not after 2025-01-03, the date of the row before"},
      {"99 into 00", std::string(kHeader) + "1999-12-31,1,2,3,1,1,4\n2000-01-03,1,2,3,1,1,4\n",
       "line 3: date 2000-01-03 is not after 1999-12-31, the date of the row before as the daily file "
       "compares "
       "dates (two-digit years): a file running from a year written 99 into a year written 00 sorts wrongly"},
      {"bad row late", good + "2025-01-06,1,2,3,1,1,4\n\n2025-01-07,1,2,3,1,1,x\n", "line 6: oex \"x\""},
  };
}

TEST(Import, ABadRowRefusesTheWholeInputAndLeavesTheFileAsItWas) {
  for (const BadInput& bad : badInputs()) {
    ScratchDir dir;
    // The number 241231 is below every date that opens an input here, 991231 included, so the
    // sound rows could be appended and the refusal comes from the bad row itself.
    const std::string old = test::fileBytes({{241231, 5, 6, 7, 1, 1, 8}});
    test::writeBytes(dir / "BRX.NDX", old);
    test::writeBytes(dir / "rows.csv", bad.csv);
    const test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
    EXPECT_EQ(result.status, 1) << bad.name;
    const std::string prefix = "brx: import: " + (dir / "rows.csv").string() + ": ";
    EXPECT_EQ(result.err.rfind(prefix + bad.error, 0), 0u) << bad.name << "\n" << result.err;
    // One line, and for days that run from 1999 into 2000 the two command lines that import
    // each side.
    const long lines = std::string_view(bad.name) == "99 into 00" ? 3 : 1;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), lines) << bad.name << "\n" << result.err;
    EXPECT_TRUE(result.out.empty()) << bad.name;
    EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), old) << bad.name;
    // The listing also shows that no temporary file stays behind.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"BRX.NDX", "rows.csv"})) << bad.name;
  }
}

TEST(Import, ABadRowLeavesAMissingFileMissing) {
  for (const BadInput& bad : badInputs()) {
    ScratchDir dir;
    test::writeBytes(dir / "rows.csv", bad.csv);
    const test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
    EXPECT_EQ(result.status, 1) << bad.name;
    // Inputs with sound rows before the bad one must not leave a file holding those rows either.
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"rows.csv"}) << bad.name;
  }
}

TEST(Import, ARowNotAfterTheLastRecordOfTheFileIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-01-03,1,2,3,1,1,4", "line 2: date 2025-01-03 repeats the date of the last record of the file"},
      {"2024-12-31,1,2,3,1,1,4",
       "line 2: date 2024-12-31 is not after 2025-01-03, the date of the last record"},
  };
  for (const auto& [row, error] : cases) {
    ScratchDir dir;
    const std::string old = test::fileBytes({{250102, 5, 6, 7, 1, 1, 8}, {250103, 5, 6, 7, 1, 1, 8}});
    test::writeBytes(dir / "BRX.NDX", old);
    test::writeBytes(dir / "rows.csv", std::string(kHeader) + row + "\n");
    const test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(error), std::string::npos) << result.err;
    EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), old);
  }
}

TEST(Import, RefusesToAppendToADamagedFile) {
  ScratchDir dir;
  // The row to be added is sound and later than the record, so the 3 extra bytes are the only
  // reason to refuse. Appending after them would shift each new record off its 28-byte place.
  const std::string damaged = test::fileBytes({{250102, 5, 6, 7, 1, 1, 8}}) + "xyz";
  test::writeBytes(dir / "BRX.NDX", damaged);
  test::writeBytes(dir / "rows.csv", std::string(kHeader) + "2025-01-03,1,2,3,1,1,4\n");
  const test::CommandResult result = importFile(dir / "rows.csv", dir / "BRX.NDX");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("length 31 bytes is not a multiple of 28"), std::string::npos) << result.err;
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), damaged);
}

TEST(Import, ReplacesTheFileBehindASymbolicLinkAndKeepsTheLink) {
  ScratchDir dir;
  const std::string old = test::fileBytes({{250102, 5, 6, 7, 1, 1, 8}});
  test::writeBytes(dir / "REAL.NDX", old);
  std::filesystem::create_symlink("REAL.NDX", dir / "BRX.NDX");
  test::writeBytes(dir / "rows.csv", std::string(kHeader) + "2025-01-03,1,2,3,1,1,4\n");
  // Writing a new file over the path itself would replace the link and leave REAL.NDX with the old
  // record, so the target has to be found first.
  ASSERT_EQ(importFile(dir / "rows.csv", dir / "BRX.NDX").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "BRX.NDX"));
  EXPECT_EQ(test::readBytes(dir / "REAL.NDX"), old + test::recordBytes({250103, 1, 2, 3, 1, 1, 4}));
}

TEST(Import, AcceptsASpreadsheetsByteOrderMarkAndHeaderInCapitals) {
  ScratchDir dir;
  // The mark is a literal of its own because a hex escape takes in all hex digits that follow:
  // joined to Date, it would swallow the D and the a.
  test::writeBytes(dir / "rows.csv",
                   "\xEF\xBB\xBF"
                   "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2025-01-03,1,2,3,1,1,4\n");
  ASSERT_EQ(importFile(dir / "rows.csv", dir / "BRX.NDX").status, 0);
  EXPECT_EQ(test::readBytes(dir / "BRX.NDX"), test::recordBytes({250103, 1, 2, 3, 1, 1, 4}));
}

TEST(Import, KeepsThePermissionsOfTheFileItReplaces) {
  ScratchDir dir;
  test::writeBytes(dir / "BRX.NDX", test::fileBytes({{250102, 5, 6, 7, 1, 1, 8}}));
  // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so a
  // replacement that did not copy the mode would show.
  std::filesystem::permissions(dir / "BRX.NDX", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::group_read);
  test::writeBytes(dir / "rows.csv", std::string(kHeader) + "2025-01-03,1,2,3,1,1,4\n");
  ASSERT_EQ(importFile(dir / "rows.csv", dir / "BRX.NDX").status, 0);
  EXPECT_EQ(std::filesystem::status(dir / "BRX.NDX").permissions(), std::filesystem::perms::owner_read |
                                                                        std::filesystem::perms::owner_write |
                                                                        std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace zo::brx
