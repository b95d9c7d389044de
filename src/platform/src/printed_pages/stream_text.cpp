#include "printed_pages/stream_reader.h"
#include "zo/platform/cp437.h"

namespace zo::platform::pages {
namespace {

constexpr std::int64_t kTabColumns = 8;

}  // namespace

bool printText(PageBuilder& page, std::uint8_t c) {
  if (c >= 0x20 && c != 0x7F) {
    // The upper half as the PC's character set, as both printers' PC-8 characters read it.
    page.character(c < 0x80 ? static_cast<char32_t>(c) : kCp437ToUnicode[c]);
    return true;
  }
  if (c == '\b') {
    page.moveTo(page.x() - kCharacterWidth);
    return true;
  }
  if (c == '\t') {
    const std::int64_t stop = kTabColumns * kCharacterWidth;
    page.moveTo((page.x() / stop + 1) * stop);
    return true;
  }
  // Bell, shift in and out, device controls, cancel, delete: nothing on paper.
  return c == 0x07 || c == 0x0E || c == 0x0F || c == 0x11 || c == 0x12 || c == 0x13 || c == 0x14 ||
         c == 0x18 || c == 0x7F || c == 0x00;
}

}  // namespace zo::platform::pages
