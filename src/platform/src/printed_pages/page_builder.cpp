/*
 * Collects characters and dot bands into finished pages, keeping one open page, one open text run
 * and a print position. Characters join the open run until the position jumps, and dots are
 * clipped to the printable area and stored as blocks. A page break closes the run, stores the page
 * and returns to the top left. What does not fit is counted in the shared StreamProblems. The
 * pages are handed over by finish(), which has to come last because the open page is not among the
 * stored ones before then.
 */
#include "printed_pages/page_builder.h"

#include <algorithm>

namespace zo::platform::pages {
namespace {

constexpr std::size_t kDamagesSaid = 8;

std::int64_t roundedDiv(std::int64_t value, std::int64_t divisor) {
  // Rounds to the nearest, halves away from zero. Integer division cuts toward zero, so negatives
  // are mirrored: 7 / 2 gives 4 and -7 / 2 gives -4.
  return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

}  // namespace

void StreamProblems::damaged(std::size_t offset, std::string_view what) {
  if (damaged_.size() < kDamagesSaid) {
    damaged_.push_back("byte " + std::to_string(offset) + ": " + std::string(what));
  } else {
    ++moreDamaged_;
  }
}

std::vector<std::string> StreamProblems::all() const {
  std::vector<std::string> said = damaged_;
  if (moreDamaged_ > 0) said.push_back(std::to_string(moreDamaged_) + " more damaged commands");
  if (charactersOff_ > 0)
    said.push_back(std::to_string(charactersOff_) + " characters beyond the edge of the paper left out");
  if (dotsOff_ > 0) said.push_back(std::to_string(dotsOff_) + " dots beyond the edge of the paper left out");
  if (otherResolution_ > 0)
    said.push_back(std::to_string(otherResolution_) +
                   " rows of dots in another resolution than the page's first left out");
  return said;
}

PageBuilder::PageBuilder(const Paper& paper, StreamProblems& problems) : paper_(paper), problems_(problems) {}

bool PageBuilder::marked() const { return inked_; }

void PageBuilder::endLine() {
  if (inLine_ && !line_.text.empty()) page_.text.push_back(std::move(line_));
  // The run was moved from, so it is replaced before it is used again.
  line_ = TextRun{};
  inLine_ = false;
}

void PageBuilder::newPage() {
  // The open run must be closed first, or it would end up on the next page.
  endLine();
  pages_.push_back(std::move(page_));
  page_ = PrintedPage{};
  inked_ = false;
  x_ = 0;
  y_ = 0;
}

void PageBuilder::feed(std::int64_t units, std::int64_t lineHeight) {
  endLine();
  y_ += units;
  // A feed of zero never breaks the page. After a break the position is the top of the new page;
  // the distance beyond the foot is not carried over.
  if (units > 0 && y_ + lineHeight > printableHeight()) {
    const std::int64_t x = x_;
    newPage();
    x_ = x;
    }
}

void PageBuilder::formFeed() {
  newPage();
}

void PageBuilder::ejectIfMarked() {
  if (marked()) newPage();
}

void PageBuilder::character(char32_t c) {
  // Set before the edge test, so a page whose characters all fell off the paper still counts as
  // marked.
  if (c != U' ') inked_ = true;
  const std::int64_t left = x_;
  // The position advances even for a character that is dropped, so the rest of a long line is
  // dropped too instead of piling up at the edge.
  x_ += kCharacterWidth;
  if (left + kCharacterWidth > paper_.width - 2 * kSideMargin || y_ + kTextLineHeight > printableHeight()) {
    problems_.charactersOffThePage();
    return;
  }
  // A run of three characters goes on only at its own height and exactly three widths from its
  // start. Overprinting after a carriage return therefore opens a new run.
  if (inLine_ && (line_.y != y_ || line_.x + static_cast<std::int64_t>(line_.text.size()) * kCharacterWidth != left))
    endLine();
  if (!inLine_) {
    line_.x = left;
    line_.y = y_;
    inLine_ = true;
  }
  line_.text.push_back(c);
}

void PageBuilder::dots(DotResolution resolution, std::int64_t x, std::int64_t y, int columns, int rows,
                       const std::vector<std::uint8_t>& bits) {
  // Comes before the size test, so that empty rows also keep a page from being dropped.
  inked_ = true;
  if (columns <= 0 || rows <= 0) return;
  // The first band with a size settles the resolution for the page, even if it is blank; blocks
  // are positioned on that one grid.
  if (!page_.resolution) page_.resolution = resolution;
  if (!(*page_.resolution == resolution)) {
    problems_.otherResolution();
    return;
  }
  const std::int64_t unitX = kPageUnitsPerInch / resolution.x;
  const std::int64_t unitY = kPageUnitsPerInch / resolution.y;
  // The dot grid starts at the sheet's corner; the printable area bounds what is kept.
  const std::int64_t left = roundedDiv(kSideMargin + x, unitX);
  const std::int64_t top = roundedDiv(kTopMargin + y, unitY);
  const std::int64_t firstX = roundedDiv(kSideMargin, unitX);
  const std::int64_t firstY = roundedDiv(kTopMargin, unitY);
  // The ends are cut down to whole dots, so a dot that lies partly beyond the printable area is
  // left out.
  const std::int64_t endX = (paper_.width - kSideMargin) / unitX;
  const std::int64_t endY = (paper_.height - kTopMargin) / unitY;
  DotBlock block;
  const std::int64_t x0 = std::max(left, firstX);
  const std::int64_t y0 = std::max(top, firstY);
  const std::int64_t x1 = std::min(left + columns, endX);
  const std::int64_t y1 = std::min(top + rows, endY);
  std::int64_t kept = 0;
  std::int64_t all = 0;
  // Counted over the whole band before clipping; the difference from those kept is what was lost.
  for (std::uint8_t bit : bits) all += bit != 0 ? 1 : 0;
  if (x1 > x0 && y1 > y0) {
    block.x = static_cast<int>(x0);
    block.y = static_cast<int>(y0);
    block.width = static_cast<int>(x1 - x0);
    block.height = static_cast<int>(y1 - y0);
    block.dots.assign(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height), 0);
    bool any = false;
    for (std::int64_t row = y0; row < y1; ++row) {
      for (std::int64_t column = x0; column < x1; ++column) {
        // The source is indexed from the band's corner and the block from the clipped corner: with
        // left 10 and x0 12, column 12 reads source column 2 and writes block column 0.
        const std::uint8_t bit = bits[static_cast<std::size_t>((row - top) * columns + (column - left))];
        if (bit == 0) continue;
        block.dots[static_cast<std::size_t>((row - y0) * block.width + (column - x0))] = 1;
        any = true;
        ++kept;
      }
    }
    if (any) page_.blocks.push_back(std::move(block));
  }
  problems_.dotsOffThePage(all - kept);
}

std::vector<PrintedPage> PageBuilder::finish() {
  endLine();
  // The last page is added only if marked, so a form feed at the end of a print leaves no blank
  // sheet behind it.
  if (marked()) newPage();
  std::vector<PrintedPage> pages = std::move(pages_);
  pages_.clear();
  return pages;
}

}  // namespace zo::platform::pages
