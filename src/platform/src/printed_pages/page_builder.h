#pragma once
// The sheet under the print head: where the next character or dot goes, what the page holds so
// far, and the page breaks. Both printer languages move it; neither knows the sheet's size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/printed_pages.h"

namespace zo::platform::pages {

// What a stream asked for and the sheet could not take: counted, and said once at the end.
class StreamProblems {
 public:
  // A damaged part of the stream at byte `offset`: said as it is, the first few of them.
  void damaged(std::size_t offset, std::string_view what);
  void charactersOffThePage() { ++charactersOff_; }
  void dotsOffThePage(std::int64_t dots) { dotsOff_ += dots; }
  void otherResolution() { ++otherResolution_; }
  std::vector<std::string> all() const;

 private:
  std::vector<std::string> damaged_;
  std::size_t moreDamaged_ = 0;
  std::int64_t charactersOff_ = 0;
  std::int64_t dotsOff_ = 0;
  std::int64_t otherResolution_ = 0;
};

class PageBuilder {
 public:
  PageBuilder(const Paper& paper, StreamProblems& problems);

  // The print position, in page units from the printable area's top left corner.
  std::int64_t x() const { return x_; }
  std::int64_t y() const { return y_; }
  void moveTo(std::int64_t x) { x_ = x < 0 ? 0 : x; }
  void carriageReturn() { x_ = 0; }
  // Down by `units`; a line of `lineHeight` that would then pass the foot starts a new page.
  void feed(std::int64_t units, std::int64_t lineHeight);
  void moveDownTo(std::int64_t y) { y_ = y < 0 ? 0 : y; }
  void formFeed();
  // The page is ejected only when something was put on it (the laser's reset).
  void ejectIfMarked();
  bool marked() const;

  void character(char32_t c);
  // One row or band of dots: `rows` rows of `columns` dots (row by row, 1 for a dot) with its
  // top left dot at the print position, on the grid of `resolution`.
  void dots(DotResolution resolution, std::int64_t x, std::int64_t y, int columns, int rows,
            const std::vector<std::uint8_t>& bits);
  std::int64_t printableHeight() const { return paper_.height - 2 * kTopMargin; }

  std::vector<PrintedPage> finish();

 private:
  void endLine();
  void newPage();

  Paper paper_;
  StreamProblems& problems_;
  std::vector<PrintedPage> pages_;
  PrintedPage page_;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
  // The text line being written: consecutive characters at the same height join one run.
  TextRun line_;
  bool inLine_ = false;
  // Something was printed: dots (even blank ones) or a character other than a space.
  bool inked_ = false;
};

}  // namespace zo::platform::pages
