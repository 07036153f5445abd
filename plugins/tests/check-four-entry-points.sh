#!/bin/sh
# The plug-in's dynamic symbol table defines exactly the four entry points iPluginPreInit,
# iPluginInit, iPluginFree and iPluginInformations under their plain names, and no other iPlugin*
# symbol (no post-init).
library="$1"
symbols=$(nm -D --defined-only "$library") || exit 1
found=$(printf '%s\n' "$symbols" | awk '{print $NF}' | grep 'iPlugin' | sort | tr '\n' ' ')
expected="iPluginFree iPluginInformations iPluginInit iPluginPreInit "
if [ "$found" != "$expected" ]; then
  echo "entry points: '$found', expected '$expected'" >&2
  exit 1
fi
for name in iPluginPreInit iPluginInit iPluginFree iPluginInformations; do
  if ! printf '%s\n' "$symbols" | grep -Eq "^[0-9a-f]+ T $name\$"; then
    echo "not a defined function: $name" >&2
    exit 1
  fi
done
echo "four entry points"
