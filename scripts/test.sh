#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Widget tests run offscreen; tests that need OpenGL get an X server from xvfb-run with
# Mesa's software renderer. HOME points at a scratch folder so that settings files written
# by tests never touch the user's own.
#
# scripts/test.sh --sanitize [PATTERN]: the same with AddressSanitizer and
# UndefinedBehaviorSanitizer, built into build-sanitize, running the tests whose names match
# PATTERN (all when none is given). Not part of the default run: it builds the tree once more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
configure=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=${VESK_BUILD_DIR:-$root/build-sanitize}
  configure=(-DVESK_SANITIZE=ON)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  if [ $# -gt 0 ]; then set -- -R "$1"; fi
fi
export VESK_BUILD_DIR=$build
phase_start=$(date +%s)
phase() { # prints how long the phase that just ended took
  local now; now=$(date +%s)
  echo "== $1: $((now - phase_start)) s"
  phase_start=$now
}
bash "$root/scripts/install-deps.sh"
phase "install"
if command -v ccache >/dev/null 2>&1; then ccache --zero-stats >/dev/null 2>&1 || true; fi
bash "$root/scripts/build.sh" "${configure[@]}"
phase "configure and build"
if command -v ccache >/dev/null 2>&1; then ccache --show-stats 2>/dev/null | grep -Ei "hits|misses" || true; fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen
export LIBGL_ALWAYS_SOFTWARE=1
export LANG=C.UTF-8

cd "$build"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
phase "tests"
exit $status
