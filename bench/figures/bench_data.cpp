/*
 * Generates the input files for the figures from a small pseudo-random generator with fixed seeds,
 * so the same record count gives the same contents in each run. One function encodes binary daily
 * records and writes them in blocks, the other prints calendar days as CSV text. Both throw when
 * the stream reports a failure.
 */
#include "bench_data.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::bench {
namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

void writeDailyFile(const std::filesystem::path& path, std::int64_t records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> block;
  block.reserve(4096 * static_cast<std::size_t>(kRecordSize));
  std::uint32_t state = 12345;
  for (std::int64_t k = 1; k <= records; ++k) {
    // Unsigned arithmetic wraps at 32 bits, which is part of the generator; the top 12 bits are
    // then used.
    state = state * 1664525u + 1013904223u;
    const auto r = static_cast<float>(state >> 20);  // 0 ... 4095
    // The date is the record number as a float, which is exact up to 16,777,216; beyond that
    // neighbouring dates could become equal.
    const DailyRecord record{static_cast<float>(k), 800 + r / 2,  1600 - r / 4, 3000 + r,
                             1000 + r / 3,          1500 - r / 5, 500 + r / 40};
    const RecordBytes bytes = encodeRecord(record);
    block.insert(block.end(), bytes.begin(), bytes.end());
    // Written out at 4096 records, and at the last one so that a partly filled block is not lost.
    if (block.size() >= 4096 * static_cast<std::size_t>(kRecordSize) || k == records) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::int64_t writeImportCsv(const std::filesystem::path& path, std::int64_t rows) {
  std::ofstream out(path, std::ios::trunc);
  out << "date,adv,dec,vol,upvol,downvol,oex\n";
  std::int64_t written = 0;
  std::uint32_t state = 777;
  for (int yy = 0; yy < 100 && written < rows; ++yy) {
    // 49 becomes 2049 and 50 becomes 1950. The full year only decides on February 29; the row
    // itself carries two digits.
    const int year = yy < 50 ? 2000 + yy : 1900 + yy;
    for (int month = 1; month <= 12 && written < rows; ++month) {
      for (int day = 1; day <= daysIn(year, month) && written < rows; ++day) {
        state = state * 1664525u + 1013904223u;
        const unsigned r = state >> 20;
        char line[128];
        std::snprintf(line, sizeof line, "%02d%02d%02d,%u,%u,%.2f,%.2f,%.2f,%.2f\n", yy, month, day,
                      800 + r / 2, 1600 - r / 4, 3000 + r / 7.0, 1000 + r / 9.0, 1500 - r / 11.0,
                      500 + r / 40.0);
        out << line;
        ++written;
      }
    }
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return written;
}

}  // namespace zo::bench
