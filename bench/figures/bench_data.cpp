/*
 * Generates the input files for the figures: a binary daily file, an import CSV, and a folder of
 * price CSVs with an index beside it. The numbers come from a 32-bit linear congruential generator
 * with fixed seeds, so repeated runs write the same data. Values are taken from the upper bits of
 * the state, since the low bits of such a generator repeat with short periods. Each writer
 * replaces the files it names and throws std::runtime_error when a stream has failed.
 */
#include "bench_data.h"

#include <algorithm>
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
    state = state * 1664525u + 1013904223u;
    const auto r = static_cast<float>(state >> 20);  // 0 ... 4095
    // A float holds whole numbers exactly up to 16,777,216, so the dates ascend strictly up to
    // that many records.
    const DailyRecord record{static_cast<float>(k), 800 + r / 2,  1600 - r / 4, 3000 + r,
                             1000 + r / 3,          1500 - r / 5, 500 + r / 40};
    const RecordBytes bytes = encodeRecord(record);
    block.insert(block.end(), bytes.begin(), bytes.end());
    // Blocks of 4096 records go out together, and k == records flushes the shorter last one: 5000
    // records make writes of 4096 and 904.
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
    // The century decides the leap days only; the text still ascends from 00 to 99, although 49 is
    // 2049 and 50 is 1950.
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

std::uint64_t writePriceFolder(const std::filesystem::path& folder, const std::filesystem::path& index,
                               int stocks, int days) {
  std::filesystem::create_directories(folder);
  // The weekdays from 1990-01-01 (a Monday) on, as YYYY-MM-DD.
  std::vector<std::string> dates;
  // weekday counts calendar days with Monday as 0, so remainders 5 and 6 are the weekend: six days
  // give January 1 to 5, then 8.
  for (int year = 1990, month = 1, day = 1, weekday = 0; static_cast<int>(dates.size()) < days; ++weekday) {
    if (weekday % 7 < 5) {
      char text[48];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
      dates.emplace_back(text);
    }
    if (++day > daysIn(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  std::ofstream indexOut(index, std::ios::trunc);
  indexOut << "Date,Close\n";
  for (std::size_t i = 0; i < dates.size(); ++i) indexOut << dates[i] << "," << 100 + static_cast<double>(i) / 100 << "\n";
  if (!indexOut) throw std::runtime_error("cannot write " + index.string());

  std::uint64_t bytes = 0;
  std::string text;
  for (int stock = 0; stock < stocks; ++stock) {
    // A seed per stock gives each file its own price path.
    std::uint32_t state = 1234u + static_cast<std::uint32_t>(stock);
    int cents = 5000;
    text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    for (const std::string& date : dates) {
      state = state * 1664525u + 1013904223u;
      // The top three bits, 0 to 7, move the price by -75 to +100 cents: 5000 becomes 4925 at the
      // least and 5100 at the most. The floor of 100 cents keeps the low, close - 1, from going
      // below zero.
      cents = std::max(100, cents + static_cast<int>(state >> 29) * 25 - 75);
      char line[192];
      const double close = cents / 100.0;
      std::snprintf(line, sizeof line, "%s,%.2f,%.2f,%.2f,%.2f,%.6f,%u\n", date.c_str(), close, close + 1,
                    close - 1, close, close * 0.98, 100000 + (state >> 12) % 4900000);
      text += line;
    }
    char name[32];
    std::snprintf(name, sizeof name, "S%04d.csv", stock);
    std::ofstream out(folder / name, std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
    bytes += text.size();
  }
  return bytes;
}

}  // namespace zo::bench
