#pragma once
// The curve primitive: a polyline whose vertices are control points, drawn as the spline of
// iSpline through them ("interpolated", a cubic spline open or closed) or near them (an
// approximating spline, closed or not alike). Edited with the polyline's vertex handles.
//
// - iCurveGroup: the polyline's record, then the bool "interpolated". Switching "interpolated"
//   rebuilds the drawing as switching "closed" does.
// - iCurveGroupRenderer: the spline at 12 samples per piece as separate GL_LINES segments;
//   nothing below two control points. As entities one iPolygonEntity of the evaluated points.

#include "framework/cadsupport/tobrek/iPolygonGroup.h"

class TOBREK_EXPORT iCurveGroup : public iPolygonGroup {
    TOBREK_CLASS(iCurveGroup, iPolygonGroup, 1)
    KESTRUM_PROPERTY(bool, interpolated)

public:
    // Interpolated, closed, colour (0, 0.1, 0.1, 1).
    iCurveGroup();
    iCurveGroup(const iCurveGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The spline with `segments` samples per piece, in the local frame; null for at most one
    // control point or no segment. The caller owns the new array.
    osg::Vec3Array* evaluateCurveGeometry(int segments);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iCurveGroup() override;

private:
    static void registerProperties();
};

class TOBREK_EXPORT iCurveGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iCurveGroupRenderer, iGeometryRenderer, 1)

public:
    iCurveGroupRenderer();
    iCurveGroupRenderer(const iCurveGroupRenderer& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iCurveGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};
