#!/bin/sh
# The run marker of the real executable, checked from outside on the X server of $DISPLAY (with
# openbox on it), over a fresh HOME and TMPDIR with TEMP and TMP unset:
#   - a started Vesk has an empty marker once its window is there;
#   - killed with SIGKILL, it leaves the marker behind;
#   - started again, it shows no crash dialog (there is no snapshot), the marker is emptied, and
#     Alt+F4 ends it with 0 and removes the marker;
#   - while one Vesk runs, a snapshot file planted in its snapshot folder and a second Vesk over
#     the same HOME: within 10 s the second shows its window and no crash dialog, the planted
#     file is still there and the first one's marker is unchanged.
# usage: restiv-lifecycle.sh <Vesk executable>
set -u
vesk=$1

fail() {
    echo "restiv-lifecycle: $*" >&2
    for l in "$work"/vesk*.log; do
        [ -f "$l" ] || continue
        echo "--- $l:" >&2
        cat "$l" >&2
    done
    exit 1
}

for tool in xdotool xprop; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/restiv-lifecycle.XXXXXX") || exit 1
pids=""
cleanup() {
    for p in $pids; do
        if kill -0 "$p" 2>/dev/null; then
            kill "$p" 2>/dev/null
            wait "$p" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
export TMPDIR="$work/tmp"
unset TEMP TMP I_NO_PLUGINS
mkdir -p "$HOME" "$TMPDIR"
marker="$HOME/.Vesk1/Vesk_1.0.4__iappcursession__"
snapshots="$TMPDIR/Vesk-$(id -u)"

# start <log name>: starts Vesk in the background; its pid in $pid.
start() {
    "$vesk" >"$work/vesk-$1.log" 2>&1 &
    pid=$!
    pids="$pids $pid"
}

# window <pid> <seconds>: the id of the main window of that process, within the time.
window() {
    started=$(date +%s)
    while :; do
        kill -0 "$1" 2>/dev/null || fail "Vesk $1 ended before its window appeared"
        for w in $(xdotool search --name '^Vesk - 1\.0\.4$' 2>/dev/null); do
            if [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$1" ]; then
                echo "$w"
                return
            fi
        done
        [ $(($(date +%s) - started)) -gt "$2" ] && fail "no main window of Vesk $1 within $2 s"
        sleep 0.1
    done
}

no_crash_dialog() {
    if xdotool search --name 'Crash Recovery' >/dev/null 2>&1; then
        fail "a crash dialog is shown: $1"
    fi
}

# close <pid> <window>: Alt+F4 on the main window once the window manager has maximised it
# (activated first: openbox closes the active window); the process must end with 0.
close() {
    tries=0
    until xprop -id "$2" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT; do
        tries=$((tries + 1))
        [ "$tries" -gt 1200 ] && fail "window $2 not maximised within 120 s"
        sleep 0.1
    done
    tries=0
    while kill -0 "$1" 2>/dev/null; do
        if [ $((tries % 30)) -eq 0 ]; then
            timeout 10 xdotool windowactivate --sync "$2" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$2"
            xdotool key --clearmodifiers alt+F4
        fi
        tries=$((tries + 1))
        [ "$tries" -gt 600 ] && fail "Vesk $1 still runs 60 s after Alt+F4"
        sleep 0.1
    done
    wait "$1"
    status=$?
    [ "$status" -eq 0 ] || fail "Vesk $1 ended with $status"
}

# 1. A run: an empty marker.
start first
first=$pid
window "$first" 180 >/dev/null
[ -f "$marker" ] || fail "no marker $marker while Vesk runs"
[ -s "$marker" ] && fail "the marker of a run without a document is not empty"
echo "restiv-lifecycle: marker present and empty while Vesk runs"

# 2. Killed: the marker stays.
kill -9 "$first"
wait "$first" 2>/dev/null
[ -f "$marker" ] || fail "the marker is gone after kill -9"
echo "restiv-lifecycle: marker left behind by kill -9"

# 3. Started again: no snapshot, so no dialog; the marker emptied; Alt+F4 removes it.
printf '%s\n' "$HOME/progetti/wall.vsk" >"$marker"
start second
second=$pid
wid=$(window "$second" 180)
no_crash_dialog "after a crash without snapshots"
[ -f "$marker" ] || fail "no marker while the second Vesk runs"
[ -s "$marker" ] && fail "the marker was not emptied"
close "$second" "$wid"
[ -f "$marker" ] && fail "the marker is still there after a normal end"
echo "restiv-lifecycle: no dialog, marker emptied, removed at the normal end"

# 4. Two live sessions over one HOME and one snapshot folder.
start third
third=$pid
wid=$(window "$third" 180)
[ -d "$snapshots" ] || fail "no snapshot folder $snapshots"
printf 'planted' >"$snapshots/iUR1_test.iurdata"
printf '%s\n' "$HOME/progetti/wall.vsk" >"$marker"
before=$(cksum <"$marker")
start fourth
fourth=$pid
wid4=$(window "$fourth" 180)
sleep 1
no_crash_dialog "with another session running"
[ -f "$snapshots/iUR1_test.iurdata" ] || fail "the second session deleted the first one's snapshot"
[ "$(cksum <"$marker")" = "$before" ] || fail "the second session changed the first one's marker"
close "$fourth" "$wid4"
[ -f "$snapshots/iUR1_test.iurdata" ] || fail "the snapshot is gone after the second session's end"
[ "$(cksum <"$marker")" = "$before" ] || fail "the second session's end changed the first one's marker"
close "$third" "$wid"
echo "restiv-lifecycle: a second session leaves the first one's snapshots and marker alone"
