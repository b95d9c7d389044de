#include "command_chart.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "command_args.h"
#include "zo/chart/chart_screen.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/numbers.h"
#include "zo/shared/settings_files.h"

namespace zo::brx {

namespace {

std::optional<std::string> option(const ParsedArgs& parsed, const std::string& name) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return std::nullopt;
  return found->second;
}

double numberOption(const std::string& name, const std::string& text) {
  if (!isNumber(text)) throw UsageError(name + " needs a number, not \"" + text + "\"");
  return textToNumber(text);
}

const chart::IndicatorInfo& indicatorOption(const std::string& text) {
  const chart::IndicatorInfo* indicator = text.size() == 1 ? chart::findIndicator(text[0]) : nullptr;
  if (indicator == nullptr) {
    std::string letters;
    for (const chart::IndicatorInfo& info : chart::indicatorTable()) letters += info.key;
    throw UsageError("--key needs one of the letters " + letters + ", not \"" + text + "\"");
  }
  return *indicator;
}

}  // namespace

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
         "  --png FILE   the picture to write\n\n"
         "Exit status 1 when the daily file has fewer than 630 records or N is outside 630 ...\n"
         "the number of records; 2 for a wrong command line, a missing file or a PNG that cannot\n"
         "be written.\n";
}

int runChart(const CommandArgs& args, CommandIo& /*io*/) {
  const ParsedArgs parsed =
      parseArgs(args, {"DIR"}, {"--end", "--key", "--periods", "--percent", "--zoom", "--png"});
  const std::filesystem::path dir = parsed.positional[0];
  const auto endText = option(parsed, "--end");
  if (!endText) throw UsageError("missing --end N");
  const auto keyText = option(parsed, "--key");
  if (!keyText) throw UsageError("missing --key K");
  const auto pngText = option(parsed, "--png");
  if (!pngText) throw UsageError("missing --png FILE");
  const chart::IndicatorInfo& indicator = indicatorOption(*keyText);

  chart::PickAnswers answers;
  if (const auto periods = option(parsed, "--periods")) {
    if (!indicator.asksPeriods()) {
      throw UsageError(std::string("the chart ") + indicator.key + " asks for no periods");
    }
    answers.periods = numberOption("--periods", *periods);
  }
  if (const auto percent = option(parsed, "--percent")) {
    if (!indicator.asksPercent) {
      throw UsageError(std::string("the chart ") + indicator.key + " asks for no percentage");
    }
    answers.percent = static_cast<float>(numberOption("--percent", *percent));
  }
  int zoomKey = '1';
  if (const auto zoom = option(parsed, "--zoom")) {
    if (zoom->size() != 1) {
      throw UsageError("--zoom needs the one key typed at the zoom prompt, not \"" + *zoom + "\"");
    }
    zoomKey = static_cast<unsigned char>((*zoom)[0]);
  }
  const double endNumber = numberOption("--end", *endText);
  if (endNumber != roundHalfEven(endNumber)) throw UsageError("--end needs a whole record number");

  const DailyFile file(dir / "BRX.NDX");
  if (!file.exists()) throw platform::PlatformError("open", file.path().string(), "no such file");
  const std::filesystem::path defaultsPath = dir / "DEF1";
  if (!std::filesystem::exists(defaultsPath)) {
    throw platform::PlatformError("open", defaultsPath.string(), "no such file");
  }
  const std::int64_t count = file.recordCount();
  if (count < chart::kWindowRecords) {
    throw CommandFailure(file.path().string() + " holds " + std::to_string(count) +
                         " records; a chart needs at least 630");
  }
  if (endNumber < static_cast<double>(chart::kWindowRecords) || endNumber > static_cast<double>(count)) {
    throw CommandFailure("end record " + *endText + " is outside 630 ... " + std::to_string(count));
  }
  const auto end = static_cast<std::int64_t>(endNumber);

  const chart::ChartSettings settings = chart::chartSettingsFrom(loadChartDefaults(defaultsPath));
  const chart::BarWindow bars = chart::loadBars(file, end);
  chart::MenuState menu;
  chart::applyZoom(menu, chart::zoomModeFromKey(zoomKey));
  chart::beginKeyPrompt(menu);
  chart::pickIndicator(menu, indicator, settings, answers);
  chart::RunState run;
  const chart::ComputedChart computed =
      chart::computeChart(bars, settings, chart::chartParameters(menu), run);

  platform::GraphicsCanvas canvas;
  chart::MarkerState marker;
  const chart::ReadoutSource source{bars, computed, chart::firstRecordOf(end), settings.oexDowFactor};
  chart::drawChartScreen(canvas, marker, menu.chartsSinceZoom, computed,
                         chart::chartViewFrom(menu, settings, "OEX"), source);
  if (!platform::writeCanvasPng(canvas, *pngText)) {
    throw platform::PlatformError("write", *pngText, "the PNG cannot be written");
  }
  return kExitOk;
}

}  // namespace zo::brx
