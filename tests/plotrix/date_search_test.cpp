#include "zo/plotrix/date_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace zo::plotrix {
namespace {

// A week of trading days around a weekend: Fri 990108 and Mon 990111.
const std::vector<float> kDates = {990104, 990105, 990106, 990107, 990108, 990111, 990112};

struct Reader {
  std::vector<std::int64_t> asked;
  float operator()(std::int64_t k) {
    asked.push_back(k);
    return kDates.at(static_cast<std::size_t>(k - 1));
  }
};

DateSearchResult search(float date, Reader& reader) {
  return searchByDate(date, static_cast<std::int64_t>(kDates.size()),
                      [&reader](std::int64_t k) { return reader(k); });
}

TEST(PlotrixDateSearch, ExactDateFindsItsRecordReadingInOrder) {
  Reader reader;
  const DateSearchResult found = search(990107, reader);
  EXPECT_TRUE(found.exactMatch);
  EXPECT_EQ(found.record, 4);
  EXPECT_EQ(found.recordDate, 990107.0f);
  EXPECT_EQ(reader.asked, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(PlotrixDateSearch, WeekendDateGivesTheLastTradingDayBeforeIt) {
  for (const float weekend : {990109.0f, 990110.0f}) {
    Reader reader;
    const DateSearchResult found = search(weekend, reader);
    EXPECT_FALSE(found.exactMatch);
    EXPECT_EQ(found.record, 5);
    EXPECT_EQ(found.recordDate, 990108.0f);
    EXPECT_EQ(reader.asked.back(), 6) << "stops at the first later date";
  }
}

TEST(PlotrixDateSearch, FirstAndLastDates) {
  Reader first;
  EXPECT_EQ(search(990104, first).record, 1);
  Reader last;
  const DateSearchResult found = search(990112, last);
  EXPECT_TRUE(found.exactMatch);
  EXPECT_EQ(found.record, 7);
}

TEST(PlotrixDateSearch, NeverReadsPastTheLastRecord) {
  Reader reader;
  const DateSearchResult found = search(990120, reader);
  EXPECT_FALSE(found.exactMatch);
  EXPECT_EQ(found.record, 7);
  EXPECT_EQ(found.recordDate, 990112.0f);
  EXPECT_EQ(reader.asked.back(), 7);
}

}  // namespace
}  // namespace zo::plotrix
