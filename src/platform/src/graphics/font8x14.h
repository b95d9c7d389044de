#pragma once
// The 8x14 glyphs of the 256 code page 437 characters, one byte a row, the leftmost pixel in the
// high bit; generated at build time from a console font.

#include <cstdint>

namespace zo::platform {

extern const std::uint8_t kFont8x14[256][14];

}  // namespace zo::platform
