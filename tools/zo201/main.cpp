#include <signal.h>

#include "launcher.h"

int main(int argc, char** argv) {
  // A write of the demo data beyond the file-size limit (ulimit -f) fails and is reported as
  // on a full disk, as in every program of the suite.
  ::signal(SIGXFSZ, SIG_IGN);
  return zo::launcher::run(argc, argv);
}
