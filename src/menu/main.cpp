/*
 * Hands the command line and the menu loop to the platform's program runner and exits with its
 * result.
 */
#include "zo/platform/program.h"
#include "zo/vadoz/vadoz.h"

int main(int argc, char** argv) { return zo::platform::runProgram("VADOZ", argc, argv, zo::vadoz::runVadoz); }
