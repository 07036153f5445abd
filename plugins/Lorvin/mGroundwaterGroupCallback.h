#pragma once
// The groundwater's geometry callback (bound to "mGroundwaterGroup" under "nullcallbackid"): a
// groundwater whose target is an uphill stratigraphy with at least one live layer gets
//  - the profile (x0, 0), (xEnd, 0): the water table from the model's left end to the right end
//    of the top layer's profile (xEnd in single precision);
//  - the position (0, -level, 0): the level is a depth below the stratigraphy's origin,
//    positive downwards;
//  - the boundary, in its own frame, the rectangle from the water table down to the model's
//    bottom (x0 ... xEnd, y 0 ... level - depth);
//  - its clipped boundary, cut against the wall like the soil layers.
// Extent and bottom: with a wall, extent |key point| * "lungvalle" (no margin added) left of the
// wall's origin and the depth of mStratigrafiaUtils::computeDepth; without one (or with a wall
// whose key point names no vertex) 3 m left of the world origin and 1 m below its level.
// Any other groundwater (no target, a downhill target, no live layer) is left as it is.

#include "framework/scene/document/iGeometricsLayer.h"

class mGroundwaterGroupCallback : public iGeometricGroupCallback {
    KESTRUM_DECLARE(mGroundwaterGroupCallback, iGeometricGroupCallback, 1)

public:
    mGroundwaterGroupCallback();
    ~mGroundwaterGroupCallback() override;

protected:
    void finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) override;
};
