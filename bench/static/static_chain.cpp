// The baseline of a program switch: a statically linked program that replaces itself COUNT
// times, as the programs replace each other, and the last of the chain writes the bytes of FILE
// (when given) to its standard output. With --key the first waits for one key on its
// terminal (in raw mode, as the programs read keys) before it starts the chain.
//   zo_static_chain [--key] COUNT [FILE]

#include <termios.h>

#include <cstdlib>
#include <cstring>

#include "plain_io.h"

namespace {
char bytes[1 << 20];

void waitForKey() {
  termios mode{};
  if (::tcgetattr(0, &mode) == 0) {
    termios raw = mode;
    ::cfmakeraw(&raw);
    ::tcsetattr(0, TCSANOW, &raw);
  }
  char key[64];
  while (::read(0, key, sizeof key) < 0 && errno == EINTR) {
  }
}
}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--key") == 0) {
    waitForKey();
    first = 2;
  }
  if (argc <= first) return 2;
  const int count = std::atoi(argv[first]);
  const char* file = argc > first + 1 ? argv[first + 1] : nullptr;
  if (count > 0) {
    char next[16];
    int n = count - 1, at = sizeof next - 1;
    next[at] = '\0';
    do {
      next[--at] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    char* args[] = {argv[0], next + at, const_cast<char*>(file), nullptr};
    ::execv("/proc/self/exe", args);
    return 127;
  }
  if (file == nullptr) return 0;
  const long size = zo::bench::plain::readFile(file, bytes, sizeof bytes);
  if (size < 0) return 1;
  return zo::bench::plain::writeAll(1, bytes, static_cast<std::size_t>(size)) ? 0 : 1;
}
