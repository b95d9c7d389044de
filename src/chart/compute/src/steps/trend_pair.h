#pragma once
// The 10 % and 5 % trends of one quantity, as the McClellan oscillator and the volume
// oscillator follow them.

namespace zo::chart::steps {

struct TrendPair {
  float t10 = 0.01f;
  float t5 = 0.0f;
  // Advances both trends by d and returns T10 - T5.
  float advance(float d) {
    t10 = t10 + (d - t10) * 0.1f;
    t5 = t5 + (d - t5) * 0.05f;
    return t10 - t5;
  }
};

}  // namespace zo::chart::steps
