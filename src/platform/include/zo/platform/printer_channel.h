#pragma once
// An output device opened by name: "LPT1:" and "LPT2:" (the printer ports) or "SCRN:" (the
// console). Bytes go out unchanged, with no line breaking.
//
// Where a printer port leads is set with ZO201_LPT1 / ZO201_LPT2:
//   a file path     the bytes are appended (default LPT1.PRN / LPT2.PRN in the current directory)
//   a device path   a character device such as /dev/usb/lp0 or /dev/lp0
//   "|command"      the bytes are piped into /bin/sh -c command
//   a .pdf or .png path, or "pdf:|command"
//                   pages: the bytes are read as the printer would read them and drawn as a
//                   PDF (a new print appends its pages), numbered PNG pictures, or a PDF piped
//                   to the command; the files are drawn at every flush and at the close, the
//                   command's PDF at the close
//
// Nothing waits without the keyboard: a destination that takes no more bytes for now (a busy
// device, a command that does not read) and a command that does not end are waited for while
// the keys are looked at. Esc there ends the print (PrintCancelled, the command ended too);
// Ctrl+C ends the program, and the command with it. A pipe nobody reads is refused at open.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zo::platform {

class TextConsole;

// Esc while the channel waited for its destination: nothing more was sent, the channel is
// closed and a print command ended.
class PrintCancelled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrinterChannel {
 public:
  // Throws PlatformError for an unknown device name or a destination that cannot be opened.
  PrinterChannel(std::string_view deviceName, TextConsole& console);
  PrinterChannel(PrinterChannel&&) noexcept;
  PrinterChannel& operator=(PrinterChannel&&) noexcept;
  // Sends what is held as far as the destination takes it without waiting, closes, ignoring
  // errors, and ends a command; call close() to see them.
  ~PrinterChannel();

  // The first write goes out at once; later ones may be held and sent in blocks (in order),
  // so a failure may show at a later write, a flush or the close. Throws PlatformError when the
  // destination refuses the bytes, PrintCancelled on Esc while waiting for it to take them.
  void write(std::string_view bytes);
  // Sends what is held now: a program calls it before it waits for the user, so that the
  // printer has everything written so far. Throws as write does.
  void flush();
  // Sends what is held, then waits for a command to end. Throws PlatformError when the
  // destination refuses the bytes or reports a failure (a command's non-zero exit),
  // PrintCancelled on Esc while waiting.
  void close();
  bool isOpen() const;
  const std::string& deviceName() const;
  // Where the print went, for the program to say: the destination, or once pages were drawn
  // (at a flush or the close) the pages, e.g. "chart.pdf, pages 3-4".
  std::string whereItWent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Where a printer port (1 or 2) leads: the value of ZO201_LPTn, or its default file.
std::string printerDestination(int port);

// The printer status byte of printer 0 (LPT1) or 1 (LPT2) as the PC BIOS reports it: bit 3
// set means a fault. A parallel-port device is asked through the kernel's status query; a
// file or a command always reports ready.
int queryPrinterStatus(int printer);

}  // namespace zo::platform
