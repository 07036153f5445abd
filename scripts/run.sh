#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ -x "$build/bin/Vesk" ]; then
  exec "$build/bin/Vesk" "$@"
fi
echo "The application executable is not part of the build yet: the libraries and their tests"
echo "are built in $build (run scripts/test.sh to check them)."
