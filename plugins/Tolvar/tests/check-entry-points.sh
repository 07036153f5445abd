#!/bin/sh
# The plug-in's dynamic symbol table defines the five entry points under their plain names.
library="$1"
symbols=$(nm -D --defined-only "$library") || exit 1
for name in iPluginPreInit iPluginInit iPluginPostInit iPluginFree iPluginInformations; do
  if ! printf '%s\n' "$symbols" | grep -Eq "^[0-9a-f]+ T $name\$"; then
    echo "missing entry point: $name" >&2
    exit 1
  fi
done
echo "entry points present"
