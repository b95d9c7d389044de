// The baseline of a marker move: a statically linked program that, for each key read from its
// terminal (in raw mode), writes the next of the byte strings of FILE, as a program answering a
// key with the bytes of what changed. FILE holds the strings one after another, each after its
// length as four bytes in the machine's order; after the last the first comes again.
//   zo_static_keys FILE

#include <termios.h>

#include <cstdint>
#include <cstring>

#include "plain_io.h"

namespace {
char bytes[8 << 20];
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long size = zo::bench::plain::readFile(argv[1], bytes, sizeof bytes);
  if (size < 4) return 1;
  termios mode{};
  if (::tcgetattr(0, &mode) == 0) {
    termios raw = mode;
    ::cfmakeraw(&raw);
    ::tcsetattr(0, TCSANOW, &raw);
  }
  long at = 0;
  for (;;) {
    char key[64];
    const ssize_t got = ::read(0, key, sizeof key);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    if (at + 4 > size) at = 0;
    std::uint32_t length = 0;
    std::memcpy(&length, bytes + at, 4);
    if (at + 4 + static_cast<long>(length) > size) return 1;
    if (!zo::bench::plain::writeAll(1, bytes + at + 4, length)) return 1;
    at += 4 + static_cast<long>(length);
  }
}
