// One print dump as Alt+P runs it (the keyboard looked at after every dot byte), inside a
// program of the suite's own frame, so that on a terminal the keyboard looks are real:
//   zo_print_dump_probe E|L OUT TIMES
// dumps a chart page to OUT (ZO201_LPT1 is set to it) and writes to TIMES the seconds the dump
// took and the seconds one plain write of the same bytes to a file took in the same process.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../chart_page.h"
#include "zo/chart/print/dump_streams.h"
#include "zo/chart/print/print_chart.h"
#include "zo/platform/program.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// As the dump's file, emptied before the time starts: the time is the open, the write and the close.
double plainWriteSeconds(const std::string& path, const std::string& bytes) {
  ::truncate(path.c_str(), 0);
  const Clock::time_point start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return whole ? secondsSince(start) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::string_view(argv[1]) != "E" && std::string_view(argv[1]) != "L")) {
    std::fprintf(stderr, "usage: %s E|L OUT TIMES\n", argv[0]);
    return 2;
  }
  const zo::chart::DumpFormat& format =
      argv[1][0] == 'E' ? zo::chart::kDotMatrixFormat : zo::chart::kLaserFormat;
  const std::string out = argv[2];
  const std::string timesPath = argv[3];
  ::setenv("ZO201_LPT1", out.c_str(), 1);
  ::truncate(out.c_str(), 0);  // the printer channel appends
  char* noArguments[] = {argv[0], nullptr};
  return zo::platform::runProgram("PROBE", 1, noArguments, [&](zo::platform::Machine& machine) {
    const zo::platform::GraphicsCanvas& page = zo::bench::chartPage();
    const Clock::time_point start = Clock::now();
    // The dump to its close; the notice of where the page went waits for the user, not the printer.
    const zo::chart::PrintOutcome outcome = zo::chart::runDump(machine, page, "1", format);
    const double dumpSeconds = secondsSince(start);
    const double writeSeconds = plainWriteSeconds(out + ".plain", zo::chart::encodePage(format, page));
    if (outcome != zo::chart::PrintOutcome::Printed) throw zo::platform::ProgramEnd{3};
    FILE* times = std::fopen(timesPath.c_str(), "w");
    if (times == nullptr) throw zo::platform::ProgramEnd{1};
    std::fprintf(times, "%.9f %.9f\n", dumpSeconds, writeSeconds);
    std::fclose(times);
  });
}
