#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: only what is missing is installed.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libeigen3-dev libpolyclipping-dev libarchive-dev nlohmann-json3-dev
  libmupdf-dev libharfbuzz-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev
  libjpeg-dev libfreetype-dev libpng-dev libbrotli-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Finding a plan in a photo (src/analysis): OpenCV's core and image processing only.
  libopencv-imgproc-dev
  # Rooms found in a plan named from their labels: Tesseract with Polish and English.
  libtesseract-dev tesseract-ocr-pol tesseract-ocr-eng
  # The spatial index of subtracting areas (Boost.Geometry's R-tree, headers only).
  libboost-dev
  # The save's CRC-32: libdeflate's folds with carry-less multiplication.
  libdeflate-dev
  fonts-dejavu-core
  dbus 7zip poppler-utils xvfb xauth
  # Real pointer input on the X server for the drag from the tree onto the bill.
  xdotool
  # mutool: the PDF benchmark's peer (same engine) and a reference for the page tests.
  mupdf-tools
  # The formatting check that CI runs before the build.
  clang-format
  # Translations: lupdate/lrelease and their CMake functions; Qt's own Polish texts.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # The installed program under test: the accessibility bus the tests read the
  # window through, the MIME and desktop databases and xdg-open (through GIO,
  # and without a desktop through mimetype).
  at-spi2-core shared-mime-info desktop-file-utils xdg-utils libglib2.0-bin libfile-mimeinfo-perl
  # What ships: AppStream validation and the Debian package's checks.
  appstream lintian dpkg-dev
)
# `setup.sh fuzz` (make fuzz) adds clang with its libFuzzer and sanitizer runtimes.
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
