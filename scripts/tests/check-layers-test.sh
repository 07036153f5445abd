#!/bin/sh
# The layer guard passes a clean planted tree and catches each include planted in it, naming the
# file and the line of the include, also when the forbidden file comes in through another header.
# The planted sources are compiled for their dependency lists with the flags of the library whose
# folder they stand in (from the build's compile_commands.json). Then planted sources go through
# a real unity build (CMake and Ninja): a document source that uses a class which only the
# sources before it include (an entities source, a stand-in of the excepted iGeometricsLayer.cpp)
# fails to compile, as the project's batches hold one folder each and compile the excepted
# source alone; each forbidden include is caught and named at its own source, and a batch of
# CMake's own that mixes the analysis and the checks layers is reported as such.
# Usage: check-layers-test.sh <source root> <build folder> [cmake [ninja]]
set -u
root=${1:?usage: check-layers-test.sh <source root> <build folder> [cmake [ninja]]}
build=${2:?usage: check-layers-test.sh <source root> <build folder> [cmake [ninja]]}
cmake=${3:-cmake}
ninja=${4:-ninja}
guard=$(dirname "$0")/../check-layers.py
python=${VESK_PYTHON:-python3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$scratch.out" "$scratch.rows"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$python" "$guard" --source "$root" --build "$build" --planted "$scratch" > "$scratch.out" 2>&1; }
report() { cat "$scratch.out"; }

# A clean tree: each folder includes what it may; tests other than a plug-in's may include
# anything.
mkdir -p "$scratch/framework/scene/document/tests" "$scratch/engine/wall/model" "$scratch/engine/wall/tests" \
    "$scratch/engine/wall/analysis" "$scratch/engine/wall/checks" "$scratch/engine/wall/driver"
printf '#include "framework/scene/document/iNodeGroup.h"\n#include <osg/Group>\n' > "$scratch/framework/scene/document/iClean.h"
printf '#include <QString>\n#include "framework/scene/viewer/iViewer.h"\n' > "$scratch/framework/scene/document/tests/iAllowedTest.cpp"
printf '#include <QTemporaryDir>\n' > "$scratch/engine/wall/tests/AllowedTest.cpp"
printf '#include <armadillo>\n' > "$scratch/engine/wall/model/xClean.cpp"
printf '#include "engine/wall/model/xSoil.h"\n' > "$scratch/engine/wall/analysis/xA.cpp"
printf '#include "engine/wall/analysis/xBearCapacity.h"\n#include "engine/wall/model/xSoil.h"\n' > "$scratch/engine/wall/checks/xC.cpp"
printf '#include "engine/wall/checks/xAnchorChecks.h"\n#include "engine/wall/analysis/xBandMatrix.h"\n' > "$scratch/engine/wall/driver/xD.cpp"
# A plug-in's test includes its own plug-in, the shared plug-in test code and the layers below
# (the catalogue library too); an integration test includes two plug-ins.
mkdir -p "$scratch/plugins/Quendo/tests" "$scratch/plugins/tests/integration"
printf '#include "plugins/Quendo/mQuendoLoads.h"\n#include "plugins/tests/RibbonSupport.h"\n#include "plugins/catalogue/mCatalogue.h"\n#include "family/model/mTerrenoGroup.h"\n' \
    > "$scratch/plugins/Quendo/tests/AllowedTest.cpp"
printf '#include "plugins/Quendo/mQuendoLoads.h"\n#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"\n' \
    > "$scratch/plugins/tests/integration/AllowedTest.cpp"
run || fail "a clean tree is refused: $(report)"

# One planted include a row: folder of the planted file, the include, what the report says.
# Each row is planted in a file of its own (the row's number before the file's ending), all in
# one tree, and the guard runs once: each file must be named at its line 2 with its offence.
rows="$scratch.rows"
cat > "$rows" <<'EOF'
framework/scene/document/iPlanted.h|#include "framework/scene/viewer/iViewer.h"|the document model depends on a drawing header
framework/scene/document/iPlanted.h|#include "framework/scene/entities/iGeometryRenderer.h"|the document model depends on a drawing header
framework/scene/document/iPlanted.h|#include "framework/scene/interaction/iBaseSnap.h"|the document model depends on a drawing header
framework/scene/document/iPlanted.h|#include <QtWidgets/QWidget>|the document model depends on QtWidgets
framework/scene/document/iPlanted.h|#include <QWidget>|the document model depends on QtWidgets
framework/scene/document/iPlanted.h|#  include <osgViewer/Viewer>|the document model depends on osgViewer
framework/scene/document/iPlanted.cpp|#include <QComboBox>|the document model depends on QtWidgets
framework/scene/document/iPlanted.cpp|#include <osgGA/GUIEventHandler>|the document model depends on osgGA
framework/scene/document/iPlanted.cpp|#include "framework/gui/widgets/iPropertyEditor.h"|Korrin depends on Ambrel, which it does not link
framework/scene/document/iPlanted.cpp|#include "framework/mainui/Sarnet.h"|Korrin depends on Sarnet, which it does not link
engine/wall/model/xPlanted.cpp|#include <QString>|the engine includes QtCore
engine/wall/model/xPlanted.cpp|#include "framework/scene/document/iNodeGroup.h"|Dastel depends on Korrin, which it does not link
family/model/mPlanted.cpp|#include <QtWidgets/QWidget>|the family's document model depends on QtWidgets
family/model/calculation/mPlanted.cpp|#include <QtWidgets/QComboBox>|the family's document model depends on QtWidgets
family/model/calculation/mPlanted.cpp|#include "family/ui/mDrawingHelpers.h"|Pashet depends on FerrowUi, which it does not link
product/model/pPlanted.cpp|#include <QtPrintSupport/QPrinter>|the product's document library depends on QtPrintSupport
engine/sections/Planted.cpp|#include "engine/wall/model/xSoil.h"|Marvish depends on Dastel, which it does not link
engine/wall/model/xPlanted.h|#include "engine/wall/analysis/xBandMatrix.h"|the engine's model layer depends on a later layer
engine/wall/model/xPlanted.h|#include "engine/wall/driver/xSolver.h"|the engine's model layer depends on a later layer
engine/wall/analysis/xPlanted.h|#include "engine/wall/checks/xAnchorChecks.h"|the engine's analysis layer depends on a later layer
engine/wall/checks/xPlanted.h|#include "engine/wall/driver/xSolver.h"|the engine's checks layer depends on a later layer
plugins/Quendo/tests/PlantedTest.cpp|#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"|a test of the plug-in Quendo depends on a file of the plug-in Lorvin
plugins/Virrel/tests/PlantedTest.cpp|#include "plugins/Tolvar/tests/TolvarCheckDocument.h"|a test of the plug-in Virrel depends on a file of the plug-in Tolvar
plugins/Virrel/reinforcement/tests/PlantedTest.cpp|#include "plugins/Quendo/mQuendoLoads.h"|a test of the plug-in Virrel depends on a file of the plug-in Quendo
EOF
planted() { # the file of row $1: its number before the ending
    echo "${1%.*}$2.${1##*.}"
}
row=0
while IFS='|' read -r file include what; do
    [ -n "$file" ] || continue
    row=$((row + 1))
    file=$(planted "$file" "$row")
    mkdir -p "$scratch/$(dirname "$file")"
    printf '#include <vector>\n%s\n' "$include" > "$scratch/$file"
done < "$rows"

# Through another header: the include that brings the header in is named, with the chain.
mkdir -p "$scratch/family/model/tests"
printf '#pragma once\n#include <QtWidgets/QComboBox>\n' > "$scratch/family/model/tests/mDeep.h"
printf '#include <vector>\n#include "family/model/tests/mDeep.h"\n' > "$scratch/family/model/mPlanted.cpp"

# A plug-in's test that reaches another plug-in through a fixture header of its own folder.
printf '#pragma once\n#include "plugins/Lorvin/mStratoRettilineoGroup.h"\n' > "$scratch/plugins/Quendo/tests/PlantedFixture.h"
printf '#include <vector>\n#include "plugins/Quendo/tests/PlantedFixture.h"\n' > "$scratch/plugins/Quendo/tests/PlantedTest.cpp"

if run; then fail "no planted include is caught: $(report)"; fi
row=0
while IFS='|' read -r file include what; do
    [ -n "$file" ] || continue
    row=$((row + 1))
    file=$(planted "$file" "$row")
    grep -q "^$file:2: .*$what" "$scratch.out" || fail "not caught as it should be: $include in $file ($what): $(report)"
done < "$rows"
grep -q '^family/model/mPlanted.cpp:2: .*QtWidgets.*(family/model/tests/mDeep.h -> ' "$scratch.out" ||
    fail "the report does not name the include through another header and its chain: $(report)"
grep -q '^plugins/Quendo/tests/PlantedTest.cpp:2: a test of the plug-in Quendo depends on a file of the plug-in Lorvin.*(plugins/Quendo/tests/PlantedFixture.h -> ' "$scratch.out" ||
    fail "the report does not name the fixture's include and its chain: $(report)"
rm -f "$scratch.out" "$rows"

# A unity build of planted sources: the objects of Korrin and Dastel (nothing is linked),
# compiled with the library's flags from compile_commands.json without optimisation; the guard
# reads the objects' dependency lists as it reads the project's, against the project's link graph.
# Korrin's sources go into the project's own batches (cmake/Vesk.cmake): one folder a batch, the
# stand-in of the excepted iGeometricsLayer.cpp alone. Dastel's go into one batch of CMake's own
# (a unity group) that mixes the analysis and the checks layers, as the project's batches must not.
unity="$scratch/unity"
mkdir -p "$unity/build/generated"
cp "$build/layer-graph.txt" "$unity/build/"
cp "$build"/generated/*.h "$unity/build/generated/"
plant() { # plant FILE LINE...: the file with the given lines
    mkdir -p "$unity/$(dirname "$1")"
    file=$1
    shift
    printf '%s\n' "$@" > "$unity/$file"
}
plant framework/scene/document/iUnityClean.cpp '#include "framework/scene/document/iNodeGroup.h"'
plant framework/scene/document/iGeometricsLayer.cpp '#include <vector>' '#include "framework/scene/interaction/iBaseSnap.h"'
plant framework/scene/entities/iUnityEntity.cpp '#include "framework/scene/entities/iGeometryRenderer.h"' \
    '#include "framework/scene/interaction/iBaseSnap.h"'
# A document source that uses the snap class, which the excepted source and the entities source
# before it include, without including it: it compiles only where a neighbour's include reaches it.
plant framework/scene/document/iUnityUses.cpp '#include "framework/scene/document/iNodeGroup.h"' \
    'int plantedSnapSize() { return int(sizeof(iBaseSnap)); }'
plant framework/scene/document/iUnityPlanted1.cpp '#include <vector>' '#include "framework/scene/entities/iGeometryRenderer.h"'
plant framework/scene/document/iUnityPlanted2.cpp '#include <vector>' '#include "framework/scene/interaction/iBaseSnap.h"'
plant engine/wall/checks/xUnityChecks1.cpp '#include "engine/wall/checks/xAnchorChecks.h"'
plant engine/wall/checks/xUnityChecks2.cpp '#include "engine/wall/checks/xAnchorChecks.h"' \
    '#include "engine/wall/analysis/xBandMatrix.h"'
plant engine/wall/analysis/xUnityPlanted.cpp '#include <vector>' '#include "engine/wall/checks/xAnchorChecks.h"'
plant engine/wall/analysis/xUnityClean.cpp '#include "engine/wall/analysis/xBandMatrix.h"'
cat > "$unity/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(PlantedUnity CXX)
include("$root/cmake/Vesk.cmake")
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
cmake_language(DEFER CALL vesk_relocatable_unity_batches)
option(PLANTED_USES "Plant the source that uses a neighbour's include" ON)
set(Korrin_sources framework/scene/document/iGeometricsLayer.cpp framework/scene/entities/iUnityEntity.cpp)
if(PLANTED_USES)
  list(APPEND Korrin_sources framework/scene/document/iUnityUses.cpp)
endif()
list(APPEND Korrin_sources framework/scene/document/iUnityClean.cpp framework/scene/document/iUnityPlanted1.cpp
    framework/scene/document/iUnityPlanted2.cpp)
set(Dastel_sources engine/wall/checks/xUnityChecks1.cpp engine/wall/checks/xUnityChecks2.cpp
    engine/wall/analysis/xUnityPlanted.cpp engine/wall/analysis/xUnityClean.cpp)
foreach(library IN ITEMS Korrin Dastel)
  add_library(\${library} OBJECT \${\${library}_sources})
  target_include_directories(\${library} BEFORE PRIVATE \${PROJECT_SOURCE_DIR} \${PROJECT_BINARY_DIR}/generated)
  separate_arguments(flags UNIX_COMMAND "\${PLANTED_FLAGS_\${library}}")
  target_compile_options(\${library} PRIVATE \${flags})
endforeach()
set_target_properties(Dastel PROPERTIES UNITY_BUILD_MODE GROUP)
set_source_files_properties(\${Dastel_sources} PROPERTIES UNITY_GROUP mixed)
EOF
# The compiler (for "--compiler") or the flags of a library's compile command (output,
# dependency file, source, optimisation and debug information left out).
flags() {
    "$python" - "$build/compile_commands.json" "$1" <<'EOF'
import json, shlex, sys
commands, library = json.load(open(sys.argv[1], encoding="utf-8")), sys.argv[2]
if library == "--compiler":
    print(shlex.split(commands[0]["command"])[0])
    sys.exit(0)
entry = next(e for e in commands if "CMakeFiles/%s.dir/" % library in e["command"])
words, kept, skip = shlex.split(entry["command"]), [], False
for word in words[1:]:
    if skip:
        skip = False
    elif word in ("-o", "-MF", "-MT"):
        skip = True
    elif word not in ("-c", "-MD", "-MMD", entry["file"]) and not word.startswith(("-O", "-g")):
        kept.append(word)
print(shlex.join(kept))
EOF
}
configure() { # configure [-DPLANTED_USES=OFF]
    "$cmake" -S "$unity" -B "$unity/build" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_CXX_COMPILER="$(flags --compiler)" \
        -DCMAKE_BUILD_TYPE= -DPLANTED_FLAGS_Korrin="$(flags Korrin)" -DPLANTED_FLAGS_Dastel="$(flags Dastel)" "$@" \
        > "$scratch.out" 2>&1 || fail "the planted unity build does not configure: $(report)"
}
# The source that uses what its batch neighbours include fails the unity build, as it fails alone.
configure
if "$cmake" --build "$unity/build" --target Korrin > "$scratch.out" 2>&1; then
    fail "a document source that uses a neighbour's include of the interaction compiles in the unity build: $(cat "$unity"/build/unity/Korrin_*.cxx)"
fi
grep -q 'iUnityUses\.cpp:2:.*iBaseSnap' "$scratch.out" ||
    fail "the unity build does not fail at the source that uses a neighbour's include: $(report)"
configure -DPLANTED_USES=OFF
"$cmake" --build "$unity/build" > "$scratch.out" 2>&1 || fail "the planted unity build fails: $(report)"
# The premise: Korrin's batches each hold one folder (the entities source; the three document
# sources), the excepted source is compiled alone, and Dastel's sources are one batch.
korrin=$(for batch in "$unity"/build/unity/Korrin_*.cxx; do
    grep '^#include' "$batch" | sed 's|^#include "\(.*\)/[^/]*"$|\1|' | sort | uniq -c | tr -s ' '
done | sort | tr '\n' ';')
[ "$korrin" = " 1 framework/scene/entities; 3 framework/scene/document;" ] ||
    fail "Korrin's planted sources are not batched one folder a batch ($korrin): $(cat "$unity"/build/unity/Korrin_*.cxx)"
if grep -q 'iGeometricsLayer' "$unity"/build/unity/Korrin_*.cxx; then fail "the excepted source is batched"; fi
[ "$(grep -c '^#include' "$unity"/build/CMakeFiles/Dastel.dir/Unity/unity_mixed_cxx.cxx)" -eq 4 ] ||
    fail "Dastel's planted sources are not one batch: $(ls -R "$unity/build/CMakeFiles/Dastel.dir")"
if "$python" "$guard" --source "$root" --build "$unity/build" --planted "$unity" --built > "$scratch.out" 2>&1; then
    fail "no include planted in a unity batch is caught: $(report)"
fi
for caught in \
    'framework/scene/document/iUnityPlanted1.cpp:2: the document model depends on a drawing header: framework/scene/entities/iGeometryRenderer.h' \
    'framework/scene/document/iUnityPlanted2.cpp:2: the document model depends on a drawing header: framework/scene/interaction/iBaseSnap.h' \
    'engine/wall/analysis/xUnityPlanted.cpp:2: the engine.s analysis layer depends on a later layer: engine/wall/checks/xAnchorChecks.h' \
    'engine/wall/checks/xUnityChecks1.cpp: a unity batch mixes sources of different layer rules'; do
    grep -q "^$caught " "$scratch.out" || fail "not caught in the unity batch as it should be: $caught: $(report)"
done
# Nothing else: the excepted file, the entities source and the clean sources pass in their batches.
[ "$(wc -l < "$scratch.out")" -eq 4 ] || fail "more than the planted includes are reported in the unity batches: $(report)"
echo "layer guard catches every planted include, also in unity batches, and a use of a neighbour's include fails the unity build"
