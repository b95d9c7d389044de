#pragma once
// The PC speaker's sound: a square wave of the tone's frequency.

#include <cstdint>
#include <vector>

namespace zo::platform::window {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneAmplitude = 6000;  // about a fifth of full scale: audible, not harsh

// Mono 16-bit samples of `seconds` of a square wave; nothing for a frequency the speaker cannot
// give (below 37 Hz or above half the sample rate) or a length of no samples.
std::vector<std::int16_t> squareWave(int frequencyHz, double seconds, int sampleRate = kSampleRate,
                                     std::int16_t amplitude = kToneAmplitude);

}  // namespace zo::platform::window
