#pragma once
// The ground behind the wall in the forms the thrust, sliding, bearing-capacity and displacement
// calculations work on: the layers a straight thrust section crosses, the soil pieces of a
// clipped part of the ground split at the water table, the design values of the layers for one
// combination, the depth samples of the pressure diagrams, one homogeneous soil for the ground
// inside a box, and thickness-weighted means.
//
// The regions are FennicData::Layers: each region's Boundary is closed (first vertex repeated),
// and the order of the list matters (the first region containing a point gives a layer its soil,
// the last one containing a piece's centroid owns the piece). Unit weights are in daN/m³, water
// 1000.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/SoilData.h"
#include "engine/cantilever/data/WorkingData.h"

#include <vector>

namespace fennic {

// The layers crossed by the section from `top` down to `bottom` (z = 0), appended to `layers`:
// each with its depth Z below the top, its thickness H, the soil and Angle of the first region
// whose Boundary holds the layer's midpoint. The crossings with the region edges (strictly
// inside both segments, 1e-6) are taken once per height and sorted from the top down.
//   4   a stretch of the section lies in no region, or no layer was made;
//   34  a crossed region has an invalid soil (a parameter below 0 or not set, Poisson outside
//       [0, 0.5]).
// On an error `layers` is left as it was.
//
// With a `concrete` outline (closed; the wall's), its edges cut the section too, and a stretch
// that lies inside the concrete is no layer and no gap: the layers on either side keep their
// depths (Z), so the depths of the layers below it jump by the stretch. A stretch along a face of
// the concrete (inside it on one side only) is soil, as is a stretch on a region's boundary: its
// midpoint in no region, it takes the region just beside it, on the side of larger x first.
FENNIC_EXPORT FennicCode SoilLayGet(const FennicPoint3& top, const FennicPoint3& bottom,
                                    std::vector<mBoundLayProperty> regions,
                                    std::vector<mSoilLayProperty>& layers,
                                    const FennicPolyline& concrete = FennicPolyline{});

// One piece per polygon, appended to `pieces`: the polygon, its absolute area and its centroid,
// and as LayerId the last region whose Boundary holds the centroid; when none does, the piece
// keeps the LayerId of the piece before it (0 for the first). IsUnderWater stays false. 0.
FENNIC_EXPORT FennicCode BLayReorder(std::vector<mBoundLayProperty> regions,
                                     const FennicPolygonList& polygons, std::vector<mClippedLay>& pieces);

// Splits the pieces at the water table, `depth` below `ref` (its height ref.y − depth). A piece
// with every vertex below the water is flagged under water; one with no vertex below stays as it
// is; any other is cut by a box above the water and then by a box below it (±1000 around the
// origin), each cut piece taking the owner of the split piece and the flag of the box that made
// it. The list is replaced; a failure of the polygon operation returns its code and leaves the
// list unchanged.
FENNIC_EXPORT FennicCode markWaterLay(const double& depth, FennicPoint ref, std::vector<mClippedLay>& pieces);

// Design values of the layers for the combination: the factors' CoeffActionGEO when `action` is
// set (the thrust), else their CoeffResistanceGEO (sliding, piles). tan Fi and tan Delta are
// divided by the factor on Fi; C by the factor on Cu when the corrected Fi is within 1e-6 of 0,
// else by the factor on C; Gamma and GammaSat by the factor on the unit weight; Adhesion stays.
// A factor that is (nearly) zero or not a number stops the routine before anything changes:
// 6 for Fi, 7 for C, 8 for Cu, 9 for the unit weight, tested in that order.
FENNIC_EXPORT FennicCode soilLayPropCorr(bool action, const mCombFramework& comb,
                                         std::vector<mSoilLayProperty>& layers);

// The depth samples of the pressure diagrams: 101 per layer, from its top to its bottom in 100
// equal steps, layer k at positions 101·k to 101·k + 100 (each inner boundary appears twice).
// Layer k starts at the bottom of the layer above, or at its own depth Z when that lies deeper
// (a stretch of the wall's concrete between them, SoilLayGet); the first starts at max(0, Z).
// `depths` is replaced. 5 when there is no layer.
FENNIC_EXPORT FennicCode soilDepth(const std::vector<mSoilLayProperty>& layers, std::vector<double>& depths);

// One soil for the ground inside the box: the area-weighted means of Fi, C, Gamma, GammaSat,
// Poisson, E, Eed and G over the pieces of the regions inside the box, written into `soil`; its
// other fields are not touched. 4, with `soil` unchanged, when the box meets no region.
FENNIC_EXPORT FennicCode omogSoilBox(const FennicPolyline& box, std::vector<mBoundLayProperty>& regions,
                                     mSoilProperty& soil);

// The thickness-weighted means of the layers' Fi and Delta; 0 when the thicknesses add up to 0.
FENNIC_EXPORT double fiEqGet(std::vector<mSoilLayProperty>& layers);
FENNIC_EXPORT double deltaEqGet(std::vector<mSoilLayProperty>& layers);

// The unit weight at a depth: the submerged GammaSat − 1000 below the water depth, else Gamma.
FENNIC_EXPORT double specificGravity(const double& gamma, const double& gammaSat, const double& depth,
                                     const double& waterDepth);

FENNIC_EXPORT double square(const double& x);

} // namespace fennic
