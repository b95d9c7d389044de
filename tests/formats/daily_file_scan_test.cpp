/*
 * Checks that reading a daily file through `DailyFileScan` gives the same records as
 * `DailyFile::readRecord`, whether the numbers rise or jump about. The files are laid down as raw
 * encoded records, so no test here depends on `writeRecord`. A scan takes hold of its file in the
 * constructor, which is where a missing file, pipe or device is refused; a bad record number is
 * refused later, by `date` or `record`. Refusals are compared as whole messages.
 */
#include "zo/shared/daily_file_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "temp_directory.h"
#include "zo/platform/platform_error.h"

namespace zo {
namespace {

using test::TempDir;

// More records than two blocks hold, so that the pass crosses block ends and reads a short
// last block.
constexpr std::int64_t kRecords = 2 * DailyFileScan::kBlockRecords + 5;

// Five of the seven values change with `i`, so a record taken from the wrong slot compares
// unequal. For i = 8 they are 100008, 808, 692, 158.5, 80.25, 60.125 and 251.
DailyRecord dayNumber(std::int64_t i) {
  const auto f = static_cast<float>(i);
  return DailyRecord{100000 + f, 800 + f, 700 - f, 150.5f + f, 80.25f, 60.125f, 250 + f / 8};
}

// Writes records 1 to `count`, then `tail` as it stands. The stream is flushed when it is
// destroyed on return, so the file is complete only once the caller has the result. A count of 0
// still creates an empty file, which is not the same case as a missing one.
DailyFile fileOf(const TempDir& dir, std::int64_t count, const std::string& tail = "") {
  const std::filesystem::path path = dir / "BRX.NDX";
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t i = 1; i <= count; ++i) {
    const RecordBytes bytes = encodeRecord(dayNumber(i));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  out << tail;
  return DailyFile(path);
}

// The fallback text matches no expected message, so an action that wrongly succeeds shows up as a
// failed comparison. Exceptions of other types pass through to the test.
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::PlatformError& error) {
    return error.what();
  }
  return "no error";
}

TEST(DailyFileScan, EveryRecordInOrderEqualsReadRecord) {
  TempDir dir;
  const DailyFile file = fileOf(dir, kRecords);
  DailyFileScan scan(file);
  ASSERT_EQ(scan.recordCount(), kRecords);
  for (std::int64_t n = 1; n <= kRecords; ++n) {
    ASSERT_EQ(scan.date(n), dayNumber(n).date) << "record " << n;
  }
  // The edges of the blocks: first and last record of the first block, first and last of the
  // second, and the short third block's end. The pass above finished at the last record, so asking
  // for record 1 also makes the scan go back.
  for (const std::int64_t n :
       {std::int64_t{1}, DailyFileScan::kBlockRecords, DailyFileScan::kBlockRecords + 1,
        2 * DailyFileScan::kBlockRecords, kRecords}) {
    EXPECT_EQ(scan.record(n), file.readRecord(n)) << "record " << n;
  }
}

TEST(DailyFileScan, RecordsOutOfOrderComeBackToo) {
  TempDir dir;
  const DailyFile file = fileOf(dir, kRecords);
  DailyFileScan scan(file);
  for (const std::int64_t n :
       {kRecords, std::int64_t{3}, DailyFileScan::kBlockRecords + 7, std::int64_t{2}}) {
    EXPECT_EQ(scan.record(n), dayNumber(n)) << "record " << n;
  }
}

TEST(DailyFileScan, OutsideOneToCountIsAnErrorAndAPartialTailIsNoRecord) {
  TempDir dir;
  // Five records of 28 bytes and 10 stray bytes make 150 bytes; 150 / 28 is 5 whole records, so
  // the tail must not become record 6.
  const DailyFile file = fileOf(dir, 5, std::string(10, 'x'));
  DailyFileScan scan(file);
  EXPECT_EQ(scan.recordCount(), 5);
  const std::string prefix = "read record from " + file.path().string() + ": ";
  EXPECT_EQ(messageOf([&] { scan.date(6); }), prefix + "record 6 is outside 1 to 5");
  EXPECT_EQ(messageOf([&] { scan.record(0); }), prefix + "record 0 is outside 1 to 5");
  EXPECT_EQ(scan.record(5), dayNumber(5)) << "a refusal leaves the scan usable";
}

TEST(DailyFileScan, MissingAndEmptyFiles) {
  TempDir dir;
  const DailyFile missing(dir / "BRX.NDX");
  EXPECT_EQ(messageOf([&] { DailyFileScan scan(missing); }),
            "read record from " + missing.path().string() + ": No such file or directory");
  // An empty file opens without complaint and fails only when a record is asked for. The message
  // has its own wording because a range "1 to 0" would make no sense.
  const DailyFile empty = fileOf(dir, 0);
  DailyFileScan scan(empty);
  EXPECT_EQ(scan.recordCount(), 0);
  EXPECT_EQ(messageOf([&] { scan.date(1); }), "read record from " + empty.path().string() +
                                                  ": record 1 asked for, but the file holds no records");
}

// A pipe or a device at the name is refused at once, never waited on for a writer or read
// without end.
TEST(DailyFileScan, APipeOrADeviceIsRefusedAtOnce) {
  TempDir dir;
  const DailyFile pipe(dir / "BRX.NDX");
  ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0600), 0);
  EXPECT_EQ(messageOf([&] { DailyFileScan scan(pipe); }),
            "read record from " + pipe.path().string() + ": is a pipe (FIFO), not a file");
  const DailyFile device("/dev/zero");
  EXPECT_EQ(messageOf([&] { DailyFileScan scan(device); }),
            "read record from /dev/zero: is a device, not a file");
}

}  // namespace
}  // namespace zo
