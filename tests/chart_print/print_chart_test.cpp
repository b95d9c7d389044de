// printChart and the two dumps on a machine with a scripted keyboard and printer status:
// the ready wait, Esc before and during a dump, the status bits, the printer types and ports,
// and devices that cannot be opened or fail.

#include "zo/chart/print/print_chart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "print_machine.h"
#include "reference_streams.h"
#include "test_canvases.h"
#include "zo/chart/print/chart_message.h"
#include "zo/platform/headless_backend.h"
#include "zo/platform/key_codes.h"

namespace zo::chart {
namespace {

using platform::GraphicsCanvas;
using platform::kPrinterFaultStatus;
using platform::kPrinterReadyStatus;
namespace key = platform::key;

// The canvas is looked up by name once and kept for the whole run; if no test canvas has that
// name, the result is a blank one. Tests that print it take a copy into their machine, because a
// message draws on the canvas it is given.
const GraphicsCanvas& chartCanvas() {
  static const GraphicsCanvas canvas = [] {
    for (test::NamedCanvas& item : test::testCanvases()) {
      if (item.name == "chart-like") return item.canvas;
    }
    return GraphicsCanvas{};
  }();
  return canvas;
}

// Whatever is not "E" gets the laser stream, so this is only meaningful for the two types in
// kFormats.
std::string reference(std::string_view type, const GraphicsCanvas& canvas) {
  return type == "E" ? test::referenceDotMatrix(canvas) : test::referenceLaser(canvas);
}

// The text a canvas row shows, from the characters text drew there.
std::string canvasRowText(const GraphicsCanvas& canvas, int row) {
  std::string text;
  for (int column = 1; column <= platform::kCanvasTextColumns; ++column) {
    // Rows and columns count from 1. A cell where no text was drawn comes back empty and is read
    // as a space, so column positions are kept.
    const auto cell = canvas.textCell(row, column);
    text += cell ? static_cast<char>(cell->character) : ' ';
  }
  // On a row of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The row's pixels, for comparing the chart before and after a message. Text cells alone would not
// show whether lines drawn through the row came back.
struct RowImage {
  std::vector<int> pixels;
  friend bool operator==(const RowImage&, const RowImage&) = default;
};
RowImage topRowImage(const GraphicsCanvas& canvas) {
  RowImage image;
  for (int y = 0; y < platform::kCellHeight; ++y) {
    for (int x = 0; x < platform::kCanvasWidth; ++x) image.pixels.push_back(canvas.pixel(x, y));
  }
  return image;
}

// How a printer type's stream is laid out: `start` bytes of prologue, then `units` units of `unit`
// bytes, header included. `bytesPerUnit` counts only the dot bytes, which is also the number of
// keyboard polls a unit costs.
struct FormatCase {
  std::string type;
  std::size_t start, unit, units, bytesPerUnit;
};
// A unit spans the 350 pixel height of the canvas. The dot matrix sends 350 bytes for it; the
// laser packs eight dots to a byte, and 350 / 8 = 43.75 rounds up to 44.
const FormatCase kFormats[] = {
    {"E", test::kDotMatrixStart, test::kDotMatrixUnit, test::kDotMatrixUnits, 350},
    {"L", test::kLaserStart, test::kLaserUnit, test::kLaserUnits, 44},
};

TEST(PrintChart, AWholePageGoesToThePortsFileOneUnitAWrite) {
  for (const FormatCase& format : kFormats) {
    for (const std::string port : {"1", "2"}) {
      SCOPED_TRACE(format.type + " on port " + port);
      test::PrintMachine m;
      m.canvas = chartCanvas();
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, port), PrintOutcome::Printed);
      const std::string want = reference(format.type, m.canvas);
      EXPECT_EQ(test::PrintMachine::fileBytes(port == "1" ? m.lpt1() : m.lpt2()), want);
      // Each combination has a fresh machine, so a file for the other port could only come from
      // this print.
      EXPECT_FALSE(std::filesystem::exists(port == "1" ? m.lpt2() : m.lpt1()));
      EXPECT_EQ(
          m.backend->details("printer-open"),
          std::vector<std::string>{"LPT" + port + ": -> " + (port == "1" ? m.lpt1() : m.lpt2()).string()});
      EXPECT_EQ(m.backend->details("printer-close"), std::vector<std::string>{"LPT" + port + ":"});
      // The prologue, each unit whole with its header, the epilogue.
      const std::vector<std::string> writes = m.backend->details("printer-write");
      // This has to be an ASSERT, since the loop below indexes `writes` up to format.units.
      ASSERT_EQ(writes.size(), format.units + 2);
      EXPECT_EQ(writes.front(), std::to_string(format.start));
      for (std::size_t u = 1; u <= format.units; ++u) ASSERT_EQ(writes[u], std::to_string(format.unit));
      // The status is asked for by a printer number counted from 0, so port "1" asks for 0 and
      // port "2" for 1. A ready printer is asked exactly once.
      EXPECT_EQ(m.backend->statusQueries, std::vector<int>{port == "1" ? 0 : 1});
      // The keyboard is looked at once before the status and after every dot byte.
      EXPECT_EQ(m.backend->polls, static_cast<long>(1 + format.units * format.bytesPerUnit));
      EXPECT_EQ(m.backend->beeps, 0);
    }
  }
}

TEST(PrintChart, OtherKeysDuringADumpAreReadAndIgnored) {
  for (const FormatCase& format : kFormats) {
    SCOPED_TRACE(format.type);
    test::PrintMachine m;
    m.canvas = chartCanvas();
    // Poll 1 belongs to the ready wait and poll 2 follows the first dot byte. Poll 351 follows the
    // last dot byte of the first dot matrix unit (1 + 350), so Alt+P arrives right at a unit
    // boundary; it must not start a second page.
    m.backend->keysAtPoll = {{1, 'x'}, {2, key::Space}, {50, key::Enter}, {351, key::AltP}, {9000, key::F1}};
    EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::Printed);
    EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), reference(format.type, m.canvas));
  }
}

// Esc after dot byte `index` of unit `unit`: the units sent before stay sent, nothing more
// goes out, the device is closed; a second print then gives a whole page.
struct EscCase {
  // Both count from 0.
  std::size_t unit, index;
};

TEST(PrintChart, EscDuringADumpStopsAtOnceAndTheNextPrintIsWhole) {
  for (const FormatCase& format : kFormats) {
    // The edges are where an off-by-one would show: the first and last byte of the first unit, a
    // byte in the middle of a unit, and the first and last byte of the last unit.
    const EscCase cases[] = {{0, 0},
                             {0, format.bytesPerUnit - 1},
                             {3, 17},
                             {format.units - 1, 0},
                             {format.units - 1, format.bytesPerUnit - 1}};
    for (const EscCase& c : cases) {
      SCOPED_TRACE(format.type + " unit " + std::to_string(c.unit) + " byte " + std::to_string(c.index));
      test::PrintMachine m;
      m.canvas = chartCanvas();
      // Polls count from 1: one for the ready wait, then one for each dot byte up to and including
      // the chosen one. For the dot matrix, unit 3 byte 17 gives 1 + (3 * 350 + 17) + 1 = 1069.
      const long poll = 1 + static_cast<long>(c.unit * format.bytesPerUnit + c.index) + 1;
      m.backend->keysAtPoll = {{poll, key::Esc}};
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::Abandoned);
      EXPECT_EQ(m.backend->polls, poll);  // not one byte further

      // The unit whose last byte came just before the Esc was sent; the one being built was not.
      const std::size_t whole = c.unit + (c.index + 1 == format.bytesPerUnit ? 1 : 0);
      const std::string want = reference(format.type, m.canvas);
      // Esc after the very last dot byte makes `whole` equal to format.units, so all units are in
      // the file and only the epilogue is missing. Esc after the very first leaves just the
      // prologue.
      const std::string partial = want.substr(0, format.start + whole * format.unit);
      EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), partial);
      EXPECT_EQ(m.backend->count("printer-open"), 1);
      EXPECT_EQ(m.backend->count("printer-close"), 1);
      // With the close as the last event, no epilogue or other write can have followed the Esc.
      EXPECT_EQ(m.backend->events.back().first, "printer-close");

      // The same machine prints again, so state left over from the abandoned dump would show here.
      // The Esc was tied to a poll number already passed and does not come again.
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::Printed);
      // The port's file is appended to, not replaced, so the partial page stays in front of the
      // whole one.
      EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), partial + want);
      EXPECT_EQ(m.backend->count("printer-open"), 2);
      EXPECT_EQ(m.backend->count("printer-close"), 2);
    }
  }
}

TEST(PrintChart, TheReadyWaitBeepsOnceASecondUntilThePrinterIsReady) {
  test::PrintMachine m;
  m.canvas = chartCanvas();
  // Each round of the wait takes one status: three faults give three beeps and three pauses, and
  // the fourth round finds the printer ready and goes on to the dump.
  m.backend->statuses = {kPrinterFaultStatus, kPrinterFaultStatus, kPrinterFaultStatus, kPrinterReadyStatus};
  m.backend->keysAtPoll = {{2, 'q'}};  // not Esc: the wait goes on
  EXPECT_EQ(printChart(*m.machine, m.canvas, "L", "1"), PrintOutcome::Printed);
  EXPECT_EQ(m.backend->beeps, 3);
  // Three seconds' pauses while it was not ready, then the message that the page went out.
  EXPECT_EQ(m.backend->pauses, 4);
  // The clock moves only by the pauses: three of one second each, then the full time of the
  // closing message, as no key cuts any of them short.
  EXPECT_DOUBLE_EQ(m.backend->clock, 3.0 + kChartMessageSeconds);
  EXPECT_EQ(m.backend->statusQueries, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), test::referenceLaser(m.canvas));
  // Nothing was opened while waiting.
  EXPECT_EQ(m.backend->events.front().first, "printer-open");
}

// Each round polls the keyboard, asks the status, then beeps and pauses. Round 1 finds no key and
// its pause ends with 'a'; round 2 reads the 'a' and its pause ends with Esc; round 3 reads the
// Esc and cancels before beeping. That makes three status queries but two beeps, and no time
// passes.
TEST(PrintChart, AKeyEndsTheSecondsPauseEarlyAndIsReadInTheNextRound) {
  test::PrintMachine m;
  m.backend->statuses = {kPrinterFaultStatus, kPrinterFaultStatus, kPrinterFaultStatus};
  m.backend->keysInPauses = {'a', key::Esc};  // the second pause ends with Esc
  EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "2"), PrintOutcome::CancelledWaiting);
  EXPECT_EQ(m.backend->beeps, 2);
  EXPECT_DOUBLE_EQ(m.backend->clock, 0.0);
  EXPECT_EQ(m.backend->statusQueries, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(m.backend->count("printer-open"), 0);
}

TEST(PrintChart, EscWhileThePrinterIsNotReadyOpensNothing) {
  for (const FormatCase& format : kFormats) {
    SCOPED_TRACE(format.type);
    test::PrintMachine m;
    m.backend->statuses = {kPrinterFaultStatus};
    // Polls 1 and 2 find no key, so those rounds beep and pause. Poll 3 brings the Esc, but the
    // status is still asked for before it is acted on, hence three queries and two beeps.
    m.backend->keysAtPoll = {{3, key::Esc}};
    EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::CancelledWaiting);
    EXPECT_EQ(m.backend->beeps, 2);
    EXPECT_EQ(m.backend->statusQueries.size(), 3u);
    EXPECT_EQ(m.backend->count("printer-open"), 0);
    EXPECT_TRUE(m.backend->events.empty());
    EXPECT_FALSE(std::filesystem::exists(m.lpt1()));
    // Once the printer is back, the next Alt+P prints a whole page.
    m.backend->statuses = {kPrinterReadyStatus};
    m.backend->statusQueries.clear();
    EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::Printed);
    EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), reference(format.type, m.canvas));
  }
}

// The key read before the status is only acted on when the printer is at fault: with a
// ready printer an Esc that was already waiting does not stop the print.
TEST(PrintChart, EscReadWhileThePrinterIsReadyDoesNotStopThePrint) {
  test::PrintMachine m;
  m.backend->keysAtPoll = {{1, key::Esc}};
  EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "1"), PrintOutcome::Printed);
  // The size of a whole dot matrix page: 80 bands of 356 bytes make 28480, with 3 bytes of
  // prologue before them and 3 bytes after.
  EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()).size(), 28486u);
}

// Only bit 0x08 of the status makes the wait go on. The table tries other bits singly, then 0xF7,
// which is 0xFF without 0x08, and then 0x08 alone and in company.
TEST(PrintChart, OnlyTheIoErrorBitStopsPrinting) {
  struct StatusCase {
    int status;
    bool waits;
  };
  const StatusCase cases[] = {
      {0x00, false},
      {0x10, false} /* selected */,
      {0x20, false} /* out of paper */,
      {0x80, false} /* not busy */,
      {0x01, false} /* time-out */,
      {0x40, false} /* acknowledge */,
      {0xF7, false} /* every bit but the error bit */,
      {0x08, true},
      {0x18, true},
      {0xFF, true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE("status " + std::to_string(c.status));
    test::PrintMachine m;
    // The second status is ready, so a case that waits does so for exactly one round: one beep and
    // two queries.
    m.backend->statuses = {c.status, kPrinterReadyStatus};
    EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "1"), PrintOutcome::Printed);
    EXPECT_EQ(m.backend->beeps, c.waits ? 1 : 0);
    EXPECT_EQ(m.backend->statusQueries.size(), c.waits ? 2u : 1u);
  }
}

// The type must match as a whole string, case and spaces included. It is checked before the
// keyboard, the status or the device is touched, and unlike a wrong port it gives no message, so
// there is no pause either.
TEST(PrintChart, APrinterTypeOtherThanEOrLDoesNothing) {
  for (const std::string type : {"e", "l", "", "X", "EE", " E", "L ", "1"}) {
    SCOPED_TRACE("type '" + type + "'");
    test::PrintMachine m;
    m.canvas = chartCanvas();
    const RowImage before = topRowImage(m.canvas);
    EXPECT_EQ(printChart(*m.machine, m.canvas, type, "1"), PrintOutcome::NotAPrinterType);
    EXPECT_TRUE(m.backend->events.empty());
    EXPECT_TRUE(m.backend->statusQueries.empty());
    EXPECT_EQ(m.backend->polls, 0);
    EXPECT_EQ(m.backend->pauses, 0);
    EXPECT_TRUE(topRowImage(m.canvas) == before);
    EXPECT_FALSE(std::filesystem::exists(m.lpt1()));
  }
}

TEST(PrintChart, APortOtherThanOneOrTwoSendsNothingAndSaysSoOnTheTopRow) {
  // Near misses such as " 1" and "12" show that the whole string is compared, not a digit found in
  // it or a number parsed from it.
  for (const std::string port : {"3", "0", "", " 1", "12", "L"}) {
    for (const FormatCase& format : kFormats) {
      SCOPED_TRACE(format.type + " port '" + port + "'");
      test::PrintMachine m;
      m.canvas = chartCanvas();
      const RowImage before = topRowImage(m.canvas);
      const std::string rowBefore = canvasRowText(m.canvas, 1);
      std::string shown;
      // The message is gone again when printChart returns, so the row has to be read from inside
      // the pause during which it shows.
      m.backend->onPause = [&] { shown = canvasRowText(m.canvas, 1); };
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, port), PrintOutcome::NotAPort);
      // The leading space is there because the message starts in column 2. The port is quoted, so
      // an empty one still shows as "".
      EXPECT_EQ(shown, " PRINTER PORT \"" + port + "\" IS NOT 1 OR 2 - NOTHING PRINTED");
      EXPECT_EQ(m.backend->count("printer-open"), 0);
      EXPECT_TRUE(m.backend->statusQueries.empty());
      EXPECT_EQ(m.backend->beeps, 0);
      EXPECT_TRUE(std::filesystem::is_empty(m.dir()));
      // The chart's top row is back as it was.
      EXPECT_TRUE(topRowImage(m.canvas) == before);
      // Pixels and text cells are kept separately by the canvas, so both have to be restored.
      EXPECT_EQ(canvasRowText(m.canvas, 1), rowBefore);
    }
  }
}

TEST(PrintChart, APrintedPageIsAnnouncedWithItsDestinationAndTheTopRowComesBack) {
  for (const std::string port : {"1", "2"}) {
    SCOPED_TRACE(port);
    test::PrintMachine m;
    m.canvas = chartCanvas();
    const std::filesystem::path destination = m.dir() / ("port" + port + ".prn");
    setenv(("ZO201_LPT" + port).c_str(), destination.c_str(), 1);
    const RowImage before = topRowImage(m.canvas);
    std::string shown;
    m.backend->onPause = [&] { shown = canvasRowText(m.canvas, 1); };
    EXPECT_EQ(printChart(*m.machine, m.canvas, "E", port), PrintOutcome::Printed);
    EXPECT_EQ(shown, " PRINTED TO LPT" + port + " (" + destination.string() + ")");
    EXPECT_TRUE(topRowImage(m.canvas) == before);
    // The variable belongs to the process and would outlive this machine.
    unsetenv(("ZO201_LPT" + port).c_str());
  }
}

TEST(PrintChart, AKeyDismissesAMessageAndIsNotPassedOn) {
  test::PrintMachine m;
  m.canvas = chartCanvas();
  // The message's pause ends on this key, so no time passes on the clock, and the poll below finds
  // nothing: the Esc must not reach the chart's key loop, where it would leave the chart.
  m.backend->keysInPauses = {key::Esc};
  EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "9"), PrintOutcome::NotAPort);
  EXPECT_EQ(m.backend->pauses, 1);
  EXPECT_DOUBLE_EQ(m.backend->clock, 0.0);
  EXPECT_EQ(m.console->pollKey(), std::nullopt);
  // Without a key the message stays for its seconds.
  EXPECT_EQ(printChart(*m.machine, m.canvas, "E", "9"), PrintOutcome::NotAPort);
  EXPECT_DOUBLE_EQ(m.backend->clock, kChartMessageSeconds);
}

// Only the start of the message is compared, because what follows the fixed part depends on the
// destination and the failure.
struct FailureCase {
  std::string name;
  std::string destination;  // for LPT1
  std::string shownStart;   // what the top row begins with
  bool opened;              // the channel was opened (and so closed again)
};

TEST(PrintChart, ADeviceThatFailsGivesAMessageAndTheChartStays) {
  // The failures come at three stages. A missing directory fails at the open. /dev/full opens but
  // refuses the data written to it. The commands read their whole input and then exit with 3, so
  // the failure is known only at the close, and the message no longer says that nothing was
  // printed.
  const FailureCase cases[] = {
      {"missing directory", "/nonexistent-zo-dir/lpt1.prn", " NOTHING PRINTED - open LPT1: (", false},
      {"full device", "/dev/full", " NOTHING PRINTED - write LPT1: (/dev/full): ", true},
      {"failing command", "|cat > /dev/null; exit 3", " PRINTER ERROR - close LPT1: (", true},
      {"missing directory for a PDF", "/nonexistent-zo-dir/chart.pdf", " NOTHING PRINTED - open LPT1: (", false},
      {"missing directory for PNG pages", "/nonexistent-zo-dir/chart.png", " NOTHING PRINTED - open LPT1: (", false},
      {"failing PDF command", "pdf:|cat > /dev/null; exit 3", " PRINTER ERROR - close LPT1: (", true},
  };
  for (const FailureCase& c : cases) {
    for (const FormatCase& format : kFormats) {
      SCOPED_TRACE(c.name + " " + format.type);
      if (c.destination == "/dev/full" && !std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
      test::PrintMachine m;
      m.canvas = chartCanvas();
      setenv("ZO201_LPT1", c.destination.c_str(), 1);
      const RowImage before = topRowImage(m.canvas);
      std::string shown;
      m.backend->onPause = [&] { shown = canvasRowText(m.canvas, 1); };
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::DeviceFailed);
      EXPECT_EQ(shown.substr(0, c.shownStart.size()), c.shownStart) << shown;
      // A long destination or error text must still fit the 80 columns of the row.
      EXPECT_LE(shown.size(), 80u);
      EXPECT_EQ(m.backend->count("printer-error"), 1);
      EXPECT_EQ(m.backend->count("printer-open"), c.opened ? 1 : 0);
      // A channel that was opened is closed once even when a write or the close itself fails; one
      // that never opened gets no close event.
      EXPECT_EQ(m.backend->count("printer-close"), c.opened ? 1 : 0);
      EXPECT_TRUE(topRowImage(m.canvas) == before);
      // Back at a working printer, the next print is whole.
      setenv("ZO201_LPT1", m.lpt1().c_str(), 1);
      // The same machine is used with a new destination, which shows that the variable is looked
      // up for each print and that the failed channel leaves nothing behind.
      EXPECT_EQ(printChart(*m.machine, m.canvas, format.type, "1"), PrintOutcome::Printed);
      EXPECT_EQ(test::PrintMachine::fileBytes(m.lpt1()), reference(format.type, m.canvas));
    }
  }
}

TEST(PrintChart, TheCommandOfAPortGetsTheWholeStream) {
  test::PrintMachine m;
  m.canvas = chartCanvas();
  const std::filesystem::path piped = m.dir() / "piped.prn";
  // A destination starting with "|" is a shell command that receives the stream on its standard
  // input. The single quotes keep the path one word for the shell.
  setenv("ZO201_LPT2", ("|cat > '" + piped.string() + "'").c_str(), 1);
  EXPECT_EQ(printChart(*m.machine, m.canvas, "L", "2"), PrintOutcome::Printed);
  // The file can be read straight away because closing the port waits for the command to finish.
  EXPECT_EQ(test::PrintMachine::fileBytes(piped), test::referenceLaser(m.canvas));
}

TEST(PrintChart, TheMessageRestoresTheTextCellsOfTheRow) {
  test::PrintMachine m;
  // The seven characters fill columns 35 to 41, the range checked at the end.
  m.canvas.text(1, 35, " 4123.5", 15);
  // Redrawing the row from its text cells would lose this line, so the test passes only if the
  // pixels themselves are saved and put back.
  m.canvas.line(0, 5, 639, 5, 4);  // a line through the row, over the text
  std::vector<std::optional<platform::CanvasTextCell>> cells;
  for (int column = 1; column <= 80; ++column) cells.push_back(m.canvas.textCell(1, column));
  const RowImage before = topRowImage(m.canvas);
  showChartMessage(*m.machine, std::string(100, 'W'));  // longer than the row: cut
  EXPECT_TRUE(topRowImage(m.canvas) == before);
  for (int column = 35; column <= 41; ++column) {
    // `cells` counts from 0 and columns from 1, hence the - 1.
    EXPECT_EQ(m.canvas.textCell(1, column), cells[static_cast<std::size_t>(column - 1)]) << column;
  }
}

}  // namespace
}  // namespace zo::chart
