#pragma once
// The uphill stratigraphy's geometry callback and the clipping utilities it shares with the
// groundwater.
//
// mStratigrafiaGroupCallback (bound to "mStratigrafiaMonteGroup" under "nullcallbackid"), on
// each run: drops the records of deleted layers, rebuilds the lower layers when the number of
// records differs from the number of layers (the top layer is kept), places every layer at its
// quota below the stratigraphy's origin, gives each straight layer its line from the model's
// left end to the right end of the top profile, prolongs the top profile to the left end,
// computes every layer's boundary down to the top of the layer below (the last one down to the
// model's bottom) and clips the boundaries against the wall. Layers take the colours of the
// palette by their index (process-wide state, reset on every run).
//
// A wall whose key point names no vertex of its boundary counts as no wall here: extent 3,
// bottom 1 below the level of the world origin, new layers 5 m wide.

#include "plugins/Lorvin/mLorvinClass.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"

#include <osg/Array>
#include <osg/Vec2d>
#include <osg/Vec4f>

class mRetainingStructureGroup;
class mStratoTerrenoGroup;

class mStratigrafiaGroupCallback : public iGeometricGroupCallback {
    KESTRUM_DECLARE(mStratigrafiaGroupCallback, iGeometricGroupCallback, 1)

public:
    mStratigrafiaGroupCallback();
    ~mStratigrafiaGroupCallback() override;

    // The six layer colours, and the process-wide counter of the next one (0 ... 5).
    static const osg::Vec4f& paletteColour(int index);
    static int& colourCounter();

protected:
    void finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) override;

    void rigeneraListaStrati(iGeometricsLayer* layer, mStratigrafiaGroup* strat, const std::vector<mLayerData>& records,
                             std::vector<osg::observer_ptr<mStratoBaseGroup>>& list, double width);
    mStratoTerrenoGroup* creaProfilo(const mLayerData& record);
    mStratoTerrenoGroup* creaStratoInferiore(const mLayerData& record);
};

class mStratigrafiaUtils {
public:
    // The clipped boundaries of the layers against the first retaining structure of the
    // geometrics layer: copies of the boundaries without one; unchanged when no clipping region
    // can be made; empty for a layer whose difference fails.
    static void clip(iGeometricsLayer* layer, const std::vector<osg::observer_ptr<mStratoBaseGroup>>& layers,
                     double extent);
    // The model's bottom below the stratigraphy's origin, metres, positive; 0 without both, or
    // when the wall's key point names no vertex.
    static double computeDepth(mStratigrafiaMonteGroup* strat, mRetainingStructureGroup* wall);
    // Segments p-q and r-s within the tolerance; the crossing in `at`.
    static bool intersectSegments(const osg::Vec2d& p, const osg::Vec2d& q, const osg::Vec2d& r, const osg::Vec2d& s,
                                  double tolerance, osg::Vec2d& at);
    // The line of the top (point) layer in the stratigraphy's frame: the profile prolonged to x0
    // (towards the level yTop), each point lowered by the quota.
    static std::vector<osg::Vec2d> topLine(const mPointsArray& profile, double quota, double x0, double yTop,
                                           double lastX);
    // The region cut out of the layers, in the wall's frame; false when none can be made.
    static bool computeClippingPolygon(osg::Vec2dArray& polygon, mRetainingStructureGroup* wall, double extent);
};
