#!/bin/sh
# Libraries export only what carries their export macro: checked on the dynamic symbol tables
# (nm -D --defined-only). Internal helpers of two libraries are absent, a piece of their API is
# present, and a test plug-in exports its entry points.
# Usage: check-exports.sh <libKestrum.so> <libMarvish.so> <test plug-in .so>
set -u
kestrum=$1 marvish=$2 plugin=$3
fail() { echo "FAIL: $*"; exit 1; }
defined() { nm -D --defined-only "$1" | awk '{print $NF}'; }

present() { defined "$1" | grep -qxF "$2" || fail "$1 does not export $2"; }
absent() { defined "$1" | grep -qxF "$2" && fail "$1 exports its internal helper $2"; return 0; }

# Kestrum: the registry state of its own sources (kestrum::detail::registry()) stays inside;
# Kestrum::newClass(std::string const&) is its API.
absent "$kestrum" _ZN7kestrum6detail8registryEv
present "$kestrum" _ZN7Kestrum8newClassERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE
# Marvish: the modulus helper of its material models stays inside; the section solver's
# entry point is its API.
absent "$marvish" _ZN7marvish11meanModulusEdd
present "$marvish" _ZN7marvish19Marvish_GetInstanceEv

for entry in iPluginPreInit iPluginInit iPluginPostInit iPluginInformations iPluginFree; do
    present "$plugin" "$entry"
done
echo "exported symbols as declared"
