#!/bin/sh
# The real executable without a tips file (<build>/bin has none): after the main window is up no
# tip-of-the-day window opens, which would be empty; Alt+F4 then ends the program with 0.
# usage: vesk-no-tips.sh <Vesk executable>
set -u
vesk=$1

fail() {
    echo "vesk-no-tips: $*" >&2
    [ -f "${log:-}" ] && tail -n 40 "$log" >&2
    exit 1
}

command -v xdotool >/dev/null 2>&1 || fail "xdotool is missing (scripts/install-deps.sh installs it)"
[ -e "$(dirname "$vesk")/tips/totd.txt" ] && fail "a tips file lies beside $vesk"

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-no-tips.XXXXXX") || exit 1
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
mkdir -p "$HOME"
log="$work/vesk.log"
I_NO_PLUGINS=1 "$vesk" >"$log" 2>&1 &
pid=$!
waited=0
while :; do
    kill -0 "$pid" 2>/dev/null || fail "Vesk ended before its window opened"
    wid=$(xdotool search --onlyvisible --name '^Vesk - 1\.0\.4$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    waited=$((waited + 1))
    [ "$waited" -gt 300 ] && fail "no main window within 30 s"
    sleep 0.1
done
# The tip of the day would open right after the main window: give it three seconds.
sleep 3
if xdotool search --onlyvisible --name '^Suggerimento del Giorno$' >/dev/null 2>&1; then
    fail "a tip-of-the-day window opened without tips"
fi

timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+F4
waited=0
while kill -0 "$pid" 2>/dev/null; do
    waited=$((waited + 1))
    [ "$waited" -gt 50 ] && fail "Vesk still runs 5 s after Alt+F4"
    sleep 0.1
done
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "Vesk ended with $status"
echo "vesk-no-tips: no tip window, ended with 0"
