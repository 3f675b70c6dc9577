#!/usr/bin/env bash
# Checks what the project ships, from an existing build folder (no second build):
# the desktop entry and the AppStream metadata validate, the Debian package made
# by CPack (stripped programs) passes lintian without errors, holds exactly the
# files listed in data/pakiet-pliki.txt, and its report command carries no MuPDF.
# Usage: scripts/pakiet.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

desktop-file-validate data/wymiarnia.desktop
appstreamcli validate --no-net --pedantic data/wymiarnia.metainfo.xml

rm -f "$BUILD"/wymiarnia_*.deb
(cd "$BUILD" && cpack -G DEB > cpack.log) || { cat "$BUILD/cpack.log"; exit 1; }
DEB=$(ls "$BUILD"/wymiarnia_*.deb)
echo "Package: $DEB ($(stat -c %s "$DEB") bytes)"

# Errors fail; warnings are printed for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$DEB"

# The file list: what is installed where, nothing more, nothing less.
dpkg-deb -c "$DEB" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$' | sort > "$BUILD/pakiet-pliki.txt"
if ! diff -u data/pakiet-pliki.txt "$BUILD/pakiet-pliki.txt"; then
  echo "The package's files differ from data/pakiet-pliki.txt (above)." >&2
  exit 1
fi

# The report command reads projects only: no PDF library in it.
ROZPAKOWANY=$(mktemp -d)
trap 'rm -rf "$ROZPAKOWANY"' EXIT
dpkg-deb -x "$DEB" "$ROZPAKOWANY"
if nm -D --defined-only "$ROZPAKOWANY/usr/bin/wymiarnia-zestawienie" | grep -q ' fz_'; then
  echo "wymiarnia-zestawienie links MuPDF." >&2
  exit 1
fi
du -b "$ROZPAKOWANY/usr/bin/"*
echo "Package checks passed."
