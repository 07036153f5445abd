#pragma once
// The model of one calculation, built once before the combinations are solved: the
// stratigraphy along the wall, the beam model and its anchors. Depths are measured downwards
// from the wall head (positive); levels (polygons, water level, anchor y) have 0 at the wall
// head and are negative below it.

#include "dastel_export.h"

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xRestriction.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>

#include <vector>

class xSheetpilingData;

// One crossing of the probe line with a polygon edge.
class DASTEL_EXPORT EdgeCrossing {
public:
    arma::Col<double>::fixed<2> edgeStart;
    arma::Col<double>::fixed<2> edgeEnd;
    arma::Col<double>::fixed<2> point;
};

class DASTEL_EXPORT xSheetpilingModel {
public:
    xSheetpilingModel() = default;
    virtual ~xSheetpilingModel() = default;

    // No layers, FEM data reset, no anchors.
    virtual void reset();

    // The horizontal layers along the wall, top to bottom, split at the excavation depth, the
    // wall toe, the anchors, constraints and springs and at the water table, each
    // discretized with the spring step. Those depths closer than the level tolerance are one
    // depth (levelTolerance). The regions are taken in the order of their top levels, however
    // they are listed. 4 when a soil region does not cross the wall's vertical twice (the
    // layers of the regions listed before it stay).
    DastelErrorType create_Stratigraphy(xSheetpilingData* data);
    // The beam model: a node at every discretization point down to the toe, the constraints
    // and springs at their nodes (the nearest node within the level tolerance, else an
    // element split), the anchors with their stiffness per pile (anchors within the level
    // tolerance of one another share a node), the node at the excavation level. 5 without a
    // wall, 23 without its section, 36 for an anchor without free length, 37 for a wall of no
    // piles with anchors, 6 when no node lies at the excavation depth. Follows
    // create_Stratigraphy.
    DastelErrorType create_FemModel(xSheetpilingData* data);

    // Splits layer at depth d when d lies strictly inside it: the upper part goes to the
    // layers (through insert_WaterTable), layer becomes the lower part with angle 0.
    bool splitLayer(double d, xWaterTable& waterTable, xSoilLayer& layer);
    // Splits off the part above a defined water table, marks the layer under water when it
    // reaches below the table, discretizes and appends what there is.
    void insert_WaterTable(xWaterTable& waterTable, xSoilLayer& layer);
    // Inserts a node at depth y inside element e; the later nodes, the map keys above it and
    // the discretization points follow.
    void splitBeam(int e, double y);
    // The node at the constraint's position (split in when needed) gets its imposed
    // displacements (type 0) or added springs (type 1); outside the beam it is ignored. A node
    // within tol of the position is taken (create_FemModel passes the level tolerance; 0.001
    // without it).
    void applyConstraints(int type, const xConstraint& c);
    void applyConstraints(int type, const xConstraint& c, double tol);
    // Type 0: P0 = -vertical (the axial degree of freedom points down), P1 = horizontal,
    // P2 = rotation, each when active; type 1 adds the active values to S0, S1, S2.
    void applyConstrToNode(int type, int node, const xConstraint& c);
    // The first node within the point tolerance of (x, y); -1 when none.
    int findFemNode(double x, double y) const;

    std::vector<xSoilLayer> layers;
    xFemData femData;
    std::vector<info_Fem_anchor> femAnchors;
};

namespace dastel {

// Depths that need a node and lie closer than this are one depth, so that no element shorter
// than it is built: a hundredth of the spring step, at least 0.001 mm.
DASTEL_EXPORT double levelTolerance(const xSheetpilingData& data);
// The element whose depths hold z (within tol), or -1; node becomes the element's start or
// end node when z lies within tol of it, else -1.
DASTEL_EXPORT int findFemElement(const xFemData& fem, double z, double tol, int& node);
// Crossings of the segment p1-p2 with every polygon of a region, sorted along the segment,
// without crossings closer than dupTol to the one kept before them.
DASTEL_EXPORT void intersectSegmentRegion(const arma::Col<double>::fixed<2>& p1, const arma::Col<double>::fixed<2>& p2,
                            const std::vector<xBoundSoilLayer::Polygon>& polygons,
                            std::vector<EdgeCrossing>& out, double eps, double dupTol);
// Crossings with the edges of one polygon chain (open: a closed polygon repeats its first
// vertex at its end), in edge order.
DASTEL_EXPORT void intersectSegmentPolygon(const arma::Col<double>::fixed<2>& p1, const arma::Col<double>::fixed<2>& p2,
                             const xBoundSoilLayer::Polygon& polygon, std::vector<EdgeCrossing>& out,
                             double eps);
DASTEL_EXPORT bool segmentsParallel(const arma::Col<double>::fixed<2>& p1, const arma::Col<double>::fixed<2>& p2,
                      const arma::Col<double>::fixed<2>& q1, const arma::Col<double>::fixed<2>& q2,
                      double eps);

} // namespace dastel
