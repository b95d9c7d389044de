#!/usr/bin/env bash
# Installs the Debian packages the suite needs, if any are missing:
#   scripts/setup.sh programs   what building and running the programs needs
#   scripts/setup.sh test       that and what the tests and benchmarks need (the default)
#   scripts/setup.sh package    the programs' set and what building the Debian package needs
set -euo pipefail

programs_packages=(
  g++ cmake ninja-build pkg-config   # compiler and build
  zlib1g-dev libpng-dev              # PNG snapshots of the chart canvas
  libchafa-dev libglib2.0-dev        # charts as Unicode block symbols in a terminal
  console-setup-linux                # the 8x14 VGA font, compiled into the programs
  libsdl2-dev                        # the suite in a window of its own: picture, keys, tones
  libcairo2-dev fonts-dejavu-core    # printouts as PDF and PNG pages: cairo draws them, in DejaVu Sans Mono
)
test_packages=(
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # benchmarks in bench/
  tmux                               # real-terminal tests
  xvfb xterm x11-apps xdotool        # the chart as sixel pixels in a real xterm: X server, screenshots, keys
  fonts-dejavu-core                  # an xterm font with cells large enough for the 640x350 canvas
  poppler-utils                      # the printout tests read the PDF pages back (pdftoppm, pdftotext)
  man-db                             # the install test renders the manual pages
  clang libclang-rt-14-dev           # the fuzz targets in fuzz/: clang with libFuzzer
  strace                             # fault injection: a kill or a full disk at each write step
)
package_packages=(
  dpkg-dev                           # the Debian package: dpkg-shlibdeps names the libraries' packages
)

case "${1:-test}" in
  programs) packages=("${programs_packages[@]}") ;;
  test) packages=("${programs_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${programs_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: $0 [programs|test|package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
