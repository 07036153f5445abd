#pragma once
// The placement arithmetic of transform nodes, free of any node: Euler angles and attitudes,
// the local matrix from position, attitude and scale, the translation mask and the conversion
// between a coordinate system and a matrix. All matrices use the scene graph's row-vector
// convention (a point p maps to p * M).

#include "korrin_export.h"

#include "framework/scene/document/iCoordinateSystem.h"
#include "framework/scene/document/iDegreeOfFreedom.h"

#include <osg/Matrixd>
#include <osg/Quat>
#include <osg/Vec3f>

namespace korrin {

// Rotation by rx about X, then ry about Y, then rz about Z (radians, fixed axes).
KORRIN_EXPORT osg::Quat attitudeFromEuler(const osg::Vec3f& angles);

// The angles (rx, ry, rz) of attitudeFromEuler that give the attitude q. ry lies in
// [-pi/2, pi/2].
KORRIN_EXPORT osg::Vec3f eulerFromAttitude(const osg::Quat& q);

// Scale, then rotation, then translation.
KORRIN_EXPORT osg::Matrixd localMatrix(const osg::Vec3f& position, const osg::Quat& attitude, const osg::Vec3f& scale);

// A matrix split into translation, rotation and scale; the scale orientation is dropped.
struct KORRIN_EXPORT TRS {
    osg::Vec3d translation;
    osg::Quat rotation;
    osg::Vec3d scale;
};
KORRIN_EXPORT TRS decompose(const osg::Matrixd& m);

// The translation components that the mask allows; the others become 0. The free mask
// returns the vector unchanged.
KORRIN_EXPORT osg::Vec3f applyTranslateDOF(iDegreeOfFreedom dof, const osg::Vec3f& v);

// True when any bit of mask is set in the degree-of-freedom mask.
inline bool testDOF(iDegreeOfFreedom dof, unsigned int mask) {
    return (dof.mask() & mask) != 0;
}

// Rows: right, normal, up, origin. The default coordinate system gives the identity.
KORRIN_EXPORT osg::Matrixd matrixFromCoordinateSystem(const iCoordinateSystem& cs);

// Origin from row 3, right from row 0, up from row 1 and normal from row 2. Note that up and
// normal trade rows compared with matrixFromCoordinateSystem.
KORRIN_EXPORT iCoordinateSystem coordinateSystemFromMatrix(const osg::Matrixd& m);

} // namespace korrin
