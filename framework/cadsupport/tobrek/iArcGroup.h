#pragma once
// The arc primitive: a circular arc of "radius" about the object's origin in its local XY plane,
// counter-clockwise from "startangle" to "endangle" (degrees). Drawn from startangle - 360 when
// the start angle is the greater one, so 350 to 10 is the 20 degrees through 0.
//
// - iArcGroup: the document object. Record: radius, startangle, endangle as doubles. The
//   slots correct what is stored: a negative radius becomes 0; an angle outside 0..360 is
//   wrapped into it (360 stays 360, 720 becomes 0, -30 becomes 330), each correction a nested
//   pass of the property pattern.
// - iArcGroupHandler: handle 0 at the start, handle 1 at the end; dragging one sets that angle
//   to the polar angle of the position (the origin gives -90, stored as 270).
// - iArcGroupRenderer: the arc tessellated at 30 segments a full turn as a line strip, or, when
//   it spans less than one segment or has no radius, the segment from the start point to the
//   end point. As entities one iPolygonEntity of the arc's points; an arc shorter than one
//   segment gives its chord (two points); a zero span or a zero radius gives nothing.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

class TOBREK_EXPORT iArcGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iArcGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(double, radius)
    KESTRUM_PROPERTY(double, startangle)
    KESTRUM_PROPERTY(double, endangle)

public:
    // Radius 0, 0 to 360 degrees, colour (0, 0.1, 0.1, 1).
    iArcGroup();
    iArcGroup(const iArcGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The drawing angles in radians: start (startangle - 360 when above endangle) and end.
    void getDrawingAngles(double& start, double& end) const;
    // The arc's points about the origin at 30 segments a full turn; false, `points` untouched,
    // when the span is below one segment or the radius is not positive.
    bool tessellate(osg::Vec3Array& points) const;

    void slotradiusChanged(Kestrum* sender, double value);
    void slotstartangleChanged(Kestrum* sender, double value);
    void slotendangleChanged(Kestrum* sender, double value);

protected:
    ~iArcGroup() override;

private:
    static void registerProperties();
    void connectSlots();
};

class TOBREK_EXPORT iArcGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iArcGroupHandler, iGeometryHandler, 1)

public:
    iArcGroupHandler();
    iArcGroupHandler(const iArcGroupHandler& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    bool canDeleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iArcGroupHandler() override;
};

class TOBREK_EXPORT iArcGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iArcGroupRenderer, iGeometryRenderer, 1)

public:
    iArcGroupRenderer();
    iArcGroupRenderer(const iArcGroupRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iArcGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};
