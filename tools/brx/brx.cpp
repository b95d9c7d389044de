#include "brx.h"

#include <cstdio>

namespace zo::brx {

int run(int, char**) {
  std::fputs("brx: not built yet\n", stderr);
  return 2;
}

}  // namespace zo::brx
