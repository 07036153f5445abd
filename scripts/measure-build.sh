#!/usr/bin/env bash
# Measures what CI costs on a machine of two cores: a fresh clone of this checkout's HEAD into a
# scratch folder, configured and built cold on cores 0 and 1 (taskset) with the compiler cache
# turned off, then every test on the same two cores. Prints the wall and CPU time of configure,
# build and tests. Run it on an otherwise idle machine; it takes about an hour.
# usage: [VESK_UNITY=OFF] [VESK_MEASURE_CORES=0,1] [VESK_MEASURE_JOBS=2] [VESK_MEASURE_CACHE=dir]
#        scripts/measure-build.sh [scratch folder]
# (more cores and jobs give the processor time of a cold build and test run sooner; its wall
# time then says nothing of two cores; unity batches, as CI builds, unless VESK_UNITY=OFF).
# VESK_MEASURE_CACHE names an empty folder for a compiler cache of its own instead of none: the
# build is as cold (every object a miss, at the cost of one preprocessor run each), and the
# cache then holds the tree, so that a second clone in another folder can measure what CI
# gets from the builds before it:
#   git clone <checkout> <other folder> && CCACHE_DIR=<dir> taskset -c 0,1 bash <other folder>/.ci/run
set -euo pipefail
# The whole script is read before it runs (one block), so that editing it during the hour it
# takes cannot change what the running copy does.
{
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${1:-$(mktemp -d "${TMPDIR:-/tmp}/vesk-measure.XXXXXX")}
cores=${VESK_MEASURE_CORES:-0,1}
command -v taskset >/dev/null || { echo "measure-build: taskset is missing (util-linux)" >&2; exit 1; }

git clone -q --no-local "$root" "$scratch/src"
cd "$scratch/src"
build="$scratch/src/build"
if [ -n "${VESK_MEASURE_CACHE:-}" ]; then
  mkdir -p "$VESK_MEASURE_CACHE"
  export CCACHE_DIR=$VESK_MEASURE_CACHE
  ccache --zero-stats >/dev/null
else
  export CCACHE_DISABLE=1
fi

exec 3>&1
# Runs the command on the two cores and prints its wall and CPU (user + system) seconds.
measure() {
  local name=$1
  shift
  local out="$scratch/$name.time"
  /usr/bin/time -f "%e %U %S" -o "$out" taskset -c "$cores" "$@"
  # time(1) puts "Command exited with non-zero status N" before the figures when a command fails.
  read -r wall user sys < <(tail -n 1 "$out")
  # To the script's own output (descriptor 3): the callers send the command's output away.
  printf '%-10s wall %8.1f s   cpu %8.1f s\n' "$name" "$wall" "$(echo "$user + $sys" | bc)" >&3
}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
measure configure cmake -S . -B "$build" "${generator[@]}" -DVESK_UNITY=${VESK_UNITY:-ON} >/dev/null
jobs=${VESK_MEASURE_JOBS:-2}
measure build cmake --build "$build" --parallel "$jobs" >/dev/null
if [ -n "${VESK_MEASURE_CACHE:-}" ]; then ccache --show-stats | grep -Ei "hits|misses" || true; fi

home=$(mktemp -d)
export HOME="$home" QT_QPA_PLATFORM=offscreen LIBGL_ALWAYS_SOFTWARE=1 LANG=C.UTF-8
cd "$build"
measure tests xvfb-run -a -s "-screen 0 1280x1024x24" ctest --parallel "$jobs" --timeout 600 >"$scratch/ctest.log" 2>&1 || true
tail -n 3 "$scratch/ctest.log"
rm -rf "$home"
echo "measure-build: sources and logs in $scratch"
exit
}
