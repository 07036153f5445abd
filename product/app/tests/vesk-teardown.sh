#!/bin/sh
# The program's end after a project was opened, tried as a user would, several rounds: start the
# real executable on the X server of $DISPLAY (with openbox on it) over a fresh HOME, open the
# project with Ctrl+O (the path typed into the file dialog), make a new document with Ctrl+N,
# close the main window with Alt+F4 through the window manager. Each round must end with exit
# code 0 within 5 s of Alt+F4 (no abort, no hang while the palettes let go of their layers).
# usage: vesk-teardown.sh <Vesk executable> <project file> <rounds>
set -u
vesk=$1
project=$2
rounds=$3

fail() {
    echo "vesk-teardown: $*" >&2
    if [ -n "${log:-}" ] && [ -f "$log" ]; then
        echo "--- output of Vesk:" >&2
        tail -n 40 "$log" >&2
    fi
    exit 1
}

command -v xdotool >/dev/null 2>&1 || fail "xdotool is missing (scripts/install-deps.sh installs it)"
[ -f "$project" ] || fail "no project file $project"

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-teardown.XXXXXX") || exit 1
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
cp "$project" "$work/progetto.vsk"

# Waits until a window whose name matches $1 exists; prints its id.
window() {
    waited=0
    while :; do
        kill -0 "$pid" 2>/dev/null || fail "Vesk ended while waiting for \"$1\""
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        waited=$((waited + 1))
        [ "$waited" -gt 300 ] && fail "no window \"$1\" within 30 s"
        sleep 0.1
    done
    echo "$id"
}

round=1
while [ "$round" -le "$rounds" ]; do
    export HOME="$work/home$round"
    mkdir -p "$HOME"
    log="$work/vesk$round.log"
    env -u I_NO_PLUGINS "$vesk" >"$log" 2>&1 &
    pid=$!
    wid=$(window '^Vesk - 1\.0\.4$') || exit 1
    sleep 1
    timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"

    # "Apri": the file dialog, the path typed, Return; the dialog goes once the file is read.
    # Under load the first key can reach the window before it takes keys: Ctrl+O is sent again
    # (with the window raised again) every 10 s while no dialog is open, for up to 60 s.
    dialog=""
    tries=0
    while [ -z "$dialog" ]; do
        tries=$((tries + 1))
        [ "$tries" -gt 6 ] && fail "round $round: no window \"Apri progetto\" within 60 s of Ctrl+O"
        timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"
        xdotool key --clearmodifiers ctrl+o
        waited=0
        while [ "$waited" -lt 100 ]; do
            kill -0 "$pid" 2>/dev/null || fail "Vesk ended while waiting for \"Apri progetto\""
            dialog=$(xdotool search --name '^Apri progetto$' 2>/dev/null | head -n 1)
            [ -n "$dialog" ] && break
            waited=$((waited + 1))
            sleep 0.1
        done
    done
    timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
    sleep 0.5
    xdotool type --delay 5 "$work/progetto.vsk"
    xdotool key Return
    waited=0
    while xdotool search --name '^Apri progetto$' >/dev/null 2>&1; do
        waited=$((waited + 1))
        [ "$waited" -gt 300 ] && fail "round $round: the file dialog is still open after 30 s"
        sleep 0.1
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "round $round: Vesk ended while opening the project"

    # "Nuovo": the opened document is not modified, so nothing is asked.
    timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"
    xdotool key --clearmodifiers ctrl+n
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "round $round: Vesk ended after a new document"

    # Alt+F4 on the main window, and the end within 5 s.
    timeout 10 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$wid"
    xdotool key --clearmodifiers alt+F4
    waited=0
    while kill -0 "$pid" 2>/dev/null; do
        waited=$((waited + 1))
        [ "$waited" -gt 50 ] && fail "round $round: Vesk still runs 5 s after Alt+F4"
        sleep 0.1
    done
    wait "$pid"
    status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "round $round: Vesk ended with $status"
    echo "vesk-teardown: round $round ended with 0 after $((waited / 10)).$((waited % 10)) s"
    round=$((round + 1))
done
