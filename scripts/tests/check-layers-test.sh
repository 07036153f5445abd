#!/bin/sh
# The layer guard fails on an include planted in a scratch tree, and passes without it.
set -u
guard=$(dirname "$0")/../check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$scratch/framework/scene/document/tests" "$scratch/engine/wall/model" "$scratch/engine/wall/tests"
printf '#include "framework/scene/document/iNodeGroup.h"\n#include <osg/Group>\n' > "$scratch/framework/scene/document/iClean.h"
printf '#include <QString>\n#include "framework/scene/viewer/iViewer.h"\n' > "$scratch/framework/scene/document/tests/iAllowedTest.cpp"
printf '#include <QTemporaryDir>\n' > "$scratch/engine/wall/tests/AllowedTest.cpp"
printf '#include <armadillo>\n' > "$scratch/engine/wall/model/xClean.cpp"
sh "$guard" "$scratch" > "$scratch/out" || fail "a clean tree is refused: $(cat "$scratch/out")"

for planted in '#include "framework/scene/viewer/iViewer.h"' '#include "framework/scene/entities/iGeometryRenderer.h"' \
    '#include "framework/scene/interaction/iBaseSnap.h"' '#include <QtWidgets/QWidget>' '#include <QWidget>' \
    '#  include <osgViewer/Viewer>'; do
    cp "$scratch/framework/scene/document/iClean.h" "$scratch/framework/scene/document/iPlanted.h"
    printf '%s\n' "$planted" >> "$scratch/framework/scene/document/iPlanted.h"
    if sh "$guard" "$scratch" > "$scratch/out"; then fail "not caught in the document model: $planted"; fi
    grep -q 'iPlanted.h' "$scratch/out" || fail "the report does not name the file: $(cat "$scratch/out")"
    rm "$scratch/framework/scene/document/iPlanted.h"
done

printf '#include <QString>\n' >> "$scratch/engine/wall/model/xClean.cpp"
if sh "$guard" "$scratch" > "$scratch/out"; then fail "a Qt include in the engine is not caught"; fi
grep -q 'xClean.cpp:2:' "$scratch/out" || fail "the report does not name the line: $(cat "$scratch/out")"
sed -i '$d' "$scratch/engine/wall/model/xClean.cpp"

# The engine's layers: a later layer may include an earlier one, never the reverse.
mkdir -p "$scratch/engine/wall/analysis" "$scratch/engine/wall/checks" "$scratch/engine/wall/driver"
printf '#include "engine/wall/model/xSoil.h"\n' > "$scratch/engine/wall/analysis/xA.cpp"
printf '#include "engine/wall/analysis/xA.h"\n#include "engine/wall/model/xSoil.h"\n' > "$scratch/engine/wall/checks/xC.cpp"
printf '#include "engine/wall/checks/xC.h"\n#include "engine/wall/analysis/xA.h"\n' > "$scratch/engine/wall/driver/xD.cpp"
sh "$guard" "$scratch" > "$scratch/out" || fail "includes of earlier layers are refused: $(cat "$scratch/out")"
for planted in 'model/xPlanted.h:engine/wall/analysis/xA.h' 'model/xPlanted.h:engine/wall/driver/xSolver.h' \
    'analysis/xPlanted.h:engine/wall/checks/xC.h' 'checks/xPlanted.h:engine/wall/driver/xSolver.h'; do
    file=$scratch/engine/wall/${planted%%:*}
    printf '#include <vector>\n#include "%s"\n' "${planted#*:}" > "$file"
    if sh "$guard" "$scratch" > "$scratch/out"; then fail "a later layer's header is not caught: $planted"; fi
    grep -q "xPlanted.h:2:" "$scratch/out" || fail "the report does not name the file and line: $(cat "$scratch/out")"
    rm "$file"
done
echo "layer guard catches every planted include"
