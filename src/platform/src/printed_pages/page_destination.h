#pragma once
// A printer port that leads to pages: a PDF file, numbered PNG files, or a PDF piped to a
// command. The channel hands it the bytes of one print; it draws them as pages whenever the
// program flushes and when the print ends.
//
// A PDF gathers every print made to it: beside OUT.pdf the folder OUT.pdf.prints keeps each
// print's stream (0001.prn, 0002.prn, ...), and the PDF is drawn again from all of them, so a
// new print appends its pages. A PDF that is there without that folder was not made by these
// prints and is never replaced. A missing PDF starts afresh.
// PNG pages are OUT-001.png, OUT-002.png, ...: a print's pages follow the highest number there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zo/platform/printed_pages.h"

namespace zo::platform::pages {

enum class PageKind { PdfFile, PngFiles, PdfCommand };

struct PageTarget {
  PageKind kind;
  std::string where;  // the file, or the command for PdfCommand
};

// A destination that renders: a path ending in ".pdf" or ".png" (any case), or "pdf:|command".
std::optional<PageTarget> pageTargetOf(std::string_view destination);

// The folder that keeps a PDF's prints.
std::filesystem::path printsFolderOf(const std::filesystem::path& pdf);

class PageDestination {
 public:
  // Checks that the pages can be written there (throws PlatformError naming `label` for a PDF
  // that these prints did not make, or a folder that is missing or not writable).
  PageDestination(PageTarget target, std::string label);

  void take(std::string_view bytes) { print_ += bytes; }
  // Draws the files of what the print holds so far; a command's PDF waits for the end.
  void draw();
  // The PDF of this print, for a command.
  std::string pdf() const;
  // Where the pages went, for the program to say: "out.pdf, pages 3-4", "out-007.png",
  // "out-007.png to out-009.png", or the command, and the first of the stream's problems.
  std::string whereThePagesWent() const;
  const PageTarget& target() const { return target_; }

 private:
  PrintedStream interpret(std::string_view bytes) const;
  void drawPdf();
  void drawPng();

  PageTarget target_;
  std::string label_;
  Paper paper_;
  std::string print_;
  int printNumber_ = 1;    // of this print in the PDF's folder
  int firstPage_ = 1;      // this print's first page, in the PDF or of the PNG numbers
  int pages_ = 0;          // this print's pages drawn so far
  std::string problem_;
};

}  // namespace zo::platform::pages
