/*
 * Two programs share this code. In brx, runPrint parses the command line, rebuilds it as arguments
 * for zo201-pages, starts that program and passes its exit status on. In zo201-pages,
 * drawStreamPages reads the stream, settles the printer language and the paper, turns the bytes
 * into pages and writes them out. parsePrintRequest serves both sides, so a usage error shows
 * before a process is started, and the rebuilt words must stay readable to it.
 */
#include "command_print.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "zo/outside/command_args.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/printed_pages.h"
#include "zo/platform/file_replace.h"

// POSIX leaves this declaration to the program. runPrint passes it on, so the child sees settings
// such as ZO201_PAPER.
extern char** environ;

namespace zo::brx {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kLargestStream = std::uint64_t{1} << 30;
constexpr const char* kPagesProgram = "zo201-pages";

// Pads to at least three digits: 7 gives 007 and 1000 stays 1000. The size test also keeps the
// unsigned subtraction from wrapping on longer numbers.
std::string numbered(int number) {
  std::string text = std::to_string(number);
  return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}

// Only the last extension is split off: out/a.b.png with number 2 gives out/a.b-002.png.
fs::path pngPage(const fs::path& output, int number) {
  return output.parent_path() / (output.stem().string() + "-" + numbered(number) + output.extension().string());
}

// zo201-pages beside brx (the build tree), or in the programs' folder of an installation.
std::optional<fs::path> pagesProgram() {
  // With an error code read_symlink does not throw; a failure ends as "not found", which runPrint
  // reports.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path directory = self.parent_path();
  // The order matters: a program beside brx wins over an installed one. For /opt/zo/bin/brx the
  // second candidate starts from /opt/zo.
  for (const fs::path& candidate :
       {directory / kPagesProgram, directory.parent_path() / ZO_INSTALL_PROGRAM_DIR / kPagesProgram}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::string_view printDetails() {
  return "Draws a printer stream saved earlier (a LPT1.PRN of a chart or a listing) as pages, as a\n"
         "printer port that leads to pages draws them: the dot-matrix bit image and line feeds, the\n"
         "laser raster, text lines with CR, LF and form feed, every dot where the printer puts it at\n"
         "the stream's own resolution, on A4 or Letter (ZO201_PAPER, else the locale's paper).\n\n"
         "  --pdf FILE     one PDF of every page (replaced as a whole)\n"
         "  --png FILE     one PNG a page: FILE.png gives FILE-001.png, FILE-002.png, ...\n"
         "  --printer E|L  the printer the stream was made for: E dot matrix, L laser; left out:\n"
         "                 guessed from the stream's commands\n\n"
         "A damaged or cut stream gives the pages of what it holds; what it lost is said on\n"
         "standard error. Exit status 1 for such a stream or one that holds no page; 2 for a wrong\n"
         "command line or a file that cannot be read or written.\n";
}

PrintRequest parsePrintRequest(const CommandArgs& args) {
  const ParsedArgs parsed = parseArgs(args, {"STREAM"}, {"--pdf", "--png", "--printer"});
  PrintRequest request;
  request.stream = parsed.positional[0];
  const auto pdf = parsed.options.find("--pdf");
  const auto png = parsed.options.find("--png");
  // The two tests are equal when both options are given or both are missing. Past this line
  // exactly one iterator can be dereferenced, the one request.png selects.
  if ((pdf == parsed.options.end()) == (png == parsed.options.end()))
    throw UsageError("give one of --pdf FILE and --png FILE");
  request.png = png != parsed.options.end();
  request.output = request.png ? png->second : pdf->second;
  if (const auto printer = parsed.options.find("--printer"); printer != parsed.options.end()) {
    // An empty value is refused too, so an empty request.printer can only mean that the option was
    // left out.
    if (printer->second != "E" && printer->second != "L") throw UsageError("--printer is E or L");
    request.printer = printer->second;
  }
  refuseTargetThatIs(request.png ? "--png" : "--pdf", request.output, request.stream, request.stream);
  return request;
}

int drawStreamPages(const PrintRequest& request, std::ostream& out, std::ostream& err) {
  const std::string bytes = readWholeFile(request.stream, kLargestStream);
  // Whatever is neither empty nor L counts as dot matrix, which is right because parsePrintRequest
  // lets only E and L through.
  const platform::PrinterLanguage language =
      request.printer.empty() ? platform::guessPrinterLanguage(bytes)
      : request.printer == "L" ? platform::PrinterLanguage::Laser
                               : platform::PrinterLanguage::DotMatrix;
  const platform::Paper paper = platform::paperFromEnvironment();
  const platform::PrintedStream printed = platform::interpretPrinterStream(bytes, language, paper);
  // Problems are told before the test for pages, so a stream without a page still says what it
  // lost.
  for (const std::string& problem : printed.problems) err << "brx: print: " << request.stream << ": " << problem << "\n";
  // Returns before the output is touched, so a file from an earlier run stays as it was.
  if (printed.pages.empty()) {
    err << "brx: print: " << request.stream << " holds no page\n";
    return kExitRefused;
  }
  const std::string printer = language == platform::PrinterLanguage::Laser ? "laser" : "dot matrix";
  if (request.png) {
    // Each page is replaced on its own: if the third one throws, the first two are already in
    // place.
    for (std::size_t i = 0; i < printed.pages.size(); ++i) {
      const fs::path page = pngPage(request.output, static_cast<int>(i) + 1);
      removeStaleReplacements(page);
      replaceFileContents(page, platform::pagePng(printed.pages[i], paper));
    }
    out << printed.pages.size() << (printed.pages.size() == 1 ? " page" : " pages") << " (" << printer << ", "
        << paper.name << ") to " << pngPage(request.output, 1).string()
        << (printed.pages.size() > 1 ? " ..." : "") << "\n";
  } else {
    removeStaleReplacements(request.output);
    replaceFileContents(request.output, platform::pagesPdf(printed.pages, paper));
    out << printed.pages.size() << (printed.pages.size() == 1 ? " page" : " pages") << " (" << printer << ", "
        << paper.name << ") to " << request.output << "\n";
  }
  requireWritten(out);
  return printed.problems.empty() ? kExitOk : kExitRefused;
}

int runPrint(const CommandArgs& args, CommandIo& io) {
  const PrintRequest request = parsePrintRequest(args);
  const std::optional<fs::path> program = pagesProgram();
  if (!program) throw platform::PlatformError("start", kPagesProgram, "it is not beside brx nor in the suite's programs");
  // The options in their joined form and the stream after "--": any name may start with '-'.
  std::vector<std::string> words{kPagesProgram, (request.png ? "--png=" : "--pdf=") + request.output};
  // Left out when empty, so the child guesses from the bytes. A laser stream LPT1.PRN drawn to
  // a.png becomes: zo201-pages --png=a.png --printer=L -- LPT1.PRN.
  if (!request.printer.empty()) words.push_back("--printer=" + request.printer);
  words.insert(words.end(), {"--", request.stream});
  // These pointers lead into the strings of words, which must not change or go away until the
  // spawn is done.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The child writes to the same standard streams, so text still buffered here would otherwise
  // appear after its output.
  io.out.flush();
  io.err.flush();
  pid_t child = -1;
  // posix_spawn returns the error number itself, so the message is made from failed and not from
  // errno.
  if (const int failed = ::posix_spawn(&child, program->c_str(), nullptr, nullptr, argv.data(), environ))
    throw platform::PlatformError("start", program->string(), std::strerror(failed));
  int status = 0;
  // A signal can interrupt the wait while the child still runs; EINTR therefore means wait again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw platform::PlatformError("wait for", program->string(), std::strerror(errno));
  }
  // A child ended by a signal has no exit code to pass on, so that case gives kExitUsage.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kExitUsage;
}

}  // namespace zo::brx
