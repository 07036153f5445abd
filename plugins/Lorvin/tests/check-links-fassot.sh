#!/bin/sh
# The plug-in's dynamic section lists the dimension library among the libraries it needs.
library="$1"
section=$(readelf -d "$library") || exit 1
if ! printf '%s\n' "$section" | grep -Eq '\(NEEDED\).*\[libFassot\.so\]'; then
  echo "libFassot.so is not needed by $library" >&2
  exit 1
fi
echo "libFassot.so needed"
