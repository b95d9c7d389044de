#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each one:
#   scripts/fuzz.sh [SECONDS]          each target for SECONDS (default 10) from its corpus
#   scripts/fuzz.sh runs N             each target for N executions instead
# New interesting inputs go to a scratch directory, never into the corpus in the repository;
# a crash or a sanitizer report stops the run with the input that caused it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZO201_BUILD_DIR:-$here/build}-fuzz"
limit=(-max_total_time="${1:-10}")
[ "${1:-}" = "runs" ] && limit=(-runs="${2:?how many executions}")

"$here/scripts/setup.sh" test
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZO_FUZZ=ON -DZO_TESTS=OFF -DZO_BENCH=OFF >/dev/null
targets=$(sed -n 's/^zo_add_fuzz_target(\([a-z_]*\) .*/\1/p' "$here/fuzz/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zo201-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
for target in $targets; do
  corpus="$here/fuzz/corpus/${target#fuzz_}"
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! (cd "$scratch" && "$build/fuzz-bin/$target" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
          "$scratch/$target" "$corpus" >"$log" 2>&1); then
    tail -n 40 "$log" >&2
    echo "$target: a crash or a sanitizer report (above)" >&2
    exit 1
  fi
  echo "$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions, no crash"
done
