// The data directory's writer lock, and the check that a file is still the one a writer read.

#include "zo/shared/writer_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "file_bytes.h"
#include "temp_directory.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readBytes;
using test::writeBytes;

// An attempt that is refused lasts at least this long, so a small value keeps the tests that
// expect a refusal quick.
constexpr auto kShortPatience = 60ms;

// Tries to take the lock and gives back the refusal's text, or "" when it was taken. The lock
// taken here ends with the try block, so a successful probe holds nothing afterwards. Only
// WriteRefused is turned into text: a PlatformError passes through and fails the calling test.
std::string refusalOf(const fs::path& file, std::chrono::milliseconds patience = kShortPatience) {
  try {
    WriterLock second(file, patience);
  } catch (const WriteRefused& refused) {
    return refused.what();
  }
  return "";
}

TEST(WriterLock, ASecondWriterWaitsAMomentThenRefusesNamingTheHolder) {
  test::TempDir dir{"zo-lock"};
  // The lock needs a name to last until the end of the test; an unnamed temporary would let go on
  // this same line.
  const WriterLock first(dir / "BRX.NDX");
  const auto started = std::chrono::steady_clock::now();
  // The refusal names the file the holder changes, whichever file the second one wanted.
  EXPECT_EQ(refusalOf(dir / "MEM1"), "BRX.NDX IS BEING CHANGED BY ANOTHER PROGRAM (pid " +
                                          std::to_string(::getpid()) + "). TRY AGAIN WHEN IT HAS FINISHED.");
  // The clock was read before the attempt, so a refusal given without waiting would fail here.
  EXPECT_GE(std::chrono::steady_clock::now() - started, kShortPatience);
}

TEST(WriterLock, IsFreeAgainAndItsFileGoneWhenTheHolderLetsGo) {
  test::TempDir dir{"zo-lock"};
  { const WriterLock first(dir / "BRX.NDX"); }
  EXPECT_FALSE(fs::exists(dir / std::string(kWriterLockName)));
  EXPECT_EQ(refusalOf(dir / "BRX.NDX"), "");
}

TEST(WriterLock, AWriterThatFinishesWithinThePatienceIsWaitedFor) {
  test::TempDir dir{"zo-lock"};
  // The optional lets the lock be dropped at a chosen moment by another thread, and std::in_place
  // builds it where it stays, with no copy or move.
  std::optional<WriterLock> first(std::in_place, dir / "DEF1");
  std::thread release([&first] {
    std::this_thread::sleep_for(100ms);
    first.reset();
  });
  // The holder lets go after about 100 ms. The default patience of 60 ms could run out before
  // that, so this attempt is given 5 s.
  EXPECT_EQ(refusalOf(dir / "BRX.NDX", 5s), "");
  // The thread refers to the local first, so it has to end before first goes out of scope.
  release.join();
}

TEST(WriterLock, DiesWithItsHolder) {
  test::TempDir dir{"zo-lock"};
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The byte is written only once the lock is held, so the parent's read cannot return too
    // early. The child then sleeps until SIGKILL, which runs no destructor: nothing in the child
    // tidies up.
    const WriterLock held(dir / "BRX.NDX");
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_NE(refusalOf(dir / "BRX.NDX"), "") << "the live holder keeps it";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The killed holder leaves its lock file, but no lock: the next writer takes it at once.
  EXPECT_TRUE(fs::exists(dir / std::string(kWriterLockName)));
  EXPECT_EQ(refusalOf(dir / "BRX.NDX"), "");
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(WriterLock, AFileReachedThroughALinkIsLockedWhereItLies) {
  test::TempDir dir{"zo-lock"};
  fs::create_directory(dir / "data");
  fs::create_directory(dir / "elsewhere");
  writeBytes(dir / "elsewhere" / "BRX.NDX", "");
  fs::create_symlink(dir / "elsewhere" / "BRX.NDX", dir / "data" / "BRX.NDX");
  // Held in elsewhere, where the file really lies. The link data/BRX.NDX leads to that same lock
  // and is refused, while data/MEM1 is no link and is locked in data.
  const WriterLock byItsOwnName(dir / "elsewhere" / "BRX.NDX");
  EXPECT_NE(refusalOf(dir / "data" / "BRX.NDX"), "");
  EXPECT_EQ(refusalOf(dir / "data" / "MEM1"), "") << "the link's own directory has a lock of its own";
}

TEST(WriterLock, ALinkAtTheLockNameIsRefusedAndItsTargetLeftAlone) {
  test::TempDir dir{"zo-lock"};
  writeBytes(dir / "precious", "keep me");
  fs::create_symlink(dir / "precious", dir / std::string(kWriterLockName));
  // This is a PlatformError and not a WriteRefused: the name cannot be used as a lock, which is
  // different from another writer being busy.
  EXPECT_THROW(WriterLock(dir / "BRX.NDX"), platform::PlatformError);
  EXPECT_EQ(readBytes(dir / "precious"), "keep me");
}

// What an interrupted replacement left beside the file is removed at a start only while no
// other writer is at work: then it may be that writer's new content.
TEST(WriterLock, LeftoversBesideAFileAreRemovedOnlyWhileNoOtherWriterIsAtWork) {
  test::TempDir dir{"zo-lock"};
  const fs::path leftover = dir / ".BRX.NDX.zo-Ab12Cd";
  writeBytes(leftover, "new content");
  {
    const WriterLock other(dir / "BRX.NDX");
    // With the lock taken this call neither throws nor removes anything; the leftover simply stays
    // for a later start.
    removeStaleReplacementsWhileNoOtherWriter(dir / "BRX.NDX");
    EXPECT_TRUE(fs::exists(leftover));
  }
  removeStaleReplacementsWhileNoOtherWriter(dir / "BRX.NDX");
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_FALSE(fs::exists(dir / std::string(kWriterLockName)));
}

TEST(FileSnapshot, AWriteIsRefusedOnceAnotherFileOrLengthStandsAtTheName) {
  test::TempDir dir{"zo-lock"};
  const fs::path file = dir / "BRX.NDX";
  EXPECT_NO_THROW(requireUnchanged(file, snapshotOf(file))) << "missing then, missing now";
  writeBytes(file, std::string(56, 'a'));
  const FileSnapshot seen = snapshotOf(file);
  EXPECT_NO_THROW(requireUnchanged(file, seen));

  struct Change {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const fs::path&);
  };
  const Change changes[] = {
      {"grown", [](const fs::path& f) { writeBytes(f, std::string(84, 'a')); }},
      {"replaced by a rename",
       [](const fs::path& f) {
         // The new file has the same 56 bytes as the old one, so neither length nor content tells
         // them apart; only the file's identity does.
         writeBytes(f.string() + ".new", std::string(56, 'a'));
         fs::rename(f.string() + ".new", f);
       }},
      {"removed", [](const fs::path& f) { fs::remove(f); }},
  };
  for (const Change& change : changes) {
    // Written again for each change, so that each starts from an existing file of 56 bytes
    // whatever the change before it did.
    writeBytes(file, std::string(56, 'a'));
    const FileSnapshot before = snapshotOf(file);
    change.make(file);
    try {
      requireUnchanged(file, before);
      ADD_FAILURE() << change.what << ": not refused";
    } catch (const WriteRefused& refused) {
      EXPECT_STREQ(refused.what(), "BRX.NDX WAS CHANGED BY ANOTHER PROGRAM SINCE IT WAS READ. NOTHING WAS WRITTEN.")
          << change.what;
    }
  }
}

TEST(FileSnapshot, ALoopOfLinksAtTheNameIsNamedAsOne) {
  test::TempDir dir{"zo-lock"};
  // Relative targets are looked up in the link's own directory, so a leads to b and b back to a.
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  try {
    (void)snapshotOf(dir / "a");
    ADD_FAILURE() << "a loop of links taken for a file";
  } catch (const platform::PlatformError& error) {
    EXPECT_NE(std::string(error.what()).find("the name is a loop of symbolic links"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace zo
