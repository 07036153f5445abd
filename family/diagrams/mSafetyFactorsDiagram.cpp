/*
 * Turns a grid of centres and their factors into scene children: a completeness check guards the
 * build, then map and grid lines go under one transform. Changed data shows only after another
 * rebuild.
 */
#include "family/diagrams/mSafetyFactorsDiagram.h"

#include "family/diagrams/mDiagramsUtils.h"
#include "framework/scene/document/iTransformGroup.h"
#include "family/model/mFerrowDrawing.h"

#include <osg/StateSet>

WYLLO_DEFINE_DIAGRAM_CLASS(mSafetyFactorsDiagram, mBaseDiagram)

mSafetyFactorsDiagram::mSafetyFactorsDiagram() = default;

mSafetyFactorsDiagram::mSafetyFactorsDiagram(const mSafetyFactorsDiagram& source, const osg::CopyOp& copyop)
    : mBaseDiagram(source, copyop), centerGrid(source.centerGrid), values(source.values) {}

// The base constructor takes only the base part of source, so the two members can still be moved
// from afterwards.
mSafetyFactorsDiagram::mSafetyFactorsDiagram(mSafetyFactorsDiagram&& source)
    : mBaseDiagram(std::move(source)), centerGrid(std::move(source.centerGrid)),
      values(std::move(source.values)) {}

mSafetyFactorsDiagram::~mSafetyFactorsDiagram() = default;

void mSafetyFactorsDiagram::rebuildGeometry() {
    removeChildren(0, getNumChildren());
    if (!wyllo::isCompleteCenterGrid(centerGrid, values) || !colorRange)
        return; // the map's colours come from the range: without one there is nothing to show

    osg::ref_ptr<iTransformGroup> transform = new iTransformGroup;
    transform->addChild(mDiagramsUtils::buildSafetyFactorsMap(centerGrid, values, *colorRange));
    osg::ref_ptr<osg::Geode> grid = ferrow::drawGrid(centerGrid.nxSteps, centerGrid.nySteps, centerGrid.step,
                                                     osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
    // Without the depth test, depth already written by the map cannot reject the lines.
    grid->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    transform->addChild(grid.get());
    // The check above guarantees at least 2 × 2 centres, so front() exists.
    const osg::Vec2d& origin = centerGrid.centers.front();
    // With the first centre at (10, −4), local point (0.25, 0.75) lands at (10.25, −3.25).
    transform->setPosition(osg::Vec3f(float(origin.x()), float(origin.y()), 0.0f));
    addChild(transform.get());
}
