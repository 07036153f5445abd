#!/bin/sh
# The system's libraries the plug-in needs: Korrin, Sarnet and Lingwe, with the platform's class
# registry (and its signals); no Ambrel.
needed=$(readelf -d "$1" | sed -n 's/.*Shared library: \[\(lib[A-Z][A-Za-z]*\)\.so.*/\1/p' | sort | tr '\n' ' ')
echo "needed: $needed"
case "$needed" in
  "libKestrum libKorrin libLingwe libSarnet "|"libKestrum libKorrin libLingwe libNodwell libSarnet ") exit 0 ;;
  *) echo "unexpected libraries" >&2; exit 1 ;;
esac
