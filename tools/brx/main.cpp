/*
 * Passes the command line on and returns its exit status.
 */
#include "brx.h"

int main(int argc, char** argv) { return zo::brx::run(argc, argv); }
