/*
 * Makes a tone by giving each sample the sign of the half period it falls in.
 */
#include "window/tone_samples.h"

#include <cmath>

namespace zo::platform::window {

std::vector<std::int16_t> squareWave(int frequencyHz, double seconds, int sampleRate,
                                     std::int16_t amplitude) {
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative lengths.
  if (frequencyHz < 37 || frequencyHz * 2 > sampleRate || !(seconds > 0) || seconds > 60) return {};
  const auto count = static_cast<std::size_t>(std::llround(seconds * sampleRate));
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The half period the sample falls in, counted exactly in whole numbers.
    const auto half = static_cast<long long>(i) * 2 * frequencyHz / sampleRate;
    // At 800 Hz and 44100 samples a second, sample 28 is the first negative one.
    samples[i] = (half % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace zo::platform::window
