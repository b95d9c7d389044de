#include "zo/lister/lister.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "lister_steps.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/function_keys.h"
#include "zo/shared/program_files.h"

namespace zo::lister {
namespace {

// The reason shown below the device error fits its row.
constexpr std::size_t kLongestErrorReason = 78;

// A file or device that fails: the message, what failed and why on the row below it, any key,
// and a fresh start.
[[noreturn]] void deviceErrorThenRestart(platform::Machine& machine, const platform::PlatformError& error) {
  platform::TextConsole& console = machine.console;
  console.setColor(color::LightRed, color::Blue);
  console.locate(20, 2);
  console.write(kDeviceErrorMessage);
  console.setColor(color::LightGrey, color::Blue);
  console.locate(21, 2);
  console.write(std::string_view(error.what()).substr(0, kLongestErrorReason));
  console.readKey();
  machine.switchTo(program_file::Lister);
}

void listAndOfferTheEndMenu(platform::Machine& machine, const FunctionKeys& keys, Output output) {
  const DailyFile file;
  const std::int64_t lastRecord = file.recordCount();
  // A missing or empty daily file has no last record to show.
  if (lastRecord < 1) {
    machine.console.setColor(color::LightCyan, color::Blue);
    machine.console.locate(22, 2);
    machine.console.write(kBringDaysIn);
    std::error_code error;
    const bool there = std::filesystem::exists(file.path(), error);
    throw platform::PlatformError("read", file.path().string(),
                                  there ? "the file holds no records" : "there is no such file");
  }
  const float lastDate = file.readRecord(lastRecord).date;
  const Range range = askRange(machine.console, lastRecord, lastDate);

  const std::string device = output == Output::Screen ? "SCRN:" : preparePrinter(machine);
  if (device.empty()) throw platform::PlatformError("open", "printer", "MEM1 names no printer port 1 or 2");
  platform::PrinterChannel channel = machine.openPrinter(device);
  try {
    const std::int64_t listed = listRecords(machine, channel, range);
    sayWhatWasListed(machine.console, channel, listed, lastRecord);
    runEndMenu(machine, keys, channel);
  } catch (const platform::ProgramSwitchRequest&) {
    // F1 and F2 leave with the device open: it is closed as F10 closes it, so that a print
    // command takes the whole listing and is waited for, and a failure is the device error.
    channel.close();
    throw;
  }
}

}  // namespace

void runLister(platform::Machine& machine) {
  namespace key = platform::key;
  FunctionKeys keys(machine);
  // F1 is a trap throughout; the others are the answers of the start screen and the end menu.
  keys.declare({
      {key::F1, keys.helpThenRestart(listerHelpText(), kHelpStyle, kHelpFirst, kHelpLast, program_file::Lister),
       {"F1 .... Help", "<F1=Help>"}},
      {key::F2, {}, {"", "<F2=Run again>"}},
      {key::F3, {}, {"F3 .... Display to Screen"}},
      {key::F4, {}, {"F4 .... Display to Printer"}},
      {key::F6, {}, {"", "<F6=Eject>"}},
      {key::F10, {}, {"F10 ... Quit to Main Menu", "<F10=Menu>"}},
  });

  const Output output = chooseOutput(machine, keys);
  try {
    listAndOfferTheEndMenu(machine, keys, output);
  } catch (const platform::PlatformError& error) {
    deviceErrorThenRestart(machine, error);
  } catch (const platform::PrintCancelled&) {
    // Esc while the printer took no more bytes: the print is abandoned, as Esc at the printer
    // wait abandons it, with a fresh start.
    machine.switchTo(program_file::Lister);
  }
}

}  // namespace zo::lister
