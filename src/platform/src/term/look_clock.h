#pragma once
// The clock of the keyboard look: a program that looks after every byte it prints asks for
// the time once a look, so the reading must cost little. Where the kernel itself keeps time by
// the processor's time-stamp counter (its clock source is "tsc": the counter runs at one rate
// and agrees between processors), the counter is read directly, its rate measured against the
// steady clock; elsewhere the steady clock is read.

#include <chrono>
#include <cstdint>

namespace zo::platform::term {

class LookClock {
 public:
  LookClock();

  // A reading in ticks; only differences of two readings mean anything.
  std::uint64_t now() const;
  // A function that reads the same clock as now().
  using Reader = std::uint64_t (*)();
  Reader reader() const;
  // How many ticks `span` lasts (0 until the counter's rate is known: settle() first).
  std::uint64_t ticksIn(std::chrono::nanoseconds span) const;
  // Measures the counter's rate again over all the time since the start (a slow path calls it).
  void measure();
  // Measures the rate, waiting first if need be until enough time has passed for it (at most
  // a tenth of a millisecond after the start).
  void settle();

 private:
  bool counter_ = false;
  std::chrono::steady_clock::time_point startTime_;
  std::uint64_t startTicks_ = 0;
  double ticksPerNanosecond_ = 0;  // 1 for the steady clock
};

}  // namespace zo::platform::term
