#pragma once
// Global stability of the ground with the wall inside it, for one trial slip circle.
//
// getStripes cuts the soil regions (the fill on the toe first, then the regions behind the wall)
// and the wall body with the circle and divides the mass above the arc into vertical slices.
// Each slice is a list of pieces (mClipData), lowest centroid first, so its first piece lies on
// the slip surface; the slices run from left to right. GlobalStabilityExec then runs the slice
// method chosen by its key on them: 0 the ordinary (Fellenius) method in one pass, 1 the
// simplified Bishop method, iterated on the factor.
//
// Both sums of a method are moments about the circle's centre (daN·m): the slice terms are the
// slice forces times the radius, the wall loads enter with their own moments and the piles with
// their shear times the radius. The factor is their ratio.
//
// Frame: the wall frame (toe at the origin, x towards the heel, y up), m, daN. Pore pressures
// take water at 1000 daN/m³. Nothing here keeps state between calls: every polygon boolean
// builds its own boolean object, so different circles may be evaluated concurrently.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

#include <functional>
#include <vector>

namespace fennic {

using FennicSlice = std::vector<mClipData>;
using FennicSliceList = std::vector<FennicSlice>;

// The factor of a circle whose driving moment is 0: nothing to check. It never governs while
// any circle drives.
constexpr double kSlopeNothingToCheck = 1000.0;

// The trial radii of one centre: n = trunc(|rmax − rmin| / step) + 1 radii spaced |rmax − rmin| / n
// from rmin; rmax itself is not examined and equal limits give rmin alone. Empty for a step that
// is not a positive finite number.
FENNIC_EXPORT std::vector<double> slipCircleRadii(double rmin, double rmax, double step);

// The slices of the circle of centre Centres[centre] and radius R, and the distinct points where
// the circle crosses the boundaries of the section (cutPoints, by x). Both outputs are cleared
// first. Codes: 26 (no such centre), 25 (a slice width that is not a positive finite number),
// 6, 7, 8, 9 (a zero resistance factor on tan φ, c', cu or a zero action factor on the unit
// weight), 25 as well for more than 100,000 slices between two cut points, or the code of
// stripeWeightsGet; the slices made before a failure stay.
FENNIC_EXPORT FennicCode getStripes(int centre, double R, const FennicData& data, const mCombFramework& comb,
                                    FennicSliceList& slices, FennicPolyline& cutPoints);

// True when the circle of centre O and radius R crosses the wall's outline: its arc would run
// through the stem, the base or the key, which is no failure mechanism of the soil. The search
// leaves such circles out; a circle that passes round the whole wall (the wall inside the
// sliding mass) does not cross it.
FENNIC_EXPORT bool circleCrossesWall(const FennicData& data, const FennicPoint& O, double R);

// Splits the soil pieces of one slice at the water level (the parts below first, flagged
// IsUnderWater), then weighs every piece (PieceWeight = L · area · γ; soil γ divided by the
// action factor of FactorGamma, the wall's unit weight as it is) and gives it its lever arm
// (ordinate of the centre minus that of the piece's centroid). Always 0.
FENNIC_EXPORT FennicCode stripeWeightsGet(int centre, const FennicData& data, const mCombFramework& comb,
                                          FennicSlice& slice);

// The vertical surcharge from the loads on the backfill on the slice of `first` (its first
// piece): sign +1 takes a downward load's favourable factor, −1 its unfavourable one. Loads lie
// at ProfileOrigin.x + Posizione; a slice that ends at or left of ProfileOrigin.x gets nothing.
// Writes the four shares and the loaded flag into `first`.
FENNIC_EXPORT double stripeSurchargeGet(int sign, double kv, double L, const FennicPoint& profileOrigin,
                                        mClipData& first, const mCombFramework& comb);

// The horizontal and the vertical share of the loads on the wall that reach the slice of
// `first` through the footing (0 ≤ x ≤ Heel.x), in proportion to the slice's overlap with it.
FENNIC_EXPORT double footingHorizShareGet(const FennicPoint& heel, const mClipData& first, double kh,
                                          double L, double alpha, const mCombFramework& comb);
FENNIC_EXPORT double footingVertShareGet(const FennicPoint& heel, double kv, double kh, double L,
                                         const mClipData& first, const mCombFramework& comb);

// Adds the moments of the loads on the wall about the centre: a moment that turns the mass the
// way it slides (negative) adds |M|·UnFav to `driving`, any other M·Fav to `resisting`.
FENNIC_EXPORT void wallLoadMomentsAdd(double L, const FennicPoint& centre, double kv, double kh,
                                      const mCombFramework& comb, double& resisting, double& driving);

// True when the centroid of a lies lower than that of b.
FENNIC_EXPORT bool clipCentroidBelow(const mClipData& a, const mClipData& b);

// The two slice methods and the lookup. kvSign is 0 for +kv and 1 for −kv; pileShear is the
// shear resistance of the piles crossing the circle. resisting and driving are added to as they
// arrive (the Bishop method resets them on every pass) and leave holding the two moment sums.
// The result is |resisting / driving|, or kSlopeNothingToCheck when driving is 0.
FENNIC_EXPORT double gsFellenius(int centre, double R, int kvSign, const FennicData& data, double pileShear,
                                 const mCombFramework& comb, FennicSliceList& slices, double& resisting,
                                 double& driving);
// Simplified Bishop: the first pass takes F = 1.0; it stops when two passes differ by 0.005 or
// less, or after the 101st pass. `passes`, when given, receives the number of passes run.
FENNIC_EXPORT double gsBishop(int centre, double R, int kvSign, const FennicData& data, double pileShear,
                              const mCombFramework& comb, FennicSliceList& slices, double& resisting,
                              double& driving, int* passes = nullptr);
// The iteration of the Bishop method on the factor: `pass` takes the factor of the previous pass
// (1.0 for the first) and returns the new one; the iteration stops when two passes differ by
// 0.005 or less, after the 101st pass, or at a pass that returns the nothing-to-check factor or
// a value that is not a finite number. Returns the last value, with the number of passes run.
FENNIC_EXPORT double bishopIteration(const std::function<double(double)>& pass, int& passes);
// −1.0, with nothing touched, when `key` is not in the slice-method table (0 and 1 after the
// load-time fill).
FENNIC_EXPORT double GlobalStabilityExec(int key, int centre, double R, int kvSign, const FennicData& data,
                                         double pileShear, const mCombFramework& comb,
                                         FennicSliceList& slices, double& resisting, double& driving);

// Fills the slice-method table; choiceGSform (common/LoadTime.h) calls it once at load.
void fillSliceMethodTable();

} // namespace fennic
