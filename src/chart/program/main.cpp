/*
 * Hands runPlotrix to the platform's runProgram and returns its result.
 */
#include "zo/platform/program.h"
#include "zo/plotrix/plotrix.h"

int main(int argc, char** argv) {
  return zo::platform::runProgram("PLOTRIX", argc, argv, zo::plotrix::runPlotrix);
}
