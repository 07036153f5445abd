/*
 * Draws a list of stations as a band: a rebuild replaces the node's children with the group that
 * mDiagramsUtils::build2dDiagram makes from the stations and the inherited scale and colour range.
 * Changed stations stay unseen until then.
 */
#include "family/diagrams/mDiagram2D.h"

#include "family/diagrams/mDiagramsUtils.h"

WYLLO_DEFINE_DIAGRAM_CLASS(mDiagram2D, mBaseDiagram)
WYLLO_DEFINE_DIAGRAM_CLASS(mSollDiagram, mDiagram2D)

mDiagram2D::mDiagram2D() = default;

mDiagram2D::mDiagram2D(const mDiagram2D& source, const osg::CopyOp& copyop)
    : mBaseDiagram(source, copyop), values(source.values) {}

mDiagram2D::mDiagram2D(mDiagram2D&& source)
    : mBaseDiagram(std::move(source)), values(std::move(source.values)) {}

mDiagram2D::~mDiagram2D() = default;

void mDiagram2D::rebuildGeometry() {
    // The old group goes first, so repeated rebuilds do not stack bands.
    removeChildren(0, getNumChildren());
    addChild(
        mDiagramsUtils::build2dDiagram(values, scale, colorRange.get(), osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f)));
}

mSollDiagram::mSollDiagram() = default;

mSollDiagram::mSollDiagram(const mSollDiagram& source, const osg::CopyOp& copyop)
    : mDiagram2D(source, copyop) {}

mSollDiagram::mSollDiagram(mSollDiagram&& source) : mDiagram2D(std::move(source)) {}

mSollDiagram::~mSollDiagram() = default;
