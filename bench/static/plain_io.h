#pragma once
// The few system calls the static baselines make, with nothing of the C++ runtime around them:
// each baseline is the plainest process doing its work.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zo::bench::plain {

// Writes all of `size` bytes; false when the other end takes no more.
inline bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Reads the whole of `path` into `buffer` (of `capacity` bytes); its length, or -1.
inline long readFile(const char* path, char* buffer, std::size_t capacity) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t size = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer + size, capacity - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
    if (size == capacity) break;
  }
  ::close(fd);
  return static_cast<long>(size);
}

}  // namespace zo::bench::plain
