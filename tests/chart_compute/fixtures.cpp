/*
 * Supplies the chart tests with daily records and puts them on disk. One source parses a CSV from
 * the test data folder and throws if it cannot be opened; the other derives records from a seed,
 * so a test can repeat them exactly. The writer encodes either kind record by record, letting the
 * same data be read back through the daily file code.
 */
#include "fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zo::test {

std::vector<DailyRecord> breadthRecords() {
  const std::filesystem::path csv = std::filesystem::path(ZO_TEST_DATA_DIR) / "breadth.csv";
  std::ifstream in(csv);
  if (!in) throw std::runtime_error("cannot read " + csv.string());
  std::string line;
  std::getline(in, line);  // header
  std::vector<DailyRecord> records;
  while (std::getline(in, line)) {
    // A blank line has no date, and substr on an empty string would throw.
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string date, adv, dec, vol, upVol, downVol, index;
    std::getline(fields, date, ',');
    std::getline(fields, adv, ',');
    std::getline(fields, dec, ',');
    std::getline(fields, vol, ',');
    std::getline(fields, upVol, ',');
    std::getline(fields, downVol, ',');
    std::getline(fields, index, ',');
    // YYYY-MM-DD -> YYMMDD
    const int yymmdd = std::stoi(date.substr(2, 2)) * 10000 + std::stoi(date.substr(5, 2)) * 100 +
                       std::stoi(date.substr(8, 2));
    // 1987-10-19 becomes 871019, which a float holds exactly because it is below 2^24. A missing
    // numeric field reads as 0.
    records.push_back(DailyRecord{static_cast<float>(yymmdd), std::strtof(adv.c_str(), nullptr),
                                  std::strtof(dec.c_str(), nullptr), std::strtof(vol.c_str(), nullptr),
                                  std::strtof(upVol.c_str(), nullptr), std::strtof(downVol.c_str(), nullptr),
                                  std::strtof(index.c_str(), nullptr)});
  }
  return records;
}

std::vector<DailyRecord> syntheticRecords(int count, std::uint32_t seed) {
  std::uint32_t state = seed;
  auto next = [&state](int range) {
    // Unsigned arithmetic wraps at 32 bits, so a seed gives the same sequence on each platform.
    // The shift below drops the low bits, which repeat soonest.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  std::vector<DailyRecord> records;
  float oex = 500.0f;
  for (int day = 0; day < count; ++day) {
    const int adv = 300 + next(2500);
    const int dec = 300 + next(2500);
    const float upVol = static_cast<float>(100 + next(3000)) + 0.25f * static_cast<float>(next(4));
    const float downVol = static_cast<float>(100 + next(3000)) + 0.5f * static_cast<float>(next(2));
    oex = oex + static_cast<float>(next(2001) - 1000) / 100.0f;
    // The floor keeps a long fall from taking the close to zero or below.
    if (oex < 50) oex = 50;
    // Counts 250 records to a year and 21 to a month: day 300 gives 900101 + 10000 + 200 + 6 =
    // 910307.
    const int yymmdd = 900101 + (day / 250) * 10000 + ((day % 250) / 21) * 100 + day % 21;
    records.push_back(DailyRecord{static_cast<float>(yymmdd), static_cast<float>(adv),
                                  static_cast<float>(dec), upVol + downVol + static_cast<float>(next(200)),
                                  upVol, downVol, oex});
  }
  return records;
}

void writeDailyFile(const std::filesystem::path& path, const std::vector<DailyRecord>& records) {
  // Binary mode keeps bytes that look like line ends from being translated, which would shift the
  // fixed-size records.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const DailyRecord& record : records) {
    const RecordBytes bytes = encodeRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace zo::test
