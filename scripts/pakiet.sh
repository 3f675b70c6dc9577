#!/usr/bin/env bash
# Checks what the project ships, from an existing build folder (no second build):
# the desktop entry and the AppStream metadata validate, the Debian package made
# by CPack (stripped programs) passes lintian without errors, holds exactly the
# files listed in data/pakiet-pliki.txt, and its report command carries no MuPDF;
# data/copyright names every library linked statically, the package says it
# was built using MuPDF and stays under 32,6 MB.
# Usage: scripts/pakiet.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

desktop-file-validate data/wymiarnia.desktop "$BUILD"/pakiet/*.desktop
appstreamcli validate --no-net --pedantic data/wymiarnia.metainfo.xml

# Every library linked statically into the program (an archive found for a -l
# of the link line, or an archive named on it outside the build) is named in
# data/copyright, since its code ships inside the binary.
LINIA=$(grep -A8 '^build src/wymiarnia:' "$BUILD/build.ninja" | grep -m1 'LINK_LIBRARIES' | cut -d= -f2-)
statyczne=()
for slowo in $LINIA; do
  case "$slowo" in
    -l*)
      nazwa=${slowo#-l}
      so=$(gcc -print-file-name="lib$nazwa.so")
      a=$(gcc -print-file-name="lib$nazwa.a")
      if [ "$so" = "lib$nazwa.so" ] && [ "$a" != "lib$nazwa.a" ]; then statyczne+=("$nazwa"); fi
      # Found neither way by gcc's own paths: look where Debian puts archives.
      if [ "$so" = "lib$nazwa.so" ] && [ "$a" = "lib$nazwa.a" ] && [ -f "/usr/lib/lib$nazwa.a" ]; then statyczne+=("$nazwa"); fi
      ;;
    /*.a) statyczne+=("$(basename "$slowo" .a | sed 's/^lib//')") ;;
  esac
done
for nazwa in "${statyczne[@]}"; do
  if ! grep -qw -- "$nazwa" data/copyright; then
    echo "data/copyright does not name $nazwa, which is linked into the program statically." >&2
    exit 1
  fi
done
echo "Statically linked, named in data/copyright: ${statyczne[*]:-none}"

rm -f "$BUILD"/wymiarnia_*.deb
(cd "$BUILD" && cpack -G DEB > cpack.log) || { cat "$BUILD/cpack.log"; exit 1; }
DEB=$(ls "$BUILD"/wymiarnia_*.deb)
ROZMIAR=$(stat -c %s "$DEB")
echo "Package: $DEB ($ROZMIAR bytes)"
# It was 32,6 MB with every font MuPDF builds in; it must not grow back.
if [ "$ROZMIAR" -ge 32600000 ]; then
  echo "The package is $ROZMIAR bytes, not under 32,6 MB." >&2
  exit 1
fi
# A library linked statically is named in the package's Built-Using.
if ! dpkg-deb -f "$DEB" Built-Using | grep -q mupdf; then
  echo "The package has no Built-Using: mupdf." >&2
  exit 1
fi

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
