/*
 * Turns a parsed command line into a computed chart. The options are checked first, so a wrong
 * command line is reported before a file is touched; then the two input files and the record range
 * are checked, and last the menu state is brought to the chosen chart step by step and handed to
 * the computation. The result keeps the settings, bars and menu state beside the computed chart,
 * so that a caller can draw or list it without loading them again.
 */
#include "chart_request.h"

#include <filesystem>

#include "brx.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/numbers.h"
#include "zo/shared/settings_files.h"

namespace zo::brx {

namespace {

double numberOption(const std::string& name, const std::string& text) {
  if (!isNumber(text)) throw UsageError(name + " needs a number, not \"" + text + "\"");
  return textToNumber(text);
}

// The length is tested before text[0] is read, so an empty or longer text ends in the same error
// as an unknown letter. The letters in the message come from the table and follow its changes.
const chart::IndicatorInfo& indicatorOption(const std::string& text) {
  const chart::IndicatorInfo* indicator = text.size() == 1 ? chart::findIndicator(text[0]) : nullptr;
  if (indicator == nullptr) {
    std::string letters;
    for (const chart::IndicatorInfo& info : chart::indicatorTable()) letters += info.key;
    throw UsageError("--key needs one of the letters " + letters + ", not \"" + text + "\"");
  }
  return *indicator;
}

// An answer to a prompt this indicator does not have is refused rather than ignored. An option
// left out leaves its field in PickAnswers as constructed.
chart::PickAnswers pickAnswers(const ParsedArgs& parsed, const chart::IndicatorInfo& indicator) {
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
  return answers;
}

int zoomKeyOption(const ParsedArgs& parsed) {
  const auto zoom = option(parsed, "--zoom");
  if (!zoom) return '1';
  if (zoom->size() != 1) {
    throw UsageError("--zoom needs the one key typed at the zoom prompt, not \"" + *zoom + "\"");
  }
  // Through unsigned char, so that a byte above 127 does not become a negative key code. Only the
  // length is checked here; the key's meaning is left to chart::zoomModeFromKey.
  return static_cast<unsigned char>((*zoom)[0]);
}

}  // namespace

// An option given with an empty value, as in "--end=", comes back as an empty string, not as
// nullopt.
std::optional<std::string> option(const ParsedArgs& parsed, const std::string& name) {
  const auto found = parsed.options.find(name);
  if (found == parsed.options.end()) return std::nullopt;
  return found->second;
}

RequestedChart computeRequestedChart(const ParsedArgs& parsed) {
  // The caller must have parsed with DIR as a required positional, or there is no element 0.
  const std::filesystem::path dir = parsed.positional[0];
  const auto endText = option(parsed, "--end");
  if (!endText) throw UsageError("missing --end N");
  const auto keyText = option(parsed, "--key");
  if (!keyText) throw UsageError("missing --key K");
  const chart::IndicatorInfo& indicator = indicatorOption(*keyText);
  const chart::PickAnswers answers = pickAnswers(parsed, indicator);
  const int zoomKey = zoomKeyOption(parsed);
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
  // Compared as doubles before the cast to an integer below, so a huge number is refused here
  // instead of overflowing there.
  if (endNumber < static_cast<double>(chart::kWindowRecords) || endNumber > static_cast<double>(count)) {
    throw CommandFailure("end record " + *endText + " is outside 630 ... " + std::to_string(count));
  }

  RequestedChart request;
  request.endRecord = static_cast<std::int64_t>(endNumber);
  request.settings = chart::chartSettingsFrom(loadChartDefaults(defaultsPath));
  request.bars = chart::loadBars(file, request.endRecord);
  // The order matters: zoom, key prompt and pick all work on the same menu state, and
  // chartParameters reads it only after the pick.
  chart::applyZoom(request.menu, chart::zoomModeFromKey(zoomKey));
  chart::beginKeyPrompt(request.menu);
  chart::pickIndicator(request.menu, indicator, request.settings, answers);
  chart::RunState run;
  request.computed =
      chart::computeChart(request.bars, request.settings, chart::chartParameters(request.menu), run);
  return request;
}

}  // namespace zo::brx
