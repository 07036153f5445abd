#pragma once
// The regular polygon: a circle primitive with a number of sides "nsegs", the polygon inscribed
// in the circle of the radius, one corner on the local x axis.
//
// - iNGonsGroup: the document object. Record: nsegs as an int, after the circle's radius. Its
//   slot raises nsegs below 3 to 3 (a nested pass of the property pattern) and rebuilds. It has
//   no edit handles: no handler is bound to its class.
// - iNGonsGroupRenderer: the circle renderer's outline built with nsegs segments; as entities
//   one iPolygonEntity through the n corners and the first corner again (n + 1 points; without
//   radius the two-point polyline at the centre), so that every consumer of the line output
//   gets the polygon itself and never a circle.

#include "framework/cadsupport/tobrek/iCircleGroup.h"

class TOBREK_EXPORT iNGonsGroup : public iCircleGroup {
    TOBREK_CLASS(iNGonsGroup, iCircleGroup, 1)
    KESTRUM_PROPERTY(int, nsegs)

public:
    // Radius 0, 5 sides.
    iNGonsGroup();
    iNGonsGroup(const iNGonsGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The corners about the origin, the first repeated at the end (nsegs + 1 points); false,
    // `points` untouched, without radius or when the outline cannot be built.
    bool corners(osg::Vec3Array& points) const;

    void slotnsegsChanged(Kestrum* sender, int value);

protected:
    ~iNGonsGroup() override;

private:
    static void registerProperties();
};

class TOBREK_EXPORT iNGonsGroupRenderer : public iCircleGroupRenderer {
    TOBREK_CLASS(iNGonsGroupRenderer, iCircleGroupRenderer, 1)

public:
    iNGonsGroupRenderer();
    iNGonsGroupRenderer(const iNGonsGroupRenderer& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iNGonsGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};
