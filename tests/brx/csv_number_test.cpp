// The CSV number reader gives exactly what std::from_chars gives (value, stop and error), on
// plain decimals its quick way takes and on everything else it leaves to from_chars.

#include "zo/outside/csv_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace zo::brx {
namespace {

void expectAsFromChars(const std::string& text) {
  float expected = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
  const CsvNumber got = readCsvNumber(text);
  EXPECT_EQ(got.error, error) << '"' << text << '"';
  EXPECT_EQ(got.end - text.data(), end - text.data()) << '"' << text << '"';
  if (error == std::errc()) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(expected))
        << '"' << text << "\": " << got.value << " against " << expected;
  }
}

TEST(CsvNumber, EdgesOfTheQuickWayReadAsFromChars) {
  for (const char* text : {"0",
                           "0.0",
                           "00012",
                           "1900",
                           "1244.44",
                           "3314.29",
                           "16777216",
                           "16777217",
                           "16777218",
                           "1677721.7",
                           "1677721.9",
                           "0.1",
                           "0.0000000001",
                           "0.00000000001",
                           "1234567.891",
                           "99999999999999999999",
                           "123456789012345678",
                           "1.",
                           ".5",
                           "1.5.",
                           "-1.25",
                           "+1",
                           "1e3",
                           "1.5e-3",
                           "inf",
                           "nan",
                           "",
                           ".",
                           "12a",
                           "1,5",
                           " 1",
                           "1 ",
                           "0x10",
                           "3.4028235e38",
                           "1e39",
                           "1e-50",
                           "0.30000001192092896"}) {
    expectAsFromChars(text);
  }
}

// Random plain decimals of up to 20 digits with the point anywhere, most of them halfway
// cases and near ties that a division done in a wider type would round differently.
TEST(CsvNumber, RandomDecimalsReadBitForBitAsFromChars) {
  std::mt19937 random(20261221);
  for (int n = 0; n < 200000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    const auto point = random() % (static_cast<unsigned>(digits) + 2);
    if (point < static_cast<unsigned>(digits)) text.insert(point, ".");
    expectAsFromChars(text);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace zo::brx
