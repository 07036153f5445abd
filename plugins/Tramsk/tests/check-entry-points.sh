#!/bin/sh
# The plug-in's dynamic symbol table defines exactly the four entry points iPluginPreInit,
# iPluginInit, iPluginFree and iPluginInformations under their plain names, and no
# iPluginPostInit.
library="$1"
symbols=$(nm -D --defined-only "$library") || exit 1
found=$(printf '%s\n' "$symbols" | grep -E ' T iPlugin' | awk '{print $3}' | sort | tr '\n' ' ')
expected="iPluginFree iPluginInformations iPluginInit iPluginPreInit "
if [ "$found" != "$expected" ]; then
  echo "entry points: '$found', expected '$expected'" >&2
  exit 1
fi
if printf '%s\n' "$symbols" | grep -q iPluginPostInit; then
  echo "unexpected iPluginPostInit" >&2
  exit 1
fi
echo "entry points present"
