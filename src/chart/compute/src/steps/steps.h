/*
 * Declares the factories that the indicator table stores, one for each step. They share one
 * signature so that the table can hold them in the same column, even where a step ignores the
 * setup. A call returns a new step owned by the caller, with its running values at their start, so
 * a chart needs its own step and must feed it from bar 1.
 */
#pragma once
// The step of every indicator, one file each; indicator_table.cpp lists them by letter.

#include <memory>

#include "zo/chart/indicators.h"

namespace zo::chart::steps {

std::unique_ptr<IndicatorStep> makeMo1(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeAdLine(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeQvLineEnvelope(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeVolume(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeMcClellanOscillator(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeSummationIndex(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeTrin(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeMacd(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeRsi(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeStochastics(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeRateOfChange(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeDetrendOsc(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeQvOsc(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeAdDiffIndex(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeUdDiffIndex(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeVolOsc(const StepSetup& setup);
std::unique_ptr<IndicatorStep> makeUpAndDownVol(const StepSetup& setup);
// Needs a non-null setup.run that outlives the step, which keeps a reference to the flow stored
// there.
std::unique_ptr<IndicatorStep> makeModifiedObv(const StepSetup& setup);

}  // namespace zo::chart::steps
