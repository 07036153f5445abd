/*
 * Keeps one excavation level through copying, checking and storage. The setter and read take any
 * value, so checkDepth is what brings an unacceptable level back to 0.
 */
#include "platform/ferrow/mRetainingStructureGroup.h"

#include <cmath>

mRetainingStructureGroup::mRetainingStructureGroup() = default;

mRetainingStructureGroup::mRetainingStructureGroup(const mRetainingStructureGroup& source,
                                                   const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop), _excavationLevel(source._excavationLevel) {}

mRetainingStructureGroup::~mRetainingStructureGroup() = default;

bool mRetainingStructureGroup::checkDepth() {
    // The finite test is needed for minus infinity, which would pass the comparison; -3 is kept,
    // 2.5 becomes 0.
    if (std::isfinite(_excavationLevel) && _excavationLevel <= 0.0)
        return true;
    _excavationLevel = 0.0;
    return false;
}

void mRetainingStructureGroup::read(iInStream& in, int) {
    const double level = in.readDouble();
    if (!in.fail())
        _excavationLevel = level;
}

void mRetainingStructureGroup::write(iOutStream& out) {
    out.writeDouble(_excavationLevel);
}
