#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test, if any are missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config   # compiler and build
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # benchmarks in bench/
  zlib1g-dev libpng-dev              # PNG snapshots of the chart canvas
  libchafa-dev libglib2.0-dev        # charts as Unicode block symbols in a terminal
  console-setup-linux                # the 8x14 VGA font, compiled into the programs
  tmux                               # real-terminal tests
  xvfb xterm x11-apps xdotool        # the chart as sixel pixels in a real xterm: X server, screenshots, keys
  fonts-dejavu-core                  # an xterm font with cells large enough for the 640x350 canvas
)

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
