/*
 * Passes the command line to the launcher and returns its status.
 */
#include "launcher.h"

int main(int argc, char** argv) { return zo::launcher::run(argc, argv); }
