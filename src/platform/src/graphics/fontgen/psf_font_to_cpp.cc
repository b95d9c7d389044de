// Build-time tool: reads gzipped PC Screen Fonts (version 1 or 2) with a Unicode table and writes a
// C++ source holding the 8x14 glyph of every code page 437 character, so the programs need no font
// file when they run. A character the first font lacks is looked for in the further fonts, in order,
// then under a close substitute code point.
//
//   zo_fontgen <output.cpp> <font.psf.gz> [further-font.psf.gz...]

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "zo/platform/cp437.h"

namespace {

constexpr std::size_t kGlyphHeight = 14;

struct PsfFont {
  std::size_t glyphCount = 0;
  std::size_t bytesPerGlyph = 0;
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> glyphs;
  std::map<char32_t, std::size_t> glyphOfCodePoint;
};

std::optional<std::vector<std::uint8_t>> readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[16384];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Version 1: 16-bit little-endian code points per glyph, 0xFFFE starts combining sequences (skipped),
// 0xFFFF ends the glyph's entry.
bool readPsf1UnicodeTable(const std::vector<std::uint8_t>& d, std::size_t at, PsfFont& font) {
  for (std::size_t glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) return false;
      const auto value = static_cast<char32_t>(d[at] | d[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence) font.glyphOfCodePoint.emplace(value, glyph);
    }
  }
  return true;
}

// Version 2: UTF-8 code points per glyph, 0xFE starts combining sequences (skipped), 0xFF ends the entry.
bool readPsf2UnicodeTable(const std::vector<std::uint8_t>& d, std::size_t at, PsfFont& font) {
  for (std::size_t glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) return false;
      const std::uint8_t lead = d[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      std::size_t extra = 0;
      char32_t value = lead;
      if (lead >= 0xF0) {
        extra = 3;
        value = lead & 0x07u;
      } else if (lead >= 0xE0) {
        extra = 2;
        value = lead & 0x0Fu;
      } else if (lead >= 0xC0) {
        extra = 1;
        value = lead & 0x1Fu;
      }
      if (at + 1 + extra > d.size()) return false;
      for (std::size_t i = 1; i <= extra; ++i) value = value << 6 | (d[at + i] & 0x3Fu);
      at += 1 + extra;
      if (!inSequence) font.glyphOfCodePoint.emplace(value, glyph);
    }
  }
  return true;
}

std::optional<PsfFont> parsePsf(const std::vector<std::uint8_t>& d) {
  PsfFont font;
  std::size_t glyphStart = 0;
  bool hasTable = false;
  bool version2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.glyphCount = (d[2] & 0x01) ? 512 : 256;
    hasTable = (d[2] & 0x06) != 0;
    font.bytesPerGlyph = d[3];
    font.width = 8;
    font.height = d[3];
    glyphStart = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
    version2 = true;
    glyphStart = le32(d, 8);
    hasTable = (le32(d, 12) & 0x01) != 0;
    font.glyphCount = le32(d, 16);
    font.bytesPerGlyph = le32(d, 20);
    font.height = le32(d, 24);
    font.width = le32(d, 28);
  } else {
    return std::nullopt;
  }
  const std::size_t tableStart = glyphStart + font.glyphCount * font.bytesPerGlyph;
  if (!hasTable || tableStart > d.size()) return std::nullopt;
  font.glyphs.assign(d.begin() + static_cast<std::ptrdiff_t>(glyphStart),
                     d.begin() + static_cast<std::ptrdiff_t>(tableStart));
  const bool ok =
      version2 ? readPsf2UnicodeTable(d, tableStart, font) : readPsf1UnicodeTable(d, tableStart, font);
  if (!ok) return std::nullopt;
  return font;
}

// Close substitutes for characters some console fonts draw under another code point.
const std::map<char32_t, std::vector<char32_t>> kSubstitutes = {
    {0x25BA, {0x25B6, 0x25B8}},  // black right-pointing pointer
    {0x25C4, {0x25C0, 0x25C2}},  // black left-pointing pointer
};

std::optional<PsfFont> loadFont(const char* path) {
  const auto data = readGzip(path);
  if (!data) {
    std::fprintf(stderr, "zo_fontgen: cannot read %s\n", path);
    return std::nullopt;
  }
  auto font = parsePsf(*data);
  if (!font) {
    std::fprintf(stderr, "zo_fontgen: %s is not a PC screen font with a Unicode table\n", path);
    return std::nullopt;
  }
  if (font->width != 8 || font->height != kGlyphHeight || font->bytesPerGlyph != kGlyphHeight) {
    std::fprintf(stderr, "zo_fontgen: %s is %zux%zu, an 8x14 font is needed\n", path, font->width,
                 font->height);
    return std::nullopt;
  }
  return font;
}

const std::uint8_t* findGlyph(const std::vector<PsfFont>& fonts, char32_t codePoint) {
  std::vector<char32_t> candidates{codePoint};
  if (const auto it = kSubstitutes.find(codePoint); it != kSubstitutes.end()) {
    candidates.insert(candidates.end(), it->second.begin(), it->second.end());
  }
  for (const char32_t candidate : candidates) {
    for (const PsfFont& font : fonts) {
      if (const auto it = font.glyphOfCodePoint.find(candidate); it != font.glyphOfCodePoint.end()) {
        return &font.glyphs[it->second * font.bytesPerGlyph];
      }
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output.cpp> <font.psf.gz> [further-font.psf.gz...]\n", argv[0]);
    return 2;
  }
  std::vector<PsfFont> fonts;
  for (int i = 2; i < argc; ++i) {
    auto font = loadFont(argv[i]);
    if (!font) return 1;
    fonts.push_back(std::move(*font));
  }

  std::string out;
  out += "// Generated at build time by zo_fontgen from ";
  out += argv[2];
  out += "; do not edit.\n#include <cstdint>\n\nnamespace zo::platform {\n\n";
  out += "extern const std::uint8_t kFont8x14[256][14];\n";
  out += "const std::uint8_t kFont8x14[256][14] = {\n";
  int missing = 0;
  for (std::size_t code = 0; code < 256; ++code) {
    const char32_t codePoint = zo::platform::kCp437ToUnicode[code];
    const std::uint8_t* glyph = codePoint == 0 ? nullptr : findGlyph(fonts, codePoint);
    if (glyph == nullptr && codePoint != 0) {
      std::fprintf(stderr, "zo_fontgen: no glyph for code page 437 character %zu (U+%04X)\n", code,
                   static_cast<unsigned>(codePoint));
      ++missing;
    }
    char line[128];
    int used = std::snprintf(line, sizeof line, "    {");
    for (std::size_t row = 0; row < kGlyphHeight; ++row) {
      used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "0x%02X%s",
                            glyph ? glyph[row] : 0u, row + 1 < kGlyphHeight ? "," : "");
    }
    std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "},  // %zu\n", code);
    out += line;
  }
  out += "};\n\n}  // namespace zo::platform\n";
  if (missing > 0) return 1;

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::fprintf(stderr, "zo_fontgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
