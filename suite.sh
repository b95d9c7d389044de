#!/usr/bin/env bash
# One entry point for the suite:
#   ./suite.sh demo [DIR]   install what is missing, build, make a demo data directory, start the suite in it
#   ./suite.sh test         install what is missing, build, run every test
#   ./suite.sh build        install what is missing and build only
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZO201_BUILD_DIR:-$here/build}"

build_suite() {
  "$here/scripts/setup.sh"
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZO_WERROR="$werror" >/dev/null
  cmake --build "$build"
}

case "${1:-}" in
  demo)
    build_suite
    dir="${2:-$here/demo}"
    if [ ! -e "$dir/BRX.NDX" ]; then
      "$build/bin/brx" demo "$dir"
    fi
    cd "$dir"
    if [ -x "$build/bin/vadoz" ]; then
      exec "$build/bin/vadoz"
    else
      exec "$build/bin/brx" check BRX.NDX
    fi
    ;;
  test)
    build_suite
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  build)
    build_suite
    ;;
  *)
    echo "usage: $0 demo [DIR] | test | build" >&2
    exit 2
    ;;
esac
