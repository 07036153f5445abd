/*
 * Turns the solver's output into diagrams along the wall and its anchors, and spreads the limit
 * soil reaction over the spring nodes. getData first lays out zero points from the mesh, then
 * writes the solved values into them by index, so the point order must follow the node and element
 * order. The anchors come last, because getAnchorDiag reads the displacements already stored in
 * axialDisp and transDisp. addLimitSoilForces works apart from these diagrams and changes only the
 * force map it is given.
 */
#include "engine/wall/analysis/xResultExtraction.h"

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <algorithm>
#include <cmath>

DastelErrorType xFemResults::getData(const xSheetpilingData& data,
                                     const std::vector<info_Fem_anchor>& femAnchors, xFemData& femData,
                                     xCombRes& out) {
    // The diagrams are filled by push_back, so points left from an earlier call would shift every
    // index used below.
    reset();
    const std::vector<xPoint2d>& nodes = femData.nodes;
    if (nodes.empty())
        return DASTEL_ERR_NO_FEM_NODES;
    const int k0 = femData.getJtsoil();
    const int nodeCount = static_cast<int>(nodes.size());

    // One point per node, the soil reaction from the excavation node down.
    for (int i = 0; i < nodeCount; ++i) {
        const double y = nodes[i].y;
        // In a wall diagram point x is the depth and y the value; start and end negate the depth,
        // as drawing coordinates point upwards.
        for (xDiagram* d : {&axialDisp, &transDisp, &rotation})
            d->points.push_back(diag_Point(y, 0.0));
        // Depths here count from the excavation node: with it at 5000, a node at 6200 gives 1200.
        // A negative k0 leaves the diagram empty.
        if (k0 >= 0 && i >= k0)
            soilReaction.points.push_back(diag_Point(y - nodes[k0].y, 0.0));
    }
    for (xDiagram* d : {&axialDisp, &transDisp, &rotation}) {
        d->start = xPoint2d(0.0, -d->points.front().x);
        d->end = xPoint2d(0.0, -d->points.back().x);
    }
    if (femData.elements.empty())
        return DASTEL_ERR_NO_FEM_ELEMENTS;

    // Two points per element, at its ends.
    for (const xElemData& e : femData.elements)
        for (int n : {e.getStartNode(), e.getEndNode()}) {
            // An element end outside the node list still gets a point, at depth 0, which keeps two
            // points per element for the running index j.
            const double y = (n >= 0 && n < nodeCount) ? nodes[n].y : 0.0;
            for (xDiagram* d : {&axialForce, &shear, &moment})
                d->points.push_back(diag_Point(y, 0.0));
        }
    if (k0 >= 0 && k0 < nodeCount) {
        soilReaction.start = xPoint2d(-nodes[k0].x, -nodes[k0].y);
        soilReaction.end = xPoint2d(-nodes.back().x, -nodes.back().y);
    }
    for (xDiagram* d : {&axialForce, &shear, &moment}) {
        d->start = xPoint2d(0.0, -d->points.front().x);
        d->end = xPoint2d(0.0, -d->points.back().x);
    }

    // The values. The output comes from a solve of this model: one displacement per node and
    // two point records per element; anything beyond the diagrams is left out.
    const std::size_t dispCount = std::min(out.displacements.size(), axialDisp.points.size());
    for (std::size_t i = 0; i < dispCount; ++i) {
        axialDisp.points[i].y = out.displacements[i][0];
        transDisp.points[i].y = out.displacements[i][1];
        rotation.points[i].y = out.displacements[i][2];
    }
    for (std::size_t i = 0; i < soilReaction.points.size(); ++i) {
        // Point i belongs to node k0 + i; a node without a recorded reaction keeps its 0.
        const auto it = out.soilReactions.find(k0 + static_cast<int>(i));
        if (it != out.soilReactions.end())
            soilReaction.points[i].y = it->second.first;
    }
    // j runs on across the beams, so record j fills point j of all three force diagrams.
    std::size_t j = 0;
    for (const xBeamStress& b : out.beamStress)
        for (const xPointStress& p : b.points) {
            if (j >= axialForce.points.size())
                break;
            axialForce.points[j].y = p.N;
            shear.points[j].y = p.T;
            moment.points[j].y = p.M;
            ++j;
        }

    reactions = out.reactions;
    springForces = out.springForces;
    appliedLoads.clear();
    // The node number is replaced by its depth, by which the loads can be placed without the mesh.
    for (const auto& [n, load] : out.appliedLoads)
        appliedLoads.push_back(xFemNodeData_pos((n >= 0 && n < nodeCount) ? nodes[n].y : 0.0, load));
    std::stable_sort(appliedLoads.begin(), appliedLoads.end());

    anchors.resize(femAnchors.size());
    for (std::size_t a = 0; a < femAnchors.size(); ++a)
        getAnchorDiag(data, anchors[a], femAnchors[a]);
    return DASTEL_OK;
}

void xFemResults::getAnchorDiag(const xSheetpilingData& data, AnchorSoll& soll, const info_Fem_anchor& fa) {
    soll.reset();
    // Every FEM anchor carries the index of an input anchor; one that does not has no diagram.
    if (fa.index < 0 || static_cast<std::size_t>(fa.index) >= data.anchors.size())
        return;
    const xAnchor& A = data.anchors[static_cast<std::size_t>(fa.index)];
    soll.anchorId = A.getIdObj();
    const double y0 = fa.y;
    const double alpha = A.getAngleRad();
    const double Lf = A.getFreeLength();
    const double P0 = A.getPreStress();
    double ua = 0.0, ut = 0.0;
    // Without a valid node the displacements stay 0.
    if (fa.node >= 0 && static_cast<std::size_t>(fa.node) < axialDisp.points.size()) {
        ua = axialDisp.points[static_cast<std::size_t>(fa.node)].y;
        ut = transDisp.points[static_cast<std::size_t>(fa.node)].y;
    }
    const double F = fa.get_Force(ua, ut);
    for (xDiagram* d : {&soll.N, &soll.T, &soll.M}) {
        d->start = xPoint2d(0.0, y0);
        // The axis descends at alpha from the head: y0 = -2000, Lf = 10000 and 30 degrees end at
        // (8660, -7000).
        d->end = xPoint2d(Lf * std::cos(alpha), y0 - Lf * std::sin(alpha));
    }
    // The axial force is constant over the free length; x is measured along the anchor here. T and
    // M get a position but no points.
    soll.N.points.push_back(diag_Point(0.0, F + P0));
    soll.N.points.push_back(diag_Point(Lf, F + P0));
}

bool xFemResults::getDispNode(int n, double& ua, double& ut, double& r) const {
    // Zeroed first, so a caller that ignores a false return still reads defined values.
    ua = ut = r = 0.0;
    if (n < 0 || static_cast<std::size_t>(n) >= axialDisp.points.size())
        return false;
    const std::size_t i = static_cast<std::size_t>(n);
    ua = axialDisp.points[i].y;
    ut = i < transDisp.points.size() ? transDisp.points[i].y : 0.0;
    r = i < rotation.points.size() ? rotation.points[i].y : 0.0;
    return true;
}

namespace dastel {

void addLimitSoilForces(const xCombRes&, const std::map<int, NodeModulus>& springs,
                        const xPile_Sheetpiling& wall, std::map<int, Fsoil>& forces) {
    const double s = wall.getSpacing();
    struct Record {
        double e; // negated depth
        double q; // limit soil reaction for one pile
        int node;
    };
    std::vector<Record> records;
    for (const auto& [n, f] : forces) {
        const auto it = springs.find(n);
        if (it == springs.end())
            continue; // the solver builds the spring forces from the spring laws
        const NodeModulus& m = it->second;
        records.push_back({-m.position, getSoilPressure(m, getDyLim(m)) * s, n});
    }
    // Ascending negated depth runs from the deepest node upwards, which makes each L below zero or
    // positive.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.e < b.e; });
    for (std::size_t i = 1; i < records.size(); ++i) {
        const double L = records[i].e - records[i - 1].e;
        const double qa = records[i - 1].q, qb = records[i].q;
        Fsoil& fa = forces[records[i - 1].node];
        Fsoil& fb = forces[records[i].node];
        // Fixed-end forces of a linear load: qa = 10, qb = 20, L = 1000 give 6500 and 8500,
        // together the full 15000. An inner node collects shares from both neighbouring intervals,
        // hence the additions.
        fa[2] += L * (7 * qa + 3 * qb) / 20;
        fa[3] += -L * L * (qa / 20 + qb / 30);
        fb[2] += L * (3 * qa + 7 * qb) / 20;
        fb[3] += L * L * (qb / 20 + qa / 30);
    }
}

} // namespace dastel
