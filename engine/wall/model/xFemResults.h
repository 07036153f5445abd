#pragma once
// The results of one combination as drawn and checked: the wall diagrams, the node maps, the
// applied loads by depth and the anchor diagrams. Filled from the raw FEM output.

#include "engine/wall/model/xDiagram.h"
#include "engine/wall/model/xFemData.h"

#include <map>
#include <vector>

// The action diagrams of one anchor: N, T, M along it.
class AnchorSoll {
public:
    AnchorSoll() = default;
    virtual ~AnchorSoll() = default;

    // id -1, the three diagrams reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    xint64 anchorId = -1; // object id of the anchor
    xDiagram N;
    xDiagram T;
    xDiagram M;
};

class xFemResults {
public:
    xFemResults() = default;
    virtual ~xFemResults() = default;

    // Diagrams reset, maps and lists emptied.
    virtual void reset();

    DASTEL_IO_CLASS()

    // The seven wall diagrams, in stream order. Displacements and rotation: one point per
    // node, abscissa the node's depth. Soil reaction: one point per node from node Jtsoil
    // down, abscissa from that node. Actions: two points per element, at its ends.
    xDiagram axialDisp;    // 1
    xDiagram transDisp;    // 2
    xDiagram rotation;     // 3
    xDiagram soilReaction; // 4
    xDiagram axialForce;   // 5, N
    xDiagram shear;        // 6, T
    xDiagram moment;       // 7, M

    std::map<int, xFemNodeData> reactions;      // as in the raw output
    std::map<int, Fsoil> springForces;          // as in the raw output
    std::vector<xFemNodeData_pos> appliedLoads; // by ascending depth
    std::vector<AnchorSoll> anchors;            // in the model's anchor order
};
