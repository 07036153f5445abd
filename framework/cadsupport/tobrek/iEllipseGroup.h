#pragma once
// The ellipse primitive: centred at the object's origin, semi-axis "semiaxis1" along local X
// and "semiaxis2" along local Y; the object's placement puts it into the model.
//
// - iEllipseGroup: the document object. Record: semiaxis1, semiaxis2 as doubles. Its slots
//   correct a negative semi-axis to 0 (a nested pass of the property pattern) and rebuild.
// - iEllipseGroupHandler: handle 0 at (semiaxis1, 0, 0), handle 1 at (0, semiaxis2, 0);
//   dragging handle 0 sets semiaxis1 to |x| of the new position, handle 1 semiaxis2 to |y|.
//   Not removable.
// - iEllipseGroupRenderer: the outline at 30 segments a full turn (32 points, the first one
//   repeated twice at the end), one polygon drawn in line mode; as entities one iPolygonEntity
//   of the same 32 points. An ellipse with a semi-axis of 0 draws nothing and has no entity.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

class TOBREK_EXPORT iEllipseGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iEllipseGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(double, semiaxis1)
    KESTRUM_PROPERTY(double, semiaxis2)

public:
    // Both semi-axes 0, colour (0, 0.1, 0.1, 1).
    iEllipseGroup();
    iEllipseGroup(const iEllipseGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The outline about the origin (32 points); false, `points` untouched, when a semi-axis is 0.
    bool outline(osg::Vec3Array& points) const;

    void slotsemiaxis1Changed(Kestrum* sender, double value);
    void slotsemiaxis2Changed(Kestrum* sender, double value);

protected:
    ~iEllipseGroup() override;

private:
    static void registerProperties();
    void connectSlots();
};

class TOBREK_EXPORT iEllipseGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iEllipseGroupHandler, iGeometryHandler, 1)

public:
    iEllipseGroupHandler();
    iEllipseGroupHandler(const iEllipseGroupHandler& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    bool canDeleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iEllipseGroupHandler() override;
};

class TOBREK_EXPORT iEllipseGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iEllipseGroupRenderer, iGeometryRenderer, 1)

public:
    iEllipseGroupRenderer();
    iEllipseGroupRenderer(const iEllipseGroupRenderer& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iEllipseGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};
