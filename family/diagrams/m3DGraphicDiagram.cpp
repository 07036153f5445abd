/*
 * Turns a grid of values kept in a node into a surface. A rebuild drops the node's children and
 * hangs in the one group that mDiagramsUtils::build3dDiagram makes from the steps, the values and
 * the inherited scale and colour range. Edits to the vectors show only after the next rebuild.
 */
#include "family/diagrams/m3DGraphicDiagram.h"

#include "family/diagrams/mDiagramsUtils.h"

WYLLO_DEFINE_DIAGRAM_CLASS(m3DGraphicDiagram, mBaseDiagram)
WYLLO_DEFINE_DIAGRAM_CLASS(m3DSollDiagram, m3DGraphicDiagram)

m3DGraphicDiagram::m3DGraphicDiagram() = default;

m3DGraphicDiagram::m3DGraphicDiagram(const m3DGraphicDiagram& source, const osg::CopyOp& copyop)
    : mBaseDiagram(source, copyop), xSteps(source.xSteps), ySteps(source.ySteps), values(source.values) {}

// The base constructor reads only the base part of source, so the three vectors are still whole
// when they are moved here.
m3DGraphicDiagram::m3DGraphicDiagram(m3DGraphicDiagram&& source)
    : mBaseDiagram(std::move(source)), xSteps(std::move(source.xSteps)), ySteps(std::move(source.ySteps)),
      values(std::move(source.values)) {}

m3DGraphicDiagram::~m3DGraphicDiagram() = default;

void m3DGraphicDiagram::rebuildGeometry() {
    removeChildren(0, getNumChildren());
    // White is the fallback for a node without a colour range.
    addChild(mDiagramsUtils::build3dDiagram(xSteps, ySteps, values, scale, colorRange.get(),
                                            osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f)));
}

m3DSollDiagram::m3DSollDiagram() = default;

m3DSollDiagram::m3DSollDiagram(const m3DSollDiagram& source, const osg::CopyOp& copyop)
    : m3DGraphicDiagram(source, copyop) {}

m3DSollDiagram::m3DSollDiagram(m3DSollDiagram&& source) : m3DGraphicDiagram(std::move(source)) {}

m3DSollDiagram::~m3DSollDiagram() = default;
