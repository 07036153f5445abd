#pragma once
// The line primitive: one straight segment from p1 to p2 in the object's own frame; the
// placement puts it into the model. The line tool makes p1 the origin and p2 a point of the
// local x axis, with the frame along the segment.
//
// - iLineGroup: the document object. Storing an end point does not rebuild the drawing: who
//   changes an end point asks for the rebuild (the editing framework after each handle move,
//   the line tool after each change). Record: p1.x, p1.y, p1.z, p2.x, p2.y, p2.z as doubles
//   (floats widened); read back narrowed to float through set_p1 and set_p2.
// - iLineGroupHandler: handle 0 is p1, handle 1 is p2; neither can be deleted.
// - iLineGroupRenderer: one GL_LINES segment [p1, p2] in the object's shared colour, no normal;
//   as entities one iLineEntity from p1 to p2.
// - iPropertyEditorLineGCb: hides "p1" and "p2" in the property grid (state 1).

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include <osg/Vec3f>

class TOBREK_EXPORT iLineGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iLineGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(osg::Vec3f, p1)
    KESTRUM_PROPERTY(osg::Vec3f, p2)

public:
    // Both points at the origin (no signal), colour (0, 0.1, 0.1, 1).
    iLineGroup();
    // The primitive part, then p1 and p2 through their setters.
    iLineGroup(const iLineGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iLineGroup() override;

private:
    static void registerProperties();
};

class TOBREK_EXPORT iLineGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iLineGroupHandler, iGeometryHandler, 1)

public:
    iLineGroupHandler();
    iLineGroupHandler(const iLineGroupHandler& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Two entries, p1 and p2; false and the array untouched for an object that is no line.
    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    // 0: set_p1, 1: set_p2; any other index or object changes nothing.
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    // False for every handle.
    bool canDeleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iLineGroupHandler() override;
};

class TOBREK_EXPORT iLineGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iLineGroupRenderer, iGeometryRenderer, 1)

public:
    iLineGroupRenderer();
    iLineGroupRenderer(const iLineGroupRenderer& source,
                       const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iLineGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

class TOBREK_EXPORT iPropertyEditorLineGCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(iPropertyEditorLineGCb, iPropertyEditorCallBack, 1)

public:
    iPropertyEditorLineGCb();
    ~iPropertyEditorLineGCb() override;

    // 1 (hidden) for "p1" and "p2", 0 for every other property.
    unsigned int getState(const iClass* objectClass, const iProperty* property,
                          const std::vector<Kestrum*>& objects) const override;
};
