#pragma once
// The indicator menu's state and the pure rules that turn the user's answers into the
// parameters of a chart. PLOTRIX's menu and `brx series` both go through these functions.

#include <cstdint>
#include <optional>
#include <string>

#include "zo/chart/chart_settings.h"
#include "zo/chart/indicators.h"

namespace zo::chart {

constexpr float kPromptSmoothing = 0.4f;
constexpr std::int16_t kMaxPeriods = 50;
constexpr std::int16_t kMinPeriods = 1;

// Kept for the whole run and shown in the menu's header line.
struct MenuState {
  char indicatorKey = 0;  // last accepted key ("CH="); 0 before the first pick
  std::int16_t periods = 0;
  float envelopePercent = 0;
  float smoothing = kPromptSmoothing;
  std::string paramText;
  std::int16_t zoomMode = 1;
  std::int16_t firstBarShown = 1;
  std::int16_t chartsSinceZoom = 0;  // the drawing adds 1 per chart
};

// The parameters one chart is computed with.
struct ChartParameters {
  char key = 'B';  // upper-case indicator letter
  std::int16_t periods = 1;
  float smoothing = kPromptSmoothing;
  float envelopePercent = 0.05f;
  std::int16_t zoomMode = 1;
};

// At every key prompt the smoothing constant starts again at 0.4.
void beginKeyPrompt(MenuState& menu);

// An accepted menu key (already upper case): remembered, parameter text cleared.
void acceptKey(MenuState& menu, char key);

// The periods offered by the prompt: shortAverage / 2 rounded (halves to even), shortAverage
// or longAverage; 0 for an indicator that asks none.
std::int16_t defaultPeriods(const IndicatorInfo& indicator, const ChartSettings& settings);

// The typed answer to the periods prompt (an empty entry is 0): 0 takes the default, above 50
// becomes 50, below 1 becomes 1 (a negative count would divide by zero in the smoothing).
// The typed number is rounded to a whole number, halves to even.
std::int16_t resolvePeriods(double typed, std::int16_t defaultPeriods);

// 2 / (periods + 1) in single precision.
float smoothingFor(std::int16_t periods);

// periods, paramText (free format) and smoothing from a resolved number of periods.
void applyPeriods(MenuState& menu, std::int16_t periods);

// The typed answer to the percentage prompt (C only; an empty entry is 0).
void applyTypedPercent(MenuState& menu, float typed);

// For every accepted key: a percentage of 0 becomes envelopeFraction; for an indicator that
// asks for the percentage the parameter text becomes the percentage in free format.
void settleEnvelopePercent(MenuState& menu, char key, const ChartSettings& settings);

// The answers one pick needs; nullopt for a prompt left empty (or not asked).
struct PickAnswers {
  std::optional<double> periods;
  std::optional<float> percent;
};

// The whole parameter part of an accepted indicator key, in the menu's order: acceptKey,
// the periods (if asked), the percentage (if asked), settleEnvelopePercent.
void pickIndicator(MenuState& menu, const IndicatorInfo& indicator, const ChartSettings& settings,
                   const PickAnswers& answers);

// The zoom key's numeric value (0 for a non-digit) clamped to 1 ... 3.
std::int16_t zoomModeFromKey(int keyCode);
// The first bar drawn in a zoom mode: 1, barCount - 104 (106) or barCount - 69 (141).
std::int16_t firstBarShownFor(std::int16_t zoomMode);
// zoomMode, firstBarShown, and chartsSinceZoom back to 0.
void applyZoom(MenuState& menu, std::int16_t zoomMode);

// What computeChart needs from the menu state.
ChartParameters chartParameters(const MenuState& menu);

}  // namespace zo::chart
