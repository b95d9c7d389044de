#pragma once
// A small seeded generator (splitmix64) that gives the same numbers on every machine and
// compiler: only integer arithmetic, and doubles built from it with exact operations.

#include <cstdint>

namespace zo::brx {

class DemoRandom {
 public:
  explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1), 53 random bits.
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  // Approximately standard normal: the sum of twelve uniforms less six (no library
  // transcendental functions, whose last bits differ between C libraries).
  double normal() {
    double sum = 0;
    for (int i = 0; i < 12; ++i) sum += uniform();
    return sum - 6.0;
  }

 private:
  std::uint64_t state_;
};

}  // namespace zo::brx
