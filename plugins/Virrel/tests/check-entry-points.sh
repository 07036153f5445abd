#!/bin/sh
# The plug-in's dynamic symbol table defines the four entry points under their plain names, and
# no post-init.
library="$1"
symbols=$(nm -D --defined-only "$library") || exit 1
for name in iPluginPreInit iPluginInit iPluginFree iPluginInformations; do
  if ! printf '%s\n' "$symbols" | grep -Eq "^[0-9a-f]+ T $name\$"; then
    echo "missing entry point: $name" >&2
    exit 1
  fi
done
if printf '%s\n' "$symbols" | grep -Eq " iPluginPostInit\$"; then
  echo "unexpected entry point: iPluginPostInit" >&2
  exit 1
fi
echo "entry points present"
