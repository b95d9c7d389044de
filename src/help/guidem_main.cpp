/*
 * Starts GUIDEM by handing runGuidem to the platform's program runner.
 */
#include "help_programs.h"
#include "zo/platform/program.h"

int main(int argc, char** argv) {
  return zo::platform::runProgram("GUIDEM", argc, argv, zo::help::runGuidem);
}
