#pragma once
// The rectangle primitive: axis-aligned in the object's local frame, one corner at the origin
// and the opposite corner at (base, height); the object's placement puts it into the model.
//
// - iRectangleGroup: the document object. Record: base, height as doubles. Its slots correct
//   a negative size to 0 (a nested pass of the property pattern) and rebuild.
// - iRectangleGroupHandler: one handle at (base, height, 0); dragging it sets base to x and
//   height to y of the new position (a corner dragged across an axis collapses onto it).
//   Not removable.
// - iRectangleGroupRenderer: the four corners as one GL_QUADS in line mode; as entities one
//   iQuadEntity of the four corners and the first again.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

class TOBREK_EXPORT iRectangleGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iRectangleGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(double, base)
    KESTRUM_PROPERTY(double, height)

public:
    // 1 by 1, colour (0, 0.1, 0.1, 1).
    iRectangleGroup();
    iRectangleGroup(const iRectangleGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotbaseChanged(Kestrum* sender, double value);
    void slotheightChanged(Kestrum* sender, double value);

protected:
    ~iRectangleGroup() override;

private:
    static void registerProperties();
    void connectSlots();
};

class TOBREK_EXPORT iRectangleGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iRectangleGroupHandler, iGeometryHandler, 1)

public:
    iRectangleGroupHandler();
    iRectangleGroupHandler(const iRectangleGroupHandler& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    bool canDeleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iRectangleGroupHandler() override;
};

class TOBREK_EXPORT iRectangleGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iRectangleGroupRenderer, iGeometryRenderer, 1)

public:
    iRectangleGroupRenderer();
    iRectangleGroupRenderer(const iRectangleGroupRenderer& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iRectangleGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};
