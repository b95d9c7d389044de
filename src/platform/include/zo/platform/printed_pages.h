#pragma once
// Printed pages from a printer stream: the bytes a program sends to a printer port, read as the
// printer would read them (8-pin dot-matrix bit image with its line feeds, laser raster, text
// lines with CR, LF and form feed) into pages of dots and text on a sheet of paper, and those
// pages drawn as a PDF or as PNG pictures.
//
// A page keeps what the printer would put on it: its dots on the grid of the stream's own
// resolution, counted from the sheet's top left corner, and its text at 10 characters an inch.
// A damaged or cut stream gives the pages of what it holds; what could not be printed is said
// in `problems`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zo::platform {

// Positions on the sheet are counted in these units: every step of either printer (1/60, 1/72,
// 1/75, 1/216 inch, a tenth of an inch, 1/300 inch, ...) is a whole number of them.
inline constexpr std::int64_t kPageUnitsPerInch = 10800;

enum class PrinterLanguage { DotMatrix, Laser };

struct Paper {
  std::string name;  // "A4" or "Letter"
  std::int64_t width = 0;
  std::int64_t height = 0;
};
Paper a4Paper();
Paper letterPaper();
// "A4" or "Letter" (any case); nothing for another name.
std::optional<Paper> paperNamed(std::string_view name);
// ZO201_PAPER when it names a paper, else the locale's (LC_PAPER, as LC_ALL, LC_PAPER and LANG
// say it): Letter for the countries that use it, A4 elsewhere.
Paper paperFromEnvironment();
// Letter for a locale name of a country that uses it (en_US.UTF-8, es_MX, fr_CA, ...), else A4.
Paper paperOfLocale(std::string_view locale);

struct DotResolution {
  int x = 0;  // dots per inch across the sheet
  int y = 0;  // and down it
  friend bool operator==(const DotResolution&, const DotResolution&) = default;
};

// A rectangle of dots: x, y is its top left dot on the page's dot grid.
struct DotBlock {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;  // row by row, 1 for a dot
};

// One line's text from its first character's position (the top of its character cell); each
// character takes a tenth of an inch.
struct TextRun {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::u32string text;
};

inline constexpr std::int64_t kCharacterWidth = kPageUnitsPerInch / 10;
inline constexpr std::int64_t kTextLineHeight = kPageUnitsPerInch / 6;

struct PrintedPage {
  std::optional<DotResolution> resolution;  // of its dots; nothing on a page of text alone
  std::vector<DotBlock> blocks;
  std::vector<TextRun> text;
};

struct PrintedStream {
  std::vector<PrintedPage> pages;
  std::vector<std::string> problems;
};

// The printer a stream was made for, guessed from its commands: laser raster and reset commands
// make it a laser stream, anything else a dot-matrix one (text alone reads the same on both).
PrinterLanguage guessPrinterLanguage(std::string_view bytes);

// The pages of one print, the printer starting from its reset state at the top of a sheet. A
// page ends with a form feed (or the laser's reset or eject after something was put on it) and
// when the next line would pass the foot of the sheet; a last page with nothing on it is not a
// page. Never throws for any bytes.
PrintedStream interpretPrinterStream(std::string_view bytes, PrinterLanguage language, const Paper& paper);

// The printable area: half an inch below the top of the sheet and above its foot, a quarter of
// an inch in from either side (a laser printer's text area: 60 lines on Letter, 64 on A4).
inline constexpr std::int64_t kTopMargin = kPageUnitsPerInch / 2;
inline constexpr std::int64_t kSideMargin = kPageUnitsPerInch / 4;

}  // namespace zo::platform

namespace zo::platform {

// The pages as one PDF, each on a sheet of `paper`: the dots as an image at their own
// resolution, every dot one image pixel on its grid, the text in a monospace font. Throws
// PlatformError when cairo cannot be loaded or fails.
std::string pagesPdf(const std::vector<PrintedPage>& pages, const Paper& paper);
// One page as a grey PNG at the page's dot resolution (its pixel aspect in the PNG), a page of
// text alone at 150 dots an inch: a dot is a black pixel. Throws as pagesPdf does.
std::string pagePng(const PrintedPage& page, const Paper& paper);
// The resolution pagePng draws a page at.
DotResolution pngResolution(const PrintedPage& page);

}  // namespace zo::platform
