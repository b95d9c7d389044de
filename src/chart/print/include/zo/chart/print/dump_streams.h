#pragma once
// The two printer streams of a chart, as pure functions of the canvas: the dot-matrix bit
// image (8-pin, Epson style) and the laser raster (PCL). The page is the screen turned a
// quarter turn clockwise; a pixel of any colour but 0 prints as a dot.
//
// Both streams have one shape: a prologue, a fixed number of units (bands of the dot-matrix
// image, raster rows of the laser) each sent as a header, its dot bytes and CR LF, then an
// epilogue. The dumps and the whole-page encoders below share these descriptions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zo::platform {
class GraphicsCanvas;
}

namespace zo::chart {

struct DumpFormat {
  std::string_view prologue;
  std::string_view unitHeader;  // before the dot bytes of each unit
  std::string_view unitEnd;     // after them (CR LF)
  std::string_view epilogue;
  int units;
  int bytesPerUnit;
  // The dot byte `index` of unit `unit`, already made safe to send (no 13).
  std::uint8_t (*dotByte)(const platform::GraphicsCanvas& canvas, int unit, int index);
};

// 3 + 80 bands x (4 + 350 + 2) + 3 bytes.
extern const DumpFormat kDotMatrixFormat;
// 26 + 640 rows x (6 + 44 + 2) + 10 bytes.
extern const DumpFormat kLaserFormat;

constexpr std::size_t kDotMatrixPageBytes = 28486;
constexpr std::size_t kLaserPageBytes = 33316;

// The value 13 never goes out inside graphics data: it is sent as 14.
constexpr std::uint8_t sendableDotByte(std::uint8_t dots) { return dots == 13 ? std::uint8_t{14} : dots; }

// The dots of pixels (x0, y) ... (x0 + 7, y), the first in bit 7: one column of a band.
std::uint8_t dotMatrixByte(const platform::GraphicsCanvas& canvas, int x0, int y);
// The dots of pixels (x, y0), (x, y0 - 1) ... (x, y0 - 7), the first in bit 7: one group of a
// raster row; pixels above the screen count as 0.
std::uint8_t laserByte(const platform::GraphicsCanvas& canvas, int x, int y0);

// One whole unit as it is sent: header, dot bytes, CR LF.
std::string encodeUnit(const DumpFormat& format, const platform::GraphicsCanvas& canvas, int unit);
std::string encodePage(const DumpFormat& format, const platform::GraphicsCanvas& canvas);

inline std::string encodeDotMatrixPage(const platform::GraphicsCanvas& canvas) {
  return encodePage(kDotMatrixFormat, canvas);
}
inline std::string encodeLaserPage(const platform::GraphicsCanvas& canvas) {
  return encodePage(kLaserFormat, canvas);
}

}  // namespace zo::chart
