// The chart's search by date over a daily file, as a program of its own, so that it can be
// set against `cat` of the same file process for process:
//   zo_date_search_probe FILE DATE [TIMES]
// prints the record found; with TIMES, also writes to TIMES the seconds the search took and
// the seconds a plain pass of 128 KiB reads over the whole file took in the same process.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "zo/plotrix/date_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double plainPassSeconds(const char* path) {
  const Clock::time_point start = Clock::now();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  constexpr std::size_t kSize = 128 * 1024;
  // Page-aligned, as cat's own buffer: the kernel copies into it fastest.
  auto* buffer = static_cast<char*>(std::aligned_alloc(4096, kSize));
  off_t at = 0;
  ssize_t got = 0;
  while ((got = ::pread(fd, buffer, kSize, at)) > 0) at += got;
  ::close(fd);
  std::free(buffer);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE DATE [TIMES]\n", argv[0]);
    return 2;
  }
  const zo::DailyFile file(argv[1]);
  const float date = std::strtof(argv[2], nullptr);
  const Clock::time_point start = Clock::now();
  const zo::plotrix::DateSearchResult found = zo::plotrix::searchFileByDate(date, file);
  const double searchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%s %lld %.0f\n", found.exactMatch ? "found" : "before", static_cast<long long>(found.record),
              static_cast<double>(found.recordDate));
  if (argc > 3) {
    const double plainSeconds = plainPassSeconds(argv[1]);
    FILE* times = std::fopen(argv[3], "w");
    if (times == nullptr) return 1;
    std::fprintf(times, "%.9f %.9f\n", searchSeconds, plainSeconds);
    std::fclose(times);
  }
  return 0;
}
