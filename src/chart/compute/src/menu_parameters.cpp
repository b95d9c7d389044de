/*
 * Applies the user's answers to the menu state, from which chartParameters then copies what a
 * chart needs. A pick runs through pickIndicator, but the reset of the smoothing constant is
 * separate: call beginKeyPrompt before each pick, or an indicator that asks no periods inherits
 * the smoothing of the one before.
 */
#include "zo/chart/menu_parameters.h"

#include <algorithm>

#include "zo/shared/numbers.h"

namespace zo::chart {

void beginKeyPrompt(MenuState& menu) { menu.smoothing = kPromptSmoothing; }

void acceptKey(MenuState& menu, char key) {
  menu.indicatorKey = key;
  menu.paramText.clear();
}

std::int16_t defaultPeriods(const IndicatorInfo& indicator, const ChartSettings& settings) {
  switch (indicator.periodsDefault) {
    case PeriodsDefault::HalfShortAverage:
      // A shortAverage of 25 gives 12.5 and so 12; 27 gives 13.5 and so 14.
      return toInt16(static_cast<float>(settings.shortAverage) / 2.0f);
    case PeriodsDefault::ShortAverage:
      return settings.shortAverage;
    case PeriodsDefault::LongAverage:
      return settings.longAverage;
    case PeriodsDefault::None:
      break;
  }
  return 0;
}

// The default is put in before the limits, so it is limited too: an entry of 0 with a default of
// 80 gives 50. An entry of 0.5 rounds to 0 and also takes the default, while -5 gives 1.
std::int16_t resolvePeriods(double typed, std::int16_t defaultPeriods) {
  std::int16_t periods = toInt16(typed);
  if (periods == 0) periods = defaultPeriods;
  if (periods > kMaxPeriods) periods = kMaxPeriods;
  if (periods < kMinPeriods) periods = kMinPeriods;
  return periods;
}

// One period gives 1, so the average equals its input; 9 periods give 0.2.
float smoothingFor(std::int16_t periods) { return 2.0f / static_cast<float>(periods + 1); }

void applyPeriods(MenuState& menu, std::int16_t periods) {
  menu.periods = periods;
  menu.paramText = freeFormatText(static_cast<float>(periods));
  menu.smoothing = smoothingFor(periods);
}

void applyTypedPercent(MenuState& menu, float typed) { menu.envelopePercent = typed; }

void settleEnvelopePercent(MenuState& menu, char key, const ChartSettings& settings) {
  // A percentage typed earlier survives picks that don't ask for one; an empty answer for C has
  // just set it to 0 and so gets the default.
  if (menu.envelopePercent == 0) menu.envelopePercent = settings.envelopeFraction;
  const IndicatorInfo* indicator = findIndicator(key);
  if (indicator != nullptr && indicator->asksPercent) menu.paramText = freeFormatText(menu.envelopePercent);
}

void pickIndicator(MenuState& menu, const IndicatorInfo& indicator, const ChartSettings& settings,
                   const PickAnswers& answers) {
  acceptKey(menu, indicator.key);
  if (indicator.asksPeriods()) {
    applyPeriods(menu, resolvePeriods(answers.periods.value_or(0), defaultPeriods(indicator, settings)));
  }
  if (indicator.asksPercent) applyTypedPercent(menu, answers.percent.value_or(0.0f));
  settleEnvelopePercent(menu, indicator.key, settings);
}

std::int16_t zoomModeFromKey(int keyCode) {
  const int value = keyCode >= '0' && keyCode <= '9' ? keyCode - '0' : 0;
  return static_cast<std::int16_t>(std::clamp(value, 1, 3));
}

std::int16_t firstBarShownFor(std::int16_t zoomMode) {
  switch (zoomMode) {
    case 2:
      return kBarCount - 104;
    case 3:
      return kBarCount - 69;
    default:
      return 1;
  }
}

void applyZoom(MenuState& menu, std::int16_t zoomMode) {
  // Clamped first so that both fields agree: 5 is stored as 3 and shows from bar 141.
  menu.zoomMode = std::clamp<std::int16_t>(zoomMode, 1, 3);
  menu.firstBarShown = firstBarShownFor(menu.zoomMode);
  menu.chartsSinceZoom = 0;
}

ChartParameters chartParameters(const MenuState& menu) {
  return ChartParameters{menu.indicatorKey, menu.periods, menu.smoothing, menu.envelopePercent,
                         menu.zoomMode};
}

}  // namespace zo::chart
