#pragma once
// The base of the family's objects that occupy a region of the section: soil layers, the
// groundwater, retaining structures.
//  - The boundary: a closed outline in the object's frame (points in order, the first not
//    repeated). setBoundary() stores it and asks for a rebuild of the object (updateGeometry
//    with force false: inside a geometrics layer the rebuild is carried out at the layer's next
//    frame), so the drawing follows the boundary the geometry callbacks leave.
//  - The clipped boundary: what is left of the boundary after the neighbours are cut away, zero
//    or more polygons that the callbacks empty and refill in place.
//  - The out-of-plane width, metres (1 for a new object).
//  - getFemElements(): the object's beam elements for the calculation; none here (false).
//  - getReferenceLine(): the line in the object's frame along which loads on the object are
//    placed; none here (false). Layers give their top profile, walls their line from the top
//    point to the key point.
// Boundaries are derived data and are not stored.
//
// The record (class version 1): the width as a double.

#include "framework/scene/document/iGeometricGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/Array>
#include <osg/Vec3d>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <string>
#include <vector>

// A beam element set of the calculation: a name and points taken in pairs as segments.
struct FERROW_EXPORT mFemElement {
    std::string name;
    std::vector<osg::Vec3f> points;
};

class FERROW_EXPORT mGeometricVolumeGroup : public iGeometricGroup {
    FERROW_CLASS(mGeometricVolumeGroup, iGeometricGroup, 1)

public:
    using Boundary = std::vector<osg::Vec3d>;
    using ClippedBoundary = std::vector<osg::ref_ptr<osg::Vec3dArray>>;

    mGeometricVolumeGroup();
    // Boundary, clipped boundary and width are copied (the polygons are shared).
    mGeometricVolumeGroup(const mGeometricVolumeGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const Boundary& getBoundary() const { return _boundary; }
    void setBoundary(const Boundary& boundary);
    ClippedBoundary& getClippedBoundary() { return _clipped; }
    const ClippedBoundary& getClippedBoundary() const { return _clipped; }

    double getWidth() const { return _width; }
    void setWidth(double width) { _width = width; }

    virtual bool getFemElements(std::vector<mFemElement>& elements);
    // The placement line of loads, at least two points, in the object's frame; false for none.
    virtual bool getReferenceLine(std::vector<osg::Vec3d>& line) const;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mGeometricVolumeGroup() override;

private:
    Boundary _boundary;
    ClippedBoundary _clipped;
    double _width = 1.0;
};
