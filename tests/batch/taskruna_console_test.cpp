// TASKRUNA on a console in memory: the title is presented before the shell runs, and the
// screen is cleared once the shell returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "console_fixture.h"
#include "temp_directory.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/taskruna/taskruna.h"

namespace zo::taskruna {
namespace {

namespace fs = std::filesystem;

// The batch file succeeds, so nothing waits for a key on this process's own input.
TEST(TaskrunaConsole, TheScreenIsClearedWhenTheBatchFileReturns) {
  test::TempDir dir{"zo-taskruna"};
  std::ofstream(dir / "TASKRUNACH.BAT") << "echo ran > ran.txt\n";
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());

  test::ConsoleFixture f;
  f.console.setColor(14, 1);
  f.console.write("LEFT OVER");
  platform::GraphicsCanvas canvas;
  platform::Machine machine{f.console, canvas, 0};
  runTaskruna(machine);
  fs::current_path(before);

  ASSERT_FALSE(f.record.presents.empty());
  const platform::Screen& titled = f.record.presents.back().second;
  EXPECT_EQ(titled.at(1, 1).ch, 'B');
  EXPECT_EQ(titled.at(1, 27).ch, '.');
  EXPECT_EQ(f.record.suspends, 1);
  EXPECT_EQ(f.record.resumes, 1);
  ASSERT_EQ(f.record.events.size(), 1u);
  EXPECT_EQ(f.record.events[0].first, "shell");
  EXPECT_EQ(f.record.events[0].second.rfind("status 0: ", 0), 0u) << f.record.events[0].second;
  EXPECT_TRUE(fs::exists(dir / "ran.txt"));
  for (const platform::Cell& cell : f.console.screen().cells) {
    EXPECT_EQ(cell.ch, ' ');
    EXPECT_EQ(cell.fg, 7);
    EXPECT_EQ(cell.bg, 0);
  }
}

}  // namespace
}  // namespace zo::taskruna
