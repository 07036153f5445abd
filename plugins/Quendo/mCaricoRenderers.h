#pragma once
// The renderers of the six load kinds, in pairs: a 3D class over the load renderer base and a
// 2D class derived from it that builds exactly the same nodes, with render mask 32 and depth
// testing switched off (protected) on its own node, so that the section views show the loads
// over the model.
//
// Everything is drawn in the load's frame (x, y the section plane, z across it); a target of
// depth D spans z from 0 to -D. Each rebuild reads the display scale of its kind from the
// settings layer (displayScale) and builds its nodes anew, except three nodes that are built
// on first use and shared for the life of the process: the head of the linear load's outer
// arrows, the point load's cone and the base's small arrow head (GUI thread only).
//
//  - Linear load: two outer arrows at both faces of the target, nine inner arrows across its
//    depth, a top plate and a translucent sheet, along the force, at length
//    max(|F| s, 0.25).
//  - Point load: a white cone and a shaft in the load's colour, at mid-depth, at length
//    max(|F| s, 0.5).
//  - Strip and uniform loads: the target stratum's profile, clipped to the strip and sampled,
//    with one arrow head per sample, a sloping top line, two end faces and a translucent solid.
//    Nothing is drawn on a target that is not a stratum, or when the samples span no width.
//  - Couples: the base's curved arrow of radius max(|M| s, 0.1), turned over about y for a
//    negative couple, and a point marker ("iPointGroup", when that class is registered); the
//    distributed couple adds a translucent band across the whole depth.
// The linear, point and couple renderers also draw the beams of their target.

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"

#include <osg/Array>
#include <osg/Vec2d>

#include <string>
#include <vector>

namespace osg {
class Group;
}

namespace quendo {
// The display scale stored under `key`: the double property of that name of the settings
// layer's node of the same name; `fallback` when the node or the property is missing or the
// property is not a double.
double displayScale(const std::string& key, double fallback);
} // namespace quendo

// ---- linear loads --------------------------------------------------------------------------

class mCaricoLineareGroup3DRenderer : public mCaricoGroup3DRenderer {
    QUENDO_CLASS(mCaricoLineareGroup3DRenderer, mCaricoGroup3DRenderer, 1)

public:
    mCaricoLineareGroup3DRenderer();
    mCaricoLineareGroup3DRenderer(const mCaricoLineareGroup3DRenderer& source,
                                  const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoLineareGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
    // One outer arrow: the shared head (tip at the origin, opening to +y) and a shaft of the
    // width from the head's base to `length`; blending off, protected.
    osg::Group* buildExternalArrow(double width, double length);
};

class mCaricoLineareGroup2DRenderer : public mCaricoLineareGroup3DRenderer {
    QUENDO_CLASS(mCaricoLineareGroup2DRenderer, mCaricoLineareGroup3DRenderer, 1)

public:
    mCaricoLineareGroup2DRenderer();
    mCaricoLineareGroup2DRenderer(const mCaricoLineareGroup2DRenderer& source,
                                  const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoLineareGroup2DRenderer() override;
};

// ---- point loads ---------------------------------------------------------------------------

class mCaricoPuntiformeGroup3DRenderer : public mCaricoGroup3DRenderer {
    QUENDO_CLASS(mCaricoPuntiformeGroup3DRenderer, mCaricoGroup3DRenderer, 1)

public:
    mCaricoPuntiformeGroup3DRenderer();
    mCaricoPuntiformeGroup3DRenderer(const mCaricoPuntiformeGroup3DRenderer& source,
                                     const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoPuntiformeGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// In the opaque render bin.
class mCaricoPuntiformeGroup2DRenderer : public mCaricoPuntiformeGroup3DRenderer {
    QUENDO_CLASS(mCaricoPuntiformeGroup2DRenderer, mCaricoPuntiformeGroup3DRenderer, 1)

public:
    mCaricoPuntiformeGroup2DRenderer();
    mCaricoPuntiformeGroup2DRenderer(const mCaricoPuntiformeGroup2DRenderer& source,
                                     const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoPuntiformeGroup2DRenderer() override;
};

// ---- strip and uniform loads ---------------------------------------------------------------

class mCaricoNastriformeBaseGroup3DRenderer : public mCaricoGroup3DRenderer {
    QUENDO_CLASS(mCaricoNastriformeBaseGroup3DRenderer, mCaricoGroup3DRenderer, 1)

public:
    mCaricoNastriformeBaseGroup3DRenderer();
    mCaricoNastriformeBaseGroup3DRenderer(const mCaricoNastriformeBaseGroup3DRenderer& source,
                                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoNastriformeBaseGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
    // One end face along local +x from 0 to `depth`: arrow heads on the feet, shafts up to
    // `height` and the top line; empty when |depth| gives no sampling interval.
    osg::Group* buildFace(double height, double depth);
    // The translucent solid over `profile`, from z = 0 to z = depth, its top from startHeight
    // to endHeight above the profile; no bottom face. The colours are bound to the whole
    // geometry.
    osg::Group* buildExtrudedGeometry(const std::vector<osg::Vec2d>& profile, osg::Vec4Array* colours,
                                      double depth, double startHeight, double endHeight);
};

class mCaricoNastriformeBaseGroup2DRenderer : public mCaricoNastriformeBaseGroup3DRenderer {
    QUENDO_CLASS(mCaricoNastriformeBaseGroup2DRenderer, mCaricoNastriformeBaseGroup3DRenderer, 1)

public:
    mCaricoNastriformeBaseGroup2DRenderer();
    mCaricoNastriformeBaseGroup2DRenderer(const mCaricoNastriformeBaseGroup2DRenderer& source,
                                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCaricoNastriformeBaseGroup2DRenderer() override;
};

// ---- couples -------------------------------------------------------------------------------

class mCoppiaConcentrataGroup3DRenderer : public mCaricoGroup3DRenderer {
    QUENDO_CLASS(mCoppiaConcentrataGroup3DRenderer, mCaricoGroup3DRenderer, 1)

public:
    mCoppiaConcentrataGroup3DRenderer();
    mCoppiaConcentrataGroup3DRenderer(const mCoppiaConcentrataGroup3DRenderer& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCoppiaConcentrataGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

// In the opaque render bin.
class mCoppiaConcentrataGroup2DRenderer : public mCoppiaConcentrataGroup3DRenderer {
    QUENDO_CLASS(mCoppiaConcentrataGroup2DRenderer, mCoppiaConcentrataGroup3DRenderer, 1)

public:
    mCoppiaConcentrataGroup2DRenderer();
    mCoppiaConcentrataGroup2DRenderer(const mCoppiaConcentrataGroup2DRenderer& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCoppiaConcentrataGroup2DRenderer() override;
};

class mCoppiaDistribuitaGroup3DRenderer : public mCaricoGroup3DRenderer {
    QUENDO_CLASS(mCoppiaDistribuitaGroup3DRenderer, mCaricoGroup3DRenderer, 1)

public:
    mCoppiaDistribuitaGroup3DRenderer();
    mCoppiaDistribuitaGroup3DRenderer(const mCoppiaDistribuitaGroup3DRenderer& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCoppiaDistribuitaGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

class mCoppiaDistribuitaGroup2DRenderer : public mCoppiaDistribuitaGroup3DRenderer {
    QUENDO_CLASS(mCoppiaDistribuitaGroup2DRenderer, mCoppiaDistribuitaGroup3DRenderer, 1)

public:
    mCoppiaDistribuitaGroup2DRenderer();
    mCoppiaDistribuitaGroup2DRenderer(const mCoppiaDistribuitaGroup2DRenderer& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCoppiaDistribuitaGroup2DRenderer() override;
};
