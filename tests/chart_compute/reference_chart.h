#pragma once
// A second, deliberately plain computation of the chart, written from the description of
// the bars, the loop and each indicator, without any of the library's steps: 1-based arrays,
// one long routine per indicator. The tests compare the library against it bit for bit.

#include <array>
#include <string>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::test {

// Index 0 unused; bars 1 ... 210.
using Column = std::array<float, 211>;

struct ReferenceBars {
  Column date{}, adv{}, dec{}, vol{}, upVol{}, downVol{}, high{}, low{}, close{};
};

// records[0] is record 1 of the file.
ReferenceBars referenceBars(const std::vector<DailyRecord>& records, int endRecord);

struct ReferenceInput {
  char key = 'B';
  int periods = 1;         // as resolved by the menu
  float smoothing = 0.4f;  // as handed over by the menu
  float envelopePercent = 0.05f;
  int zoomMode = 1;
  int priceAverage = 30;
  int shortDtoAverage = 3;
};

struct ReferenceChart {
  Column priceAvg{}, high{}, value{}, signal{}, middle{}, lower{};
  float priceMin = 150000, priceMax = 0.01f, valueMin = 150000, valueMax = 0.01f;
  std::string label;
};

// obvFlow is the smoothed flow of MODIFIED OBV that lives for the whole run.
ReferenceChart referenceChart(const ReferenceBars& bars, const ReferenceInput& input, float& obvFlow);

}  // namespace zo::test
