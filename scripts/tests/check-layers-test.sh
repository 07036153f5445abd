#!/bin/sh
# The layer guard passes a clean planted tree and catches each include planted in it, naming the
# file and the line of the include, also when the forbidden file comes in through another header.
# The planted sources are compiled for their dependency lists with the flags of the library whose
# folder they stand in (from the build's compile_commands.json).
# Usage: check-layers-test.sh <source root> <build folder>
set -u
root=${1:?usage: check-layers-test.sh <source root> <build folder>}
build=${2:?usage: check-layers-test.sh <source root> <build folder>}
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
echo "layer guard catches every planted include"
