#include "zo/platform/printed_pages.h"

#include <cctype>
#include <cstdlib>

#include "printed_pages/language_streams.h"

namespace zo::platform {
namespace {

std::string lowerCase(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

const char* nonEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

// 210 x 297 mm as the whole points a page description gives it (595 x 842), so that every
// page's corners fall on whole dots of the grid a reader draws the page on.
Paper a4Paper() { return Paper{"A4", 595 * kPageUnitsPerInch / 72, 842 * kPageUnitsPerInch / 72}; }

Paper letterPaper() { return Paper{"Letter", kPageUnitsPerInch * 17 / 2, kPageUnitsPerInch * 11}; }

std::optional<Paper> paperNamed(std::string_view name) {
  const std::string lower = lowerCase(name);
  if (lower == "a4") return a4Paper();
  if (lower == "letter") return letterPaper();
  return std::nullopt;
}

Paper paperOfLocale(std::string_view locale) {
  // The territory after the underscore, up to the code set or modifier.
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return a4Paper();
  std::string_view territory = locale.substr(underscore + 1);
  territory = territory.substr(0, territory.find_first_of(".@"));
  for (std::string_view letterCountry : {"US", "CA", "MX", "CL", "CO", "VE", "PH", "PR", "GT", "CR", "PA",
                                         "SV", "NI", "DO"}) {
    if (territory == letterCountry) return letterPaper();
  }
  return a4Paper();
}

Paper paperFromEnvironment() {
  if (const char* chosen = nonEmpty("ZO201_PAPER")) {
    if (const std::optional<Paper> paper = paperNamed(chosen)) return *paper;
  }
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    if (const char* locale = nonEmpty(variable)) return paperOfLocale(locale);
  }
  return a4Paper();
}

PrinterLanguage guessPrinterLanguage(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\033') continue;
    const char c = bytes[i + 1];
    const char after = i + 2 < bytes.size() ? bytes[i + 2] : '\0';
    if (c == 'E' || c == '&' || c == '%' || c == '(' || c == ')') return PrinterLanguage::Laser;
    // ESC * and a lower-case group is a laser command; ESC * and a mode byte a bit image.
    if (c == '*') return after >= 'a' && after <= 'z' ? PrinterLanguage::Laser : PrinterLanguage::DotMatrix;
    if (c == '@' || c == 'A' || c == 'K' || c == 'L' || c == '3' || c == '2' || c == 'J')
      return PrinterLanguage::DotMatrix;
  }
  return PrinterLanguage::DotMatrix;
}

PrintedStream interpretPrinterStream(std::string_view bytes, PrinterLanguage language, const Paper& paper) {
  pages::StreamProblems problems;
  pages::PageBuilder page(paper, problems);
  pages::StreamReader in(bytes);
  if (language == PrinterLanguage::Laser) {
    pages::readLaserStream(in, page, problems);
  } else {
    pages::readDotMatrixStream(in, page, problems);
  }
  PrintedStream printed;
  printed.pages = page.finish();
  printed.problems = problems.all();
  return printed;
}

}  // namespace zo::platform
