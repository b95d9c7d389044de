/*
 * Checks the two settings files byte by byte: DEF1 with its seven numbers and MEM1 with its two
 * numbers and four texts. Most tests write exact bytes into a fresh temporary directory, load or
 * change them through the library, and compare the values or the resulting bytes. Two ways of
 * writing MEM1 are kept apart: saveUserMemo writes a whole memo from its values, while
 * changeUserMemo sets some items and carries the others as the file spells them. The failure tests
 * check the exact reason given and that a refused write leaves the old bytes in place.
 */
#include "zo/shared/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "temp_directory.h"
#include "test_name.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/numbers.h"
#include "zo/shared/writer_lock.h"

namespace zo {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// What a default ChartDefaults is written as. Fractions carry no zero before the point, so .05 and
// not 0.05.
const std::string kSuggestedDef1 = "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n";
const std::string kExampleMem1 = "1250,0,\"\",\"\",\"E\",\"1\"\r\n";

// Returns the PlatformError the action throws. If it throws nothing, the placeholder's "no error"
// makes the caller's comparison fail with a readable text. Exceptions of other types pass through
// and fail the test.
platform::PlatformError errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::PlatformError& error) {
    return error;
  }
  return platform::PlatformError("none", "none", "no error");
}

TEST(ChartDefaultsFile, SuggestedValuesAreWrittenAsSevenCrLfLines) {
  TempDir dir;
  saveChartDefaults(ChartDefaults{}, dir / "DEF1");
  EXPECT_EQ(readBytes(dir / "DEF1"), kSuggestedDef1);
  EXPECT_EQ(loadChartDefaults(dir / "DEF1"), ChartDefaults{});
}

struct Def1Layout {
  const char* what;
  const char* bytes;
};

class ChartDefaultsLayouts : public ::testing::TestWithParam<Def1Layout> {};

TEST_P(ChartDefaultsLayouts, ReadTheSameValues) {
  TempDir dir;
  writeBytes(dir / "DEF1", GetParam().bytes);
  EXPECT_EQ(loadChartDefaults(dir / "DEF1"), ChartDefaults{});
}

// Line ends, blanks and commas all separate numbers, and blank lines between them add no items. In
// the last layout 3E1 is 30, 08.50 is 8.5 and 2D1 is 20. Reading ends with the seventh number, so
// "rest,99" is never taken as a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartDefaultsLayouts,
    ::testing::Values(
        Def1Layout{"one line, commas", "30,8.5,3,20,10,.05,.6\r\n"},
        Def1Layout{"blanks between", "30 8.5 3 20 10 .05 .6"},
        Def1Layout{"blanks around commas", "  30 , 8.5,3 ,20,  10,.05,.6\r\n"},
        Def1Layout{"bare line feeds", "30\n8.5\n3\n20\n10\n.05\n.6\n"},
        Def1Layout{"no final line end", "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6"},
        Def1Layout{"blank lines between", "\r\n30\r\n\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n"},
        Def1Layout{"text after the last item", "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\nrest,99\r\n"},
        Def1Layout{"leading zeros and exponents", "3E1\r\n08.50\r\n3\r\n2D1\r\n10\r\n0.05\r\n.6\r\n"}),
    test::nameBy(&Def1Layout::what));

TEST(ChartDefaultsFile, HalfWayValueIsKeptAsTypedAndRoundsToEvenAsAWholeNumber) {
  TempDir dir;
  ChartDefaults d;
  // 20.5 is exact in single precision, so the file must give back the very same float. Rounding
  // happens only on conversion to a whole number, where the tie between 20 and 21 goes to the even
  // 20.
  d.longAverage = 20.5f;
  d.priceAverage = -7;
  saveChartDefaults(d, dir / "DEF1");
  EXPECT_EQ(readBytes(dir / "DEF1"), "-7\r\n8.5\r\n3\r\n20.5\r\n10\r\n.05\r\n.6\r\n");
  const ChartDefaults back = loadChartDefaults(dir / "DEF1");
  EXPECT_EQ(back.longAverage, 20.5f);
  EXPECT_EQ(toInt16(back.longAverage), 20);
  EXPECT_EQ(back.priceAverage, -7.0f);
}

TEST(UserMemoFile, ExampleMemoReadsAndWritesBackByteForByte) {
  TempDir dir;
  writeBytes(dir / "MEM1", kExampleMem1);
  const UserMemo memo = loadUserMemo(dir / "MEM1");
  EXPECT_EQ(memo, (UserMemo{1250, 0, "", "", "E", "1"}));
  saveUserMemo(memo, dir / "MEM1");
  EXPECT_EQ(readBytes(dir / "MEM1"), kExampleMem1);
}

// A change that would write the bytes MEM1 already holds leaves the file itself in place (no
// replacement, no flush); one that changes a byte replaces it.
TEST(UserMemoFile, AChangeToTheSameBytesLeavesTheFileAsItIs) {
  TempDir dir;
  const std::filesystem::path mem1 = dir / "MEM1";
  writeBytes(mem1, "1300,0,\"\",\"\",\"E\",\"1\"\r\n");
  // The inode tells a replaced file from an untouched one: renaming a temporary over MEM1 brings a
  // new inode, which comparing the contents alone could not show when the bytes are equal. The
  // lambda asks again on each call.
  const auto inodeOf = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(mem1.c_str(), &info), 0);
    return info.st_ino;
  };
  const auto before = inodeOf();
  changeUserMemo({.lastRecord = 1300}, mem1);
  changeUserMemo({.printerType = 'E', .printerPort = '1'}, mem1);
  EXPECT_EQ(inodeOf(), before) << "the same bytes: not replaced";
  EXPECT_EQ(readBytes(mem1), "1300,0,\"\",\"\",\"E\",\"1\"\r\n");
  changeUserMemo({.lastRecord = 1299}, mem1);
  EXPECT_NE(inodeOf(), before) << "a byte changed: replaced whole";
  EXPECT_EQ(readBytes(mem1), "1299,0,\"\",\"\",\"E\",\"1\"\r\n");
  // The same items in other bytes (blanks, no line end) are written as the rewrite writes them.
  writeBytes(mem1, "1299, 0,\"\",\"\",\"E\",\"1\"");
  // The value is already 1299, yet the file is rewritten: what decides is whether the bytes would
  // differ, not the items. The blank after the first comma goes and the line end is added.
  changeUserMemo({.lastRecord = 1299}, mem1);
  EXPECT_EQ(readBytes(mem1), "1299,0,\"\",\"\",\"E\",\"1\"\r\n");
}

TEST(UserMemoFile, ReservedItemsSurviveLoadAndSaveUnchanged) {
  TempDir dir;
  // The members stand in file order: last record, reserved number, two reserved texts, printer
  // type, printer port. The comma and the outer blanks in the third item survive because saved
  // texts are quoted.
  const UserMemo memo{-12, 31000, " spaced, with comma ", "x", "L", "2"};
  saveUserMemo(memo, dir / "MEM1");
  EXPECT_EQ(readBytes(dir / "MEM1"), "-12,31000,\" spaced, with comma \",\"x\",\"L\",\"2\"\r\n");
  UserMemo back = loadUserMemo(dir / "MEM1");
  EXPECT_EQ(back, memo);
  // A load, a change of one member and a save must not disturb the reserved items.
  back.lastRecord = 700;
  saveUserMemo(back, dir / "MEM1");
  const UserMemo again = loadUserMemo(dir / "MEM1");
  EXPECT_EQ(again.reservedNumber, memo.reservedNumber);
  EXPECT_EQ(again.reservedText1, memo.reservedText1);
  EXPECT_EQ(again.reservedText2, memo.reservedText2);
  EXPECT_EQ(again.lastRecord, 700);
}

struct Mem1Case {
  const char* what;
  const char* bytes;
  UserMemo memo;
};

class UserMemoReading : public ::testing::TestWithParam<Mem1Case> {};

TEST_P(UserMemoReading, FollowsTheItemRules) {
  TempDir dir;
  writeBytes(dir / "MEM1", GetParam().bytes);
  EXPECT_EQ(loadUserMemo(dir / "MEM1"), GetParam().memo);
}

// Ties go to the even neighbour, so 20.5 gives 20, 2.5 gives 2 and -1.5 gives -2, while 99999 is
// clamped to 32767. Unlike a number, an unquoted text does not end at a blank: "abc def" is one
// item, and the two commas after it enclose an empty one. The port is not checked on reading, so
// "3" comes through.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMemoReading,
    ::testing::Values(Mem1Case{"numbers into 16-bit items are rounded, halves to even",
                               "20.5,2.5,\"\",\"\",\"E\",\"1\"\r\n", UserMemo{20, 2, "", "", "E", "1"}},
                      Mem1Case{"numbers beyond a 16-bit item are clamped, negative halves to even",
                               "99999,-1.5,\"\",\"\",\"E\",\"1\"\r\n", UserMemo{32767, -2, "", "", "E", "1"}},
                      Mem1Case{"unquoted strings run to the next comma or line end", "5,0,abc def,,E,1\r\n",
                               UserMemo{5, 0, "abc def", "", "E", "1"}},
                      Mem1Case{"items spread over lines and anything after the last one",
                               "5\r\n0\r\n\"a\"\r\n\"b\"\r\n\"L\"\r\n\"2\"\r\nextra",
                               UserMemo{5, 0, "a", "b", "L", "2"}},
                      Mem1Case{"a port other than 1 or 2 is read as it stands",
                               "1,0,\"\",\"\",\"E\",\"3\"\r\n", UserMemo{1, 0, "", "", "E", "3"}}),
    test::nameBy(&Mem1Case::what));

// A rewrite of MEM1 sets its own items and carries every other one byte for byte as the file
// holds it: numbers as written (beyond 16 bits too), quoted texts with their quotes, unquoted
// texts as they ran, a double quote inside one among them.
struct Mem1Rewrite {
  const char* what;
  std::string before;
  UserMemoChange change;
  std::string after;
};

// The members not named stay unset, and an unset member means "carry the file's item". This change
// sets item 1 only; the next sets items 5 and 6 and leaves the record number alone.
const UserMemoChange kChartEndsAt700{.lastRecord = 700};
const UserMemoChange kLaserOnPort2{.printerType = 'L', .printerPort = '2'};

class UserMemoRewrite : public ::testing::TestWithParam<Mem1Rewrite> {};

TEST_P(UserMemoRewrite, CarriesTheItemsItDoesNotSetAsTheFileHoldsThem) {
  TempDir dir;
  writeBytes(dir / "MEM1", GetParam().before);
  changeUserMemo(GetParam().change, dir / "MEM1");
  EXPECT_EQ(readBytes(dir / "MEM1"), GetParam().after);
  // The lock is looked for by name beside MEM1, so it must be gone by the time changeUserMemo
  // returns.
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(kWriterLockName))) << "the lock let go";
}

// 70000 coming back whole shows that carried items do not pass through the 16-bit numbers of
// UserMemo, which would have made it 32767. Items that are set are written quoted even where the
// file had them bare, so E,1 becomes "L","2", but the same bare items stay bare when the chart
// rewrites item 1. Items spread over lines are joined with commas, and whatever follows the sixth
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMemoRewrite,
    ::testing::Values(
        Mem1Rewrite{"a number beyond 16 bits by the printer choice", "70000,70000,\"\",\"\",\"E\",\"1\"\r\n",
                    kLaserOnPort2, "70000,70000,\"\",\"\",\"L\",\"2\"\r\n"},
        Mem1Rewrite{"a number beyond 16 bits by the chart", "1250,70000,\"\",\"\",\"E\",\"1\"\r\n", kChartEndsAt700,
                    "700,70000,\"\",\"\",\"E\",\"1\"\r\n"},
        Mem1Rewrite{"numbers as written", "1.25E+3,-0.50,\"\",\"\",\"E\",\"1\"\r\n", kLaserOnPort2,
                    "1.25E+3,-0.50,\"\",\"\",\"L\",\"2\"\r\n"},
        Mem1Rewrite{"a quoted item of commas, blanks and a tab", "5,0,\" a,b ;\t, \",\"\xe9\",\"E\",\"1\"\r\n",
                    kChartEndsAt700, "700,0,\" a,b ;\t, \",\"\xe9\",\"E\",\"1\"\r\n"},
        Mem1Rewrite{"an unquoted item with a double quote inside", "5,0,say \"hi\",x \t,E,1\r\n", kChartEndsAt700,
                    "700,0,say \"hi\",x \t,E,1\r\n"},
        Mem1Rewrite{"unquoted printer items replaced by quoted ones", "5,0,say \"hi\",,E,1\r\n", kLaserOnPort2,
                    "5,0,say \"hi\",,\"L\",\"2\"\r\n"},
        Mem1Rewrite{"a printer type the screen does not offer, carried by the chart",
                    "5,0,\"\",\"\",\"Laser 4\",\"COM3\"\r\n", kChartEndsAt700,
                    "700,0,\"\",\"\",\"Laser 4\",\"COM3\"\r\n"},
        Mem1Rewrite{"items spread over lines, and what follows them, come back on one line",
                    "5\r\n0\r\n\"a\"\r\n\"b\"\r\n\"L\"\r\n\"2\"\r\nextra", kChartEndsAt700,
                    "700,0,\"a\",\"b\",\"L\",\"2\"\r\n"}),
    test::nameBy(&Mem1Rewrite::what));

// A MEM1 that reads but that no rewrite could write back (its items carried as they stand) is
// refused when read, naming the line, the item and what to mend: an empty item 6 without
// quotes, which a rewrite's line would end on.
TEST(UserMemoFile, OneThatCouldNotBeWrittenBackIsRefusedWhenRead) {
  TempDir dir;
  const struct {
    const char* bytes;
    const char* reason;
  } cases[] = {
      {"1250,0,\"\",\"\",\"E\",,\r\n",
       "line 1, item 6 is empty without quotes and could not be written back: write it as \"\""},
      {"1250\r\n0\r\n\"\"\r\n\"\"\n\"E\"\r,,",
       "line 6, item 6 is empty without quotes and could not be written back: write it as \"\""},
  };
  for (const auto& c : cases) {
    writeBytes(dir / "MEM1", c.bytes);
    const platform::PlatformError error = errorOf([&] { loadUserMemo(dir / "MEM1"); });
    EXPECT_EQ(error.file(), (dir / "MEM1").string());
    EXPECT_EQ(error.reason(), c.reason);
    // The change reads the file before it writes, so it meets the same refusal and the bytes stay
    // as they were.
    EXPECT_EQ(errorOf([&] { changeUserMemo(kChartEndsAt700, dir / "MEM1"); }).reason(), c.reason);
    EXPECT_EQ(readBytes(dir / "MEM1"), c.bytes) << "left as it was";
  }
  // Mended as the message says, it reads and is written back.
  writeBytes(dir / "MEM1", "1250,0,\"\",\"\",\"E\",\"\"\r\n");
  // A quoted empty text is a value like any other; only the bare form at the end of the line is
  // refused.
  EXPECT_EQ(loadUserMemo(dir / "MEM1").printerPort, "");
  // An empty item that is not the last is written back as it stands.
  writeBytes(dir / "MEM1", "1250,,,,\"E\",\"1\"\r\n");
  // Items 2 to 4 are empty here, the number among them, and the commas after them keep their
  // places.
  changeUserMemo(kLaserOnPort2, dir / "MEM1");
  EXPECT_EQ(readBytes(dir / "MEM1"), "1250,,,,\"L\",\"2\"\r\n");
}

TEST(ChartDefaultsFile, ASaveOverTheFileReadIsRefusedOnceAnotherProgramChangedIt) {
  TempDir dir;
  writeBytes(dir / "DEF1", "45,9.25,2,18,12,.04,.7\r\n");
  // The result holds the values and also stands for the file as it was read, which the guarded
  // save compares with the file's present state.
  const ChartDefaultsAsRead read = readChartDefaults(dir / "DEF1");
  EXPECT_EQ(read.values, (ChartDefaults{45, 9.25f, 2, 18, 12, .04f, .7f}));
  saveChartDefaultsOver(read, ChartDefaults{}, dir / "DEF1");
  EXPECT_EQ(readBytes(dir / "DEF1"), kSuggestedDef1) << "unchanged since it was read: saved";
  // Saved again over the bytes read first: they are no longer the file's.
  try {
    // The test's own first save plays the other program: it changed the bytes, so the same `read`
    // is now out of date. A caller that wants to save twice has to read again in between.
    saveChartDefaultsOver(read, ChartDefaults{1, 2, 3, 4, 5, 6, 7}, dir / "DEF1");
    ADD_FAILURE() << "not refused";
  } catch (const WriteRefused& refused) {
    // This refusal is a WriteRefused rather than a PlatformError, and its text names the file
    // without its directory.
    EXPECT_STREQ(refused.what(), "DEF1 WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.");
  }
  EXPECT_EQ(readBytes(dir / "DEF1"), kSuggestedDef1);
}

TEST(SettingsFileErrors, MissingFileIsReportedByName) {
  TempDir dir;
  const platform::PlatformError def1 = errorOf([&] { loadChartDefaults(dir / "DEF1"); });
  EXPECT_EQ(def1.operation(), "read settings");
  EXPECT_EQ(def1.file(), (dir / "DEF1").string());
  EXPECT_EQ(def1.reason(), "file not found");
  const platform::PlatformError mem1 = errorOf([&] { loadUserMemo(dir / "MEM1"); });
  EXPECT_EQ(mem1.file(), (dir / "MEM1").string());
  EXPECT_EQ(mem1.reason(), "file not found");
}

TEST(SettingsFileErrors, ShortFileSaysHowManyValuesItHolds) {
  TempDir dir;
  writeBytes(dir / "DEF1", "30\r\n8.5\r\n3\r\n20\r\n10\r\n");
  const platform::PlatformError def1 = errorOf([&] { loadChartDefaults(dir / "DEF1"); });
  EXPECT_EQ(def1.file(), (dir / "DEF1").string());
  EXPECT_EQ(def1.reason(), "holds 5 of the 7 values it needs");
  // The comma before the line end does not start a fifth item, so the count is 4. An empty item
  // counts only when another comma follows it, as in the line ending with "E",, above.
  writeBytes(dir / "MEM1", "1250,0,\"\",\"\",\r\n");
  EXPECT_EQ(errorOf([&] { loadUserMemo(dir / "MEM1"); }).reason(), "holds 4 of the 6 values it needs");
  // An empty file is told apart from a missing one: it is found, and holds 0 values.
  writeBytes(dir / "MEM1", "");
  EXPECT_EQ(errorOf([&] { loadUserMemo(dir / "MEM1"); }).reason(), "holds 0 of the 6 values it needs");
}

TEST(SettingsFileSave, FailedSaveLeavesTheOldFileWholeAndNoTemporaryBehind) {
  TempDir dir;
  writeBytes(dir / "DEF1", kSuggestedDef1);
  // The target is a directory: the temporary is written, the rename fails.
  std::filesystem::create_directory(dir / "MEM1");
  const platform::PlatformError error = errorOf([&] { saveUserMemo(UserMemo{}, dir / "MEM1"); });
  EXPECT_EQ(error.operation(), "write settings");
  EXPECT_EQ(error.file(), (dir / "MEM1").string());
  // No directory to write into: nothing can be written at all.
  EXPECT_EQ(errorOf([&] { saveChartDefaults(ChartDefaults{}, dir / "missing" / "DEF1"); }).operation(),
            "write settings");
  // A text item that could not be read back is refused before anything is touched.
  UserMemo badMemo;
  // A saved text is put between double quotes, so a quote inside it would end the item early when
  // read. changeUserMemo can carry such a text only because the file already holds it unquoted.
  badMemo.reservedText1 = "say \"hi\"";
  writeBytes(dir / "MEM1.txt", kExampleMem1);
  EXPECT_EQ(errorOf([&] { saveUserMemo(badMemo, dir / "MEM1.txt"); }).reason(),
            "a text item holds a double quote or a line end");
  EXPECT_EQ(readBytes(dir / "MEM1.txt"), kExampleMem1);
  EXPECT_EQ(readBytes(dir / "DEF1"), kSuggestedDef1);
  // Counting the entries also catches leftovers the name check would miss, such as a lock file or
  // a "missing" directory created by the failed save.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 3u);  // DEF1, MEM1 (the directory), MEM1.txt
}

TEST(SettingsFileSave, SaveReplacesTheWholeFile) {
  TempDir dir;
  // The old text is longer than the new one, so writing over it in place without cutting the file
  // would leave some of the twenty numbers behind the seventh line.
  writeBytes(dir / "DEF1", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n");
  saveChartDefaults(ChartDefaults{}, dir / "DEF1");
  EXPECT_EQ(readBytes(dir / "DEF1"), kSuggestedDef1);
}

}  // namespace
}  // namespace zo
