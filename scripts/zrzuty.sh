#!/usr/bin/env bash
# Screenshots of the main window filling common screens at the scale factors
# desktops use, into docs/ (the README and the help page show them):
#   1280x720 at 1, 1366x768 at 1.25, 1920x1080 at 1.5 and at 2.
# Usage: scripts/zrzuty.sh [build folder]   (needs xvfb-run and ImageMagick's import)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PROGRAM=$(realpath "$BUILD/src/wymiarnia")
PRZYKLAD=$(realpath data/dom.jpg)
DANE=$(mktemp -d)
trap 'rm -rf "$DANE"' EXIT

zrzut() { # screen width, height, scale, file
  local w=$1 h=$2 skala=$3 plik=$4
  # The window fills the screen: its size in the scaled (logical) pixels.
  local lw lh
  lw=$(awk -v a="$w" -v s="$skala" 'BEGIN { printf "%d", a / s }')
  lh=$(awk -v a="$h" -v s="$skala" 'BEGIN { printf "%d", a / s }')
  rm -rf "$DANE/dane"
  XDG_DATA_HOME="$DANE/dane" LC_ALL=pl_PL.UTF-8 QT_SCALE_FACTOR=$skala QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" bash -c "
      '$PROGRAM' -qwindowgeometry ${lw}x${lh}+0+0 '$PRZYKLAD' & pid=\$!
      sleep 6
      import -window root '$plik'
      kill \$pid" 2>/dev/null
  echo "$plik"
}

zrzut 1280 720 1 docs/okno-1280x720.png
zrzut 1366 768 1.25 docs/okno-1366x768-skala-1.25.png
zrzut 1920 1080 1.5 docs/okno-1920x1080-skala-1.5.png
zrzut 1920 1080 2 docs/okno-1920x1080-skala-2.png
