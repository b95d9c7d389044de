#include "zo/chart/print/print_chart.h"

#include <optional>
#include <string>

#include "zo/chart/print/chart_message.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/printer_status.h"

namespace zo::chart {
namespace {

using platform::Machine;
using platform::PrinterChannel;

constexpr std::size_t kShownPortLength = 6;
constexpr std::string_view kPrinterErrorEvent = "printer-error";

bool escPressed(platform::TextConsole& console) {
  const std::optional<platform::KeyCode> key = console.pollKey();
  return key == platform::key::Esc;  // any other key is read and ignored
}

// Sends the page unit by unit, each built whole before it goes out with its header in one
// write, looking at the keyboard after every dot byte.
PrintOutcome sendPage(PrinterChannel& channel, platform::TextConsole& console,
                      const platform::GraphicsCanvas& canvas, const DumpFormat& format, bool& anythingSent) {
  channel.write(format.prologue);
  anythingSent = true;
  std::string unit;
  unit.reserve(format.unitHeader.size() + static_cast<std::size_t>(format.bytesPerUnit) +
               format.unitEnd.size());
  for (int u = 0; u < format.units; ++u) {
    unit.assign(format.unitHeader);
    for (int i = 0; i < format.bytesPerUnit; ++i) {
      unit.push_back(static_cast<char>(format.dotByte(canvas, u, i)));
      if (i + 1 == format.bytesPerUnit) {
        unit += format.unitEnd;
        channel.write(unit);
      }
      if (escPressed(console)) return PrintOutcome::Abandoned;
    }
  }
  channel.write(format.epilogue);
  return PrintOutcome::Printed;
}

void closeQuietly(std::optional<PrinterChannel>& channel) {
  if (!channel || !channel->isOpen()) return;
  try {
    channel->close();
  } catch (const platform::PlatformError&) {
    // The failure that brought us here is the one reported.
  } catch (const platform::PrintCancelled&) {
    // Esc while a print command was ended: the failure is still the one reported.
  }
}

void reportFailure(Machine& machine, const platform::PlatformError& error, bool anythingSent) {
  const std::string text =
      std::string(anythingSent ? "PRINTER ERROR - " : "NOTHING PRINTED - ") + error.what();
  machine.console.backend().event(kPrinterErrorEvent, text);
  showChartMessage(machine, text);
}

}  // namespace

PrintOutcome runDump(Machine& machine, const platform::GraphicsCanvas& canvas, std::string_view printerPort,
                     const DumpFormat& format, std::string* wentTo) {
  const std::optional<std::string_view> device = printerDeviceFor(printerPort);
  if (!device) {
    const std::string text = "PRINTER PORT \"" + std::string(printerPort.substr(0, kShownPortLength)) +
                             "\" IS NOT 1 OR 2 - NOTHING PRINTED";
    machine.console.backend().event(kPrinterErrorEvent, text);
    showChartMessage(machine, text);
    return PrintOutcome::NotAPort;
  }
  if (!waitForReadyPrinter(machine, printerPort)) return PrintOutcome::CancelledWaiting;

  // The channel closes itself on any other way out (a program end from the keyboard).
  std::optional<PrinterChannel> channel;
  bool anythingSent = false;
  try {
    channel.emplace(machine.openPrinter(*device));
    const PrintOutcome outcome = sendPage(*channel, machine.console, canvas, format, anythingSent);
    channel->close();
    if (wentTo) *wentTo = channel->whereItWent();
    return outcome;
  } catch (const platform::PrintCancelled&) {
    // Esc while the printer or its command took no more: the channel ends it all.
    return PrintOutcome::Abandoned;
  } catch (const platform::PlatformError& error) {
    closeQuietly(channel);
    reportFailure(machine, error, anythingSent);
    return PrintOutcome::DeviceFailed;
  }
}

PrintOutcome dumpPage(Machine& machine, const platform::GraphicsCanvas& canvas, std::string_view printerPort,
                      const DumpFormat& format) {
  std::string wentTo;
  const PrintOutcome outcome = runDump(machine, canvas, printerPort, format, &wentTo);
  // Where the page went, for a few seconds, as the printer's other messages are shown.
  if (outcome == PrintOutcome::Printed) {
    const int port = printerPort == "2" ? 2 : 1;
    showChartMessage(machine, "PRINTED TO LPT" + std::to_string(port) + " (" + wentTo + ")");
  }
  return outcome;
}

PrintOutcome dumpDotMatrix(Machine& machine, const platform::GraphicsCanvas& canvas,
                           std::string_view printerPort) {
  return dumpPage(machine, canvas, printerPort, kDotMatrixFormat);
}

PrintOutcome dumpLaser(Machine& machine, const platform::GraphicsCanvas& canvas,
                       std::string_view printerPort) {
  return dumpPage(machine, canvas, printerPort, kLaserFormat);
}

PrintOutcome printChart(Machine& machine, const platform::GraphicsCanvas& canvas,
                        std::string_view printerType, std::string_view printerPort) {
  if (printerType == "E") return dumpDotMatrix(machine, canvas, printerPort);
  if (printerType == "L") return dumpLaser(machine, canvas, printerPort);
  return PrintOutcome::NotAPrinterType;
}

}  // namespace zo::chart
