#pragma once
// A placement exchanged between working planes, tools and transform nodes: an origin and three
// axes. The default is the frame whose matrix (iTransformGroup::setCoordinateSystem) is the
// identity: right X, up Z, normal Y.

#include "korrin_export.h"

#include <osg/Vec3f>

class KORRIN_EXPORT iCoordinateSystem {
public:
    iCoordinateSystem() = default;
    iCoordinateSystem(const osg::Vec3f& origin, const osg::Vec3f& right, const osg::Vec3f& up,
                      const osg::Vec3f& normal)
        : _origin(origin), _right(right), _up(up), _normal(normal) {}

    void set(const osg::Vec3f& origin, const osg::Vec3f& right, const osg::Vec3f& up,
             const osg::Vec3f& normal) {
        _origin = origin;
        _right = right;
        _up = up;
        _normal = normal;
    }

    const osg::Vec3f& getOrigin() const { return _origin; }
    const osg::Vec3f& getRight() const { return _right; }
    const osg::Vec3f& getUp() const { return _up; }
    const osg::Vec3f& getNormal() const { return _normal; }

private:
    osg::Vec3f _origin{0.f, 0.f, 0.f};
    osg::Vec3f _right{1.f, 0.f, 0.f};
    osg::Vec3f _up{0.f, 0.f, 1.f};
    osg::Vec3f _normal{0.f, 1.f, 0.f};
};
