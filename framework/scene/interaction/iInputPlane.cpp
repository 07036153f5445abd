/*
 * Caches the plane's unit normal: the constructors connect the recomputation to the matrix-changed
 * signal, and the distance query reads the cached value.
 */
#include "framework/scene/interaction/iInputPlane.h"

#include <osg/Matrixd>

KORRIN_REGISTER(iInputPlane)

iInputPlane::iInputPlane() : _normal(0.f, 0.f, 0.f) {
    updateNormal(this);
    sigMatrixChanged.connect(this, &iInputPlane::updateNormal);
}

iInputPlane::iInputPlane(const iInputPlane& source, const osg::CopyOp& copyop)
    : iTransformGroup(source, copyop), _normal(source._normal) {
    sigMatrixChanged.connect(this, &iInputPlane::updateNormal);
}

iInputPlane::~iInputPlane() = default;

void iInputPlane::updateNormal(iTransformGroup*) {
    const osg::Matrixd m = getMatrix();
    // OSG multiplies row vectors from the left, so row 2 is the image of the local z axis.
    osg::Vec3f normal(float(m(2, 0)), float(m(2, 1)), float(m(2, 2)));
    const float length = normal.length();
    if (length > 0.f)
        normal /= length;
    _normal = normal;
}

double iInputPlane::pointDistance(const osg::Vec3f& p) const {
    const osg::Vec3f d = p - getPosition();
    return double(d * _normal);
}
