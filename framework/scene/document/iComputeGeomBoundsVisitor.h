#pragma once
// The bounding box of what a geometric object draws: the geometry of its first renderer, in the
// object's local coordinates (neither the renderer nor the object's own transform is applied).
// All the work is done by the constructor; read the box with getBoundingBox() afterwards.

#include "korrin_export.h"

#include <osg/ComputeBoundsVisitor>

class iGeometricGroup;

class KORRIN_EXPORT iComputeGeomBoundsVisitor : public osg::ComputeBoundsVisitor {
public:
    // The box stays empty for a null object or one without a renderer container holding a
    // renderer. A first renderer without children is rebuilt first (forceGeometryUpdate and
    // sigGeometryUpdated) when forceUpdate is true.
    iComputeGeomBoundsVisitor(iGeometricGroup* object, bool forceUpdate);
};
