#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Widget tests run offscreen; tests that need OpenGL get an X server from xvfb-run with
# Mesa's software renderer. HOME points at a scratch folder so that settings files written
# by tests never touch the user's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen
export LIBGL_ALWAYS_SOFTWARE=1
export LANG=C.UTF-8

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
