#pragma once
// The downhill stratigraphy's geometry callback (bound to "mStratigrafiaValleGroup" under
// "nullcallbackid"). On each run it keeps the stratigraphy's one straight layer (made, as a
// child of the stratigraphy, when the list holds none alive), places it "quota" above the
// stratigraphy's origin, gives it the line from the model's left end (the uphill extent) to
// the wall's right-most point at the stratigraphy's inclination, the boundary from that line
// down to the stratigraphy's origin level, and clips it: without a wall the clipped boundary is
// the boundary; with one, the layer is intersected with the pieces of the rectangle from the
// model's left end to the wall's right-most point and from world level 0 to the wall's top,
// less the wall, that reach the left end.
//
// The uphill extent is |key point| * "lungvalle" of the first uphill stratigraphy's wall (no
// margin added), or 3 m when there is none, it has no live wall or the key point names no
// vertex.
//
// When the difference with the wall cannot be computed, the layer keeps the clipped boundary of
// the run before and a warning is logged; it is emptied only once the clipping pieces are known.

#include "framework/scene/document/iGeometricsLayer.h"

#include <osg/Array>
#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <vector>

class mGeometricVolumeGroup;
class mStratoBaseGroup;
class mStratigrafiaValleGroup;

class mStratigrafiaValleGroupCallback : public iGeometricGroupCallback {
    KESTRUM_DECLARE(mStratigrafiaValleGroupCallback, iGeometricGroupCallback, 1)

public:
    // What computeClippingPolygon could make of the wall.
    enum ClipRegion {
        NoWall,   // no wall: nothing to clip against
        Pieces,   // the pieces (possibly none) were appended
        Failed,   // the difference failed; nothing appended
    };

    mStratigrafiaValleGroupCallback();
    ~mStratigrafiaValleGroupCallback() override;

    // The model's extent left of the origin, metres.
    static double uphillExtent();

protected:
    void finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) override;

    void setProprietaStrato(mStratoBaseGroup* layer, mStratigrafiaValleGroup* strat);
    ClipRegion computeClippingPolygon(std::vector<osg::ref_ptr<osg::Vec2dArray>>& polygons, mGeometricVolumeGroup* wall,
                                      const osg::Matrixd& toLayer);
    // False, the clipped boundary left empty, when the intersection fails.
    bool clip(mStratoBaseGroup* layer, const std::vector<osg::ref_ptr<osg::Vec2dArray>>& polygons);
};
