#pragma once
// The renderers of the soil layers and of the groundwater, and the info text of a soil layer.
//
// Each renderer draws its object's clipped boundary (mGeometricVolumeGroup::getClippedBoundary),
// in the object's frame: the 2D renderers each polygon as a filled face with a dark outline,
// the 3D renderers each polygon extruded along -z by the object's out-of-plane width into a
// prism. A null polygon and one of fewer than four points are skipped. The faces take the
// object's shared colour array, so a new object colour shows without a rebuild; the outlines
// are dark grey wire frames of the same primitives, pulled towards the viewer by a polygon
// offset. Faces are tessellated (winding rule odd), so concave outlines fill correctly.
//
// The renderers keep nothing between rebuilds: every node they show is made by the last
// rebuildGeometry.

#include "plugins/Lorvin/mLorvinClass.h"
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"
#include "family/ui/mInfoRenderer.h"

#include <string>

// A soil layer (any mStratoBaseGroup) in the 3D view.
class mStratoGroup3DRenderer : public m3DBaseRenderer {
    LORVIN_CLASS(mStratoGroup3DRenderer, m3DBaseRenderer, 1)

public:
    mStratoGroup3DRenderer();
    mStratoGroup3DRenderer(const mStratoGroup3DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mStratoGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// A soil layer in the section views.
class mStratoGroup2DRenderer : public m2DBaseRenderer {
    LORVIN_CLASS(mStratoGroup2DRenderer, m2DBaseRenderer, 1)

public:
    mStratoGroup2DRenderer();
    mStratoGroup2DRenderer(const mStratoGroup2DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mStratoGroup2DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// The groundwater (mGroundwaterGroup) in the 3D view: translucent prisms, no outline.
class mGroundwaterGroup3DRenderer : public m3DBaseRenderer {
    LORVIN_CLASS(mGroundwaterGroup3DRenderer, m3DBaseRenderer, 1)

public:
    mGroundwaterGroup3DRenderer();
    mGroundwaterGroup3DRenderer(const mGroundwaterGroup3DRenderer& source,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mGroundwaterGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// The groundwater in the section views: blended faces drawn after the opaque scene and over it.
class mGroundwaterGroup2DRenderer : public m2DBaseRenderer {
    LORVIN_CLASS(mGroundwaterGroup2DRenderer, m2DBaseRenderer, 1)

public:
    mGroundwaterGroup2DRenderer();
    mGroundwaterGroup2DRenderer(const mGroundwaterGroup2DRenderer& source,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mGroundwaterGroup2DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// The info text of a soil layer (mStratoTerrenoGroup) with a live soil, four lines:
//   "Gamma = <unit weight> Kg/mc", "c = <cohesion> Kg/cmq", "phi = <friction angle> °",
//   "delta = <soil-wall friction angle> °"
// the values as stored, in the default format of a standard output string stream (six
// significant digits) in the classic locale; the degree sign in UTF-8. Empty otherwise.
class mTerrenoInfoRendererCB : public mInfoRendererCallBack {
    KESTRUM_DECLARE(mTerrenoInfoRendererCB, mInfoRendererCallBack, 1)

public:
    mTerrenoInfoRendererCB();
    ~mTerrenoInfoRendererCB() override;

    std::string getInfoString(mInfoRenderer* renderer, iGeometricGroup* object) override;
};
