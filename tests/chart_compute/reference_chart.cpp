/*
 * Computes a chart independently in one plain pass, as the yardstick for the chart code. Daily
 * records are first folded into 210 three-day bars, stored at index 1 to 210; the chart function
 * then walks them in order, carrying each indicator's state in locals from bar to bar and filling
 * the output columns and scale ranges. Only the flow passed by reference outlives a call. Results
 * are compared bit for bit, so regrouping a float expression can change the outcome.
 */
#include "reference_chart.h"

#include <cmath>

namespace zo::test {

ReferenceBars referenceBars(const std::vector<DailyRecord>& records, int endRecord) {
  ReferenceBars bars;
  // Record numbers count from 1, so end record 742 starts at 113. An end below 630 or beyond the
  // last record would index outside the vector.
  const int first = endRecord - 629;
  for (int b = 1; b <= 210; ++b) {
    // records first + 3(b - 1) ... first + 3b - 1; r3 is the newest day
    const DailyRecord& r1 = records[static_cast<std::size_t>(first + 3 * (b - 1) - 1)];
    const DailyRecord& r2 = records[static_cast<std::size_t>(first + 3 * (b - 1))];
    const DailyRecord& r3 = records[static_cast<std::size_t>(first + 3 * (b - 1) + 1)];
    const auto u = static_cast<std::size_t>(b);
    bars.date[u] = r3.date;
    // Sums run from the newest day to the oldest; float addition in another order can round
    // differently.
    bars.adv[u] = r3.adv + r2.adv + r1.adv;
    bars.dec[u] = r3.dec + r2.dec + r1.dec;
    bars.vol[u] = r3.vol + r2.vol + r1.vol;
    bars.upVol[u] = r3.upVol + r2.upVol + r1.upVol;
    bars.downVol[u] = r3.downVol + r2.downVol + r1.downVol;
    // High and low are the extremes of the three daily closes, while the bar's close is the newest
    // one.
    float hi = r3.oex, lo = r3.oex;
    if (r2.oex > hi) hi = r2.oex;
    if (r1.oex > hi) hi = r1.oex;
    if (r2.oex < lo) lo = r2.oex;
    if (r1.oex < lo) lo = r1.oex;
    bars.high[u] = hi;
    bars.low[u] = lo;
    bars.close[u] = r3.oex;
  }
  return bars;
}

namespace {

// Puts a blank where a minus would stand: 3 gives " 3" and -3 gives "-3".
std::string wholeNumberText(int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n); }

}  // namespace

ReferenceChart referenceChart(const ReferenceBars& bars, const ReferenceInput& in, float& obvFlow) {
  ReferenceChart out;
  const int p = in.periods;
  float sm = in.smoothing;
  // Lengths below 1 count as 1, which keeps the divisions by n and by sdto + 1 away from zero.
  const int n = in.priceAverage < 1 ? 1 : in.priceAverage;
  const int sdto = in.shortDtoAverage < 1 ? 1 : in.shortDtoAverage;

  // per-chart reset by the menu
  float adLine = 40000, adAvg = 40000, priceSum = 0;
  // indicator states, set on bar 1
  float t10 = 0, t5 = 0, sumIndex = 0, trinAvg = 0, diff = 0, qvLine = 0, qvAvg = 0;
  float volAvg = 0, fast = 0, slow = 0, sig = 0, stoK = 0, stoD = 0, raw = 0, rocValue = 0;
  float dtoA = 0, dtoB = 0, dtoK = 0, upAvg = 0, downAvg = 0, obv = 0;
  // Keep each bar's gain and loss so that it can be subtracted again when it leaves the window of
  // p bars.
  Column upArr{}, downArr{};
  float su = 0, sd = 0, leaveUp = 0, leaveDown = 0, lastValue = 0;

  const char* labels = nullptr;
  // Makes the change on bar 1 zero.
  float prevClose = bars.close[1];
  for (int i = 1; i <= 210; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const float adv = bars.adv[u], dec = bars.dec[u], vol = bars.vol[u];
    const float up100 = bars.upVol[u] * 100, down100 = bars.downVol[u] * 100;
    const float close = bars.close[u];
    const float change = close - prevClose;

    float avg;
    // Until n bars are in, the close stands in for the average while the sum builds up. With n =
    // 3, bar 3 has nothing to drop and bar 4 drops bar 1.
    if (i < n) {
      priceSum = priceSum + close;
      avg = close;
    } else {
      const float old = i - n >= 1 ? bars.close[static_cast<std::size_t>(i - n)] : 0.0f;
      priceSum = priceSum + close - old;
      avg = priceSum / static_cast<float>(n);
    }
    out.priceAvg[u] = avg;

    float value = 0, signal = 0, middle = 0, lower = 0;
    const float d = adv - dec;
    switch (in.key) {
      case 'A':
      case 'B': {
        adLine = adLine + d;
        // Affects only one period, whose weight is 1; two periods give 0.667. At weight 1 the
        // average would equal the line and the oscillator would stay at 50.
        if (sm > 0.67f) sm = 0.67f;
        adAvg = adAvg + (adLine - adAvg) * sm;
        // Centred on 50: no gap gives 100000 / 2000 = 50, and a gap of 1000 gives 100.
        const float mo = ((adLine - adAvg) * 100 + 100000) / 2000;
        value = in.key == 'A' ? mo : adLine;
        labels = in.key == 'A' ? "MO#1" : "AD-LINE";
        break;
      }
      case 'E':
      case 'F': {
        if (i == 1) {
          t10 = 0.01f;
          t5 = 0;
          sumIndex = 1000;
        }
        // The gap between a 10% and a 5% average. With d = 500 on bar 1 they become 50.009 and 25,
        // so the oscillator is 25.009 and the sum 1025.009.
        t10 = t10 + (d - t10) * 0.1f;
        t5 = t5 + (d - t5) * 0.05f;
        const float osc = t10 - t5;
        sumIndex = sumIndex + osc;
        value = in.key == 'E' ? osc : sumIndex;
        labels = in.key == 'E' ? "MC OSC" : "SUM. IND";
        break;
      }
      case 'G': {
        if (i == 1) trinAvg = 1;
        const float prod = dec * up100;
        if (prod != 0) {  // zero divisor: the average stays
          const float arms = adv / prod * down100;
          // An infinite or NaN ratio would stay in the running average for all later bars, so such
          // a bar is skipped.
          if (std::isfinite(arms)) trinAvg = trinAvg + (arms - trinAvg) * sm;
        }
        // Turned round so that a balanced ratio of 1 plots as 0 and a ratio below 1 plots above
        // it.
        value = 1 - trinAvg;
        labels = "TRIN";
        break;
      }
      case 'O':
      case 'P': {
        if (i == 1) diff = 50;
        const float part = in.key == 'O' ? adv : up100;
        const float whole = in.key == 'O' ? adv + dec : up100 + down100;
        if (whole != 0) {
          const float share = part / whole * 100;
          if (std::isfinite(share)) diff = diff + (share - diff) * sm;
        }
        value = diff;
        labels = in.key == 'O' ? "AD DIFF" : "UD DIFF";
        break;
      }
      case 'C': {
        if (i == 1) qvLine = qvAvg = 20000;
        const float x = adv * up100 * 0.00001f - dec * down100 * 0.00001f;
        qvLine = qvLine + x;
        qvAvg = qvAvg + (qvLine - qvAvg) * 0.25f;
        // The band is a fraction of the average, not a fixed width: 20000 at 0.05 gives 21000 and
        // 19000.
        const float band = qvAvg * in.envelopePercent;
        value = qvLine;
        signal = qvAvg + band;
        middle = qvAvg;
        lower = qvAvg - band;
        labels = "QV LINE";
        break;
      }
      case 'M':
      case 'I': {
        if (i == 1) {
          upArr.fill(0);
          downArr.fill(0);
          su = sd = leaveUp = leaveDown = 0;
          lastValue = 50;  // bar 1 computes nothing
        } else {
          const float x =
              in.key == 'M' ? adv * up100 / 10000 - dec * down100 / 10000 : close - bars.close[u - 1];
          if (x > 0) upArr[u] = x;
          if (x < 0) downArr[u] = -x;
          // At i == p this reads element 0, which is never filled and so removes nothing. With p =
          // 3, the first amount that can leave is bar 2's, on bar 5.
          if (p <= i) {
            leaveUp = upArr[static_cast<std::size_t>(i - p)];
            leaveDown = downArr[static_cast<std::size_t>(i - p)];
          }
          if (x > 0) su = su + x;
          su = su - leaveUp;
          if (x < 0) sd = sd + -x;
          sd = sd - leaveDown;
          if (su + sd != 0) {
            // A gain sum of 30 and a loss sum of 10 give 100 / 40 * 30 = 75. When both are zero
            // the previous value stands.
            const float r = 100 / (su + sd) * su;
            if (std::isfinite(r)) lastValue = r;
          }
        }
        value = lastValue;
        labels = in.key == 'M' ? "QV OSC" : "RSI";
        break;
      }
      case 'D': {
        // Seeding with the first volume makes bar 1 plot exactly that volume.
        if (i == 1) volAvg = vol;
        volAvg = volAvg + (vol - volAvg) * sm;
        value = volAvg;
        labels = "AVE.VOL";
        break;
      }
      case 'H': {
        if (i == 1) {
          // Equal seeds start the difference at zero. The weights are fixed, so the chosen periods
          // have no effect here.
          fast = slow = close;
          sig = 0;
        }
        fast = fast + (close - fast) * 0.15f;
        slow = slow + (close - slow) * 0.074f;
        const float macd = fast - slow;
        sig = sig + (macd - sig) * 0.2f;
        value = macd;
        signal = sig;
        labels = "MACD";
        break;
      }
      case 'J': {
        float hi = 0.01f, lo = 90000;
        if (p <= i) {
          for (int j = 0; j <= p - 1; ++j) {
            const float c = bars.close[static_cast<std::size_t>(i - j)];
            if (c < lo) lo = c;
            if (c > hi) hi = c;
          }
        }
        bool fresh = false;
        // Places the close within the window's range: 110 between 100 and 120 gives 0.5, later
        // scaled to 50. A flat window has no range to divide by.
        if (p < i && hi - lo != 0) {
          const float q = (close - lo) / (hi - lo);
          if (std::isfinite(q)) {
            raw = q;
            fresh = true;
          }
        }
        if (fresh) raw = raw * 100;  // otherwise the previous bar's raw value stands
        // Runs before the smoothing, so both lines stay at 50 through bar p and move off from
        // there.
        if (i <= p) stoK = raw = stoD = 50;
        stoK = stoK + (raw - stoK) * 0.33f;
        stoD = stoD + (stoK - stoD) * 0.33f;
        value = stoK;
        signal = stoD;
        labels = "STO";
        break;
      }
      case 'K': {
        if (i == 1) rocValue = 100;
        if (i <= p) {
          rocValue = 100;
        } else {
          const float earlier = bars.close[static_cast<std::size_t>(i - p)];
          if (earlier != 0) {
            const float rate = close * 100 / earlier;
            if (std::isfinite(rate)) rocValue = rate;
          }
        }
        // Holds the line at 100 for the first p + 9 bars: with p = 14 the first computed rate
        // appears on bar 24.
        if (i < p + 10) rocValue = 100;
        value = rocValue;
        labels = "R OF C";
        break;
      }
      case 'L': {
        if (i == 1) {
          dtoA = dtoB = close;
          // A length of 3 gives weight 0.5. This average depends on the settings, the second one
          // on the chosen periods.
          dtoK = 2.0f / static_cast<float>(sdto + 1);
        }
        dtoA = dtoA + (close - dtoA) * dtoK;
        dtoB = dtoB + (close - dtoB) * sm;
        value = dtoA - dtoB;
        labels = "DTO";
        break;
      }
      case 'Q': {
        if (i == 1) {
          t10 = 0.01f;
          t5 = 0;
        }
        const float dv = up100 - down100;
        t10 = t10 + (dv - t10) * 0.1f;
        t5 = t5 + (dv - t5) * 0.05f;
        value = (t10 - t5) * 0.32f;
        labels = "VOL.OSC.";
        break;
      }
      case 'V': {
        if (i == 1) {
          upAvg = up100;
          downAvg = down100;
        }
        upAvg = upAvg + (up100 - upAvg) * sm;
        downAvg = downAvg + (down100 - downAvg) * sm;
        // The down average goes out as the value and the up average as the signal, so the value
        // range below follows the down volume.
        value = downAvg;
        signal = upAvg;
        labels = "U&D VOL";
        break;
      }
      case 'W': {
        if (i == 1) obv = 20000;
        const float dv = up100 - down100;
        // Two negatives would multiply to a gain; the sign turns a fall on net down volume into a
        // loss. A change of -2 with dv = -5000 gives -10.
        const float s = (dv < 0 && change < 0) ? -1.0f : 1.0f;
        const float v = s * (change * dv * 0.001f);
        // Not reset on bar 1, unlike obv, so a second call with the same variable continues from
        // the last flow.
        obvFlow = obvFlow + (v - obvFlow) * 0.5f;
        obv = obv + obvFlow;
        value = obv;
        labels = "MOBV";
        break;
      }
      default:
        break;
    }
    out.high[u] = bars.high[u];
    out.value[u] = value;
    out.signal[u] = signal;
    out.middle[u] = middle;
    out.lower[u] = lower;

    // The ranges skip the early bars. When zoomed, values start counting 16 bars after prices;
    // unzoomed, both start at bar 20.
    const int priceFrom = in.zoomMode == 2 ? 109 : in.zoomMode == 3 ? 144 : 20;
    const int valueFrom = in.zoomMode == 2 ? 125 : in.zoomMode == 3 ? 160 : 20;
    if (i >= priceFrom) {
      if (bars.high[u] > out.priceMax) out.priceMax = bars.high[u];
      if (bars.high[u] < out.priceMin) out.priceMin = bars.high[u];
    }
    // Signal and band columns do not widen this range.
    if (i >= valueFrom) {
      if (value > out.valueMax) out.valueMax = value;
      if (value < out.valueMin) out.valueMin = value;
    }
    prevClose = close;
  }
  out.label = labels ? labels : "";
  // A short length of 3 makes the label "DTO 3".
  if (in.key == 'L') out.label += wholeNumberText(sdto);
  return out;
}

}  // namespace zo::test
