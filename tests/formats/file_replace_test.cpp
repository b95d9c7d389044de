// The safe whole-file replacement and the bounded whole-file reader.

#include "zo/platform/file_replace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "file_bytes.h"
#include "temp_directory.h"
#include "zo/platform/platform_error.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using platform::PlatformError;

using test::readBytes;
using test::writeBytes;

// Every name in the directory, to see that no temporary file stayed behind.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

template <typename Step>
std::string refusalOf(Step step) {
  try {
    step();
  } catch (const PlatformError& error) {
    return error.what();
  }
  return "not refused";
}

TEST(ReplaceFile, NewContentReplacesTheOldAndKeepsItsPermissions) {
  test::TempDir dir;
  writeBytes(dir / "BRX.NDX", "old");
  ::chmod((dir / "BRX.NDX").c_str(), 0640);
  replaceFileContents(dir / "BRX.NDX", "new content");
  EXPECT_EQ(readBytes(dir / "BRX.NDX"), "new content");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "BRX.NDX").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BRX.NDX"});
}

TEST(ReplaceFile, AMissingFileIsCreated) {
  test::TempDir dir;
  replaceFile(dir / "DEF1", [](FileSink& sink) {
    sink.write("30\r\n");
    sink.write("8.5\r\n");
  });
  EXPECT_EQ(readBytes(dir / "DEF1"), "30\r\n8.5\r\n");
}

TEST(ReplaceFile, ALinkStaysAndTheFileItNamesIsReplaced) {
  test::TempDir dir;
  fs::create_directory(dir / "data");
  writeBytes(dir / "data" / "real.ndx", "old");
  fs::create_symlink("data/real.ndx", dir / "BRX.NDX");
  replaceFileContents(dir / "BRX.NDX", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "BRX.NDX"));
  EXPECT_EQ(readBytes(dir / "data" / "real.ndx"), "new");
  EXPECT_EQ(namesIn(dir / "data"), std::vector<std::string>{"real.ndx"});
}

// A link whose file is not made yet (a daily file kept elsewhere, still to be filled): the
// file is made where the link leads and the link stays; a link into a missing directory is
// refused and stays as it was.
TEST(ReplaceFile, ALinkToAFileNotMadeYetMakesThatFileAndStays) {
  test::TempDir dir;
  fs::create_directory(dir / "data");
  fs::create_symlink("data/new.ndx", dir / "BRX.NDX");
  fs::create_symlink("BRX.NDX", dir / "LINK.NDX");  // a link to the link
  fs::create_symlink("nowhere/x.ndx", dir / "MEM1");
  replaceFileContents(dir / "LINK.NDX", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.NDX"));
  EXPECT_TRUE(fs::is_symlink(dir / "BRX.NDX"));
  EXPECT_EQ(readBytes(dir / "data" / "new.ndx"), "new");
  EXPECT_EQ(namesIn(dir / "data"), std::vector<std::string>{"new.ndx"});

  EXPECT_NE(refusalOf([&] { replaceFileContents(dir / "MEM1", "x"); }), "not refused");
  EXPECT_TRUE(fs::is_symlink(dir / "MEM1"));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"BRX.NDX", "LINK.NDX", "MEM1", "data"}));
}

TEST(ReplaceFile, ATargetThatIsNoRegularFileIsRefusedAndLeftAlone) {
  test::TempDir dir;
  fs::create_directory(dir / "BRX.NDX");
  ASSERT_EQ(::mkfifo((dir / "MEM1").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "DEF1");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"BRX.NDX", "is a directory, not a file"},
               {"MEM1", "is a pipe (FIFO), not a file"},
               {"DEF1", "is a device, not a file"}};
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { replaceFileContents(dir / c.name, "x"); }),
              "replace " + (dir / c.name).string() + ": " + c.reason);
  }
  EXPECT_TRUE(fs::is_directory(dir / "BRX.NDX"));
  EXPECT_TRUE(fs::is_fifo(dir / "MEM1"));
  EXPECT_TRUE(fs::is_symlink(dir / "DEF1"));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"BRX.NDX", "DEF1", "MEM1"}));
}

// What `step` says when run by a user who may not write dir/BRX.NDX but may write the
// directory (so that a rename alone would succeed), with dir as the working directory. Run as
// root, the step runs in a child process as the unprivileged user 65534 (kNoOtherUser when the
// system does not let root become it, as in some containers); otherwise the file is made
// read-only for this user.
constexpr std::string_view kNoOtherUser = "could not become user 65534";

std::string refusalForAnotherUsersFile(const fs::path& dir, const std::function<void()>& step) {
  if (::geteuid() != 0) {
    ::chmod((dir / "BRX.NDX").c_str(), 0444);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const std::string refusal = refusalOf(step);
    fs::current_path(before);
    return refusal;
  }
  ::chmod(dir.c_str(), 0777);
  ::chmod((dir / "BRX.NDX").c_str(), 0644);
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const bool dropped = ::chdir(dir.c_str()) == 0 && ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
    const std::string refusal = dropped ? refusalOf(step) : std::string(kNoOtherUser);
    const ssize_t put = ::write(channel[1], refusal.data(), refusal.size());
    ::_exit(put == static_cast<ssize_t>(refusal.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string refusal;
  char buffer[256];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    refusal.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return refusal;
}

TEST(ReplaceFile, AFileItsUserMayNotWriteIsRefusedAndLeftAlone) {
  const struct {
    const char* how;
    std::function<void()> step;
  } cases[] = {{"through a temporary name of its own", [] { replaceFileContents("BRX.NDX", "new"); }},
               {"through a fixed temporary name",
                [] { replaceFileThrough("BRX.NDX", "BRX.$$$", [](FileSink& sink) { sink.write("new"); }); }}};
  for (const auto& c : cases) {
    test::TempDir dir;
    writeBytes(dir / "BRX.NDX", "old");
    const std::string refusal = refusalForAnotherUsersFile(dir.path(), c.step);
    if (refusal == kNoOtherUser) GTEST_SKIP() << refusal;
    EXPECT_EQ(refusal, "replace BRX.NDX: Permission denied") << c.how;
    EXPECT_EQ(readBytes(dir / "BRX.NDX"), "old") << c.how;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BRX.NDX"}) << c.how;
    ::chmod((dir / "BRX.NDX").c_str(), 0644);
  }
}

TEST(ReplaceFile, TheNewFileKeepsTheOwnerOfTheOld) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  test::TempDir dir;
  writeBytes(dir / "BRX.NDX", "old");
  ASSERT_EQ(::chown((dir / "BRX.NDX").c_str(), 65534, 65534), 0);
  replaceFileThrough(dir / "BRX.NDX", "BRX.$$$", [](FileSink& sink) { sink.write("new"); });
  replaceFileContents(dir / "BRX.NDX", "newer");
  EXPECT_EQ(readBytes(dir / "BRX.NDX"), "newer");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "BRX.NDX").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

TEST(ReplaceFile, AWriterThatFailsLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  writeBytes(dir / "BRX.NDX", "old");
  EXPECT_THROW(replaceFile(dir / "BRX.NDX",
                           [](FileSink& sink) {
                             sink.write("half of it");
                             throw std::runtime_error("interrupted");
                           }),
               std::runtime_error);
  EXPECT_EQ(readBytes(dir / "BRX.NDX"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BRX.NDX"});
}

// Bytes that differ from offset to offset, so that a piece copied from the wrong place shows.
std::string patternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 7;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Where the bytes a copy takes come from: a file beside the target, or a memory file on a file
// system of its own.
enum class Source { BesideTheTarget, InMemory };

class OpenSource {
 public:
  OpenSource(Source kind, const fs::path& dir, const std::string& bytes) {
    if (kind == Source::BesideTheTarget) {
      writeBytes(dir / "source", bytes);
      fd_ = ::open((dir / "source").c_str(), O_RDONLY | O_CLOEXEC);
    } else {
      fd_ = ::memfd_create("source", MFD_CLOEXEC);
      EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    EXPECT_GE(fd_, 0);
  }
  OpenSource(const OpenSource&) = delete;
  OpenSource& operator=(const OpenSource&) = delete;
  ~OpenSource() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

class CopyFrom : public ::testing::TestWithParam<Source> {};

// Pieces at odd offsets and of odd lengths, across page boundaries and past the point where the
// disk is asked to start writing (1 MiB), between bytes written as they are: small pieces go
// through a buffer, large ones (64 KiB and more) straight from a mapping of the source.
// However often the disk is asked to start writing (after every byte, every page, every
// 256 KiB, the default; a step below one byte is one byte), the content lands whole.
TEST(ReplaceFile, EveryFlushStepLandsTheSameContent) {
  const std::string content = patternBytes(1'000'003);
  for (const std::int64_t step :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{4096}, std::int64_t{256} << 10, kDefaultFlushStep}) {
    test::TempDir dir;
    writeBytes(dir / "BRX.NDX", "old");
    replaceFile(
        dir / "BRX.NDX",
        [&](FileSink& sink) {
          for (std::size_t at = 0, piece = 1; at < content.size(); at += piece, piece = piece * 3 + 1)
            sink.write(std::string_view(content).substr(at, piece));
        },
        step);
    EXPECT_EQ(readBytes(dir / "BRX.NDX"), content) << "step " << step;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BRX.NDX"}) << "step " << step;
  }
}

TEST_P(CopyFrom, PiecesOfAnotherFileLandInOrderBetweenWrites) {
  test::TempDir dir;
  const std::string source = patternBytes(3'000'000);
  const OpenSource open(GetParam(), dir.path(), source);
  writeBytes(dir / "BRX.NDX", "old");
  const std::pair<std::int64_t, std::int64_t> pieces[] = {
      {28, 4068},           {4096, 1},       {0, 28}, {4095, 2},
      {100'001, 1'500'000}, {2'999'972, 28}, {5, 0},  {1'600'001, 1'399'999}};
  std::string expected;
  replaceFile(dir / "BRX.NDX", [&](FileSink& sink) {
    for (const auto& [offset, length] : pieces) {
      sink.write("|");
      sink.copyFrom(open.fd(), "source", offset, length);
      expected += "|" + source.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }
  });
  EXPECT_EQ(readBytes(dir / "BRX.NDX"), expected);
}

TEST_P(CopyFrom, ASourceThatEndsSoonerIsRefusedAndTheTargetStays) {
  const std::pair<std::int64_t, std::int64_t> pieces[] = {
      {299'000, 1'001}, {100'000, 200'001}, {0, 300'001}, {300'000, 1}, {400'000, 100'000}};
  for (const auto& [offset, length] : pieces) {
    test::TempDir dir;
    const OpenSource open(GetParam(), dir.path(), patternBytes(300'000));
    writeBytes(dir / "BRX.NDX", "old");
    const std::string refusal = refusalOf([&] {
      replaceFile(dir / "BRX.NDX",
                  [&](FileSink& sink) { sink.copyFrom(open.fd(), "source", offset, length); });
    });
    EXPECT_NE(refusal.find("source"), std::string::npos) << offset << "+" << length << ": " << refusal;
    EXPECT_NE(refusal.find("became shorter"), std::string::npos)
        << offset << "+" << length << ": " << refusal;
    EXPECT_EQ(readBytes(dir / "BRX.NDX"), "old");
    EXPECT_EQ(namesIn(dir.path()).size(), GetParam() == Source::BesideTheTarget ? 2u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, CopyFrom, ::testing::Values(Source::BesideTheTarget, Source::InMemory),
                         [](const ::testing::TestParamInfo<Source>& param) {
                           return param.param == Source::BesideTheTarget ? std::string("BesideTheTarget")
                                                                         : std::string("InMemory");
                         });

TEST(ReadWholeFile, ReadsARegularFileAndRefusesWhatIsNone) {
  test::TempDir dir;
  writeBytes(dir / "BRX.TXT", "0123456789");
  EXPECT_EQ(readWholeFile(dir / "BRX.TXT", 10), "0123456789");
  EXPECT_EQ(refusalOf([&] { readWholeFile(dir / "BRX.TXT", 9); }),
            "read " + (dir / "BRX.TXT").string() + ": the file is too large (10 bytes, at most 9)");
  EXPECT_EQ(refusalOf([&] { readWholeFile(dir / "missing", 10, "open"); }),
            "open " + (dir / "missing").string() + ": No such file or directory");
  fs::create_directory(dir / "folder");
  EXPECT_EQ(refusalOf([&] { readWholeFile(dir / "folder", 10); }),
            "read " + (dir / "folder").string() + ": is a directory, not a file");
  // Nobody writes to this pipe: the read is refused at once instead of waiting for ever.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(refusalOf([&] { readWholeFile(dir / "pipe", 10); }),
            "read " + (dir / "pipe").string() + ": is a pipe (FIFO), not a file");
  fs::create_symlink("loop", dir / "loop");
  EXPECT_EQ(refusalOf([&] { readWholeFile(dir / "loop", 10); }),
            "read " + (dir / "loop").string() + ": the name is a loop of symbolic links");
}

// Every reader of the suite's files says what it expected at the name: the daily file's own
// words, a named kind of file, or the plain "a file".
TEST(FileReader, ARefusalNamesWhatWasExpectedAtTheName) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    platform::ExpectedFile expected;
    std::string reason;
  } cases[] = {{"folder", platform::kDailyFile, "is a directory, not the daily file"},
               {"pipe", platform::kDailyFile, "is a device or pipe, not the daily file"},
               {"pipe", {"a daily file"}, "is a pipe (FIFO), not a daily file"},
               {"pipe", {}, "is a pipe (FIFO), not a file"}};
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { FileReader(dir / c.name, FileReader::kAnySize, "read", c.expected); }),
              "read " + (dir / c.name).string() + ": " + c.reason);
  }
}

TEST(FileReader, ReadsWhereTheBytesStandAndTheRestIntoTheSameRoom) {
  test::TempDir dir;
  writeBytes(dir / "BRX.TXT", "0123456789");
  FileReader file(dir / "BRX.TXT", 10);
  char bytes[4] = {};
  ASSERT_EQ(file.readAt(bytes, sizeof bytes, 2), 4u);
  EXPECT_EQ(std::string(bytes, 4), "2345");
  // Fewer where the file ends before them.
  ASSERT_EQ(file.readAt(bytes, sizeof bytes, 8), 2u);
  EXPECT_EQ(std::string(bytes, 2), "89");
  // The reads where the bytes stand leave the next read where it was.
  ASSERT_EQ(file.read(bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "012");
  std::string rest = "an earlier file's text, longer than this one";
  const std::size_t room = rest.capacity();
  file.readRest(rest);
  EXPECT_EQ(rest, "3456789");
  EXPECT_EQ(rest.capacity(), room);
}

TEST(RemoveStaleReplacements, RemovesOnlyTheTemporariesOfThatFile) {
  test::TempDir dir;
  for (const char* name :
       {"BRX.NDX", ".BRX.NDX.zo-a1B2c3", ".BRX.NDX.zo-short", ".MEM1.zo-a1B2c3", "BRX.NDX.zo-a1B2c3"}) {
    writeBytes(dir / name, "x");
  }
  fs::create_directory(dir / ".BRX.NDX.zo-dir123");
  removeStaleReplacements(dir / "BRX.NDX");
  EXPECT_EQ(namesIn(dir.path()),
            (std::vector<std::string>{".BRX.NDX.zo-dir123", ".BRX.NDX.zo-short", ".MEM1.zo-a1B2c3", "BRX.NDX",
                                      "BRX.NDX.zo-a1B2c3"}));
}

}  // namespace
}  // namespace zo
