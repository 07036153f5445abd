#pragma once
// The grid snap: moves the input point to the nearest node of the viewer's grid, in the local
// coordinates of the viewer's current input plane (the grid's own transform is not used, only
// its steps). The cursor is not used and no geometry is needed. A node applies when it lies
// closer than (hstep + vstep) / 4; a grid whose steps are not finite and positive snaps nothing.

#include "framework/scene/interaction/iBaseSnap.h"

#include "korrin_export.h"

class iGridGroup;

class KORRIN_EXPORT iGridSnap : public iBaseSnap {
    KESTRUM_DECLARE(iGridSnap, iBaseSnap, 1)

public:
    iGridSnap();

    bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) override;
    // Always true: the snap needs nothing gathered.
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override;

    // The snap in plane-local coordinates: `point` is a world point, `plane` the input plane's
    // local-to-world matrix; false, leaving `point` alone, when no node applies.
    static bool snapToGrid(const iGridGroup& grid, const osg::Matrixd& plane, osg::Vec3f& point);
};
