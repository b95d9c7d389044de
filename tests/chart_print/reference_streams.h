#pragma once
// The two printer streams written out again, plainly, from their description: loops over
// pixel(x, y) and the bytes of every command listed one by one. The tests compare the
// library's streams with these.

#include <initializer_list>
#include <string>

#include "zo/platform/graphics_canvas.h"

namespace zo::test {

inline void appendBytes(std::string& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<char>(b));
}

inline bool printsDot(const platform::GraphicsCanvas& canvas, int x, int y) {
  if (x < 0 || x > 639 || y < 0 || y > 349) return false;
  return canvas.pixel(x, y) != 0;
}

// Dot-matrix: bands of eight screen columns, each printed from the bottom of the screen up.
inline std::string referenceDotMatrix(const platform::GraphicsCanvas& canvas) {
  std::string out;
  appendBytes(out, {27, 'A', 8});
  for (int x0 = 0; x0 <= 632; x0 += 8) {
    appendBytes(out, {27, 'K', 94, 1});
    for (int y = 349; y >= 0; --y) {
      int dots = 0;
      for (int k = 0; k < 8; ++k) {
        if (printsDot(canvas, x0 + k, y)) dots += 128 >> k;
      }
      if (dots == 13) dots = 14;
      out.push_back(static_cast<char>(dots));
    }
    appendBytes(out, {13, 10});
  }
  appendBytes(out, {12, 27, 64});
  return out;
}

// Laser: one raster row per screen column, groups of eight pixels from the bottom up.
inline std::string referenceLaser(const platform::GraphicsCanvas& canvas) {
  std::string out;
  appendBytes(out, {27, 'E', 13, 10});
  appendBytes(out, {27, '*', 't', '7', '5', 'R', 13, 10});
  appendBytes(out, {27, '*', 'r', '1', 'A', 13, 10});
  appendBytes(out, {27, '&', 'l', '0', 'C', 13, 10});
  for (int x = 0; x < 640; ++x) {
    appendBytes(out, {27, '*', 'b', '4', '4', 'W'});
    for (int g = 0; g < 44; ++g) {
      const int y0 = 349 - 8 * g;
      int dots = 0;
      for (int k = 0; k < 8; ++k) {
        if (printsDot(canvas, x, y0 - k)) dots += 128 >> k;
      }
      if (dots == 13) dots = 14;
      out.push_back(static_cast<char>(dots));
    }
    appendBytes(out, {13, 10});
  }
  appendBytes(out, {27, '*', 'r', 'B', 13, 10});
  appendBytes(out, {27, 'E', 13, 10});
  return out;
}

// Where the dot bytes of each unit start and how long a unit is.
constexpr std::size_t kDotMatrixStart = 3, kDotMatrixUnit = 356, kDotMatrixHeader = 4, kDotMatrixUnits = 80;
constexpr std::size_t kLaserStart = 26, kLaserUnit = 52, kLaserHeader = 6, kLaserUnits = 640;

}  // namespace zo::test
