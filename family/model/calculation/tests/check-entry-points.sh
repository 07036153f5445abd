#!/bin/sh
# The library's dynamic symbol table defines Pashet_init under its plain name.
library="$1"
symbols=$(nm -D --defined-only "$library") || exit 1
if ! printf '%s\n' "$symbols" | grep -Eq "^[0-9a-f]+ T Pashet_init\$"; then
  echo "missing entry point: Pashet_init" >&2
  exit 1
fi
echo "entry point present"
