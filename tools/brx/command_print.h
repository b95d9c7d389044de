#pragma once
// brx print: a printer stream saved earlier (LPT1.PRN) drawn as pages, a PDF or numbered PNG
// pictures, as a printer port that leads to pages draws them. The drawing loads cairo, which a
// brx linked whole cannot: brx hands the work to the small program zo201-pages beside it (or
// in the suite's programs' folder), which runs drawStreamPages.

#include <ostream>
#include <string>
#include <string_view>

#include "brx.h"

namespace zo::brx {

int runPrint(const CommandArgs& args, CommandIo& io);
std::string_view printDetails();

struct PrintRequest {
  std::string stream;
  std::string output;
  bool png = false;     // numbered PNG pictures instead of one PDF
  std::string printer;  // "E", "L", or empty: guessed from the stream's bytes
};

// Reads the request from the command line as brx print takes it; throws UsageError.
PrintRequest parsePrintRequest(const CommandArgs& args);

// Draws the pages and says how many went where on `out`, and what the stream lost on `err`.
// Returns kExitOk, or kExitRefused for a stream that was damaged or cut (its pages are still
// drawn); throws PlatformError for a file that cannot be read or written.
int drawStreamPages(const PrintRequest& request, std::ostream& out, std::ostream& err);

}  // namespace zo::brx
