// Printer channels: where LPT1:/LPT2: lead, SCRN:, the events they report, and their errors.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "console_fixture.h"
#include "file_bytes.h"
#include "session.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

class PrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zo-printer-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    unsetenv("ZO201_LPT1");
    unsetenv("ZO201_LPT2");
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  test::ConsoleFixture console_;
};

TEST_F(PrinterFixture, APrinterFileIsAppendedWithTheBytesUnchanged) {
  const std::filesystem::path file = dir_ / "out.prn";
  setenv("ZO201_LPT2", file.c_str(), 1);
  for (int run = 0; run < 2; ++run) {
    PrinterChannel printer("LPT2:", console_.console);
    printer.write(std::string("\x1B*\x00\r\n\f", 6));
    printer.close();
  }
  EXPECT_EQ(test::fileBytes(file), std::string("\x1B*\x00\r\n\f\x1B*\x00\r\n\f", 12));
  ASSERT_EQ(console_.record.events.size(), 6u);
  EXPECT_EQ(console_.record.events[0],
            (std::pair<std::string, std::string>{"printer-open", "LPT2: -> " + file.string()}));
  EXPECT_EQ(console_.record.events[1], (std::pair<std::string, std::string>{"printer-write", "6"}));
  EXPECT_EQ(console_.record.events[2], (std::pair<std::string, std::string>{"printer-close", "LPT2:"}));
}

// Many small writes (a raster row, a listing line) go out in blocks: the first at once, so a
// destination that takes nothing fails there; the rest in order, whole, at the latest at close,
// and each is reported as written when it is made.
TEST_F(PrinterFixture, SmallWritesAfterTheFirstGoOutInBlocksInOrder) {
  const std::filesystem::path file = dir_ / "out.prn";
  setenv("ZO201_LPT1", file.c_str(), 1);
  PrinterChannel printer("LPT1:", console_.console);
  printer.write("HEAD");
  EXPECT_EQ(test::fileBytes(file), "HEAD");
  std::string rows;
  for (int row = 0; row < 640; ++row) {
    const std::string bytes = "row " + std::to_string(row) + "\r\n";
    printer.write(bytes);
    rows += bytes;
  }
  const std::size_t beforeClose = std::filesystem::file_size(file);
  EXPECT_LT(beforeClose, 4 + rows.size());  // some of it still held
  printer.close();
  EXPECT_EQ(test::fileBytes(file), "HEAD" + rows);
  int writes = 0;
  for (const auto& event : console_.record.events) writes += event.first == "printer-write";
  EXPECT_EQ(writes, 641);
}

TEST_F(PrinterFixture, AFlushSendsWhatIsHeldAndTheChannelStaysOpen) {
  const std::filesystem::path file = dir_ / "out.prn";
  setenv("ZO201_LPT1", file.c_str(), 1);
  PrinterChannel printer("LPT1:", console_.console);
  printer.write("ONE ");
  printer.write("TWO ");
  printer.flush();
  EXPECT_EQ(test::fileBytes(file), "ONE TWO ");
  printer.write("THREE");
  printer.flush();
  EXPECT_EQ(test::fileBytes(file), "ONE TWO THREE");
  EXPECT_TRUE(printer.isOpen());
  printer.close();
  EXPECT_EQ(test::fileBytes(file), "ONE TWO THREE");
}

TEST_F(PrinterFixture, HeldBytesStillGoOutWhenTheChannelIsLeftWithoutAClose) {
  const std::filesystem::path file = dir_ / "out.prn";
  setenv("ZO201_LPT1", file.c_str(), 1);
  {
    PrinterChannel printer("LPT1:", console_.console);
    printer.write("ONE ");
    printer.write("TWO ");
    printer.write("THREE");
  }
  EXPECT_EQ(test::fileBytes(file), "ONE TWO THREE");
}

// A command that reads the first write and stops: the later, held bytes fail when they go out,
// and the failure is reported by the close, which still closes the channel.
TEST_F(PrinterFixture, AHeldWriteThatFailsIsReportedByTheClose) {
  setenv("ZO201_LPT1", "|head -c 5 > /dev/null", 1);
  PrinterChannel printer("LPT1:", console_.console);
  printer.write("FIRST");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the command has gone
  printer.write("SECOND");
  try {
    printer.close();
    FAIL() << "the held bytes went to a command that had gone";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.operation(), "write");
    EXPECT_EQ(error.reason(), "the printer's reader stopped reading");
  }
  EXPECT_FALSE(printer.isOpen());
}

TEST_F(PrinterFixture, ThePortsDefaultToFilesInTheCurrentDirectory) {
  EXPECT_EQ(printerDestination(1), "LPT1.PRN");
  EXPECT_EQ(printerDestination(2), "LPT2.PRN");
  EXPECT_EQ(queryPrinterStatus(0) & 8, 0);  // a file is always ready
}

TEST_F(PrinterFixture, ACommandTakesTheStreamOnItsInput) {
  const std::filesystem::path file = dir_ / "piped.txt";
  setenv("ZO201_LPT1", ("|cat > '" + file.string() + "'").c_str(), 1);
  PrinterChannel printer("lpt1:", console_.console);
  printer.write("PAGE\f");
  printer.close();
  EXPECT_EQ(test::fileBytes(file), "PAGE\f");
  EXPECT_EQ(queryPrinterStatus(0), kPrinterReadyStatus);
}

TEST_F(PrinterFixture, ACommandThatFailsIsReportedAtClose) {
  setenv("ZO201_LPT1", "|cat > /dev/null; exit 2", 1);
  PrinterChannel printer("LPT1:", console_.console);
  printer.write("x");
  EXPECT_THROW(printer.close(), PlatformError);
}

// The signals a process of the command ignores, from its /proc status ("SigIgn:" in hex).
bool ignoresSigpipe(const std::string& sigIgnHex) {
  return (std::stoull(sigIgnHex, nullptr, 16) & (1ull << (SIGPIPE - 1))) != 0;
}

bool sigpipeIgnoredHere() {
  struct sigaction action {};
  sigaction(SIGPIPE, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

TEST_F(PrinterFixture, OnlyThePrintingProgramIgnoresSigpipeAndOnlyWhileTheCommandRuns) {
  const auto inherited = signal(SIGPIPE, SIG_DFL);  // as a program started from a shell has it
  const std::filesystem::path status = dir_ / "sigign.txt";
  const std::string command =
      "|awk '/^SigIgn:/ {print $2}' /proc/$$/status > '" + status.string() + "'; cat > /dev/null";
  setenv("ZO201_LPT1", command.c_str(), 1);
  PrinterChannel printer("LPT1:", console_.console);
  EXPECT_TRUE(sigpipeIgnoredHere());
  printer.write("x");
  printer.close();
  EXPECT_FALSE(sigpipeIgnoredHere());
  const std::string commandIgnores = test::fileBytes(status);
  ASSERT_FALSE(commandIgnores.empty());
  EXPECT_FALSE(ignoresSigpipe(commandIgnores)) << commandIgnores;
  signal(SIGPIPE, inherited);
}

TEST_F(PrinterFixture, AnUnopenableDestinationIsAPlatformError) {
  setenv("ZO201_LPT1", (dir_ / "no" / "such" / "dir" / "out.prn").c_str(), 1);
  try {
    PrinterChannel printer("LPT1:", console_.console);
    FAIL() << "opened";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.operation(), "open");
    EXPECT_NE(error.file().find("LPT1:"), std::string::npos);
    EXPECT_FALSE(error.reason().empty());
  }
}

// A printer device that is not there (an unplugged USB printer, a port without its driver) is a
// printer at fault, and printing to it must not make a file of that name in /dev.
TEST_F(PrinterFixture, AMissingDeviceIsAtFaultAndIsNeverCreated) {
  const std::filesystem::path missing =
      "/dev/zo201-no-printer-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
  ASSERT_FALSE(std::filesystem::exists(missing));
  setenv("ZO201_LPT2", missing.c_str(), 1);
  EXPECT_NE(queryPrinterStatus(1) & 8, 0);
  try {
    PrinterChannel printer("LPT2:", console_.console);
    printer.write("x");
    printer.close();
    ADD_FAILURE() << "printed to " << missing;
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.operation(), "open");
    EXPECT_NE(error.file().find(missing.string()), std::string::npos);
  }
  const bool created = std::filesystem::exists(missing);
  std::filesystem::remove(missing);
  EXPECT_FALSE(created);
}

TEST_F(PrinterFixture, AnUnknownDeviceNameIsAPlatformError) {
  EXPECT_THROW(PrinterChannel("COM1:", console_.console), PlatformError);
}

TEST_F(PrinterFixture, TheScreenDeviceWritesToTheConsole) {
  PrinterChannel screen("SCRN:", console_.console);
  screen.write("ONE\r\nTWO\n");
  screen.close();
  std::string row1, row2;
  for (int c = 1; c <= 3; ++c) {
    row1 += static_cast<char>(console_.console.screen().at(1, c).ch);
    row2 += static_cast<char>(console_.console.screen().at(2, c).ch);
  }
  EXPECT_EQ(row1, "ONE");
  EXPECT_EQ(row2, "TWO");
  EXPECT_EQ(console_.console.cursorRow(), 3);
}

TEST_F(PrinterFixture, ASessionPrintsIntoTheDefaultFileAndTracesTheChannel) {
  test::SessionSetup setup;
  setup.program = "zoprobe";
  setup.binDir = ZO_TEST_BIN_DIR;
  setup.workDir = dir_ / "work";
  setup.keys = "PRINT<Enter>PRINT<Enter>";
  const test::SessionResult result = test::runSession(setup);
  EXPECT_EQ(test::fileBytes(setup.workDir / "LPT1.PRN"), "ABC\r\nABC\r\n");
  const std::vector<test::TraceEvent> writes = result.events("printer-write");
  ASSERT_EQ(writes.size(), 2u);  // the two writes of each print show as one run
  EXPECT_EQ(writes[0].detail, "5");
  EXPECT_EQ(result.events("printer-open").size(), 2u);
  EXPECT_EQ(result.events("printer-close").size(), 2u);
}

}  // namespace
}  // namespace zo::platform
