#!/usr/bin/env bash
# Checks that the arrows between the folders of src/ point down: every
# `#include "folder/File.h"` must go to the file's own folder or to one the table
# below allows. Also checks that nothing below the executable includes a QtWidgets
# header (the model, renderer and presenter run headless).
# Usage: scripts/warstwy.sh [source root]   (exit code 1 and a list on any breach)
set -euo pipefail
cd "$(dirname "$0")/.."
ZRODLA=${1:-src}

# Folder -> the folders it may include, lowest layer first. A folder is a path
# under src/ (drawing/elements, estimate/bill, reports/command...): one folder,
# one layer, no exceptions.
declare -A DOZWOLONE=(
  [errors]=""
  [geometry]="errors"
  [render]="geometry errors"
  [analysis]="geometry"
  [drawing/view]="geometry errors"
  [drawing/elements]="drawing/view render geometry errors"
  [drawing/editors]="drawing/elements drawing/view render geometry errors"
  [persistence]="drawing/elements drawing/view geometry errors"
  [pdf]="persistence geometry errors"
  [estimate/bill]="errors"
  [estimate/link]=""
  [document]="drawing/editors drawing/elements drawing/view persistence pdf estimate/bill analysis render geometry errors"
  [app]="document drawing/editors drawing/elements drawing/view persistence pdf estimate/bill analysis render geometry errors"
  [reports]="app document drawing/editors drawing/elements drawing/view persistence pdf estimate/bill analysis render geometry errors"
  [reports/command]="reports persistence errors"
  [dialogs]="reports app document drawing/editors drawing/elements drawing/view persistence pdf estimate/bill analysis render geometry errors"
  [window]="estimate/link dialogs reports app document drawing/editors drawing/elements drawing/view persistence pdf estimate/bill analysis render geometry errors"
)

# Only the window and the dialogs may use widgets.
QT_WIDGETS=""
for kandydat in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
  [ -d "$kandydat" ] && { QT_WIDGETS=$kandydat; break; }
done

# The folder of a path relative to src/, into FOLDER (no subshell: this runs per line).
folder() {
  case "$1" in
    */*) FOLDER=${1%/*} ;;
    *) FOLDER=. ;;
  esac
}

bledy=0
# One pass of grep over the tree; the rest is shell built-ins.
while IFS= read -r wiersz; do
  plik=${wiersz%%:*}
  reszta=${wiersz#*:}
  nr=${reszta%%:*}
  dyrektywa=${reszta#*:}
  sciezka=${plik#"$ZRODLA"/}
  folder "$sciezka"
  skad=$FOLDER
  if [ -z "${DOZWOLONE[$skad]+x}" ]; then
    echo "$plik: folder '$skad' is not in scripts/warstwy.sh; add it to the table" >&2
    bledy=$((bledy + 1))
    continue
  fi
  if [[ $dyrektywa =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
    naglowek=${BASH_REMATCH[1]}
    folder "$naglowek"
    dokad=$FOLDER
    [ "$dokad" = "$skad" ] && continue
    case " ${DOZWOLONE[$skad]} " in
      *" $dokad "*) ;;
      *) echo "$plik:$nr: $skad must not include $naglowek ($dokad)" >&2; bledy=$((bledy + 1)) ;;
    esac
  elif [[ $dyrektywa =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
    naglowek=${BASH_REMATCH[1]}
    [ "$skad" = window ] || [ "$skad" = dialogs ] && continue
    nazwa=${naglowek#QtWidgets/}
    if [ "$nazwa" != "$naglowek" ] || { [ -n "$QT_WIDGETS" ] && [ -e "$QT_WIDGETS/$nazwa" ]; }; then
      echo "$plik:$nr: $skad must not use widgets (<$naglowek>)" >&2
      bledy=$((bledy + 1))
    fi
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' "$ZRODLA" | sort)

if [ "$bledy" -gt 0 ]; then
  echo "warstwy: $bledy include(s) against the layers" >&2
  exit 1
fi
echo "warstwy: every include points down"
