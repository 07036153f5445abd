#!/bin/sh
# Runs one command under Debian's openbox window manager, on the X server of $DISPLAY (started
# for it by run-on-xvfb.sh). Without a window manager an X window asked to be maximised keeps
# its size; openbox gives it the screen and answers Alt+F4 by closing the focused window.
# openbox is started first and the command runs once openbox manages the screen (the root window
# names its check window); openbox ends with the command. One xprop watching the root window stays
# connected from before openbox starts to the end: a server started with -terminate ends as soon
# as its last client leaves, which a short-lived probe before openbox would otherwise be.
set -u
if [ $# -eq 0 ]; then
    echo "usage: run-with-openbox.sh command [argument...]" >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "run-with-openbox.sh: no DISPLAY" >&2
    exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/vesk-openbox.XXXXXX") || exit 1
log="$dir/openbox.log"
# Line-buffered, so its first line is in the file as soon as it is connected.
stdbuf -oL xprop -root -spy _XKB_RULES_NAMES >"$dir/keeper" 2>&1 &
spy=$!
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    kill "$spy" 2>/dev/null
    wait "$spy" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
tries=0
until grep -q . "$dir/keeper" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ] || ! kill -0 "$spy" 2>/dev/null; then
        echo "run-with-openbox.sh: cannot watch the root window of $DISPLAY" >&2
        cat "$dir/keeper" >&2
        exit 1
    fi
    sleep 0.05
done

openbox --sm-disable >"$log" 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null; then
        echo "run-with-openbox.sh: openbox did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ]; then
        echo "run-with-openbox.sh: openbox did not manage the screen within 20 s" >&2
        exit 1
    fi
    sleep 0.05
done

"$@"
status=$?
exit "$status"
