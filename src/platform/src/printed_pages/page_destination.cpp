/*
 * Turns the bytes of one print into pages at a PDF file, at numbered PNG files or in a PDF for a
 * command. The constructor settles the numbers first, so repeated draws of a growing print replace
 * their own output. For a PDF file, each draw stores the raw stream and then rebuilds the document
 * from the stored streams up to this print. For PNG files, only this print is interpreted and
 * written. A command's PDF is returned by pdf() and sent by the channel. The page count and first
 * problem left by a file draw feed the text of whereThePagesWent(), so that is asked after
 * drawing.
 */
#include "printed_pages/page_destination.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"

namespace zo::platform::pages {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPdfCommand = "pdf:|";
constexpr std::uint64_t kLargestPrint = std::uint64_t{1} << 30;

// Only `text` is lowered, so `ending` must be given in lower case: "OUT.PDF" matches ".pdf".
bool endsWith(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[text.size() - ending.size() + i]);
    if (std::tolower(c) != ending[i]) return false;
  }
  return true;
}

// "0007.prn" gives 7; nothing for a name that is not a print's.
std::optional<int> numberNamed(const std::string& name, const std::string& before, const std::string& after) {
  // The size test demands at least one character between the two parts and keeps them from
  // overlapping.
  if (name.size() <= before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after))
    return std::nullopt;
  const std::string digits = name.substr(before.size(), name.size() - before.size() - after.size());
  // At most six digits, so std::stoi below can neither overflow nor meet a sign or a space.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

std::string numbered(int number, int digits) {
  std::string text = std::to_string(number);
  // Pads but never cuts: 7 at four digits is "0007", 12345 stays "12345".
  if (text.size() < static_cast<std::size_t>(digits)) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

fs::path printFile(const fs::path& folder, int number) { return folder / (numbered(number, 4) + ".prn"); }

// The numbers already there: files BEFORE NNN AFTER in the folder.
std::vector<int> numbersIn(const fs::path& folder, const std::string& before, const std::string& after) {
  std::vector<int> numbers;
  std::error_code error;
  // A folder that is missing or can't be read ends the loop at once and gives an empty list, not
  // an exception.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (const auto n = numberNamed(entry->path().filename().string(), before, after)) numbers.push_back(*n);
  }
  // Directory order is unspecified. Callers take back() as the highest number, and drawPdf()
  // relies on ascending order to keep the prints in sequence.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// A bare "out.pdf" has an empty parent, which would fail the folder check, so it becomes the
// current folder.
fs::path folderOf(const fs::path& file) {
  const fs::path parent = file.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

void requireWritableFolder(const fs::path& folder, const std::string& label) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw PlatformError("open", label, "there is no folder " + folder.string());
  if (::access(folder.c_str(), W_OK) != 0) throw PlatformError("open", label, "the folder " + folder.string() + " is not writable");
}

// "out.png" and 7 give "out-007.png" in the same folder; the constructor scans for this same
// pattern.
fs::path pngPath(const fs::path& first, int number) {
  return first.parent_path() / (first.stem().string() + "-" + numbered(number, 3) + first.extension().string());
}

}  // namespace

std::optional<PageTarget> pageTargetOf(std::string_view destination) {
  if (destination.starts_with(kPdfCommand)) return PageTarget{PageKind::PdfCommand, std::string(destination.substr(kPdfCommand.size()))};
  // Tested before the endings, so that a plain command such as "|cat > out.pdf" isn't taken for a
  // PDF file.
  if (destination.starts_with("|")) return std::nullopt;
  if (endsWith(destination, ".pdf")) return PageTarget{PageKind::PdfFile, std::string(destination)};
  if (endsWith(destination, ".png")) return PageTarget{PageKind::PngFiles, std::string(destination)};
  return std::nullopt;
}

fs::path printsFolderOf(const fs::path& pdf) { return fs::path(pdf.string() + ".prints"); }

PageDestination::PageDestination(PageTarget target, std::string label)
    : target_(std::move(target)), label_(std::move(label)), paper_(paperFromEnvironment()) {
  // A command has no folder to check and no numbers to continue.
  if (target_.kind == PageKind::PdfCommand) return;
  const fs::path path = target_.where;
  requireWritableFolder(folderOf(path), label_);
  std::error_code error;
  if (target_.kind == PageKind::PngFiles) {
    const std::vector<int> taken =
        numbersIn(folderOf(path), path.stem().string() + "-", path.extension().string());
    // Continues after the highest number and fills no gaps: with 001 and 004 there, this print
    // starts at 005.
    firstPage_ = taken.empty() ? 1 : taken.back() + 1;
    return;
  }
  const fs::path folder = printsFolderOf(path);
  const bool pdfThere = fs::exists(path, error);
  const std::vector<int> prints = numbersIn(folder, "", ".prn");
  // Must come before prints.back() below, which needs a list that isn't empty.
  if (pdfThere && prints.empty()) {
    throw PlatformError("open", label_,
                        "the PDF is not one these prints made (" + folder.filename().string() +
                            " is not beside it): choose another name, or move it away");
  }
  if (pdfThere && !fs::is_regular_file(path, error)) throw PlatformError("open", label_, "it is not a file");
  if (!pdfThere) {
    // A fresh PDF: the prints of one that was removed are stale.
    for (int n : prints) fs::remove(printFile(folder, n), error);
  } else {
    // Without a PDF the number stays 1; with prints 1 to 3 beside one, this print becomes 4.
    printNumber_ = prints.back() + 1;
  }
  // A folder that already exists is no error here.
  fs::create_directory(folder, error);
  if (error) throw PlatformError("open", label_, "cannot make " + folder.string() + ": " + error.message());
}

// The language is guessed for each stream by itself, so one PDF can gather laser and dot matrix
// prints. Older prints are laid out again on the current paper.
PrintedStream PageDestination::interpret(std::string_view bytes) const {
  return interpretPrinterStream(bytes, guessPrinterLanguage(bytes), paper_);
}

void PageDestination::draw() {
  if (target_.kind == PageKind::PdfFile) drawPdf();
  if (target_.kind == PageKind::PngFiles) drawPng();
}

void PageDestination::drawPdf() {
  const fs::path path = target_.where;
  const fs::path folder = printsFolderOf(path);
  // Stored before the listing below, so that the loop finds this print too. A later draw replaces
  // the same file with the longer stream.
  replaceFileContents(printFile(folder, printNumber_), print_);
  std::vector<PrintedPage> all;
  for (int n : numbersIn(folder, "", ".prn")) {
    // Prints numbered above this one are left out.
    if (n > printNumber_) continue;
    const std::string bytes = n == printNumber_ ? print_ : readWholeFile(printFile(folder, n), kLargestPrint);
    PrintedStream printed = interpret(bytes);
    if (n == printNumber_) {
      // Counted from the pages gathered so far: after earlier prints of 2 and 1 pages, this one
      // starts at page 4.
      firstPage_ = static_cast<int>(all.size()) + 1;
      pages_ = static_cast<int>(printed.pages.size());
      problem_ = printed.problems.empty() ? "" : printed.problems.front();
    }
    for (PrintedPage& page : printed.pages) all.push_back(std::move(page));
  }
  replaceFileContents(path, pagesPdf(all, paper_));
}

void PageDestination::drawPng() {
  const PrintedStream printed = interpret(print_);
  problem_ = printed.problems.empty() ? "" : printed.problems.front();
  // firstPage_ doesn't move between draws, so a flush followed by the end of the print writes the
  // same names again.
  for (std::size_t i = 0; i < printed.pages.size(); ++i)
    replaceFileContents(pngPath(target_.where, firstPage_ + static_cast<int>(i)), pagePng(printed.pages[i], paper_));
  pages_ = static_cast<int>(printed.pages.size());
}

std::string PageDestination::pdf() const {
  const PrintedStream printed = interpret(print_);
  return pagesPdf(printed.pages, paper_);
}

// With firstPage_ 3 and pages_ 2 a PDF gives "pages 3-4". A file target not yet drawn has pages_ 0
// and reads as "no page".
std::string PageDestination::whereThePagesWent() const {
  std::string where;
  if (target_.kind == PageKind::PdfCommand) {
    where = "pdf:|" + target_.where;
  } else if (pages_ == 0) {
    where = target_.where + ", no page";
  } else if (target_.kind == PageKind::PdfFile) {
    where = target_.where + (pages_ == 1 ? ", page " + std::to_string(firstPage_)
                                        : ", pages " + std::to_string(firstPage_) + "-" +
                                              std::to_string(firstPage_ + pages_ - 1));
  } else {
    where = pngPath(target_.where, firstPage_).string();
    if (pages_ > 1) where += " to " + pngPath(target_.where, firstPage_ + pages_ - 1).filename().string();
  }
  if (!problem_.empty()) where += "; " + problem_;
  return where;
}

}  // namespace zo::platform::pages
