/*
 * Moves a point onto a nearby grid node. The viewer supplies the steps and the input plane; the
 * static function takes the point into the plane's coordinates, finds its cell, picks the nearest
 * of the four corners and transforms it back. The point is written only at the end, after the
 * tests have passed.
 */
#include "framework/scene/interaction/iGridSnap.h"

#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/viewer/iViewer.h"

#include <cmath>
#include <limits>

KESTRUM_REGISTER(iGridSnap)

iGridSnap::iGridSnap() {
    setActive(true);
    setNeedGeometry(false);
}

bool iGridSnap::collectGeometry(const std::list<iSnapGeometry>&) {
    return true;
}

bool iGridSnap::snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f&) {
    if (!viewer)
        return false;
    iGridGroup* grid = viewer->getGrid();
    if (!grid)
        return false;
    iInputPlane* plane = viewer->getIPlane();
    const osg::Matrixd matrix = plane ? plane->getMatrix() : osg::Matrixd::identity();
    return snapToGrid(*grid, matrix, point);
}

bool iGridSnap::snapToGrid(const iGridGroup& grid, const osg::Matrixd& plane, osg::Vec3f& point) {
    const double h = grid.get_hstep(), v = grid.get_vstep();
    if (!iGridGroup::isUsableStep(h) || !iGridGroup::isUsableStep(v))
        return false;
    const osg::Matrixd inverse = osg::Matrixd::inverse(plane);
    const osg::Vec3f p = osg::Vec3f(osg::Vec3d(point) * inverse);

    // The cell: the quotient truncated towards zero, one less for a negative coordinate.
    const double qx = p.x() / h, qy = p.y() / v;
    if (!std::isfinite(qx) || !std::isfinite(qy))
        return false;
    // With a step of 10, x = 27 gives cell 2 (corners 20 and 30) and x = -3 gives cell -1 (corners
    // -10 and 0). An exact -20 gives cell -3, whose upper corner is still -20.
    const double i = std::trunc(qx) - (p.x() < 0.f ? 1.0 : 0.0);
    const double j = std::trunc(qy) - (p.y() < 0.f ? 1.0 : 0.0);
    // Nodes beyond the float range of a point (a huge step) cannot be taken.
    const double limit = double(std::numeric_limits<float>::max());
    if (!((std::fabs(i) + 1) * h <= limit) || !((std::fabs(j) + 1) * v <= limit))
        return false;
    const osg::Vec3f corners[4] = {
        {float(i * h), float(j * v), p.z()},
        {float((i + 1) * h), float(j * v), p.z()},
        {float(i * h), float((j + 1) * v), p.z()},
        {float((i + 1) * h), float((j + 1) * v), p.z()},
    };
    int nearest = 0;
    float best = (corners[0] - p).length();
    for (int k = 1; k < 4; ++k) {
        const float d = (corners[k] - p).length();
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    // Steps of 10 and 10 give a reach of 5: a point at (4, 2) is 4.47 from (0, 0) and snaps, one
    // at (4, 4) is 5.66 away and does not.
    if (!(double(best) < (h + v) / 4.0))
        return false;
    osg::Vec3f snapped = osg::Vec3f(osg::Vec3d(corners[nearest]) * plane);
    for (int k = 0; k < 3; ++k)
        if (std::fabs(snapped[k]) < 1e-6f)
            snapped[k] = 0.f;
    point = snapped;
    return true;
}
