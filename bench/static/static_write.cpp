// The baseline of a first screen: a statically linked program that writes the bytes of FILE to
// its standard output in one write, as a program writing its screen at once would.
//   zo_static_write FILE

#include "plain_io.h"

namespace {
char bytes[1 << 20];
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long size = zo::bench::plain::readFile(argv[1], bytes, sizeof bytes);
  if (size < 0) return 1;
  return zo::bench::plain::writeAll(1, bytes, static_cast<std::size_t>(size)) ? 0 : 1;
}
