#include "zo/platform/printer_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "printer/printer_ports.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

std::string systemReason(int error) { return std::strerror(error); }

}  // namespace

struct PrinterChannel::Impl {
  std::string name;         // as the program named it, e.g. "LPT1:"
  std::string destination;  // what it leads to
  TextConsole& console;
  bool screen = false;
  int fd = -1;                // file or device
  std::FILE* pipe = nullptr;  // command
  // While a command takes the stream, SIGPIPE is ignored: a command that stops reading gives
  // EPIPE, not death. Its action before is put back at close, so that neither the command nor
  // later shell commands and programs inherit the ignored signal.
  void (*sigpipeBefore)(int) = SIG_DFL;
  bool open = true;

  Impl(std::string n, TextConsole& c) : name(std::move(n)), console(c) {}

  void writeToScreen(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r') {
        console.writeLine();
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        console.writeLine();
      } else if (c == '\f') {
        console.clear();
      } else if (c == '\a') {
        console.beep();
      } else {
        console.write(std::string_view(&bytes[i], 1));
      }
    }
  }

  // The exit status of a command, or 0.
  int release() {
    int status = 0;
    if (fd >= 0) {
      if (::close(fd) != 0) status = -errno;
      fd = -1;
    }
    if (pipe) {
      const int waited = pclose(pipe);
      pipe = nullptr;
      std::signal(SIGPIPE, sigpipeBefore);
      if (waited == -1) {
        status = -errno;
      } else if (WIFEXITED(waited)) {
        status = WEXITSTATUS(waited);
      } else {
        status = 128 + (WIFSIGNALED(waited) ? WTERMSIG(waited) : 0);
      }
    }
    open = false;
    return status;
  }
};

PrinterChannel::PrinterChannel(std::string_view deviceName, TextConsole& console) {
  const std::optional<int> port = printerPortOf(deviceName);
  const bool screen = isScreenDevice(deviceName);
  if (!port && !screen) throw PlatformError("open", std::string(deviceName), "no such device");
  impl_ = std::make_unique<Impl>(std::string(deviceName), console);
  if (screen) {
    impl_->screen = true;
    impl_->destination = "screen";
  } else {
    impl_->destination = printerDestination(*port);
    const std::string& destination = impl_->destination;
    if (!destination.empty() && destination.front() == '|') {
      std::fflush(nullptr);
      impl_->pipe = popen(destination.c_str() + 1, "we");  // not inherited by later programs
      if (!impl_->pipe)
        throw PlatformError("open", impl_->name + " (" + destination + ")", systemReason(errno));
      impl_->sigpipeBefore = std::signal(SIGPIPE, SIG_IGN);
    } else {
      struct stat info {};
      const bool device = ::stat(destination.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
      // A file is appended to and made when missing; a missing device is not made as a file.
      const int fileFlags = O_WRONLY | O_APPEND | O_CLOEXEC | (isDevicePath(destination) ? 0 : O_CREAT);
      const int flags = device ? (O_WRONLY | O_CLOEXEC) : fileFlags;
      impl_->fd = ::open(destination.c_str(), flags, 0644);
      if (impl_->fd < 0)
        throw PlatformError("open", impl_->name + " (" + destination + ")", systemReason(errno));
    }
  }
  console.backend().event(event_kind::kPrinterOpen, impl_->name + " -> " + impl_->destination);
}

PrinterChannel::PrinterChannel(PrinterChannel&&) noexcept = default;
PrinterChannel& PrinterChannel::operator=(PrinterChannel&& other) noexcept {
  if (this != &other) {
    if (impl_ && impl_->open) impl_->release();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

PrinterChannel::~PrinterChannel() {
  if (impl_ && impl_->open) impl_->release();
}

void PrinterChannel::write(std::string_view bytes) {
  if (!impl_ || !impl_->open)
    throw PlatformError("write", impl_ ? impl_->name : "printer", "the device is not open");
  if (impl_->screen) {
    impl_->writeToScreen(bytes);
  } else if (impl_->pipe) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), impl_->pipe) != bytes.size() ||
        std::fflush(impl_->pipe) != 0) {
      throw PlatformError("write", impl_->name + " (" + impl_->destination + ")", systemReason(errno));
    }
  } else {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(impl_->fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string reason = n < 0 ? systemReason(errno) : "the device took no bytes";
        throw PlatformError("write", impl_->name + " (" + impl_->destination + ")", reason);
      }
      done += static_cast<std::size_t>(n);
    }
  }
  impl_->console.backend().event(event_kind::kPrinterWrite, std::to_string(bytes.size()));
}

void PrinterChannel::close() {
  if (!impl_ || !impl_->open) return;
  const int status = impl_->release();
  impl_->console.backend().event(event_kind::kPrinterClose, impl_->name);
  if (status < 0) {
    throw PlatformError("close", impl_->name + " (" + impl_->destination + ")", systemReason(-status));
  }
  if (status > 0) {
    throw PlatformError("close", impl_->name + " (" + impl_->destination + ")",
                        "the print command ended with status " + std::to_string(status));
  }
}

bool PrinterChannel::isOpen() const { return impl_ && impl_->open; }

const std::string& PrinterChannel::deviceName() const {
  static const std::string none;
  return impl_ ? impl_->name : none;
}

}  // namespace zo::platform
