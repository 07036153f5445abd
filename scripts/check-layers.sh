#!/bin/sh
# Layer guard: the document model knows nothing of what draws it, and the engine knows no GUI.
#   - no source under framework/scene/document/ includes a header of the entities, the viewer
#     or the interaction (framework/scene/{entities,viewer,interaction}/), of Qt Widgets or of
#     osgViewer;
#   - no source under engine/ includes a Qt header;
#   - the wall engine's layers run one way, model -> analysis -> checks -> driver: no source of
#     a layer includes a header of a layer after it.
# Tests (the tests/ folders) may use what they need. Prints every offending include and exits
# with 1 when there is one.
# Usage: check-layers.sh <source root>
set -u
root=${1:?usage: check-layers.sh <source root>}
cd "$root" || exit 2

# Includes the document model had before the guard existed; each is to go, none is to be added.
known='framework/scene/document/iGeometricsLayer.cpp:framework/scene/interaction/iBaseSnap.h
framework/scene/document/iGeometricGroup.cpp:framework/scene/entities/iGeometryRenderer.h
framework/scene/document/iGeometricGroup.cpp:framework/scene/entities/iGeometryRendererManager.h'

sources() {
    [ -d "$1" ] || return 0
    find "$1" -path '*/tests' -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print
}

widgets='QtWidgets|osgViewer|Q(Widget|Dialog|MainWindow|Application|AbstractButton|PushButton|ToolButton|Label|LineEdit|Menu|MenuBar|Action|ToolBar|DockWidget|LayoutItem|Layout|BoxLayout|GridLayout|ScrollArea|TreeView|TreeWidget|ListWidget|TableWidget|OpenGLWidget|GLWidget)'
status=0
for file in $(sources framework/scene/document); do
    grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](framework/scene/(entities|viewer|interaction)/|(${widgets})[>/.])" "$file" |
        while IFS= read -r hit; do
            header=$(printf '%s\n' "$hit" | sed -E 's/^[0-9]+:[^<"]*[<"]([^>"]*)[>"].*/\1/')
            if printf '%s\n' "$known" | grep -qxF "$file:$header"; then
                continue
            fi
            echo "$file:$hit: the document model includes a drawing or widget header"
        done
done | grep . && status=1
for file in $(sources engine); do
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q[A-Za-z]' "$file" |
        sed "s|^|$file:|; s|\$|: the engine includes Qt|"
done | grep . && status=1
# engine/wall/<layer>: the layers after it, which it may not include.
for pair in 'model:analysis|checks|driver' 'analysis:checks|driver' 'checks:driver'; do
    layer=${pair%%:*}
    later=${pair#*:}
    for file in $(sources "engine/wall/$layer"); do
        grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]engine/wall/($later)/" "$file" |
            sed "s|^|$file:|; s|\$|: the engine's $layer layer includes a later layer|"
    done
done | grep . && status=1
exit $status
