#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application: the executable Vesk, with the
# plug-ins of bin/plugins. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ ! -x "$build/bin/Vesk" ]; then
  echo "run.sh: the build made no $build/bin/Vesk" >&2
  exit 1
fi
exec "$build/bin/Vesk" "$@"
