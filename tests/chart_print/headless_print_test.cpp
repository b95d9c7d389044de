// The dumps over the headless console: its key script and scripted printer status drive the
// ready wait and Esc, as a scripted session of the chart program would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "print_machine.h"
#include "reference_streams.h"
#include "zo/chart/print/print_chart.h"
#include "zo/platform/headless_backend.h"

namespace zo::chart {
namespace {

class HeadlessPrint : public ::testing::Test {
 protected:
  // A console over the headless backend playing `script`, the trace in the test's directory.
  void start(const std::string& script, const std::string& printerStatus) {
    std::ofstream(files_.dir() / "keys.txt", std::ios::binary) << script;
    platform::HeadlessSettings settings;
    settings.keysFile = files_.dir() / "keys.txt";
    settings.traceFile = files_.dir() / "trace.txt";
    settings.printerStatus = printerStatus;
    console_ = std::make_unique<platform::TextConsole>(platform::makeHeadlessBackend(settings));
    machine_ = std::make_unique<platform::Machine>(platform::Machine{*console_, canvas_, 0});
    canvas_.rectangle(10, 10, 600, 300, 14);
  }
  std::string trace() {
    console_->backend().shutdown();
    return test::PrintMachine::fileBytes(files_.dir() / "trace.txt");
  }
  static int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  test::PrintMachine files_;  // the ports' files
  platform::GraphicsCanvas canvas_;
  std::unique_ptr<platform::TextConsole> console_;
  std::unique_ptr<platform::Machine> machine_;
};

TEST_F(HeadlessPrint, EscAfterBeepsWhileThePrinterIsAtFaultOpensNothing) {
  start("<Idle><Esc>", "1=fault");
  EXPECT_EQ(printChart(*machine_, canvas_, "E", "1"), PrintOutcome::CancelledWaiting);
  const std::string text = trace();
  EXPECT_GE(occurrences(text, "event beep"), 25);  // one a second while the user waits
  EXPECT_EQ(occurrences(text, "printer-open"), 0);
  EXPECT_FALSE(std::filesystem::exists(files_.lpt1()));
}

TEST_F(HeadlessPrint, APrinterThatBecomesReadyGetsTheWholePage) {
  start("<Idle><Printer 1 ready>x", "1=fault");
  EXPECT_EQ(printChart(*machine_, canvas_, "L", "1"), PrintOutcome::Printed);
  EXPECT_EQ(test::PrintMachine::fileBytes(files_.lpt1()), test::referenceLaser(canvas_));
  const std::string text = trace();
  EXPECT_GE(occurrences(text, "event beep"), 25);
  EXPECT_EQ(occurrences(text, "event printer-open LPT1:"), 1);
  EXPECT_EQ(occurrences(text, "event printer-close LPT1:"), 1);
}

TEST_F(HeadlessPrint, EscTypedDuringTheDumpLeavesWholeBandsAndAClosedDevice) {
  // The first key is read by the ready wait, the next 705 by the dot bytes of bands 0, 1 and
  // the first five of band 2; the Esc comes with the sixth.
  start(std::string(706, 'x') + "<Esc>", "");
  EXPECT_EQ(printChart(*machine_, canvas_, "E", "1"), PrintOutcome::Abandoned);
  const std::string whole = test::referenceDotMatrix(canvas_);
  EXPECT_EQ(test::PrintMachine::fileBytes(files_.lpt1()), whole.substr(0, 3 + 2 * 356));
  EXPECT_EQ(printChart(*machine_, canvas_, "E", "1"), PrintOutcome::Printed);
  EXPECT_EQ(test::PrintMachine::fileBytes(files_.lpt1()), whole.substr(0, 3 + 2 * 356) + whole);
  const std::string text = trace();
  EXPECT_EQ(occurrences(text, "event printer-open LPT1:"), 2);
  EXPECT_EQ(occurrences(text, "event printer-close LPT1:"), 2);
}

}  // namespace
}  // namespace zo::chart
