/*
 * Runs the keyin program on scripted keys in a temporary work directory and gathers what it left
 * there. The input files are put in place first, then the session runs, and the screens, the daily
 * file and the directory's names are read while the directory object is still alive. A run beside
 * another writer puts the session on a second thread, while the calling thread holds the lock and
 * watches the trace file.
 */
#include "keyin_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "keyin_fixtures.h"
#include "temp_directory.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin::testing {
namespace {

namespace fs = std::filesystem;

}  // namespace

// One program directory for the whole test program: KEYIN and the stand-in menu.
const fs::path& keyinProgramDirectory() {
  // Made by the first call and shared by the later ones, as a static is initialised once.
  static const std::unique_ptr<test::TempDir> dir = [] {
    auto made = std::make_unique<test::TempDir>("zo-keyin-bin");
    fs::copy_file(fs::path(ZO_BIN_DIR) / "keyin", *made / "keyin");
    const fs::path menu = *made / "vadoz";
    std::ofstream(menu) << "#!/bin/sh\nexit 0\n";
    // A file made through ofstream has no execute permission, and the menu must be startable.
    fs::permissions(menu, fs::perms::owner_all);
    return made;
  }();
  return dir->path();
}

std::size_t KeyinRun::indexShowing(std::string_view text, std::size_t from) const {
  for (std::size_t i = from; i < screens.size(); ++i)
    if (screens[i].contains(text)) return i;
  return screens.size();
}

const test::TraceScreen* KeyinRun::screenShowing(std::string_view text, std::size_t from) const {
  const std::size_t index = indexShowing(text, from);
  // The pointer leads into `screens`, so it is good only while this KeyinRun lives and keeps them
  // unchanged.
  return index < screens.size() ? &screens[index] : nullptr;
}

bool KeyinRun::switchedTo(std::string_view programFile) const {
  const std::vector<std::string> all = result.switches();
  return std::find(all.begin(), all.end(), programFile) != all.end();
}

namespace {

void putFiles(const fs::path& work, const KeyinFiles& files, const std::vector<std::string>& otherFiles) {
  if (files.daily) writeBytes(work / "BRX.NDX", *files.daily);
  if (files.download) writeBytes(work / "BRX.TXT", *files.download);
  for (const std::string& name : otherFiles) {
    if (name.ends_with('/')) {
      fs::create_directory(work / name);
    } else if (name.ends_with('|')) {
      ::mkfifo((work / name.substr(0, name.size() - 1)).c_str(), 0600);
    } else {
      writeBytes(work / name, "");
    }
  }
}

test::SessionSetup setupIn(const fs::path& work, const std::string& keys) {
  test::SessionSetup setup;
  setup.program = "keyin";
  setup.workDir = work;
  setup.keys = keys;
  setup.binDir = keyinProgramDirectory();
  setup.timeout = std::chrono::seconds(30);
  return setup;
}

KeyinRun resultIn(const fs::path& work, test::SessionResult result) {
  KeyinRun run;
  run.result = std::move(result);
  run.screens = run.result.screens();
  if (fs::exists(work / "BRX.NDX")) run.dailyAfter = readBytes(work / "BRX.NDX");
  for (const auto& entry : fs::directory_iterator(work))
    run.directoryAfter.push_back(entry.path().filename());
  // A directory iterator promises no order, so the names are sorted to compare equal from run to
  // run.
  std::sort(run.directoryAfter.begin(), run.directoryAfter.end());
  return run;
}

std::string textOf(const fs::path& path) {
  // A file that does not exist yet reads as empty text, so the trace can be polled before the
  // program has made it.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

KeyinRun runKeyin(const std::string& keys, const KeyinFiles& files,
                  const std::vector<std::string>& otherFiles) {
  const test::TempDir work("zo-keyin-work");
  putFiles(work.path(), files, otherFiles);
  return resultIn(work.path(), test::runSession(setupIn(work.path(), keys)));
}

KeyinRun runKeyinBesideAWriter(const std::string& keys, const KeyinFiles& files, std::string_view shown,
                               const std::function<void(const fs::path&)>& change) {
  const test::TempDir work("zo-keyin-work");
  const test::TempDir traceDir("zo-keyin-trace");
  putFiles(work.path(), files, {});
  test::SessionSetup setup = setupIn(work.path(), keys);
  const fs::path trace = traceDir / "trace.txt";
  setup.environment.emplace_back("ZO201_TRACE", trace.string());
  // Taken before the thread starts, so KEYIN cannot get the lock first; the optional allows it to
  // be let go early.
  std::optional<WriterLock> other(std::in_place, work / "BRX.NDX");
  test::SessionResult result;
  std::thread keyin([&] { result = test::runSession(setup); });
  if (change) {
    // After 20 s the wait gives up and the change is made anyway, so a screen that never comes
    // does not hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (textOf(trace).find(shown) == std::string::npos && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    change(work.path());
    // Let go only after the change, so a KEYIN waiting for the lock meets the changed files.
    other.reset();
  }
  keyin.join();
  // Without a change the lock is held up to here; it must be gone before resultIn lists the
  // directory.
  other.reset();
  result.trace = textOf(trace);  // the run's trace went to the file watched
  return resultIn(work.path(), std::move(result));
}

}  // namespace zo::keyin::testing
