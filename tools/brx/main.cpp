#include <signal.h>

#include "brx.h"

int main(int argc, char** argv) {
  // A write beyond the file-size limit (ulimit -f) fails with EFBIG and is reported, and its
  // temporary file removed, as on a full disk, instead of ending brx half way.
  ::signal(SIGXFSZ, SIG_IGN);
  return zo::brx::run(argc, argv);
}
