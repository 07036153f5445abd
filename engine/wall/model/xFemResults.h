#pragma once
// The results of one combination as drawn and checked: the wall diagrams, the node maps, the
// applied loads by depth and the anchor diagrams. Filled from the raw FEM output.

#include "dastel_export.h"

#include "engine/wall/model/xDiagram.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xParaError.h"

#include <map>
#include <vector>

// The action diagrams of one anchor: N, T, M along it.
class DASTEL_EXPORT AnchorSoll {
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

class info_Fem_anchor;
class xSheetpilingData;

class DASTEL_EXPORT xFemResults {
public:
    xFemResults() = default;
    virtual ~xFemResults() = default;

    // Diagrams reset, maps and lists emptied.
    virtual void reset();

    DASTEL_IO_CLASS()

    // Fills the results from the raw output of a solve of the same FEM model: the diagrams,
    // the node maps, the applied loads by depth and one diagram set per FEM anchor. 7 for a
    // model without nodes, 8 for one without elements (the results then stay partly filled).
    DastelErrorType getData(const xSheetpilingData& data, const std::vector<info_Fem_anchor>& femAnchors,
                            xFemData& femData, xCombRes& out);
    // The diagrams of one anchor: base line along its free length from its head, the anchor
    // force (from the head node's displacements, plus the prestress) constant along it.
    void getAnchorDiag(const xSheetpilingData& data, AnchorSoll& soll, const info_Fem_anchor& fa);
    // The axial and transverse displacement and the rotation of node n; false and zeros for a
    // node outside the results (-1 stands for no node).
    bool getDispNode(int n, double& ua, double& ut, double& r) const;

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
