#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config time bc
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5opengl5-dev libqt5webkit5-dev libqt5svg5-dev
  qttranslations5-l10n
  libopenscenegraph-dev
  libarmadillo-dev liblapack-dev libblas-dev
  gettext
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpolyclipping-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 mesa-utils libxtst-dev
  fonts-dejavu-core fonts-liberation
  python3 python3-numpy python3-scipy python3-shapely python3-ezdxf python3-pil
  poppler-utils libxml2-utils
  # the locale sources from which the label tests build a decimal-comma locale (localedef)
  locales
  # outside RTF readers of the report tests
  unrtf libreoffice-writer-nogui
  # the window manager, X tools and screen grab of the launcher's smoke tests
  openbox xdotool x11-utils imagemagick
  # the memory checker of the tests that look for reads of freed memory
  valgrind
)

# --bench also installs the outside mesher that the mesh generator's benchmark compares with
# (framework/mesher/bench/bench_vs_gmsh.py); neither the build nor the tests need it.
if [ "${1:-}" = "--bench" ]; then packages+=(gmsh); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
