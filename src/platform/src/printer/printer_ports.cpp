#include "printer/printer_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "zo/platform/headless_backend.h"
#include "zo/platform/printer_channel.h"

namespace zo::platform {
namespace {

std::string normalName(std::string_view deviceName) {
  std::string name;
  for (char c : deviceName) {
    if (c != ' ') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

}  // namespace

std::optional<int> printerPortOf(std::string_view deviceName) {
  const std::string name = normalName(deviceName);
  if (name == "LPT1") return 1;
  if (name == "LPT2") return 2;
  return std::nullopt;
}

bool isScreenDevice(std::string_view deviceName) { return normalName(deviceName) == "SCRN"; }

bool isDevicePath(std::string_view destination) { return destination.starts_with("/dev/"); }

std::string printerDestination(int port) {
  const std::string variable = "ZO201_LPT" + std::to_string(port);
  const char* value = std::getenv(variable.c_str());
  if (value && *value) return value;
  return "LPT" + std::to_string(port) + ".PRN";
}

int queryPrinterStatus(int printer) {
  if (printer != 0 && printer != 1) return kPrinterFaultStatus;
  const std::string destination = printerDestination(printer + 1);
  struct stat info {};
  if (destination.front() == '|') return kPrinterReadyStatus;  // a command takes whatever it is sent
  if (::stat(destination.c_str(), &info) != 0) {
    return isDevicePath(destination) ? kPrinterFaultStatus : kPrinterReadyStatus;  // unplugged, or a new file
  }
  if (!S_ISCHR(info.st_mode)) return kPrinterReadyStatus;  // a file is appended to
  const int fd = ::open(destination.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kPrinterFaultStatus;  // switched off, unplugged or not ours to use
  int status = 0;
  const int asked = ::ioctl(fd, LPGETSTATUS, &status);
  const int error = errno;
  ::close(fd);
  if (asked != 0) return error == ENOTTY || error == EINVAL ? kPrinterReadyStatus : kPrinterFaultStatus;
  // The port's status lines with the BIOS's view of them: acknowledge and error read inverted,
  // so bit 3 set means a fault.
  return (status ^ 0x48) & 0xFF;
}

}  // namespace zo::platform
