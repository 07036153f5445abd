#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VESK_BUILD_DIR), in unity batches
# (pass -DVESK_UNITY=OFF for quick one-file rebuilds while developing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then generator=(-G Ninja); fi
# The resource compiler writes each file's modification time into its output, and a fresh clone's
# files are all new: one fixed date keeps the compiled resources the same in every checkout, so
# that the compiler cache serves them too.
export QT_RCC_SOURCE_DATE_OVERRIDE=${QT_RCC_SOURCE_DATE_OVERRIDE:-1}
cmake -S "$root" -B "$build" "${generator[@]}" -DVESK_UNITY=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
