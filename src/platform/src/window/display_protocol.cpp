/*
 * Frames typed messages on a stream socket and converts screens, keys and integers to and from
 * their payloads. Sending builds header and payload in one buffer and loops until all of it is
 * out; receiving waits for a message to begin, then blocks until it is whole. The encoders and
 * decoders must agree on field order and width, since nothing in a payload describes its layout.
 */
#include "window/display_protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zo::platform::window {
namespace {

// One type byte and four length bytes; a Tone with its two int32 is 5 + 8 = 13 bytes on the
// socket.
constexpr std::size_t kHeaderSize = 5;
// 4 MiB, well above a canvas of 640 * 350 = 224000 bytes.
constexpr std::uint32_t kLargestPayload = 1u << 22;

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a vanished peer an error return; otherwise SIGPIPE could end the process.
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool receiveAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::recv(fd, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the peer has closed; a message cut off halfway counts as failed too.
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool sendMessage(int fd, MessageType type, std::string_view payload) {
  std::string out(kHeaderSize, '\0');
  out[0] = static_cast<char>(type);
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::memcpy(&out[1], &length, sizeof length);
  out.append(payload);
  return sendAll(fd, out.data(), out.size());
}

// The timeout covers only the wait for the first byte. `closed` is set but never cleared here, so
// the caller must start it at false to tell a timeout from a lost peer.
std::optional<Message> receiveMessage(int fd, std::chrono::milliseconds timeout, bool& closed) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    break;
  }
  char header[kHeaderSize];
  std::uint32_t length = 0;
  if (!receiveAll(fd, header, sizeof header)) {
    closed = true;
    return std::nullopt;
  }
  std::memcpy(&length, &header[1], sizeof length);
  // Checked before the string is allocated. After a bad length the start of the next message is
  // unknown, so the connection counts as closed.
  if (length > kLargestPayload) {
    closed = true;
    return std::nullopt;
  }
  Message message{static_cast<MessageType>(header[0]), std::string(length, '\0')};
  if (length > 0 && !receiveAll(fd, message.payload.data(), length)) {
    closed = true;
    return std::nullopt;
  }
  return message;
}

std::string encodeInts(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (const std::int32_t value : values) out.append(reinterpret_cast<const char*>(&value), sizeof value);
  return out;
}

std::int32_t intAt(std::string_view payload, std::size_t index) {
  std::int32_t value = 0;
  // With 8 bytes, index 1 needs exactly 8 and is read; index 2 needs 12 and gives 0.
  if ((index + 1) * sizeof value > payload.size()) return 0;
  std::memcpy(&value, payload.data() + index * sizeof value, sizeof value);
  return value;
}

// Five int32, then three bytes for each cell: an 80 by 25 screen takes 20 + 6000 bytes.
std::string encodeScreen(const Screen& screen) {
  std::string out = encodeInts({screen.cursorRow, screen.cursorColumn, screen.cursorVisible ? 1 : 0,
                                screen.cursorShape.firstLine, screen.cursorShape.lastLine});
  out.reserve(out.size() + screen.cells.size() * 3);
  for (const Cell& cell : screen.cells) {
    out += static_cast<char>(cell.ch);
    out += static_cast<char>(cell.fg);
    out += static_cast<char>(cell.bg);
  }
  return out;
}

std::optional<Screen> decodeScreen(std::string_view payload) {
  constexpr std::size_t kInts = 5 * sizeof(std::int32_t);
  Screen screen;
  // The exact size is required, which keeps the cell loop inside the payload. The cursor values
  // are not checked here; paintText ignores a cursor outside the screen.
  if (payload.size() != kInts + screen.cells.size() * 3) return std::nullopt;
  screen.cursorRow = intAt(payload, 0);
  screen.cursorColumn = intAt(payload, 1);
  screen.cursorVisible = intAt(payload, 2) != 0;
  screen.cursorShape = CursorShape{intAt(payload, 3), intAt(payload, 4)};
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const std::size_t at = kInts + i * 3;
    screen.cells[i] = Cell{static_cast<std::uint8_t>(payload[at]), static_cast<std::uint8_t>(payload[at + 1]),
                           static_cast<std::uint8_t>(payload[at + 2])};
  }
  return screen;
}

std::string encodeKey(const KeyReport& key) {
  // The flags travel as whole int32 values, 12 bytes in all, because decodeKey reads them by int
  // index.
  return encodeInts({key.code, key.capsLock ? 1 : 0, key.numLock ? 1 : 0});
}

KeyReport decodeKey(std::string_view payload) {
  return KeyReport{intAt(payload, 0), intAt(payload, 1) != 0, intAt(payload, 2) != 0};
}

bool isSocket(int fd) {
  int type = 0;
  socklen_t length = sizeof type;
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

void setCloseOnExec(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFD);
  // The other descriptor flags are kept, and a descriptor that cannot be queried is left alone.
  if (flags >= 0) ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

}  // namespace zo::platform::window
