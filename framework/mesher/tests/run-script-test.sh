#!/bin/sh
# run-script-test.sh <omrik_script> <script> <expected output> [host-locale]
# Runs the script in its own folder and compares standard output byte for byte. With
# host-locale the program first sets a decimal-comma locale from the environment, built here
# with localedef; without such a locale the test reports itself skipped (exit code 77).
set -u
program=$1
script=$2
expected=$3
mode=${4:-}
folder=$(dirname "$script")
name=$(basename "$script")
actual=$(mktemp)
trap 'rm -f "$actual"; [ -n "${locales:-}" ] && rm -rf "$locales"' EXIT
if [ "$mode" = host-locale ]; then
  locales=$(mktemp -d)
  found=""
  for l in it_IT de_DE; do
    if localedef -i $l -f UTF-8 "$locales/$l.UTF-8" >/dev/null 2>&1; then found=$l.UTF-8; break; fi
  done
  if [ -z "$found" ]; then echo "skipped: no decimal-comma locale can be built"; exit 77; fi
  point=$(LOCPATH=$locales LC_ALL=$found "$program" --check-locale | tail -n 1)
  if [ "$point" != "," ]; then echo "skipped: $found gives the decimal point '$point'"; exit 77; fi
  (cd "$folder" && LOCPATH=$locales LC_ALL=$found "$program" --host-locale "$name") >"$actual"
else
  (cd "$folder" && "$program" "$name") >"$actual"
fi
status=$?
if [ $status -ne 0 ]; then echo "omrik_script ended with status $status"; exit 1; fi
if ! cmp -s "$expected" "$actual"; then
  echo "output differs from $expected:"
  diff "$expected" "$actual" | cat -A | head -60
  exit 1
fi
exit 0
