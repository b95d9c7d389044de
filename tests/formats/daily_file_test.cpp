/*
 * Pins down the daily file's format and the rules of `DailyFile`: 28-byte records without a
 * header, numbered from 1. Reads accept 1 to count, while writes also accept count + 1, which
 * appends. Most tests build their file through `writeRecord`, then check the size, the raw bytes
 * or what `readRecord` gives back. Refusals are compared as whole messages, and a refused write
 * must leave the disk as it was.
 */
#include "zo/shared/daily_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_directory.h"
#include "test_name.h"
#include "zo/platform/platform_error.h"

namespace zo {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// All values are exact as floats for the numbers used here, so `==` is a fair comparison. i = 630
// gives 880731, 1430, 70, 780.5, 80.25, 60.125 and 328.75; the first is a running number, not
// necessarily a real date.
DailyRecord dayNumber(int i) {
  return DailyRecord{static_cast<float>(880101 + i),
                     static_cast<float>(800 + i),
                     static_cast<float>(700 - i),
                     150.5f + static_cast<float>(i),
                     80.25f,
                     60.125f,
                     250.0f + static_cast<float>(i) / 8};
}

// A file of `count` records written slot by slot through writeRecord.
DailyFile fileOf(const TempDir& dir, int count) {
  DailyFile file(dir / "BRX.NDX");
  // The order matters: slot i is accepted only when i - 1 records already stand before it. With a
  // count of 0 nothing is written and no file appears.
  for (int i = 1; i <= count; ++i) file.writeRecord(i, dayNumber(i));
  return file;
}

std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::PlatformError& error) {
    return error.what();
  }
  return "no error";
}

// Both directions are checked against literal bytes, not against each other, so a byte order
// mistaken in the same way by encoder and decoder cannot cancel out.
TEST(DailyRecordBytes, FieldsAreLittleEndianFloatsInOrder) {
  const DailyRecord record{910805.0f, 1.0f, -2.0f, 0.5f, 0, 0, 0};
  const RecordBytes bytes = encodeRecord(record);
  // 910805 = 0x495E5D50, 1 = 0x3F800000, -2 = 0xC0000000, 0.5 = 0x3F000000
  const RecordBytes expected{0x50, 0x5D, 0x5E, 0x49, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                             0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F, 0,    0,    0,    0,
                             0,    0,    0,    0,    0,    0,    0,    0};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(decodeRecord(expected), record);
}

// 630 * 28 = 17640, which leaves no room for a header or trailer. The last record starts at 629 *
// 28 = 17612.
TEST(DailyFileLayout, SixHundredThirtyRecordsFillExactly17640Bytes) {
  TempDir dir;
  DailyFile file = fileOf(dir, 630);
  EXPECT_EQ(file.sizeInBytes(), 17640);
  EXPECT_EQ(file.recordCount(), 630);
  EXPECT_DOUBLE_EQ(file.exactRecordCount(), 630.0);
  const std::string bytes = readBytes(file.path());
  const RecordBytes last = encodeRecord(dayNumber(630));
  EXPECT_EQ(bytes.substr(17612), std::string(last.begin(), last.end()));
  EXPECT_EQ(file.readRecord(630), dayNumber(630));
  EXPECT_EQ(file.readRecord(1), dayNumber(1));
  EXPECT_EQ(file.readRecord(315), dayNumber(315));
}

TEST(DailyFileRoundTrip, ValuesComeBackBitForBit) {
  TempDir dir;
  DailyFile file(dir / "BRX.NDX");
  // The top mantissa bit is clear, which makes this a signalling NaN. Arithmetic on it would
  // normally set that bit and give 0x7FE12345, so the value has to travel as plain bits.
  const float nanWithPayload = std::bit_cast<float>(std::uint32_t{0x7FA12345});
  const DailyRecord odd{-0.0f,
                        nanWithPayload,
                        std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::infinity(),
                        969.15f,
                        1.0f / 3.0f,
                        -1e30f};
  file.writeRecord(1, dayNumber(1));
  file.writeRecord(2, odd);
  const DailyRecord back = file.readRecord(2);
  // Encoded bytes are compared because `==` on floats would fail for the NaN, which never equals
  // itself, and would take -0 and +0 for the same.
  EXPECT_EQ(encodeRecord(back), encodeRecord(odd));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.adv), 0x7FA12345u);
  EXPECT_TRUE(std::signbit(back.date));
}

// The values written carry numbers other than their slots (40 in slot 4, 20 in slot 2), so new
// content cannot be mistaken for old. The neighbours of slot 2 are read again to show that only
// its 28 bytes changed.
TEST(DailyFileWrite, CountPlusOneAppendsAndAnExistingSlotIsReplacedInPlace) {
  TempDir dir;
  DailyFile file = fileOf(dir, 3);
  file.writeRecord(4, dayNumber(40));
  EXPECT_EQ(file.recordCount(), 4);
  EXPECT_EQ(file.readRecord(4), dayNumber(40));
  file.writeRecord(2, dayNumber(20));
  EXPECT_EQ(file.recordCount(), 4);
  EXPECT_EQ(file.readRecord(1), dayNumber(1));
  EXPECT_EQ(file.readRecord(2), dayNumber(20));
  EXPECT_EQ(file.readRecord(3), dayNumber(3));
}

TEST(DailyFileWrite, FirstRecordCreatesAMissingFile) {
  TempDir dir;
  DailyFile file(dir / "BRX.NDX");
  EXPECT_FALSE(file.exists());
  // A missing file counts 0 records, so slot 1 is count + 1 and the append rule covers creation
  // too.
  EXPECT_EQ(file.recordCount(), 0);
  file.writeRecord(1, dayNumber(1));
  EXPECT_TRUE(file.exists());
  EXPECT_EQ(file.sizeInBytes(), 28);
}

// A record number that a file of 5 records must refuse. `reason` is only the end of the message;
// the test puts the operation and path before it.
struct Refusal {
  const char* what;
  std::int64_t record;
  const char* reason;
};

class DailyFileReadRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DailyFileReadRefusal, OutsideOneToCountIsAnErrorNamingFileAndRecord) {
  TempDir dir;
  DailyFile file = fileOf(dir, 5);
  const Refusal& c = GetParam();
  const std::string expected = "read record from " + (dir / "BRX.NDX").string() + ": " + c.reason;
  EXPECT_EQ(messageOf([&] { file.readRecord(c.record); }), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyFileReadRefusal,
                         ::testing::Values(Refusal{"zero", 0, "record 0 is outside 1 to 5"},
                                           Refusal{"negative", -3, "record -3 is outside 1 to 5"},
                                           Refusal{"past the end", 6, "record 6 is outside 1 to 5"}),
                         test::nameBy(&Refusal::what));

// Both ends of a range are included, so 2 to 5 gives 4 records and record n stands at index n - 2.
// The refusal names the end that lies outside; 4 to 3 has both ends inside and is refused because
// it is reversed.
TEST(DailyFileReadRange, GivesTheSameRecordsAsOneByOneAndRefusesARangeOutsideTheFile) {
  TempDir dir;
  DailyFile file = fileOf(dir, 5);
  const std::vector<DailyRecord> range = file.readRecords(2, 5);
  ASSERT_EQ(range.size(), 4u);
  for (std::int64_t n = 2; n <= 5; ++n) EXPECT_EQ(range[static_cast<std::size_t>(n - 2)], file.readRecord(n));
  const std::string prefix = "read record from " + file.path().string() + ": ";
  EXPECT_EQ(messageOf([&] { file.readRecords(0, 3); }), prefix + "record 0 is outside 1 to 5");
  EXPECT_EQ(messageOf([&] { file.readRecords(4, 6); }), prefix + "record 6 is outside 1 to 5");
  EXPECT_EQ(messageOf([&] { file.readRecords(4, 3); }), prefix + "records 4 to 3 hold none");
}

// With 5 records the highest slot for a write is 6, hence "1 to 6" here where reads say "1 to 5".
// Slot 7 would leave a gap at 6.
TEST(DailyFileWriteRefusal, BeyondCountPlusOneLeavesTheFileAlone) {
  TempDir dir;
  DailyFile file = fileOf(dir, 5);
  const std::string before = readBytes(file.path());
  EXPECT_EQ(messageOf([&] { file.writeRecord(7, dayNumber(7)); }),
            "write record to " + file.path().string() + ": record 7 is outside 1 to 6");
  EXPECT_EQ(messageOf([&] { file.writeRecord(0, dayNumber(0)); }),
            "write record to " + file.path().string() + ": record 0 is outside 1 to 6");
  EXPECT_EQ(readBytes(file.path()), before);
}

TEST(DailyFileMissing, ReadAndLaterSlotsFailWithTheSystemReason) {
  TempDir dir;
  DailyFile file(dir / "BRX.NDX");
  EXPECT_EQ(messageOf([&] { file.readRecord(1); }),
            "read record from " + file.path().string() + ": No such file or directory");
  // Only slot 1 may create the file. A write to slot 2 reports the missing file and must not leave
  // an empty one behind.
  EXPECT_EQ(messageOf([&] { file.writeRecord(2, dayNumber(2)); }),
            "write record to " + file.path().string() + ": No such file or directory");
  EXPECT_FALSE(file.exists());
}

TEST(DailyFileDamagedTail, APartialRecordIsNotCountedAndTheNextWriteCompletesIt) {
  TempDir dir;
  DailyFile file = fileOf(dir, 2);
  // Two records and 10 stray bytes make 56 + 10 = 66 bytes, so the whole count is 2 and the exact
  // one about 2.36.
  writeBytes(file.path(), readBytes(file.path()) + std::string(10, 'x'));
  EXPECT_EQ(file.sizeInBytes(), 66);
  EXPECT_EQ(file.recordCount(), 2);
  EXPECT_DOUBLE_EQ(file.exactRecordCount(), 66.0 / 28.0);
  EXPECT_EQ(messageOf([&] { file.readRecord(3); }),
            "read record from " + file.path().string() + ": record 3 is outside 1 to 2");
  // Slot 3 starts at 2 * 28 = 56, on top of the stray bytes, not after them at 66. The file
  // therefore ends at 84, exactly 3 records.
  file.writeRecord(3, dayNumber(3));
  EXPECT_EQ(file.sizeInBytes(), 84);
  EXPECT_EQ(file.readRecord(3), dayNumber(3));
}

// The first 630 days of the real breadth sample in tests/data, dates as YYMMDD.
std::vector<DailyRecord> realDays() {
  std::ifstream csv(std::string(ZO_TEST_DATA_DIR) + "/breadth.csv");
  std::vector<DailyRecord> days;
  std::string line;
  std::getline(csv, line);  // header
  // The size is tested first, so reading stops at 630 days. A missing or shorter sample gives
  // fewer, which the caller must check.
  while (days.size() < 630 && std::getline(csv, line)) {
    // With spaces for commas, `>>` can split the fields, and `dash` takes the two hyphens of the
    // date.
    std::replace(line.begin(), line.end(), ',', ' ');
    int year = 0, month = 0, day = 0;
    std::istringstream fields(line);
    char dash = 0;
    DailyRecord r;
    fields >> year >> dash >> month >> dash >> day >> r.adv >> r.dec >> r.vol >> r.upVol >> r.downVol >>
        r.oex;
    // 2012-12-03 becomes 12 * 10000 + 12 * 100 + 3 = 121203, which a float holds exactly.
    r.date = static_cast<float>((year % 100) * 10000 + month * 100 + day);
    days.push_back(r);
  }
  return days;
}

TEST(DailyFileRealData, SixHundredThirtyRealDaysRoundTripBitForBit) {
  const std::vector<DailyRecord> days = realDays();
  ASSERT_EQ(days.size(), 630u);
  TempDir dir;
  DailyFile file(dir / "BRX.NDX");
  // The vector counts from 0 and the slots from 1, hence the + 1. Going upwards makes each write
  // an append.
  for (std::size_t i = 0; i < days.size(); ++i) file.writeRecord(static_cast<std::int64_t>(i) + 1, days[i]);
  EXPECT_EQ(file.sizeInBytes(), 17640);
  EXPECT_EQ(file.readRecord(1).date, 121203.0f);
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(encodeRecord(file.readRecord(static_cast<std::int64_t>(i) + 1)), encodeRecord(days[i]));
  }
}

}  // namespace
}  // namespace zo
