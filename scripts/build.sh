#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VESK_BUILD_DIR), in unity batches
# (pass -DVESK_UNITY=OFF for quick one-file rebuilds while developing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DVESK_UNITY=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
