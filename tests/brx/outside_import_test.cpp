// brx import of the files breadth data comes in: tables with their own headers, series files
// joined by date, price files; their date forms, separators and number styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "test_support.h"

namespace zo::brx {
namespace {

using test::Fields;
using test::ScratchDir;

// One import run and what must come of it. A case fills in either records or refusal: the test
// takes a non-empty refusal as the sign that the import must fail, and then never looks at
// records.
struct ImportCase {
  const char* name;
  std::map<std::string, std::string> files;  // written into the scratch directory
  std::vector<std::string> args;             // "@" before a name: that file of the directory
  // Values stand in the order date, adv, dec, vol, upvol, downvol, oex, whatever order the input's
  // columns have.
  std::vector<Fields> records;               // what BRX.NDX holds after it
  // The default lets successful cases leave this out. An empty text means success, so a case
  // expecting a failure must give some part of its message.
  std::string refusal = {};                  // or the refusal's first line contains this
};

// Ends in a newline so that rows can be appended directly. The dry-run test below also expects
// this exact text in the command's output, so a change here alters both inputs and expectations.
const std::string kSuite = "date,adv,dec,vol,upvol,downvol,oex\n";

// Expected dates are the number YYMMDD with leading zeros gone: 2014-12-31 is 141231 and
// 2000-01-03 is 103. As 103 is below 991231, days on both sides of 2000 do not ascend as stored,
// and such a history needs --from or --to. Volumes are expected in millions: 3027170000 with
// --volume-unit shares and 3027170 with thousands both become 3027.17.
std::vector<ImportCase> importCases() {
  // In the series case, u.csv lacks 2014-12-31, so that day is dropped although the other five
  // files have it. The total is then made from its parts: 3 + 2 + 0.5 = 5.5 on the first day and 5
  // + 2 + 0.25 = 7.25 on the last. The index value comes from Close (100.5), not from Adj Close
  // (99). When vol= is given instead, its 9.5 is stored as it stands, though up and down volume
  // add up to 5.
  return {
      {"vendor header spellings",
       {{"t.csv", "Date,Advancing Issues,Declining Issues,Total Volume,Adv. Volume,Decl. Volume,Close\n"
                  "2014-12-31,1393,736,329.12,208.24,80.23,396.89\n"}},
       {"@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f}}},
      {"upper case and another order",
       {{"t.csv", "CLOSE,DECLINES,ADVANCES,DATE,VOLUME,UP VOLUME,DOWN VOLUME,UNCHANGED\n"
                  "396.89,736,1393,20141231,329.12,208.24,80.23,40\n"}},
       {"@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f}}},
      {"semicolons and decimal commas",
       {{"t.csv", "Date;Adv;Dec;Vol;UpVol;DownVol;Index\n31.12.2014;1393;736;329,12;208,24;80,23;396,89\n"}},
       {"--decimal-comma", "--date-format", "DD.MM.YYYY", "@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f}}},
      {"TABs and US dates",
       {{"t.csv", "Date\tAdv\tDec\tVol\tUpVol\tDownVol\tOEX\n12/31/2014\t1393\t736\t329.12\t208.24\t80.23\t396.89\n"
                  "01/02/2015\t1\t2\t3\t1\t1\t4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 329.12f, 208.24f, 80.23f, 396.89f}, {150102, 1, 2, 3, 1, 1, 4}}},
      {"day-first slash dates named",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n31/12/2014,1,2,3,1,1,4\n"}},
       {"--date-format", "DD/MM/YYYY", "@t.csv", "@BRX.NDX"},
       {{141231, 1, 2, 3, 1, 1, 4}}},
      {"day-first slash dates not named",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n31/12/2014,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "the date \"31/12/2014\" has its day first: give --date-format DD/MM/YYYY"},
      {"slash dates that do not show their order",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n01/02/2015,1,2,3,1,1,4\n02/03/2015,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "no date shows whether the month or the day comes first"},
      {"dotted dates not named",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n31.12.2014,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "are read when their form is given: --date-format DD.MM.YYYY"},
      {"short dates",
       {{"t.csv", "Day,Adv,Dec,Vol,UpVol,DownVol,OEX\n991231,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {{991231, 1, 2, 3, 1, 1, 4}}},
      {"quoted thousands separators",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2014-12-31,\"1,393\",736,\"3,027.17\",969.15,\"1,937.54\",643.37\n"}},
       {"@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 3027.17f, 969.15f, 1937.54f, 643.37f}}},
      {"thousands separators with decimal commas",
       {{"t.csv", "Date;Adv;Dec;Vol;UpVol;DownVol;OEX\n2014-12-31;1.393;736;3.027,17;969,15;1.937,54;643,37\n"}},
       {"--decimal-comma", "@t.csv", "@BRX.NDX"},
       {{141231, 1393, 736, 3027.17f, 969.15f, 1937.54f, 643.37f}}},
      {"a separator not between groups of three",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2014-12-31,\"13,93\",736,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "line 2: adv \"13,93\" is not a number"},
      {"volumes in shares",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2014-12-31,1,2,3027170000,969150000,1937540000,4\n"}},
       {"--volume-unit", "shares", "@t.csv", "@BRX.NDX"},
       {{141231, 1, 2, 3027.17f, 969.15f, 1937.54f, 4}}},
      {"volumes in thousands",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2014-12-31,1,2,3027170,969150,1937540,4\n"}},
       {"--volume-unit", "thousands", "@t.csv", "@BRX.NDX"},
       {{141231, 1, 2, 3027.17f, 969.15f, 1937.54f, 4}}},
      {"a column map",
       {{"t.csv", "When,Up,Down,All,UpV,DnV,Last\n2014-12-31,1,2,3,1,1,4\n"}},
       {"--columns", "date=When,adv=Up,dec=Down,vol=All,upvol=UpV,downvol=DnV,oex=Last", "@t.csv", "@BRX.NDX"},
       {{141231, 1, 2, 3, 1, 1, 4}}},
      {"a column map naming a column the header lacks",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,OEX\n2014-12-31,1,2,3,1,1,4\n"}},
       {"--columns", "oex=Index Close", "@t.csv", "@BRX.NDX"},
       {},
       "--columns names \"Index Close\" for oex, which the header does not have"},
      {"a column nothing places",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,Falls,OEX\n2014-12-31,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "no input gives downvol (the header of"},
      {"series files, one missing a day",
       {{"a.csv", "20141230, 10\n20141231, 11\n20150102, 12\n"},
        {"d.csv", "20141230, 20\n20141231, 21\n20150102, 22\n"},
        {"u.csv", "20141230, 3\n20150102, 5\n"},
        {"w.csv", "date,value\n20141230, 2\n20141231, 2\n20150102, 2\n"},
        {"x.csv", "20141230, 0.5\n20141231, 0.5\n20150102, 0.25\n"},
        {"i.csv", "Date,Open,High,Low,Close,Adj Close,Volume\n2014-12-30,1,1,1,100.5,99,7\n"
                  "2014-12-31,1,1,1,101.5,99,7\n2015-01-02,1,1,1,102.5,99,7\n"}},
       {"adv=@a.csv", "dec=@d.csv", "upvol=@u.csv", "downvol=@w.csv", "unchvol=@x.csv", "oex=@i.csv", "@BRX.NDX"},
       {{141230, 10, 20, 5.5f, 3, 2, 100.5f}, {150102, 12, 22, 7.25f, 5, 2, 102.5f}}},
      {"a total volume file instead of the unchanged volume",
       {{"a.csv", "20141231,10\n"}, {"d.csv", "20141231,20\n"}, {"u.csv", "20141231,3\n"},
        {"w.csv", "20141231,2\n"}, {"v.csv", "20141231,9.5\n"}, {"i.csv", "20141231,100.5\n"}},
       {"adv=@a.csv", "dec=@d.csv", "upvol=@u.csv", "downvol=@w.csv", "vol=@v.csv", "oex=@i.csv", "@BRX.NDX"},
       {{141231, 10, 20, 9.5f, 3, 2, 100.5f}}},
      {"a table joined with a price file whose null day is left out",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol\n2014-12-31,1,2,3,1,1\n2015-01-02,1,2,3,1,1\n"},
        {"i.csv", "Date,Open,High,Low,Close,Adj Close,Volume\n2014-12-31,null,null,null,null,null,null\n"
                  "2015-01-02,1,1,1,4,1,1\n"}},
       {"@t.csv", "oex=@i.csv", "@BRX.NDX"},
       {{150102, 1, 2, 3, 1, 1, 4}}},
      {"a series missing altogether",
       {{"a.csv", "20141231,10\n"}, {"d.csv", "20141231,20\n"}},
       {"adv=@a.csv", "dec=@d.csv", "@BRX.NDX"},
       {},
       "no input gives upvol, downvol, oex, vol (or unchvol)"},
      {"a history crossing 2000",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n1999-12-31,1,2,3,1,1,4\n2000-01-03,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "the days run from 1999 into 2000"},
      {"a history crossing 2000 from 2000 on",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n1999-12-31,1,2,3,1,1,4\n2000-01-03,1,2,3,1,1,4\n"}},
       {"--from", "2000-01-01", "@t.csv", "@BRX.NDX"},
       {{103, 1, 2, 3, 1, 1, 4}}},
      {"the suite's CSV up to 1999",
       {{"t.csv", kSuite + "1999-12-31,1,2,3,1,1,4\n2000-01-03,1,2,3,1,1,4\n"}},
       {"--to", "1999-12-31", "@t.csv", "@BRX.NDX"},
       {{991231, 1, 2, 3, 1, 1, 4}}},
      {"rows out of date order",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n2015-01-02,1,2,3,1,1,4\n2014-12-31,1,2,3,1,1,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "line 3: date 2014-12-31 is not after 2015-01-02, the date of the row before"},
      {"a day that breaks the record rules",
       {{"t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n2014-12-31,1,2,3,2,2,4\n"}},
       {"@t.csv", "@BRX.NDX"},
       {},
       "the day 2014-12-31: up volume 2 + down volume 2 is above the total volume 3"},
  };
}

// Turns a case's arguments into real paths, since the scratch directory is not known when the
// table is built. The rest of the argument after "@" is taken as the file name, so no argument can
// carry a literal "@".
std::vector<std::string> argsIn(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> placed;
  for (const std::string& arg : args) {
    const auto at = arg.find('@');
    // The text before "@" is kept, so "adv=@a.csv" becomes "adv=" followed by the full path of
    // a.csv, and a plain "@t.csv" becomes just its path. Arguments without "@", such as options
    // and their values, pass unchanged.
    placed.push_back(at == std::string::npos ? arg : arg.substr(0, at) + (dir / arg.substr(at + 1)).string());
  }
  return placed;
}

// Without a newline, find gives npos and substr returns the whole text, so a one-line message
// needs no special case.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Runs each case twice, first with --dry-run and then for real. Both runs must agree on success or
// refusal; the dry run is then checked by its record count and the real one by the records in the
// file.
TEST(ImportOutsideFiles, EachInputGivesItsRecordsOrItsRefusal) {
  for (const ImportCase& c : importCases()) {
    for (const bool dryRun : {true, false}) {
      // Made anew for each run, so that the real import starts without anything the dry run left
      // and an existing BRX.NDX can only come from the run being checked.
      ScratchDir dir;
      for (const auto& [name, content] : c.files) test::writeBytes(dir / name, content);
      std::vector<std::string> args = argsIn(dir, c.args);
      if (dryRun) args.insert(args.begin(), "--dry-run");
      const test::CommandResult result = test::runBrx("import", args);
      // A dry run writes nothing, whatever it finds.
      if (dryRun) {
        EXPECT_FALSE(std::filesystem::exists(dir / "BRX.NDX")) << c.name;
      }
      // A refusal is status 1, unlike the status 2 that the usage-error test expects, and must
      // leave no BRX.NDX in a real run either.
      if (!c.refusal.empty()) {
        EXPECT_EQ(result.status, 1) << c.name << "\n" << result.out;
        // Only the first line is searched because a refusal may go on: the one for a history
        // crossing 2000 adds two command lines.
        EXPECT_NE(firstLine(result.err).find(c.refusal), std::string::npos) << c.name << "\n" << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "BRX.NDX")) << c.name;
        continue;
      }
      ASSERT_EQ(result.status, 0) << c.name << "\n" << result.err;
      if (dryRun) {
        // The search text stops at "record" so that it fits both the singular and the plural.
        EXPECT_NE(result.out.find(std::to_string(c.records.size()) + " record"), std::string::npos)
            << c.name << "\n" << result.out;
        continue;
      }
      const std::vector<Fields> written = test::parseRecords(test::readBytes(dir / "BRX.NDX"));
      // Must stop the test on a difference, because the loop below indexes both lists by the
      // length of the written one.
      ASSERT_EQ(written.size(), c.records.size()) << c.name;
      for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(test::sameBits(written[i], c.records[i])) << c.name << ", record " << i + 1;
    }
  }
}

TEST(ImportOutsideFiles, TheDaysEachSeriesHadThatOthersLackedAreReported) {
  ScratchDir dir;
  test::writeBytes(dir / "a.csv", "20141230,1\n20141231,1\n20150102,1\n");
  test::writeBytes(dir / "b.csv", "20141231,2\n20150102,2\n");
  test::writeBytes(dir / "t.csv", "Date,UpVol,DownVol,Vol,OEX\n2014-12-30,1,1,3,4\n2014-12-31,1,1,3,4\n2015-01-02,1,1,3,4\n");
  const test::CommandResult result = test::runBrx(
      "import", argsIn(dir, {"adv=@a.csv", "dec=@b.csv", "@t.csv", "@BRX.NDX"}));
  ASSERT_EQ(result.status, 0) << result.err;
  // Compared whole, so the order is fixed too: inputs appear as on the command line, a series with
  // its "name=" and the table by path alone. The counts are 1 for a.csv and t.csv, whose
  // 2014-12-30 had no partner, and 0 for b.csv, whose days were both used.
  EXPECT_EQ(result.out, (dir / "BRX.NDX").string() + ": 2 records added, 2 in all\n" +
                            "days left out, lacking in another input: adv=" + (dir / "a.csv").string() +
                            " 1 (2014-12-30), dec=" + (dir / "b.csv").string() + " 0, " +
                            (dir / "t.csv").string() + " 1 (2014-12-30)\n");
}

// The refusal says which command lines import each side, and those lines do it.
TEST(ImportOutsideFiles, AHistoryCrossingTwoThousandIsRefusedWithTheCommandsForEachSide) {
  for (const bool suiteCsv : {true, false}) {
    ScratchDir dir;
    const std::string header = suiteCsv ? kSuite : "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n";
    test::writeBytes(dir / "t.csv", header + "1999-12-30,1,2,3,1,1,4\n1999-12-31,1,2,3,1,1,4\n2000-01-03,1,2,3,1,1,4\n");
    std::filesystem::create_directory(dir / "data");
    // The refused run has --dry-run, yet the suggested commands are expected without it, so that
    // running them does write.
    const test::CommandResult result =
        test::runBrx("import", {"--dry-run", (dir / "t.csv").string(), (dir / "data" / "BRX.NDX").string()});
    ASSERT_EQ(result.status, 1);
    std::vector<std::string> lines;
    std::istringstream text(result.err);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The message and one command for each side. Checked before lines[0] to lines[2] are read,
    // which would otherwise run past the end.
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_NE(lines[0].find(suiteCsv ? "line 4: date 2000-01-03 is not after 1999-12-31"
                                     : "the days run from 1999 into 2000"),
              std::string::npos)
        << lines[0];
    const std::string csv = (dir / "t.csv").string(), data = (dir / "data").string();
    // The suffix goes on the directory's name, so the older days land in "data-1900s" beside
    // "data", under the same file name BRX.NDX.
    EXPECT_EQ(lines[1], "  mkdir -p " + data + "-1900s && brx import --to 1999-12-31 " + csv + " " + data +
                            "-1900s/BRX.NDX");
    EXPECT_EQ(lines[2], "  brx import --from 2000-01-01 " + csv + " " + data + "/BRX.NDX");
    // Does the work of the suggested mkdir, as no shell is run here; the two imports below then
    // repeat the suggested arguments in the same order.
    std::filesystem::create_directory(data + "-1900s");
    ASSERT_EQ(test::runBrx("import", {"--to", "1999-12-31", csv, data + "-1900s/BRX.NDX"}).status, 0);
    ASSERT_EQ(test::runBrx("import", {"--from", "2000-01-01", csv, data + "/BRX.NDX"}).status, 0);
    // The two days of 1999 go to one side and the single day of 2000 to the other, so no row is
    // lost or stored twice.
    EXPECT_EQ(test::parseRecords(test::readBytes(data + "-1900s/BRX.NDX")).size(), 2u);
    EXPECT_EQ(test::parseRecords(test::readBytes(data + "/BRX.NDX")).size(), 1u);
  }
}

// The same path is tried both ways: as a bare argument its "=" makes it a usage error, while after
// "--" it is read as a table.
TEST(ImportOutsideFiles, AFileWhoseNameHoldsAnEqualsSignIsReadAfterADoubleDash) {
  ScratchDir dir;
  test::writeBytes(dir / "a=b.csv", kSuite + "2014-12-31,1,2,3,1,1,4\n");
  const std::string name = (dir / "a=b.csv").string();
  EXPECT_EQ(test::runBrx("import", {name, (dir / "BRX.NDX").string()}).status, 2);
  const test::CommandResult result = test::runBrx("import", {"--", name, (dir / "BRX.NDX").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::parseRecords(test::readBytes(dir / "BRX.NDX")).size(), 1u);
}

// The days 30 and 31 show that the month comes first, so no --date-format is needed.
TEST(ImportOutsideFiles, ADryRunShowsTheDaysAndTheFirstRowsAsStored) {
  ScratchDir dir;
  test::writeBytes(dir / "t.csv", "Date,Adv,Dec,Vol,UpVol,DownVol,Close\n"
                                  "12/30/2014,1,2,3,1,1,4.5\n12/31/2014,\"1,393\",2,3,1,1,4\n");
  const test::CommandResult result =
      test::runBrx("import", {"--dry-run", (dir / "t.csv").string(), (dir / "BRX.NDX").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  // The preview shows what was understood rather than what was typed: 12/30/2014 comes back as
  // 2014-12-30, the quoted "1,393" as 1393, and the header in the suite's spelling.
  EXPECT_EQ(result.out, (dir / "BRX.NDX").string() +
                            ": 2 records would be added, 2014-12-30 to 2014-12-31, 2 in all; --dry-run: nothing "
                            "written\nthe first rows as they would be stored:\n" + kSuite +
                            "2014-12-30,1,2,3,1,1,4.5\n2014-12-31,1393,2,3,1,1,4\n");
  // Listing the directory also catches a temporary file left behind, which a check for BRX.NDX
  // alone would miss.
  EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"t.csv"});
}

}  // namespace
}  // namespace zo::brx

namespace zo::brx {
namespace {

// Hundredths as the archive's text of them ("-120.48" from -12048).
std::string hundredths(long value) {
  // Both parts come from the absolute value and the sign is put in front separately. Otherwise -48
  // would lose its sign, as its whole part is 0; this way it gives "-0.48".
  const long whole = std::labs(value) / 100, part = std::labs(value) % 100;
  // A part below 10 needs its zero: 1205 is "12.05", not "12.5".
  return std::string(value < 0 ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") +
         std::to_string(part);
}

// Reads a decimal text without going through floating point: "329.12" gives 32912, "5.5" is padded
// to "50" and gives 550, and "7" gives 700. Digits past the second are cut off, not rounded. Meant
// for text without a minus sign, since the fraction is added to the whole part; std::stol throws
// if there are no digits before the point.
long inHundredths(const std::string& text) {
  const auto point = text.find('.');
  const std::string fraction = point == std::string::npos ? "00" : (text.substr(point + 1) + "00").substr(0, 2);
  return std::stol(text.substr(0, point)) * 100 + std::stol(fraction);
}

// The sample's sources as the archive publishes them: one file a series, "YYYYMMDD, value"
// lines, the unchanged volume made as total - up - down.
TEST(ImportOutsideFiles, TheSampleSplitIntoSeriesFilesImportsToTheSameRecordsAsItsCsv) {
  const std::filesystem::path sample = std::filesystem::path(ZO_TEST_DATA_DIR) / "breadth.csv";
  std::istringstream csv(test::readBytes(sample));
  std::map<std::string, std::string> series;
  std::string line;
  std::getline(csv, line);  // the header
  while (std::getline(csv, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    // The split above knows nothing of quotes, so this makes sure a row has exactly the seven
    // fields indexed below.
    ASSERT_EQ(f.size(), 7u) << line;
    // Takes the hyphens out of YYYY-MM-DD: "2014-12-31" becomes "20141231".
    const std::string day = f[0].substr(0, 4) + f[0].substr(5, 2) + f[0].substr(8, 2);
    series["advn"] += day + ", " + f[1] + "\n";
    series["decln"] += day + ", " + f[2] + "\n";
    series["advv"] += day + ", " + f[4] + "\n";
    series["declv"] += day + ", " + f[5] + "\n";
    // Subtracting whole hundredths keeps the result exact: 329.12 - 208.24 - 80.23 is 32912 -
    // 20824 - 8023 = 4065, written "40.65". The import has to add the three parts up to the
    // original total again, so a rounding error here could change the stored bits.
    series["unchv"] += day + ", " + hundredths(inHundredths(f[3]) - inHundredths(f[4]) - inHundredths(f[5])) + "\n";
    // Keeps the hyphenated date and has no space after the comma, unlike the other five series, so
    // the join must match days across two date forms.
    series["oex"] += f[0] + "," + f[6] + "\n";
  }
  ScratchDir dir;
  for (const auto& [name, text] : series) test::writeBytes(dir / ("NYSE_" + name + ".csv"), text);
  const auto file = [&](const char* name) { return (dir / ("NYSE_" + std::string(name) + ".csv")).string(); };
  const test::CommandResult joined = test::runBrx(
      "import", {"adv=" + file("advn"), "dec=" + file("decln"), "upvol=" + file("advv"), "downvol=" + file("declv"),
                 "unchvol=" + file("unchv"), "oex=" + file("oex"), (dir / "JOINED.NDX").string()});
  ASSERT_EQ(joined.status, 0) << joined.err;
  const test::CommandResult direct = test::runBrx("import", {sample.string(), (dir / "DIRECT.NDX").string()});
  ASSERT_EQ(direct.status, 0) << direct.err;
  const std::string joinedBytes = test::readBytes(dir / "JOINED.NDX");
  // Guards the comparison below, which two equally short or empty files would also pass.
  EXPECT_EQ(test::parseRecords(joinedBytes).size(), 742u);
  // Written as a plain truth check so that a failure does not print both binary files.
  EXPECT_TRUE(joinedBytes == test::readBytes(dir / "DIRECT.NDX"));
}

}  // namespace
}  // namespace zo::brx

namespace zo::brx {
namespace {

// These mistakes must be caught with status 2. The file a.csv exists and is readable, so the error
// cannot come from a missing input.
TEST(ImportOutsideFiles, ACommandLineThatNamesASeriesWronglyIsAUsageError) {
  ScratchDir dir;
  test::writeBytes(dir / "a.csv", "20141231,1\n");
  const std::string a = (dir / "a.csv").string(), file = (dir / "BRX.NDX").string();
  // Each entry pairs a command line with a part of the message it must give. Where an option is at
  // fault, the rest of the line is the same input and output.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"adv=" + a, "adv=" + a, file}, "adv= is given twice"},
      {{"vol=" + a, "unchvol=" + a, file}, "give vol= (the total volume) or unchvol="},
      {{"advances=" + a, file}, "\"advances\" is no series"},
      {{"--volume-unit", "lots", a, file}, "--volume-unit \"lots\" is none of shares, thousands, millions"},
      {{"--date-format", "D/M/Y", a, file}, "--date-format \"D/M/Y\" is none of YYYY-MM-DD"},
      {{"--from", "2015-01-02", "--to", "2015-01-01", a, file}, "--to 2015-01-01 is before --from 2015-01-02"},
      {{"--columns", "adv", a, file}, "--columns: \"adv\" is not NAME=COLUMN"},
  };
  for (const auto& [args, message] : cases) {
    const test::CommandResult result = test::runBrx("import", args);
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    // The cases share one directory, which works because none of them may write the output file.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
}  // namespace zo::brx
