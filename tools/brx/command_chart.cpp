/*
 * Turns one command line into one picture: the arguments become a computed chart request, the
 * request is drawn on a canvas, and the canvas is encoded and put in place of the target file.
 * Checks of the arguments and of the target come before the drawing, and the target itself is
 * replaced last, so an error on the way leaves the old picture.
 */
#include "command_chart.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "brx.h"
#include "chart_request.h"
#include "zo/chart/chart_screen.h"
#include "zo/outside/file_bytes.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"

namespace zo::brx {

std::string_view chartDetails() {
  return "Draws one chart exactly as the chart program shows it right after the pick, from\n"
         "DIR/BRX.NDX and DIR/DEF1: the price grid and labels, the titles, the reference lines,\n"
         "the price bars with their average, the indicator, the marker line at the right end and\n"
         "the first readout. Writes it as a 640x350 PNG with a palette of the 16 PC colours.\n\n"
         "  --end N      the last record of the chart, 630 ... the number of records\n"
         "  --key K      the indicator letter of the chart menu (either case), as for brx series\n"
         "  --periods P  the answer to the periods prompt (letters A D G I J K L M O P V only);\n"
         "               left out or 0: the default from DEF1; above 50: 50; below 1: 1\n"
         "  --percent X  the answer to the percentage prompt (letter C only); left out or 0: the\n"
         "               envelope fraction from DEF1\n"
         "  --zoom Z     the key typed at the zoom prompt: 1, 2 or 3; left out: 1\n"
         "  --png FILE   the picture to write (replaced as a whole; a pipe or device is refused)\n\n"
         "Exit status 1 when the daily file has fewer than 630 records, N is outside 630 ...\n"
         "the number of records, or FILE is DIR's BRX.NDX, DEF1 or MEM1; 2 for a wrong command\n"
         "line, a missing file or a PNG that cannot be written.\n";
}

int runChart(const CommandArgs& args, CommandIo& /*io*/) {
  const ParsedArgs parsed =
      parseArgs(args, {"DIR"}, {"--end", "--key", "--periods", "--percent", "--zoom", "--png"});
  const auto pngText = option(parsed, "--png");
  // The parser takes --png as an option like the others, so its absence is caught here, before the
  // chart is computed.
  if (!pngText) throw UsageError("missing --png FILE");
  RequestedChart request = computeRequestedChart(parsed);
  // The picture never takes the place of a file the chart was drawn from.
  for (const char* name : {"BRX.NDX", "DEF1", "MEM1"}) {
    // The names are joined to DIR: with DIR "data" the target is compared with data/BRX.NDX,
    // data/DEF1 and data/MEM1.
    const std::filesystem::path source = std::filesystem::path(parsed.positional[0]) / name;
    refuseTargetThatIs("--png", *pngText, source, source.string());
  }

  platform::GraphicsCanvas canvas;
  chart::MarkerState marker;
  // The readout and the drawing take their figures from the same request, so the two cannot
  // disagree about the series or the last record.
  const chart::ReadoutSource source{request.bars, request.computed, chart::firstRecordOf(request.endRecord),
                                    request.settings.oexDowFactor};
  chart::drawChartScreen(canvas, marker, request.menu.chartsSinceZoom, request.computed,
                         chart::chartViewFrom(request.menu, request.settings, "OEX"), source);
  // The whole PNG is made before anything on disk is touched; without a result the command stops
  // here.
  const std::optional<std::string> png = platform::canvasPngBytes(canvas);
  if (!png) throw platform::PlatformError("write", *pngText, "the PNG cannot be made");
  // Replaced as a whole, as every file brx writes: a pipe or device is refused at once, a link
  // is followed, and a failing write leaves the old picture.
  removeStaleReplacements(*pngText);
  replaceFileContents(*pngText, *png);
  return kExitOk;
}

}  // namespace zo::brx
