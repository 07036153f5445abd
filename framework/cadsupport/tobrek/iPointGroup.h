#pragma once
// The point primitive: the origin of the object's own frame, so its placement is the point. It
// has no data of its own and no edit handler; it is moved through its placement.
//
// iPointGroupRenderer draws a marker of constant size in pixels that always faces the viewer: a
// filled square 6 pixels wide in the point's colour, a black outline and a cross whose arms reach
// 8 pixels, and a single GL_POINTS vertex at the origin, the only part that snapping finds. The
// outline geode and the point geode are shared by every point in the process (made by the first
// rebuild of a point, released when the library is unloaded); each renderer has its own
// auto-transform with its own square geode, coloured by its object's shared colour array, so
// that every square shows the colour of its own point.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include <osg/ref_ptr>

namespace osg {
class AutoTransform;
class Geode;
class Geometry;
} // namespace osg

class TOBREK_EXPORT iPointGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iPointGroup, iPrimitiveGroup, 1)

public:
    // Opaque white.
    iPointGroup();
    iPointGroup(const iPointGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Nothing: a point needs none of the geometric group's set-up beyond its construction.
    void initialize() override;

protected:
    ~iPointGroup() override;
};

class TOBREK_EXPORT iPointGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iPointGroupRenderer, iGeometryRenderer, 1)

public:
    iPointGroupRenderer();
    iPointGroupRenderer(const iPointGroupRenderer& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // One iPointEntity at the origin in the point's colour.
    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

    // The shared outline and point geodes; null before the first rebuild of a point.
    static osg::Geode* sharedOutlineGeode();
    static osg::Geode* sharedPointGeode();
    // This renderer's marker and square; null before its first rebuild.
    osg::AutoTransform* getMarker() const { return _marker.get(); }
    osg::Geode* getSquareGeode() const { return _square.get(); }

protected:
    ~iPointGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;

private:
    osg::ref_ptr<osg::AutoTransform> _marker;
    osg::ref_ptr<osg::Geode> _square;
    osg::ref_ptr<osg::Geometry> _squareGeometry;
};
