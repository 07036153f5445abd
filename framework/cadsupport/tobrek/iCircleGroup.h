#pragma once
// The circle primitive: a circle of "radius" about the object's origin in its local XY plane;
// the object's placement puts it into the model.
//
// - iCircleGroup: the document object. Record: the radius as a double. Its slot corrects a
//   negative radius to 0 (a nested pass of the property pattern) and rebuilds the drawing.
// - iCircleGroupHandler: one handle at (radius, 0, 0); dragging it sets the radius to the
//   distance of the new position from the origin. Not removable.
// - iCircleGroupRenderer: the outline at 48 segments a full turn, one polygon drawn in line
//   mode; a circle without radius is one point at its origin. As entities one iCircleEntity
//   (centre, radius, 8 segments), also for radius 0.
//
// The regular polygon derives from the circle and draws with the circle renderer's makeCircle.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

namespace osg {
class Geode;
}

class TOBREK_EXPORT iCircleGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iCircleGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(double, radius)

public:
    // Radius 0, colour (0, 0.1, 0.1, 1).
    iCircleGroup();
    iCircleGroup(const iCircleGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotradiusChanged(Kestrum* sender, double value);

protected:
    ~iCircleGroup() override;

private:
    static void registerProperties();
};

class TOBREK_EXPORT iCircleGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iCircleGroupHandler, iGeometryHandler, 1)

public:
    iCircleGroupHandler();
    iCircleGroupHandler(const iCircleGroupHandler& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    bool canDeleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iCircleGroupHandler() override;
};

class TOBREK_EXPORT iCircleGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iCircleGroupRenderer, iGeometryRenderer, 1)

public:
    iCircleGroupRenderer();
    iCircleGroupRenderer(const iCircleGroupRenderer& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iCircleGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;

    // A new geode (not attached) with the outline of the circle at `segments` segments a full
    // turn: the k + 2 points of the arc builder about the origin (the first repeated) as one
    // GL_POLYGON in line mode, normal (0, 0, 1); when the builder refuses (no radius, fewer
    // than 3 segments), the origin as one GL_POINTS vertex. Coloured by the object's shared
    // colour array.
    osg::Geode* makeCircle(iCircleGroup* object, int segments);
};
