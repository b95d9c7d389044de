/*
 * Picks its time source once, in the constructor, and now(), reader() and the tick rate all follow
 * that choice. With the counter, ticksIn() gives 0 until measure() has found a rate, so settle()
 * comes first; with the steady clock a tick is a nanosecond from the start.
 */
#include "term/look_clock.h"

#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define ZO_TIME_STAMP_COUNTER 1
#endif

namespace zo::platform::term {
namespace {

using Clock = std::chrono::steady_clock;

// The counter's rate is taken once this much time has passed since the start.
constexpr std::chrono::microseconds kShortestMeasure{100};

bool kernelKeepsTimeByTheCounter() {
#ifdef ZO_TIME_STAMP_COUNTER
  std::ifstream source("/sys/devices/system/clocksource/clocksource0/current_clocksource");
  std::string name;
  // A file that cannot be opened makes the read fail, which chooses the steady clock.
  return static_cast<bool>(source >> name) && name == "tsc";
#else
  return false;
#endif
}

std::uint64_t counterTicks() {
#ifdef ZO_TIME_STAMP_COUNTER
  return __rdtsc();
#else
  return 0;
#endif
}

std::uint64_t steadyNanoseconds(Clock::time_point at) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

std::uint64_t steadyNow() { return steadyNanoseconds(Clock::now()); }

}  // namespace

// counter_ is declared before startTime_, so the file is read before the start is taken and cannot
// come between the two start readings.
LookClock::LookClock() : counter_(kernelKeepsTimeByTheCounter()), startTime_(Clock::now()) {
  if (counter_) {
    startTicks_ = counterTicks();
  } else {
    ticksPerNanosecond_ = 1;
  }
}

std::uint64_t LookClock::now() const { return counter_ ? counterTicks() : steadyNanoseconds(Clock::now()); }

LookClock::Reader LookClock::reader() const { return counter_ ? &counterTicks : &steadyNow; }

std::uint64_t LookClock::ticksIn(std::chrono::nanoseconds span) const {
  return static_cast<std::uint64_t>(static_cast<double>(span.count()) * ticksPerNanosecond_);
}

void LookClock::measure() {
  if (!counter_) return;
  const std::uint64_t ticks = counterTicks();
  const Clock::duration elapsed = Clock::now() - startTime_;
  // Without the second test the unsigned difference could wrap round; either way the earlier rate
  // stays.
  if (elapsed < kShortestMeasure || ticks <= startTicks_) return;
  ticksPerNanosecond_ =
      static_cast<double>(ticks - startTicks_) /
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void LookClock::settle() {
  if (!counter_) return;
  // Spins rather than sleeps, as at most 100 microseconds are left.
  while (Clock::now() - startTime_ < kShortestMeasure) {
  }
  measure();
}

}  // namespace zo::platform::term
