#include "zo/platform/printer_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include "printed_pages/page_destination.h"
#include "printer/printer_ports.h"
#include "process/process_signals.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

// How long one look at the destination waits before the keyboard is looked at again.
constexpr int kLookMilliseconds = 20;
// How long a command that is being ended has to go before it is killed outright.
constexpr int kGraceMilliseconds = 1000;
// Bytes written are held until about this many are together, so that a print of many small
// writes (a raster row, a listing line) costs a few system calls, not one a write.
constexpr std::size_t kBlockBytes = 32 * 1024;

std::string systemReason(int error) {
  if (error == EPIPE) return "the printer's reader stopped reading";
  if (error == ENXIO) return "nobody is reading the pipe (FIFO)";
  return std::strerror(error);
}

}  // namespace

struct PrinterChannel::Impl {
  std::string name;         // as the program named it, e.g. "LPT1:"
  std::string destination;  // what it leads to
  TextConsole& console;
  bool screen = false;
  int fd = -1;       // file, device, pipe, or the input of a command
  pid_t child = -1;  // the command, leader of its own process group
  // While the channel is open SIGPIPE is ignored: a reader that goes away gives EPIPE, not
  // death. Its action before is put back at close, so that neither the command nor later shell
  // commands and programs inherit the ignored signal.
  struct sigaction sigpipeBefore {};
  bool sigpipeTaken = false;
  bool open = true;
  // The first write goes out at once, so that a destination that takes nothing at all says so
  // before anything counts as sent; later ones are held in `held` up to a block.
  bool tookBytes = false;
  std::string held;
  // A destination that renders takes the bytes of the print and draws them as pages.
  std::unique_ptr<pages::PageDestination> pages;
  std::string wentTo;  // where the pages went, once drawn

  Impl(std::string n, TextConsole& c) : name(std::move(n)), console(c) {}

  std::string label() const { return name + " (" + destination + ")"; }

  void ignoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigpipeTaken = ::sigaction(SIGPIPE, &ignore, &sigpipeBefore) == 0;
  }
  void restoreSigpipe() {
    if (sigpipeTaken) ::sigaction(SIGPIPE, &sigpipeBefore, nullptr);
    sigpipeTaken = false;
  }

  void startCommand(const std::string& command) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw PlatformError("open", label(), systemReason(errno));
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Its own process group, so that ending it ends all it started; and it ends when the
      // program dies by any signal, even one that runs no handler.
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      ::signal(SIGPIPE, SIG_DFL);
      giveChildPlainSignals();
      ::dup2(ends[0], 0);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const int forkError = errno;
    ::close(ends[0]);
    if (pid < 0) {
      ::close(ends[1]);
      throw PlatformError("open", label(), systemReason(forkError));
    }
    ::setpgid(pid, pid);  // also here, so that it holds before the first kill
    child = pid;
    fd = ends[1];
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }

  void openPath() {
    struct stat info {};
    const bool exists = ::stat(destination.c_str(), &info) == 0;
    const bool device = exists && S_ISCHR(info.st_mode);
    // A file is appended to and made when missing; a missing device is not made as a file.
    // O_NONBLOCK: a pipe nobody reads, or a device that does not answer, must not hold the open.
    int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK;
    if (!device) flags |= O_APPEND | (isDevicePath(destination) ? 0 : O_CREAT);
    do fd = ::open(destination.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw PlatformError("open", label(), systemReason(errno));
  }

  // Esc while the channel waits ends the print; Ctrl+C ends the program (from the backend).
  void lookAtTheKeyboard() {
    if (console.pollKey() == key::Esc) throw PrintCancelled("printing on " + name + " ended by Esc");
  }

  void waitWritable() {
    pollfd look{fd, POLLOUT, 0};
    while (::poll(&look, 1, kLookMilliseconds) == 0) lookAtTheKeyboard();
    lookAtTheKeyboard();
  }

  // Ends the command and everything it started: SIGTERM, a moment's grace, then SIGKILL.
  void endCommand() {
    if (child < 0) return;
    ::kill(-child, SIGTERM);
    ::kill(child, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < kGraceMilliseconds; waited += 10) {
      if (::waitpid(child, &status, WNOHANG) != 0) {
        child = -1;
        return;
      }
      ::usleep(10 * 1000);
    }
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
  }

  // The command's exit status once it ends, the keyboard looked at while it runs.
  int waitForCommand() {
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(child, &status, WNOHANG);
      if (done == child) {
        child = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      }
      if (done < 0 && errno != EINTR) {
        child = -1;
        return -errno;
      }
      ::usleep(kLookMilliseconds * 1000);
      lookAtTheKeyboard();
    }
  }

  int closeDescriptor() {
    if (fd < 0) return 0;
    const int closed = ::close(fd);
    fd = -1;
    return closed != 0 && errno != EINTR ? -errno : 0;
  }

  // The exit status of a command, or 0; a negative errno when the close itself failed. Throws
  // PrintCancelled on Esc while a command is waited for.
  int release() {
    int status = closeDescriptor();
    open = false;
    if (child >= 0) {
      try {
        status = waitForCommand();
      } catch (...) {
        endCommand();
        restoreSigpipe();
        throw;
      }
    }
    restoreSigpipe();
    return status;
  }

  // On a way out that is not a close (a program end from the keyboard, an error): nothing more
  // goes out and the command is ended, never waited for without end.
  void abandon() {
    drawPagesQuietly();
    sendHeldWithoutWaiting();
    closeDescriptor();
    open = false;
    endCommand();
    restoreSigpipe();
  }

  // Sends the bytes now, waiting (with the keys looked at) while the destination takes no more.
  void send(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        try {
          waitWritable();  // the destination takes no more for now: wait, keys live
        } catch (const PrintCancelled&) {
          held.clear();
          abandon();
          throw;
        }
        continue;
      }
      if (n <= 0) {
        const std::string reason = n < 0 ? systemReason(errno) : "the device took no bytes";
        throw PlatformError("write", label(), reason);
      }
      done += static_cast<std::size_t>(n);
    }
    tookBytes = true;
  }

  void hold(std::string_view bytes) {
    if (!tookBytes) return send(bytes);
    if (held.size() + bytes.size() > kBlockBytes) sendHeld();
    if (bytes.size() >= kBlockBytes) return send(bytes);
    held += bytes;
  }

  // Held bytes are sent once (a failure drops them).
  void sendHeld() {
    if (held.empty()) return;
    std::string bytes;
    bytes.swap(held);
    send(bytes);
    bytes.clear();
    bytes.swap(held);  // its room is kept for the next block
  }

  // On a way out that is not a close: what was written goes out as far as the destination
  // takes it without waiting.
  void sendHeldWithoutWaiting() {
    std::size_t done = 0;
    while (fd >= 0 && done < held.size()) {
      const ssize_t n = ::write(fd, held.data() + done, held.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    held.clear();
  }

  // On a way out that is not a close: the files get the pages of what was written; a failure
  // then has no one left to tell.
  void drawPagesQuietly() {
    if (!pages || pages->target().kind == pages::PageKind::PdfCommand) return;
    try {
      pages->draw();
    } catch (...) {
    }
  }

  void drawPages() {
    if (!pages) return;
    pages->draw();
    wentTo = pages->whereThePagesWent();
  }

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
    impl_->ignoreSigpipe();
    try {
      const std::optional<pages::PageTarget> pageTarget = pages::pageTargetOf(impl_->destination);
      if (pageTarget) {
        impl_->pages = std::make_unique<pages::PageDestination>(*pageTarget, impl_->label());
        // Files are written when the pages are drawn; a command starts now.
        if (pageTarget->kind == pages::PageKind::PdfCommand) impl_->startCommand(pageTarget->where);
      } else if (!impl_->destination.empty() && impl_->destination.front() == '|') {
        impl_->startCommand(impl_->destination.substr(1));
      } else {
        impl_->openPath();
      }
    } catch (...) {
      impl_->restoreSigpipe();
      throw;
    }
  }
  console.backend().event(event_kind::kPrinterOpen, impl_->name + " -> " + impl_->destination);
}

PrinterChannel::PrinterChannel(PrinterChannel&&) noexcept = default;
PrinterChannel& PrinterChannel::operator=(PrinterChannel&& other) noexcept {
  if (this != &other) {
    if (impl_ && impl_->open) impl_->abandon();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

PrinterChannel::~PrinterChannel() {
  if (impl_ && impl_->open) impl_->abandon();
}

void PrinterChannel::write(std::string_view bytes) {
  if (!impl_ || !impl_->open)
    throw PlatformError("write", impl_ ? impl_->name : "printer", "the device is not open");
  if (impl_->screen) {
    impl_->writeToScreen(bytes);
  } else if (impl_->pages) {
    impl_->pages->take(bytes);
  } else {
    impl_->hold(bytes);
  }
  impl_->console.backend().event(event_kind::kPrinterWrite, std::to_string(bytes.size()));
}

void PrinterChannel::flush() {
  if (!impl_ || !impl_->open || impl_->screen) return;
  if (impl_->pages) {
    impl_->drawPages();
  } else {
    impl_->sendHeld();
  }
}

void PrinterChannel::close() {
  if (!impl_ || !impl_->open) return;
  // The held bytes go out first (Esc while waiting for the destination ends it all, as in a
  // write); a failure there is reported once the channel is closed.
  std::exception_ptr failedWrite;
  try {
    if (impl_->pages && impl_->pages->target().kind == pages::PageKind::PdfCommand) {
      impl_->send(impl_->pages->pdf());
      impl_->wentTo = impl_->pages->whereThePagesWent();
    } else {
      impl_->drawPages();
      impl_->sendHeld();
    }
  } catch (const PlatformError&) {
    failedWrite = std::current_exception();
  }
  const int status = impl_->release();
  impl_->console.backend().event(event_kind::kPrinterClose, impl_->name);
  if (failedWrite) std::rethrow_exception(failedWrite);
  if (status < 0) throw PlatformError("close", impl_->label(), systemReason(-status));
  if (status > 0) {
    throw PlatformError("close", impl_->label(),
                        "the print command ended with status " + std::to_string(status));
  }
}

bool PrinterChannel::isOpen() const { return impl_ && impl_->open; }

std::string PrinterChannel::whereItWent() const {
  if (!impl_) return "";
  return impl_->wentTo.empty() ? impl_->destination : impl_->wentTo;
}

const std::string& PrinterChannel::deviceName() const {
  static const std::string none;
  return impl_ ? impl_->name : none;
}

}  // namespace zo::platform
