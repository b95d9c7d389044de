/*
 * Starts GUIDEX by handing runGuidex to the shared program runner.
 */
#include "help_programs.h"
#include "zo/platform/program.h"

int main(int argc, char** argv) {
  return zo::platform::runProgram("GUIDEX", argc, argv, zo::help::runGuidex);
}
