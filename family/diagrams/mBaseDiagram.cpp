#include "family/diagrams/mBaseDiagram.h"

WYLLO_DEFINE_DIAGRAM_CLASS(mBaseDiagram, iGeometricGroup)

mBaseDiagram::mBaseDiagram() = default;

mBaseDiagram::mBaseDiagram(const mBaseDiagram& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop), scale(source.scale), colorRange(source.colorRange),
      maxVal(source.maxVal), minVal(source.minVal), symbol(source.symbol),
      unitMeasurement(source.unitMeasurement) {}

// The document-object part is copied (a scene-graph object has no moved state); the data moves.
mBaseDiagram::mBaseDiagram(mBaseDiagram&& source)
    : iGeometricGroup(source), scale(source.scale), colorRange(std::move(source.colorRange)),
      maxVal(source.maxVal), minVal(source.minVal), symbol(std::move(source.symbol)),
      unitMeasurement(std::move(source.unitMeasurement)) {}

mBaseDiagram::~mBaseDiagram() = default;

void mBaseDiagram::setColorRange(iColorRange* range) {
    colorRange = range; // ref_ptr: nothing changes when it is the range already held
    dirtyDrawables();
}

std::string mBaseDiagram::buildLabel() const {
    return symbol + " " + unitMeasurement;
}

void mBaseDiagram::rebuildGeometry() {}
