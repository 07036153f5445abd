/*
 * Keeps the outline, clipped polygons and width of an object that fills a region, and answers
 * "none" for beam elements and load line unless a subclass overrides them.
 */
#include "family/model/mGeometricVolumeGroup.h"

mGeometricVolumeGroup::mGeometricVolumeGroup() = default;

// The outline is copied directly, not through setBoundary, so this list requests no rebuild.
mGeometricVolumeGroup::mGeometricVolumeGroup(const mGeometricVolumeGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop), _boundary(source._boundary), _clipped(source._clipped),
      _width(source._width) {}

mGeometricVolumeGroup::~mGeometricVolumeGroup() = default;

void mGeometricVolumeGroup::setBoundary(const Boundary& boundary) {
    _boundary = boundary;
    updateGeometry(false);
}

bool mGeometricVolumeGroup::getFemElements(std::vector<mFemElement>&) {
    return false;
}

bool mGeometricVolumeGroup::getReferenceLine(std::vector<osg::Vec3d>&) const {
    return false;
}

void mGeometricVolumeGroup::read(iInStream& in, int) {
    const double width = in.readDouble();
    // A failed read leaves the width as it was.
    if (!in.fail())
        _width = width;
}

void mGeometricVolumeGroup::write(iOutStream& out) {
    out.writeDouble(_width);
}
