/*
 * Opens the terminal, keeps the mode it was found in beside a raw copy, and switches between the
 * two on request. Construction either yields a descriptor with both modes filled in or throws.
 * Reading waits in poll on the terminal and, when one is given, on a wake descriptor, so a redraw
 * request can end the wait for a key. Writing loops until the bytes are out or the terminal fails.
 */
#include "term/tty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zo/platform/platform_error.h"

namespace zo::platform::term {
namespace {

std::string systemReason() { return std::strerror(errno); }

termios rawFrom(termios mode) {
  mode.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Without ICANON and ISIG a key arrives without waiting for Enter, and Ctrl+C and Ctrl+Z come as
  // the bytes 3 and 26 instead of signals.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE masks several bits, so it is cleared before CS8 is set.
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

TtyDevice::TtyDevice() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0) {
    owned_ = true;
    path_ = "/dev/tty";
  } else if (::isatty(STDIN_FILENO)) {
    fd_ = STDIN_FILENO;
    path_ = "standard input";
  } else {
    throw PlatformError(
        "open the terminal", "/dev/tty",
        systemReason() + " (the programs need a terminal, or ZO201_DISPLAY=headless with a key script)");
  }
  if (::tcgetattr(fd_, &saved_) != 0) {
    // Taken before close, which may change errno. The destructor does not run when a constructor
    // throws, so the descriptor is closed here.
    const std::string reason = systemReason();
    if (owned_) ::close(fd_);
    throw PlatformError(
        "read the terminal mode of", path_,
        reason + " (the programs need a terminal, or ZO201_DISPLAY=headless with a key script)");
  }
  raw_ = rawFrom(saved_);
}

TtyDevice::~TtyDevice() {
  if (owned_) ::close(fd_);
}

void TtyDevice::enterRawMode() { ::tcsetattr(fd_, TCSANOW, &raw_); }
void TtyDevice::restoreSavedMode() { ::tcsetattr(fd_, TCSANOW, &saved_); }

void TtyDevice::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // a terminal that is gone takes nothing; the hang-up signal follows
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string TtyDevice::read(std::chrono::milliseconds timeout, int wakeFd) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const int count = wakeFd >= 0 ? 2 : 1;
  // Capped at 1 << 30 ms, about 12 days, to fit poll's int.
  const int ms = timeout.count() < 0 ? -1 : static_cast<int>(std::min<long long>(timeout.count(), 1 << 30));
  const int ready = ::poll(fds, static_cast<nfds_t>(count), ms);
  if (ready <= 0) return {};  // timeout, or a signal came in
  if (count == 2 && (fds[1].revents & POLLIN)) {
    char drain[64];
    // Empties the pipe so that one wake-up does not end the next wait too; wakeFd must be
    // non-blocking, or the last read would wait here.
    while (::read(wakeFd, drain, sizeof drain) > 0) {
    }
  }
  // A hang-up or error goes on to the read, where a closed terminal becomes an exception.
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return {};
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  if (n <= 0)
    throw PlatformError("read the keyboard from", path_, n == 0 ? "the terminal was closed" : systemReason());
  return std::string(buffer, static_cast<std::size_t>(n));
}

TerminalSize TtyDevice::size() const {
  winsize ws{};
  // A failed query or a zero size gives the defaults of TerminalSize, 80 by 25.
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
  return {ws.ws_col, ws.ws_row};
}

}  // namespace zo::platform::term
