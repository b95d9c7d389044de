#!/usr/bin/env bash
# One entry point for the suite:
#   ./suite.sh demo [DIR]   install what is missing, build, make a demo data directory (./demo), start the suite in it
#   ./suite.sh run DIR      install what is missing, build, start the suite in DIR (your own data)
#                           (demo and run take --window: the suite in a window of its own instead of the terminal)
#   ./suite.sh test         install what is missing, build, run every test
#   ./suite.sh test-sanitized   the same in a separate build with the address and undefined-behaviour sanitizers
#   ./suite.sh build        install what is missing and build everything, tests included
#   ./suite.sh build-programs   install and build only what the programs need (no test tools, no tests)
#   ./suite.sh bench [ARGS] install what is missing, build, print the performance figures (bench/run ARGS)
#   ./suite.sh install [PREFIX]   build the programs and install them (default prefix ~/.local)
#   ./suite.sh package      build the programs and the Debian package zo201_*.deb (in the build directory)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZO201_BUILD_DIR:-$here/build}"
# Its own directory, so that the sanitized build never replaces the one the suite runs from.
sanitized_build="$build-sanitized"

# build_suite DIR programs|test [CMAKE ARGS...]: the packages of that set, then the build.
build_suite() {
  local dir="$1" set="$2"; shift 2
  "$here/scripts/setup.sh" "$set"
  local tests=ON
  [ "$set" = test ] || tests=OFF
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZO_WERROR="$werror" \
    -DZO_TESTS="$tests" -DZO_BENCH="$tests" "$@" >/dev/null
  cmake --build "$dir"
}

# take_window_flag ARGS...: --window among them chooses the window; the others are left in `rest`.
take_window_flag() {
  rest=()
  for arg in "$@"; do
    if [ "$arg" = --window ]; then export ZO201_DISPLAY=window; else rest+=("$arg"); fi
  done
}

start_in() {
  cd -- "$1"
  exec "$build/bin/vadoz"
}

case "${1:-}" in
  demo)
    take_window_flag "${@:2}"
    build_suite "$build" programs
    dir="${rest[0]:-$here/demo}"
    [ -e "$dir/BRX.NDX" ] || "$build/bin/brx" demo -- "$dir"
    start_in "$dir"
    ;;
  run)
    take_window_flag "${@:2}"
    [ -n "${rest[0]:-}" ] || { echo "usage: $0 run [--window] DIR" >&2; exit 2; }
    build_suite "$build" programs
    [ -e "${rest[0]}/BRX.NDX" ] || { echo "${rest[0]} holds no BRX.NDX: see the README, Your own data" >&2; exit 1; }
    "$build/bin/brx" init -- "${rest[0]}" >/dev/null
    start_in "${rest[0]}"
    ;;
  test)
    build_suite "$build" test
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  test-sanitized)
    # The sanitizers look for faults, not speed: a quicker debug build, without the benchmarks.
    build_suite "$sanitized_build" test -DZO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZO_BENCH=OFF
    ctest --test-dir "$sanitized_build" --output-on-failure -j "$(nproc)"
    ;;
  build)
    build_suite "$build" test
    ;;
  build-programs)
    build_suite "$build" programs
    ;;
  install)
    build_suite "$build" programs
    cmake --install "$build" --strip --prefix "${2:-$HOME/.local}"
    ;;
  package)
    build_suite "$build" package -DCMAKE_INSTALL_PREFIX=/usr
    (cd "$build" && cpack -G DEB >/dev/null && ls "$build"/zo201_*.deb)
    ;;
  bench)
    build_suite "$build" test
    ZO201_BUILD_DIR="$build" "$here/bench/run" "${@:2}"
    ;;
  *)
    echo "usage: $0 demo [--window] [DIR] | run [--window] DIR | test | test-sanitized | build | build-programs | bench [ARGS] | install [PREFIX] | package" >&2
    exit 2
    ;;
esac
