#pragma once
// The base of every retaining structure of the family (the product's wall derives from it): a
// volume whose boundary outlines the structure in its own frame, with the excavation level, in
// metres, measured from the head of the structure: 0 at the head, negative below it.
//
// checkDepth() examines the level: a finite level at or below the head is accepted as it is
// (true); any other level (above the head, not a number, infinite) is set to 0 and the answer
// is false. Right after a correction the next call answers true.
//
// Two vertices of the boundary name the structure's line: the top point (the head) and the key
// point (the toe). Subclasses say which by getTopPointIndex() and getKeyPointIndex(); the base
// names none (-1). getTopPoint() is the top vertex, the origin when the index names no vertex;
// getKeyPoint() gives the key vertex and is false when the index names no vertex. Loads on the
// structure are placed along the line from the top point to the key point.
//
// getLength() is the structure's length along the out-of-plane direction, in metres: 0 here;
// a wall of piles answers number of piles × pile spacing.
//
// The record (class version 1): the excavation level as a double.

#include "family/model/mGeometricVolumeGroup.h"

class FERROW_EXPORT mRetainingStructureGroup : public mGeometricVolumeGroup {
    FERROW_CLASS(mRetainingStructureGroup, mGeometricVolumeGroup, 1)

public:
    // Excavation level 0 (at the head), empty boundary.
    mRetainingStructureGroup();
    mRetainingStructureGroup(const mRetainingStructureGroup& source,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    double getExcavationLevel() const { return _excavationLevel; }
    void setExcavationLevel(double level) { _excavationLevel = level; }

    // True when the level is acceptable as it stands; otherwise it is reset to 0 and the
    // answer is false.
    virtual bool checkDepth();

    virtual double getLength() const;
    virtual int getTopPointIndex() const;
    virtual int getKeyPointIndex() const;
    virtual osg::Vec3d getTopPoint() const;
    bool getKeyPoint(osg::Vec3d& point) const;

    // Top point, then key point, when both name vertices.
    bool getReferenceLine(std::vector<osg::Vec3d>& line) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mRetainingStructureGroup() override;

private:
    bool vertex(int index, osg::Vec3d& point) const;

    double _excavationLevel = 0.0;
};
