#pragma once
// The data records of the diagrams: one station of a band diagram and the grid of slip-circle
// centres of a safety-factor map.

#include <osg/Vec2d>
#include <osg/Vec3f>

#include <vector>

// One station of a band diagram: the value, the station on the diagram's axis and the direction
// in which the value is laid off. The tip of the station is position + scale · value ·
// direction (single precision), so the direction need not be of unit length. All zeros when new.
struct mDiagramValue {
    double value = 0.0;
    osg::Vec3f position{0.0f, 0.0f, 0.0f};
    osg::Vec3f direction{0.0f, 0.0f, 0.0f};
};

// The centre grid of a safety-factor map: (nxSteps + 1) · (nySteps + 1) centres stored x fastest
// (column ix, row iy at centers[ix + iy · (nxSteps + 1)]), the first being the grid's origin and
// the others `step` apart.
struct mcentergriddata {
    std::vector<osg::Vec2d> centers;
    int nxSteps = 0;
    int nySteps = 0;
    double step = 0.0;
};
