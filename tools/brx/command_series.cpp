/*
 * Runs one chart computation from the command line and prints the result as CSV. Arguments are
 * parsed first, then the whole chart is computed, and only then is anything written, so a request
 * that throws leaves standard output empty. The output is flushed and tested last, and the success
 * status is reached only if that test passes.
 */
#include "command_series.h"

#include <ostream>

#include "chart_request.h"
#include "zo/chart/series_csv.h"

namespace zo::brx {

// The help text is one literal made of adjacent pieces, so a line breaks only where a \n stands,
// and the returned view stays valid for the whole run. It spells out column names, limits and exit
// statuses that other code produces, so a change to the request rules or to the CSV writer has to
// be repeated here.
std::string_view seriesDetails() {
  return "Computes one chart exactly as the chart program does, from DIR/BRX.NDX and DIR/DEF1,\n"
         "without any screen, and writes it as CSV to standard output.\n\n"
         "  --end N      the last record of the chart, 630 ... the number of records\n"
         "  --key K      the indicator letter of the chart menu (either case):\n"
         "               A MO #1, B AD-LINE, C QV LINE ENVELOPE, D VOLUME, E MC CLELLAN OSCILLATOR,\n"
         "               F SUMMATION INDEX, G TRIN, H MACD, I RSI, J STOCHASTICS, K RATE OF CHANGE,\n"
         "               L DETREND OSC., M QV OSC., O A-D DIFF. INDEX, P U-D DIFF. INDEX,\n"
         "               Q VOL. OSC., V UP AND DOWN VOL., W MODIFIED OBV\n"
         "  --periods P  the answer to the periods prompt (letters A D G I J K L M O P V only);\n"
         "               left out or 0: the default from DEF1; above 50: 50; below 1: 1\n"
         "  --percent X  the answer to the percentage prompt (letter C only), a fraction such as\n"
         "               .05; left out or 0: the envelope fraction from DEF1\n"
         "  --zoom Z     the key typed at the zoom prompt: 1, 2 or 3 (any other key as the chart\n"
         "               program takes it: 9 gives 3, x gives 1); left out: 1\n\n"
         "Output: the header row bar,date,close,price_average,high,low,value,signal,middle,lower\n"
         "and one row per bar 1 ... 210, oldest first:\n"
         "  bar            the bar number\n"
         "  date           the date (YYMMDD) of the bar's last day\n"
         "  close, high, low  the index close of the bar's last day, the highest and lowest close\n"
         "  price_average  the simple moving average of the close over the DEF1 price average\n"
         "  value          the indicator (the main line of the chart)\n"
         "  signal         the second line: MACD signal, %D of STOCHASTICS, up volume of UP AND\n"
         "                 DOWN VOL., upper band of QV LINE ENVELOPE; 0 for the others\n"
         "  middle, lower  the middle line and lower band of QV LINE ENVELOPE; 0 for the others\n"
         "then a blank line, the row range,min,max and the rows price,MIN,MAX and value,MIN,MAX:\n"
         "the scale ranges as the chart computes them before drawing. Every number is written in\n"
         "the shortest form that reads back to the same single-precision value.\n\n"
         "Values of bars the computation leaves undefined: RSI and QV OSC. hold 50 on bar 1; a\n"
         "bar whose quotient has a zero divisor (TRIN, the diffusion indexes, RSI, QV OSC.,\n"
         "STOCHASTICS, RATE OF CHANGE) repeats the previous value (STOCHASTICS: the previous raw\n"
         "value). Exit status 1 when the daily file has fewer than 630 records or N is outside\n"
         "630 ... the number of records; 2 for a wrong command line, a missing file or standard\n"
         "output that takes no more.\n";
}

int runSeries(const CommandArgs& args, CommandIo& io) {
  // One positional argument, DIR, and the named options; what their values mean is settled in
  // computeRequestedChart.
  const ParsedArgs parsed = parseArgs(args, {"DIR"}, {"--end", "--key", "--periods", "--percent", "--zoom"});
  // The result carries both the bars and the values computed from them, and the writer needs the
  // two together because each row mixes prices with the indicator.
  const RequestedChart request = computeRequestedChart(parsed);
  chart::writeSeriesCsv(io.out, request.bars, request.computed);
  // Buffered text can fail as late as the flush, for example on a full disk, so the stream state
  // means little until this has run; testing it earlier could report success for lost rows.
  io.out.flush();
  requireWritten(io.out);  // a CSV nobody can read is a file error (exit 2), as for export
  return kExitOk;
}

}  // namespace zo::brx
