#!/usr/bin/env bash
# Checks that the arrows between the folders of src/ point down: every
# `#include "folder/File.h"` must go to the file's own folder or to one the table
# below allows. Also checks that nothing below the executable includes a QtWidgets
# header (the model, renderer and presenter run headless).
# Usage: scripts/warstwy.sh [source root]   (exit code 1 and a list on any breach)
set -euo pipefail
cd "$(dirname "$0")/.."
ZRODLA=${1:-src}

# Folder -> the folders it may include, lowest layer first. "main" is src/app/main*,
# the executable's own files; "app" without them is the headless shell.
declare -A DOZWOLONE=(
  [errors]=""
  [geometry]="errors"
  [render]="geometry errors"
  [drawing/view]="geometry errors"
  [drawing/elements]="drawing/view render geometry errors"
  [drawing/editors]="drawing/elements drawing/view render geometry errors"
  [persistence]="drawing/elements drawing/view geometry errors"
  [pdf]="persistence geometry errors"
  [estimate]="errors"
  [lacze]=""
  [drawing/controller]="drawing/editors drawing/elements drawing/view persistence pdf estimate render geometry errors"
  [app]="drawing/controller drawing/editors drawing/elements drawing/view persistence pdf estimate render geometry errors"
  [raporty]="app drawing/controller drawing/editors drawing/elements drawing/view persistence pdf estimate render geometry errors"
  [zestawienie]="raporty persistence errors"
  [dialogs]="raporty app drawing/controller drawing/editors drawing/elements drawing/view persistence pdf estimate render geometry errors"
  [main]="lacze dialogs raporty app drawing/controller drawing/editors drawing/elements drawing/view persistence pdf estimate render geometry errors"
)

# Single headers that lower folders may include, and why:
# - the preview state converts between picture and screen; the hit tests in geometry
#   and the painter in render need exactly that and nothing else of the views;
# - the visitor only declares the classes it visits, and the view states are visited
#   alongside the elements (the state writer walks both).
declare -A WYJATKI=(
  ["geometry drawing/view/TStanPodgladu.h"]=1
  ["render drawing/view/TStanPodgladu.h"]=1
  ["drawing/view drawing/elements/TWizytator.h"]=1
)

# Only the executable (src/app/main*) and the dialogs may use widgets.
QT_WIDGETS=""
for kandydat in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
  [ -d "$kandydat" ] && { QT_WIDGETS=$kandydat; break; }
done

# The folder of a path relative to src/, into FOLDER (no subshell: this runs per line).
folder() {
  case "$1" in
    app/main*) FOLDER=main ;;
    drawing/*/*) FOLDER=${1%/*} ;;
    */*) FOLDER=${1%%/*} ;;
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
    [ -n "${WYJATKI["$skad $naglowek"]+x}" ] && continue
    case " ${DOZWOLONE[$skad]} " in
      *" $dokad "*) ;;
      *) echo "$plik:$nr: $skad must not include $naglowek ($dokad)" >&2; bledy=$((bledy + 1)) ;;
    esac
  elif [[ $dyrektywa =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
    naglowek=${BASH_REMATCH[1]}
    [ "$skad" = main ] || [ "$skad" = dialogs ] && continue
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
