#include "demo_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo_random.h"
#include "market_calendar.h"

namespace zo::brx {
namespace {

constexpr std::uint64_t kSeed = 0x201D0A7AB12EEDull;

// The index: a random walk with drift whose daily volatility follows a GARCH(1,1)-like
// recursion, so calm and nervous stretches alternate as in real markets.
constexpr double kStartIndex = 620.0;  // where the chart's price labels ("###.#") have room
constexpr double kDailyDrift = 0.0002;
constexpr double kTypicalVolatility = 0.0105;
constexpr double kShockWeight = 0.09;
constexpr double kPersistence = 0.89;
constexpr double kVarianceFloor =
    kTypicalVolatility * kTypicalVolatility * (1.0 - kShockWeight - kPersistence);

// Breadth: about 3,400 listed issues, 3-13 % of them unchanged on a day.
constexpr double kListedIssues = 3400.0;
constexpr double kStartVolume = 3600.0;  // millions of shares
constexpr double kVolumeGrowth = 0.25;   // over the whole demo

double clampTo(double value, double low, double high) { return std::min(high, std::max(low, value)); }

// The single-precision number nearest to a count of hundredths (exact below 2^24 hundredths,
// and one correctly rounded float division).
float fromHundredths(double hundredths) { return static_cast<float>(hundredths) / 100.0f; }

class DemoMarket {
 public:
  DailyRecord nextDay(const CalendarDate& date, double progress) {
    const double volatility = std::sqrt(variance_);
    const double shock = volatility * clampTo(random_.normal(), -4.5, 4.5);
    const double dailyReturn = clampTo(kDailyDrift + shock, -0.11, 0.11);
    variance_ = kVarianceFloor + kShockWeight * shock * shock + kPersistence * variance_;
    index_ *= 1.0 + dailyReturn;
    listed_ = clampTo(listed_ + 4.0 * random_.normal() + 0.02 * (kListedIssues - listed_), 3300, 3500);

    // How strong the day was against a typical day, the driver of breadth and volume.
    const double strength = clampTo(dailyReturn / kTypicalVolatility, -4.0, 4.0);
    const double advancingShare = clampTo(0.5 + 0.11 * strength + 0.05 * random_.normal(), 0.06, 0.94);
    const double unchangedShare = 0.03 + 0.06 * random_.uniform() + 0.04 / (1.0 + std::fabs(strength));
    const double issues = std::round(listed_);
    const double traded = std::round(issues * (1.0 - unchangedShare));
    const double advancing = std::round(traded * advancingShare);

    const double baseVolume = kStartVolume * (1.0 + kVolumeGrowth * progress);
    const double excitement = 1.0 + 0.08 * std::fabs(strength) + 6.0 * (volatility - kTypicalVolatility);
    const double volume = baseVolume * clampTo(excitement + 0.1 * random_.normal(), 0.45, 2.6);
    const double upShare = clampTo(0.5 + 0.15 * strength + 0.07 * random_.normal(), 0.03, 0.97);
    const double unchangedVolumeShare = 0.01 + 0.03 * random_.uniform();
    // In hundredths of a million, so that up + down stays below the total after rounding.
    const double totalCents = std::round(volume * 100.0);
    const double movingCents = std::round(totalCents * (1.0 - unchangedVolumeShare));
    const double upCents = std::round(movingCents * upShare);

    DailyRecord record;
    record.date = toYymmdd(date);
    record.adv = static_cast<float>(advancing);
    record.dec = static_cast<float>(traded - advancing);
    record.vol = fromHundredths(totalCents);
    record.upVol = fromHundredths(upCents);
    record.downVol = fromHundredths(movingCents - upCents);
    record.oex = fromHundredths(std::round(index_ * 100.0));
    return record;
  }

 private:
  DemoRandom random_{kSeed};
  double index_ = kStartIndex;
  double variance_ = kTypicalVolatility * kTypicalVolatility;
  double listed_ = kListedIssues;
};

}  // namespace

std::vector<DailyRecord> demoRecords() {
  const std::vector<CalendarDate> days = tradingDaysEndingOn(kDemoLastDay, kDemoTradingDays);
  DemoMarket market;
  std::vector<DailyRecord> records;
  records.reserve(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    records.push_back(market.nextDay(days[i], static_cast<double>(i) / static_cast<double>(days.size())));
  }
  return records;
}

}  // namespace zo::brx
