#!/bin/sh
# Starts the real executable on the X server of $DISPLAY (with openbox on it) over a fresh HOME
# and checks it from outside:
#   - a window named "Vesk - 1.0.4" appears within 30 s, maximised (xprop) across the screen's
#     width (xwininfo);
#   - with plug-ins, every lib*.so of bin/plugins is mapped into the process (/proc/<pid>/maps),
#     and each plug-in named after the mode must be among them; with I_NO_PLUGINS=1 none is;
#   - with plug-ins, a screenshot of the screen (import -window root) is saved as
#     <screenshots>/vesk-main-window.png, and the window's top band is not one flat colour;
#   - Alt+F4 closes the window and the process exits with 0 within 10 s, leaving the settings
#     file $HOME/.Vesk1/Vesk1_Settings.ift.
# usage: vesk-smoke.sh <Vesk executable> <screenshot folder> plugins|noplugins [plug-in file ...]
set -u
vesk=$1
shots=$2
mode=$3
shift 3
required="$*"
bin=$(dirname "$vesk")
python=${VESK_PYTHON:-/usr/bin/python3}

fail() {
    echo "vesk-smoke: $*" >&2
    if [ -n "${log:-}" ] && [ -f "$log" ]; then
        echo "--- output of Vesk:" >&2
        cat "$log" >&2
    fi
    exit 1
}

for tool in xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-smoke.XXXXXX") || exit 1
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
mkdir -p "$HOME"
log="$work/vesk.log"

if [ "$mode" = noplugins ]; then
    I_NO_PLUGINS=1 "$vesk" >"$log" 2>&1 &
else
    env -u I_NO_PLUGINS "$vesk" >"$log" 2>&1 &
fi
pid=$!
started=$(date +%s)

# The main window, by its exact name.
wid=""
while [ -z "$wid" ]; do
    kill -0 "$pid" 2>/dev/null || fail "Vesk ended before its window appeared"
    wid=$(xdotool search --name '^Vesk - 1\.0\.4$' 2>/dev/null | head -n 1)
    [ $(($(date +%s) - started)) -gt 30 ] && fail "no window named \"Vesk - 1.0.4\" within 30 s"
    [ -z "$wid" ] && sleep 0.1
done
echo "vesk-smoke: window $wid after $(($(date +%s) - started)) s"

# Maximised by the window manager, across the whole screen.
screen_width=$(xwininfo -root | sed -n 's/^ *Width: *//p')
tries=0
while :; do
    state=$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null)
    width=$(xwininfo -id "$wid" | sed -n 's/^ *Width: *//p')
    case $state in
    *_NET_WM_STATE_MAXIMIZED_VERT*) case $state in *_NET_WM_STATE_MAXIMIZED_HORZ*)
        [ "$width" = "$screen_width" ] && break ;; esac ;;
    esac
    tries=$((tries + 1))
    [ "$tries" -gt 300 ] && fail "window not maximised within 30 s: $state, width $width of $screen_width"
    sleep 0.1
done
echo "vesk-smoke: window $wid maximised, width $width of $screen_width"

# The plug-ins of bin/plugins in the process's maps (the loader has run: the window is shown
# after it).
plugins=0
for lib in "$bin"/plugins/lib*.so; do
    [ -e "$lib" ] || continue
    plugins=$((plugins + 1))
    real=$(readlink -f "$lib")
    if [ "$mode" = noplugins ]; then
        grep -qF "$real" "/proc/$pid/maps" && fail "$real is mapped although I_NO_PLUGINS=1"
    else
        grep -qF "$real" "/proc/$pid/maps" || fail "plug-in $real is not mapped"
    fi
done
for name in $required; do
    [ -e "$bin/plugins/$name" ] || fail "plug-in $bin/plugins/$name is missing"
done
echo "vesk-smoke: $plugins plug-in(s) in $bin/plugins checked ($mode)"

if [ "$mode" != noplugins ]; then
    # The screen once the window's top band (ribbon and mode tabs) is painted: not one flat
    # colour.
    mkdir -p "$shots"
    shot="$shots/vesk-main-window.png"
    top=$(xwininfo -id "$wid" | sed -n 's/^ *Absolute upper-left Y: *//p')
    tries=0
    while :; do
        import -window root "$shot" 2>/dev/null
        colours=$("$python" - "$shot" "$top" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
top = int(sys.argv[2])
band = image.crop((0, top, image.width, min(image.height, top + 90)))
print(len(set(band.getdata())))
PY
)
        [ "${colours:-0}" -gt 8 ] && break
        tries=$((tries + 1))
        [ "$tries" -gt 60 ] && fail "the window's top band stays flat (${colours:-0} colours) in $shot"
        sleep 0.5
    done
    echo "vesk-smoke: screenshot $shot, $colours colours in the top band"
fi

# Alt+F4 on the main window (activated first: openbox closes the active window).
timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+F4
tries=0
while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "Vesk still runs 10 s after Alt+F4"
    sleep 0.1
done
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "Vesk ended with $status"
[ -f "$HOME/.Vesk1/Vesk1_Settings.ift" ] || fail "no settings file $HOME/.Vesk1/Vesk1_Settings.ift"
echo "vesk-smoke: closed by Alt+F4, exit code 0, settings file written"
