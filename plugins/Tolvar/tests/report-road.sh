#!/bin/bash
# The report road in the running program: bin/Vesk with its plug-ins on an X server of its own
# (display :190) with openbox, driven by xdotool. The calculated road project of the calculations
# plug-in is opened through "Apri...", its calculation is selected in the "Calcoli" palette and
# calculated with "Esegui" -> "Calcolo"; "Stampa relazione" shows the report panel, the folder
# is typed into "Percorso" and "Ok" is clicked. The report must be in the folder as
# <project>_dd.MM.yyyy.hh.mm.rtf and the viewer on screen (screenshots/report-viewer.png); the
# report is copied to screenshots/report-road.rtf, LibreOffice makes report-road.pdf and pdftoppm
# its pages report-road-page-N.png; its text must hold "Vesk - v. 1.0.4", "Sodd." and no marker.
#
# Usage: report-road.sh <build folder> <source folder>. The clicks are screen positions of the
# program's default layout at 1600 x 1000.
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/report-road.XXXXXX)
shots="$build/screenshots"
mkdir -p "$shots" "$work/home" "$work/xdg" "$work/relazioni"
chmod 700 "$work/xdg"
cp "$source/plugins/Virrel/tests/road-project.vsk" "$work/Paratia_strada.vsk"
export DISPLAY=:190
Xvfb :190 -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
(cd "$build" && HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" LIBGL_ALWAYS_SOFTWARE=1 LANG=C.UTF-8 ./bin/Vesk >"$work/vesk.log" 2>&1) &
vesk=$!
finish() {
  kill "$vesk" 2>/dev/null; sleep 1; kill "$wm" "$xvfb" 2>/dev/null
  exit "$1"
}
fail() { echo "report road: $*" >&2; finish 1; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }

sleep 8
click 44 93 2                                   # File -> Apri...
xdotool type --delay 20 "$work/Paratia_strada.vsk"; xdotool key Return; sleep 3
click 18 749 1.5                                # the "Analisi" palettes
click 380 852 1.5                               # the "Calcoli" palette
click 103 324 0.5                               # the calculation
click 44 173 1                                  # Esegui
click 66 217 8                                  # -> Calcolo
xdotool key Escape; sleep 1                     # the check list
click 432 173 2                                 # Stampa relazione
click 438 176 0.3                               # Percorso
xdotool key ctrl+a; xdotool type --delay 20 "$work/relazioni"
import -window root "$shots/report-panel.png"
click 36 187 1                                  # Ok
for _ in $(seq 1 120); do
  ls "$work/relazioni"/*.rtf >/dev/null 2>&1 && xdotool search --onlyvisible --class Vesk getwindowname %@ 2>/dev/null | grep -qx Vesk && break
  sleep 1
done
sleep 3
import -window root "$shots/report-viewer.png"

files=$(ls "$work/relazioni")
[ "$(echo "$files" | wc -l)" = 1 ] || fail "expected one report, found: $files"
echo "$files" | grep -Eq '^Paratia_strada_[0-9]{2}\.[0-9]{2}\.[0-9]{4}\.[0-9]{2}\.[0-9]{2}\.rtf$' || fail "name $files"
cp "$work/relazioni/$files" "$shots/report-road.rtf"
rm -f "$shots"/report-road.pdf "$shots"/report-road-page-*.png
(cd "$shots" && soffice --headless --convert-to pdf report-road.rtf >/dev/null 2>&1) || fail "LibreOffice"
pdftoppm -png -r 60 "$shots/report-road.pdf" "$shots/report-road-page"
text=$(pdftotext -layout "$shots/report-road.pdf" -)
grep -q "Vesk - v. 1.0.4" <<<"$text" || fail "no version"
grep -q "Sodd\." <<<"$text" || fail "no verdict"
for marker in Premessa_NT Normative Info_Generali Dati_Paratia Stratigrafia Condizioni_di_Carico Spettri_di_Risposta \
  Scenario_di_Calcolo Settaggi_di_Calcolo Teoria_Generale VerificheULS VerificheSLS VerAttoMotoRigido VerificheSTR_Paratia \
  VerificheSTR_TravePar VerificheStabGlobale VerificheStrAncoraggi VerificheGeoAncoraggi VerGeoCaricoLimitePali \
  VerSollevamento VerSifonamento VerificheSpostamenti Modello_trave DatiStabGlobale tabresults tababstr tabshstr; do
  grep -qw "$marker" <<<"$text" && fail "marker $marker left"
done
echo "report road: $files, $(ls "$shots"/report-road-page-*.png | wc -l) pages"
rm -rf "$work"
finish 0
