#pragma once
// A working plane: the plane in which a viewer turns mouse positions into 3D input points. It
// is a transform group whose local XY plane is the working plane; it keeps the plane's unit
// normal (the local z axis of its matrix, in the parent's frame) up to date through its own
// matrix-changed signal. The plane passes through the object's position.
//
// It stores nothing of its own: position, rotation and scale are the transform group's record.
// GUI thread only.

#include "korrin_export.h"

#include "framework/scene/document/iTransformGroup.h"

#include <osg/Vec3f>

class KORRIN_EXPORT iInputPlane : public iTransformGroup {
    KORRIN_CLASS(iInputPlane, iTransformGroup, 1)

public:
    // Normal (0, 0, 1), at the origin.
    iInputPlane();
    // The source's transform and its normal as it is, even when the source has not been
    // updated since its last change.
    iInputPlane(const iInputPlane& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The unit normal; (0, 0, 0) when the matrix has no z extent (a zero scale along z).
    osg::Vec3f getNormal() const { return _normal; }
    // Signed distance (p - position) . normal, in single precision; positive on the side the
    // normal points to, 0 for every point while the normal is zero.
    double pointDistance(const osg::Vec3f& p) const;

protected:
    ~iInputPlane() override;

    // Recomputes the normal from this object's matrix (the argument only names the sender).
    void updateNormal(iTransformGroup* changed);

private:
    osg::Vec3f _normal;
};
