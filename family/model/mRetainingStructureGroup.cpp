/*
 * Derives a retaining structure's reference line from its boundary and keeps its excavation level.
 * Subclasses name the two vertices by index; vertex() checks the index and fetches the point for
 * the other methods.
 */
#include "family/model/mRetainingStructureGroup.h"

#include <cmath>

mRetainingStructureGroup::mRetainingStructureGroup() = default;

mRetainingStructureGroup::mRetainingStructureGroup(const mRetainingStructureGroup& source,
                                                   const osg::CopyOp& copyop)
    : mGeometricVolumeGroup(source, copyop), _excavationLevel(source._excavationLevel) {}

mRetainingStructureGroup::~mRetainingStructureGroup() = default;

bool mRetainingStructureGroup::checkDepth() {
    // The isfinite test matters for minus infinity, which would pass the comparison. A level of
    // -4.5 is kept; 1.2 becomes 0.
    if (std::isfinite(_excavationLevel) && _excavationLevel <= 0.0)
        return true;
    _excavationLevel = 0.0;
    return false;
}

double mRetainingStructureGroup::getLength() const {
    return 0.0;
}

int mRetainingStructureGroup::getTopPointIndex() const {
    return -1;
}

int mRetainingStructureGroup::getKeyPointIndex() const {
    return -1;
}

bool mRetainingStructureGroup::vertex(int index, osg::Vec3d& point) const {
    const Boundary& boundary = getBoundary();
    // On false the point is left untouched, which is how getTopPoint() comes to answer the origin.
    if (index < 0 || static_cast<std::size_t>(index) >= boundary.size())
        return false;
    point = boundary[static_cast<std::size_t>(index)];
    return true;
}

osg::Vec3d mRetainingStructureGroup::getTopPoint() const {
    osg::Vec3d point(0.0, 0.0, 0.0);
    vertex(getTopPointIndex(), point);
    return point;
}

bool mRetainingStructureGroup::getKeyPoint(osg::Vec3d& point) const {
    return vertex(getKeyPointIndex(), point);
}

bool mRetainingStructureGroup::getReferenceLine(std::vector<osg::Vec3d>& line) const {
    osg::Vec3d top, key;
    // getTopPoint() cannot report a missing vertex, so the index is tested through vertex() first;
    // the line then takes getTopPoint(), which a subclass may override.
    if (!vertex(getTopPointIndex(), top) || !getKeyPoint(key))
        return false;
    line = {getTopPoint(), key};
    return true;
}

void mRetainingStructureGroup::read(iInStream& in, int) {
    const double level = in.readDouble();
    if (!in.fail())
        _excavationLevel = level;
}

void mRetainingStructureGroup::write(iOutStream& out) {
    out.writeDouble(_excavationLevel);
}
