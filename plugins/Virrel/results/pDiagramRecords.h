#pragma once
// The drawable records of the result diagrams: one diagram along a base line, and the
// resultant force of one pressure diagram. Lengths in model units (metres).

#include <osg/Vec3d>
#include <osg/Vec3f>

#include <string>
#include <vector>

namespace virrel {

struct DiagramRecord {
    osg::Vec3f start;              // start of the base line
    osg::Vec3f end;                // end of the base line
    std::vector<double> positions; // along the base line, from its start
    std::vector<double> values;    // one per position
    bool flipped = false;          // values drawn to the right of start → end
    std::string xLabel;
    std::string yLabel;
    std::string valueLabel;
    std::string title;
    bool mainTable = false;
};

struct ResultantRecord {
    osg::Vec3d point; // application point
    osg::Vec3d force;
};

} // namespace virrel
