// The writers of the settings files against one another: the chart program's rewrite of MEM1
// and SETVALS's printer choice, made while the other program had MEM1 read, both land; a
// DEF1 that another program saved after SETVALS built its screen is not overwritten. The
// programs run in the test's process; the other program's write is made as the user presses
// the key that leads to the write.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console_fixture.h"
#include "file_bytes.h"
#include "keys_with_a_change.h"
#include "temp_directory.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/plotrix/plotrix.h"
#include "zo/setvals/setvals.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/settings_files.h"
#include "zo/shared/writer_lock.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

constexpr const char* kDef1 = "45,9.25,2,18,12,.04,.7\r\n";

// A file replaced whole, as every settings writer replaces it.
void replaceWith(const fs::path& file, const std::string& bytes) {
  test::writeFileBytes(file.string() + ".other", bytes);
  fs::rename(file.string() + ".other", file);
}

// A program run in `dir` on a console that takes `keys` (and `extended` first), with
// `change` made as the key `when` is taken; it ends at its end of keys or at a switch.
template <typename Program>
void runWithAChange(const fs::path& dir, int handOver, std::vector<platform::KeyCode> keys,
                    platform::KeyCode when, std::function<void()> change, Program program) {
  test::ConsoleOver<test::KeysWithAChange> console(when, std::move(change));
  console.keys->addKeys(keys);
  platform::GraphicsCanvas canvas;
  platform::Machine machine{console.console, canvas, handOver};
  const test::WorkingIn working(dir);
  try {
    program(machine);
  } catch (const test::OutOfKeys&) {
  } catch (const platform::ProgramSwitchRequest&) {
  }
}

std::vector<platform::KeyCode> keysOf(std::string_view text) {
  std::vector<platform::KeyCode> keys;
  for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

TEST(SettingsWriters, APrinterChoiceKeepsTheLastRecordAChartWroteMeanwhile) {
  test::TempDir dir("zo-settings-writers");
  test::writeFileBytes(dir / "DEF1", kDef1);
  test::writeFileBytes(dir / "MEM1", "1250,-3,\"AB CD\",\"\",\"X\",\"9\"\r\n");
  std::vector<platform::KeyCode> keys{key::F3};
  for (const platform::KeyCode k : keysOf("L2Y")) keys.push_back(k);
  // The chart program ended a chart on record 700 while the printer screen was up.
  runWithAChange(
      dir.path(), 0, keys, 'Y', [&] { replaceWith(dir / "MEM1", "700,-3,\"AB CD\",\"\",\"X\",\"9\"\r\n"); },
      [](platform::Machine& machine) { setvals::runSetvals(machine); });
  EXPECT_EQ(test::fileBytes(dir / "MEM1"), "700,-3,\"AB CD\",\"\",\"L\",\"2\"\r\n");
  EXPECT_FALSE(fs::exists(dir / std::string(kWriterLockName)));
}

TEST(SettingsWriters, AChartsLastRecordKeepsThePrinterChosenMeanwhile) {
  test::TempDir dir("zo-settings-writers");
  test::writeFileBytes(dir / "DEF1", kDef1);
  test::writeFileBytes(dir / "MEM1", "650,70000,\"keep\",say \"hi\",\"E\",\"1\"\r\n");
  std::string days;
  for (int i = 0; i < 720; ++i) {
    appendRecord(days, DailyRecord{static_cast<float>(880104 + i), 700, 1500, 2000, 900, 1100, 300});
  }
  test::writeFileBytes(dir / "BRX.NDX", days);
  // SETVALS saved a laser printer on port 2 while the chart asked for its end record.
  runWithAChange(
      dir.path(), 3, keysOf("700\r"), key::Enter,
      [&] { replaceWith(dir / "MEM1", "650,70000,\"keep\",say \"hi\",\"L\",\"2\"\r\n"); },
      [](platform::Machine& machine) { plotrix::runPlotrix(machine); });  // to its indicator menu
  EXPECT_EQ(test::fileBytes(dir / "MEM1"), "700,70000,\"keep\",say \"hi\",\"L\",\"2\"\r\n");
}

TEST(SettingsWriters, DefaultsSavedByAnotherProgramSinceTheScreenWasBuiltAreNotOverwritten) {
  test::TempDir dir("zo-settings-writers");
  test::writeFileBytes(dir / "DEF1", kDef1);
  test::writeFileBytes(dir / "MEM1", "1250,0,\"\",\"\",\"E\",\"1\"\r\n");
  const std::string other = "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n";
  std::vector<platform::KeyCode> keys{key::Down, key::Space};
  for (const platform::KeyCode k : keysOf("31\rQ")) keys.push_back(k);
  std::string refusal;
  try {
    runWithAChange(
        dir.path(), 0, keys, 'Q', [&] { replaceWith(dir / "DEF1", other); },
        [](platform::Machine& machine) { setvals::runSetvals(machine); });
  } catch (const WriteRefused& refused) {
    refusal = refused.what();
  }
  EXPECT_EQ(refusal, "DEF1 WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.");
  EXPECT_EQ(test::fileBytes(dir / "DEF1"), other);
}

// The two writers of MEM1 many times at once, each setting its own items: every change lands,
// none undoes the other's, and the carried items come through every rewrite as they were.
TEST(SettingsWriters, MemoWritersAtTheSameTimeEachKeepTheOthersItems) {
  test::TempDir dir("zo-settings-writers");
  const fs::path memo = dir / "MEM1";
  test::writeFileBytes(memo, "1,70000,\" odd, \t text \",say \"hi\",\"E\",\"1\"\r\n");
  constexpr int kRounds = 150;
  // A failed write is a failure of the test, not the end of its process.
  const auto failures = [](const std::function<void()>& writes) {
    try {
      writes();
    } catch (const platform::PlatformError& error) {
      ADD_FAILURE() << error.what();
    }
  };
  std::thread chart([&] {
    failures([&] {
      for (int n = 1; n <= kRounds; ++n) changeUserMemo({.lastRecord = static_cast<std::int16_t>(n)}, memo);
    });
  });
  std::thread printer([&] {
    failures([&] {
      std::int16_t seen = 1;
      for (int n = 1; n <= kRounds; ++n) {
        changeUserMemo({.printerType = n % 2 == 0 ? 'L' : 'E', .printerPort = n % 2 == 0 ? '2' : '1'}, memo);
        // The chart's last record only grows: a printer choice that wrote back an older one
        // would have undone the chart's change.
        const std::int16_t now = loadUserMemo(memo).lastRecord;
        EXPECT_GE(now, seen) << "after printer choice " << n;
        seen = now;
      }
    });
  });
  chart.join();
  printer.join();
  EXPECT_EQ(test::fileBytes(memo), "150,70000,\" odd, \t text \",say \"hi\",\"L\",\"2\"\r\n");
}

}  // namespace
}  // namespace zo
