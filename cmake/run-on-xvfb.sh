#!/bin/sh
# Runs one command on an X server of its own: Xvfb with one 1280x1024 screen of 24 bits, drawn
# by Mesa's software renderer. Tests that need OpenGL, or that move the pointer, run this way so
# that tests running in parallel never share a display, whether ctest is started directly or
# from scripts/test.sh (which runs it inside xvfb-run). Xvfb picks a free display number itself
# (-displayfd), so parallel starts cannot race for one.
set -u
if [ $# -eq 0 ]; then
    echo "usage: run-on-xvfb.sh command [argument...]" >&2
    exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/vesk-xvfb.XXXXXX") || exit 1
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# -terminate: the server also ends when its last client goes, should this script be killed.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$dir/display" 2>"$dir/log" &
xvfb=$!

tries=0
until grep -q . "$dir/display" 2>/dev/null && [ "$(wc -l <"$dir/display")" -ge 1 ]; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "run-on-xvfb.sh: Xvfb did not start:" >&2
        cat "$dir/log" >&2
        xvfb=""
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ]; then
        echo "run-on-xvfb.sh: Xvfb gave no display within 20 s" >&2
        exit 1
    fi
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
status=$?
exit "$status"
