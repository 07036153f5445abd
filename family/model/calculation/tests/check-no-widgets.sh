#!/bin/sh
# The calculation library and its tests link no widget library: no Qt widget module among the
# libraries their dynamic sections need.
# Usage: check-no-widgets.sh <library or executable> ...
status=0
for file in "$@"; do
  needed=$(readelf -d "$file") || { echo "cannot read $file" >&2; exit 1; }
  if printf '%s\n' "$needed" | grep -Eq 'NEEDED.*\[libQt5(Widgets|PrintSupport|WebKitWidgets)'; then
    echo "$file links a widget library:" >&2
    printf '%s\n' "$needed" | grep -E 'NEEDED.*libQt5' >&2
    status=1
  fi
done
exit $status
