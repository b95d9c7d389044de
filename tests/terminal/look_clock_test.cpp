// The clock of the keyboard look: its ticks follow the steady clock at the rate it measured.

#include "term/look_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zo::platform::term {
namespace {

using Clock = std::chrono::steady_clock;

TEST(LookClock, AMillisecondLastsSomeTicksOnceSettled) {
  LookClock clock;
  clock.settle();
  EXPECT_GT(clock.ticksIn(std::chrono::milliseconds(1)), 0u);
  EXPECT_GT(clock.ticksIn(std::chrono::milliseconds(16)), clock.ticksIn(std::chrono::milliseconds(1)));
}

TEST(LookClock, TicksFollowTheSteadyClock) {
  LookClock clock;
  clock.settle();
  const Clock::time_point before = Clock::now();
  const std::uint64_t first = clock.now();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::uint64_t second = clock.now();
  const Clock::time_point after = Clock::now();
  clock.measure();
  const double ticks = static_cast<double>(second - first);
  const double expected = static_cast<double>(clock.ticksIn(after - before));
  EXPECT_GT(ticks, 0.5 * expected);  // loose: a busy machine may hold the test up between readings
  EXPECT_LE(ticks, 1.1 * expected);
}

}  // namespace
}  // namespace zo::platform::term
