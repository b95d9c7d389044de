// The printer status query shared by the chart printing and the listing: the port's printer
// index, and a fault on the I/O-error bit alone.

#include "zo/shared/printer_status.h"

#include <gtest/gtest.h>

#include "print_machine.h"

namespace zo {
namespace {

TEST(PrinterStatus, PortTwoAsksPrinterOneAndEveryOtherPortPrinterZero) {
  const std::pair<std::string, int> cases[] = {{"1", 0}, {"2", 1}, {"3", 0}, {"", 0}, {"22", 0}, {" 2", 0}};
  for (const auto& [port, index] : cases) {
    EXPECT_EQ(printerIndexOf(port), index) << port;
    test::PrintMachine m;
    printerFault(*m.machine, port);
    EXPECT_EQ(m.backend->statusQueries, std::vector<int>{index}) << port;
  }
}

TEST(PrinterStatus, AFaultIsTheIoErrorBitAlone) {
  test::PrintMachine m;
  for (int status = 0; status < 256; ++status) {
    m.backend->statuses = {status};
    m.backend->statusQueries.clear();
    EXPECT_EQ(printerFault(*m.machine, "1"), (status & 8) != 0) << status;
    EXPECT_EQ(printerFault(*m.machine, "2"), (status & 8) != 0) << status;
  }
}

}  // namespace
}  // namespace zo
