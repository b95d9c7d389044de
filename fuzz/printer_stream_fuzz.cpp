// The printer stream interpreter from any bytes: it reads them all, never throws, and every
// dot it keeps lies on its page's sheet, on the grid of its page's resolution.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zo/platform/printed_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zo::platform;
  if (size == 0) return 0;
  const PrinterLanguage language = data[0] & 1 ? PrinterLanguage::Laser : PrinterLanguage::DotMatrix;
  const Paper paper = data[0] & 2 ? a4Paper() : letterPaper();
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const PrintedStream printed = interpretPrinterStream(bytes, language, paper);
  if (printed.pages.size() > bytes.size() + 1) std::abort();
  for (const PrintedPage& page : printed.pages) {
    if (!page.blocks.empty() && !page.resolution) std::abort();
    for (const DotBlock& block : page.blocks) {
      const std::int64_t right = static_cast<std::int64_t>(block.x + block.width) * kPageUnitsPerInch / page.resolution->x;
      const std::int64_t foot = static_cast<std::int64_t>(block.y + block.height) * kPageUnitsPerInch / page.resolution->y;
      if (block.x < 0 || block.y < 0 || right > paper.width || foot > paper.height) std::abort();
      if (block.dots.size() != static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) std::abort();
    }
    for (const TextRun& run : page.text) {
      if (run.x < 0 || run.y < 0 || run.y + kTextLineHeight > paper.height) std::abort();
    }
  }
  return 0;
}
