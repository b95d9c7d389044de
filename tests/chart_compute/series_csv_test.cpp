// The CSV form of a chart reads back to the very same single-precision values.

#include "zo/chart/series_csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "chart_compare.h"
#include "fixtures.h"

namespace zo::test {
namespace {

using namespace zo::chart;

// Writes one computed chart as CSV, splits the text into fields and compares each number bit for
// bit with the series it came from. The expected layout is a header, 210 bar rows, an empty line,
// a second header and the price and value ranges, read in that order from one stream, so an extra
// or absent line shifts every later check.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// Parses straight to float, so there is no second rounding through double that could hide or cause
// a difference in the last bit.
float readBack(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

TEST(SeriesCsv, RowsPerBarThenTheRangesAllReadingBackExactly) {
  const std::vector<DailyRecord> records = breadthRecords();
  TempDir dir;
  writeDailyFile(dir / "BRX.NDX", records);
  const BarWindow bars = loadBars(DailyFile(dir / "BRX.NDX"), 742);
  RunState run;
  const ComputedChart chart = computeChart(bars, {}, ChartParameters{'C', 1, 0.4f, 0.05f, 2}, run);
  std::ostringstream out;
  writeSeriesCsv(out, bars, chart);

  std::istringstream in(out.str());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "bar,date,close,price_average,high,low,value,signal,middle,lower");
  for (std::size_t at = 0; at < 210; ++at) {
    ASSERT_TRUE(std::getline(in, line));
    const std::vector<std::string> f = splitFields(line);
    // Guards the indexing below. splitFields yields no field for an empty text after the last
    // comma, so a row with an empty lower column would count 9.
    ASSERT_EQ(f.size(), 10u) << line;
    // Bars are numbered from 1 in the CSV, while the series are indexed from 0.
    EXPECT_EQ(f[0], std::to_string(at + 1));
    EXPECT_TRUE(sameBits(readBack(f[1]), bars[at].date));
    EXPECT_TRUE(sameBits(readBack(f[2]), chart.closeSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[3]), chart.priceAvgSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[4]), chart.highSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[5]), chart.lowSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[6]), chart.valueSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[7]), chart.signalSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[8]), chart.middleSeries[at]));
    EXPECT_TRUE(sameBits(readBack(f[9]), chart.lowerSeries[at]));
  }
  std::getline(in, line);
  EXPECT_EQ(line, "");
  std::getline(in, line);
  EXPECT_EQ(line, "range,min,max");
  std::getline(in, line);
  std::vector<std::string> f = splitFields(line);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], "price");
  EXPECT_TRUE(sameBits(readBack(f[1]), chart.priceRange.min));
  EXPECT_TRUE(sameBits(readBack(f[2]), chart.priceRange.max));
  std::getline(in, line);
  f = splitFields(line);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], "value");
  EXPECT_TRUE(sameBits(readBack(f[1]), chart.valueRange.min));
  EXPECT_TRUE(sameBits(readBack(f[2]), chart.valueRange.max));
  // The value range is the last line; anything written after it fails here.
  EXPECT_FALSE(std::getline(in, line));
}

}  // namespace
}  // namespace zo::test
