// Printer destinations that do not take the stream: nothing waits without the keyboard. A pipe
// nobody reads is refused at open; a command that does not read or does not end is waited for
// while the keys are looked at; Esc ends the print and the command, a program end from the
// keyboard ends the command, and so does the program's death by a signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "console_fixture.h"
#include "temp_directory.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

using Clock = std::chrono::steady_clock;

class PrinterFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ::alarm(60);  // a channel that blocks ends the test run instead of hanging it
  }
  void TearDown() override {
    ::alarm(0);
    ::unsetenv("ZO201_LPT1");
  }

  // A command that notes its process id, then neither reads nor ends for 100 seconds.
  void useStubbornCommand() {
    const std::string command = "|echo $$ > '" + pidFile().string() + "'; exec sleep 100";
    ::setenv("ZO201_LPT1", command.c_str(), 1);
  }
  std::filesystem::path pidFile() const { return dir_.path() / "command.pid"; }
  pid_t commandPid() const {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(pidFile());
      pid_t pid = 0;
      if (in >> pid && pid > 0) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // Whether the process has gone within a few seconds (ended and reaped, or ended elsewhere).
  static bool endsSoon(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
      if (::kill(pid, 0) != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The user waits a while (polls find nothing), then presses Esc.
  void escAfterAWhile() {
    for (int i = 0; i < 20; ++i) console_.keys->addGap();
    console_.keys->addKeys({key::Esc});
  }

  test::TempDir dir_{"zo-printer-faults"};
  test::ConsoleFixture console_;
};

TEST_F(PrinterFaults, APipeNobodyReadsIsRefusedAtOnce) {
  const std::filesystem::path fifo = dir_.path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv("ZO201_LPT1", fifo.c_str(), 1);
  const auto start = Clock::now();
  try {
    PrinterChannel printer("LPT1:", console_.console);
    FAIL() << "opened a pipe nobody reads";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), "open LPT1: (" + fifo.string() + "): nobody is reading the pipe (FIFO)");
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PrinterFaults, EscWhileACommandDoesNotEndEndsThePrintAndTheCommand) {
  useStubbornCommand();
  escAfterAWhile();
  PrinterChannel printer("LPT1:", console_.console);
  printer.write("PAGE\f");
  const pid_t pid = commandPid();
  ASSERT_GT(pid, 0);
  EXPECT_THROW(printer.close(), PrintCancelled);
  EXPECT_FALSE(printer.isOpen());
  EXPECT_TRUE(endsSoon(pid));
  EXPECT_EQ(console_.keys->keysLeft(), 0u);  // the Esc was read during the wait
}

TEST_F(PrinterFaults, EscWhileACommandTakesNoMoreBytesEndsThePrintAndTheCommand) {
  useStubbornCommand();
  escAfterAWhile();
  PrinterChannel printer("LPT1:", console_.console);
  const pid_t pid = commandPid();
  ASSERT_GT(pid, 0);
  // Far more than a pipe holds: the write must wait, with the keys live.
  EXPECT_THROW(printer.write(std::string(4 << 20, 'x')), PrintCancelled);
  EXPECT_TRUE(endsSoon(pid));
}

// Ctrl+C as the terminal backend delivers it: the key wait ends the program.
class CtrlCBackend : public test::FakeBackend {
 public:
  using FakeBackend::FakeBackend;
  std::optional<KeyCode> nextKey(std::chrono::milliseconds timeout, WaitKind why) override {
    const std::optional<KeyCode> key = FakeBackend::nextKey(timeout, why);
    if (key == 3) throw ProgramEnd{130};
    return key;
  }
};

TEST_F(PrinterFaults, CtrlCWhileWaitingEndsTheProgramAndTheCommand) {
  useStubbornCommand();
  test::ConsoleOver<CtrlCBackend> ctrlC;
  for (int i = 0; i < 20; ++i) ctrlC.keys->addGap();
  ctrlC.keys->addKeys({3});
  pid_t pid = -1;
  try {
    PrinterChannel printer("LPT1:", ctrlC.console);
    printer.write("PAGE\f");
    pid = commandPid();
    printer.close();
    FAIL() << "the wait for the command ended by itself";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 130);
  }
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(endsSoon(pid));
}

TEST_F(PrinterFaults, TheProgramKilledWhileWaitingTakesTheCommandWithIt) {
  useStubbornCommand();
  const pid_t program = ::fork();
  if (program == 0) {
    for (int i = 0; i < 100000; ++i) console_.keys->addGap();
    PrinterChannel printer("LPT1:", console_.console);
    printer.write("PAGE\f");
    printer.close();  // waits for the command
    ::_exit(0);
  }
  const pid_t pid = commandPid();
  ASSERT_GT(pid, 0);
  ::kill(program, SIGTERM);
  int status = 0;
  ::waitpid(program, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(endsSoon(pid)) << "the print command outlived the program";
}

TEST_F(PrinterFaults, ACommandThatStopsReadingGivesAClearErrorNotDeath) {
  ::setenv("ZO201_LPT1", "|exec true", 1);
  PrinterChannel printer("LPT1:", console_.console);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the command has gone
  try {
    for (int i = 0; i < 100; ++i) printer.write(std::string(65536, 'x'));
    FAIL() << "writes to a command that has gone succeeded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.reason(), "the printer's reader stopped reading");
  }
}

}  // namespace
}  // namespace zo::platform
