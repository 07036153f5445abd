/*
 * Stateless conversions between the forms of a placement, each working on its arguments alone.
 * Angles reach a matrix through attitudeFromEuler and then localMatrix; the way back is decompose
 * and then eulerFromAttitude.
 */
#include "framework/scene/document/iTransformMath.h"

#include <algorithm>
#include <cmath>

namespace korrin {

osg::Quat attitudeFromEuler(const osg::Vec3f& angles) {
    // In the scene graph's quaternion order the left factor is applied first.
    return osg::Quat(angles.x(), osg::X_AXIS) * osg::Quat(angles.y(), osg::Y_AXIS) *
           osg::Quat(angles.z(), osg::Z_AXIS);
}

// Expects a unit quaternion: the two atan2 ratios don't depend on its length, but the sine does. A
// quarter turn about X, (0.7071, 0, 0, 0.7071), gives rx = atan2(1, 0) = pi/2.
osg::Vec3f eulerFromAttitude(const osg::Quat& q) {
    const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
    const double rx = std::atan2(2.0 * (w * x + y * z), w * w - x * x - y * y + z * z);
    // Rounding can push the sine a hair past 1 for a quarter turn about Y; asin would give NaN.
    const double ry = std::asin(std::clamp(2.0 * (w * y - x * z), -1.0, 1.0));
    const double rz = std::atan2(2.0 * (w * z + x * y), w * w + x * x - y * y - z * z);
    return osg::Vec3f(float(rx), float(ry), float(rz));
}

osg::Matrixd localMatrix(const osg::Vec3f& position, const osg::Quat& attitude, const osg::Vec3f& scale) {
    // Translation comes last so that it is not scaled: with scale 2 and position x = 10, x = 1
    // maps to 12, not 22.
    return osg::Matrixd::scale(osg::Vec3d(scale)) * osg::Matrixd::rotate(attitude) *
           osg::Matrixd::translate(osg::Vec3d(position));
}

TRS decompose(const osg::Matrixd& m) {
    TRS trs;
    osg::Quat scaleOrientation;
    m.decompose(trs.translation, trs.rotation, trs.scale, scaleOrientation);
    return trs;
}

osg::Vec3f applyTranslateDOF(iDegreeOfFreedom dof, const osg::Vec3f& v) {
    if (dof.isFree())
        return v;
    // With only the X test passing, (3, 4, 5) becomes (3, 0, 0).
    return osg::Vec3f(testDOF(dof, iDegreeOfFreedom::TranslateX) ? v.x() : 0.f,
                      testDOF(dof, iDegreeOfFreedom::TranslateY) ? v.y() : 0.f,
                      testDOF(dof, iDegreeOfFreedom::TranslateZ) ? v.z() : 0.f);
}

osg::Matrixd matrixFromCoordinateSystem(const iCoordinateSystem& cs) {
    const osg::Vec3f& r = cs.getRight();
    const osg::Vec3f& n = cs.getNormal();
    const osg::Vec3f& u = cs.getUp();
    const osg::Vec3f& o = cs.getOrigin();
    // The axes are not normalized, so their lengths act as scale.
    return osg::Matrixd(r.x(), r.y(), r.z(), 0.0, //
                        n.x(), n.y(), n.z(), 0.0, //
                        u.x(), u.y(), u.z(), 0.0, //
                        o.x(), o.y(), o.z(), 1.0);
}

iCoordinateSystem coordinateSystemFromMatrix(const osg::Matrixd& m) {
    // The fourth column is ignored, and doubles narrow to float.
    auto row = [&m](int i) { return osg::Vec3f(float(m(i, 0)), float(m(i, 1)), float(m(i, 2))); };
    return iCoordinateSystem(row(3), row(0), row(1), row(2));
}

} // namespace korrin
