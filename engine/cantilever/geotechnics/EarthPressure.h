#pragma once
// Earth-pressure coefficients and the thrust of the soil and the water on a thrust section: the
// coefficient table, the soil-pressure diagram under a broken ground profile with the cohesion
// term, the static and seismic water diagrams, the cohesion correction term, each layer's
// resultant and point of application, and the conversion of pressures into force vectors.
//
// Diagrams are parallel lists of depth samples (or abscissas along the section) and values, 101
// per layer as soilDepth lays them out. Angles in radians, water 1000 daN/m³. θ is the
// inclination of the thrust section from the vertical, ψ the seismic angle, β the slope of the
// ground above a layer.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/SoilData.h"

#include <vector>

namespace fennic {

// The earth-pressure coefficient table (filled at load by choiceCoeff, common/LoadTime.h):
//   0 active, Coulomb            1 active seismic, Mononobe-Okabe      2 at rest
//   3 passive, Coulomb           4 passive seismic, Mononobe-Okabe
enum CoeffPushKey : int {
    coeffActive = 0,
    coeffActiveSeismic = 1,
    coeffAtRest = 2,
    coeffPassive = 3,
    coeffPassiveSeismic = 4
};

// K of the formula under `key` for the soil; −1.0 when the key is not in the table, and also
// when the formula has no finite value (a passive case with a negative value under its root or
// D = 0), so that no infinite or undefined K reaches a diagram.
FENNIC_EXPORT double coeffPushGet(int key, const mSoilProperty& soil, double theta, double psi, double beta);

// The coefficient key of the active side: 2 for a rigid wall, else 1 when seismic, else 0; of
// the passive side: 4 when seismic, else 3.
FENNIC_EXPORT int cond_ka(bool seismic, bool rigidWall);
FENNIC_EXPORT int cond_kp(bool seismic);

// The soil-pressure diagram on the section: one diagram per ground-profile segment (its slope
// and the height at which its line meets the section's vertical above the top), combined from
// the last segment backwards, sample by sample, with the larger value where the earlier segment
// is not steeper and the smaller one where it is. Tension stays in the diagram. `out` is
// replaced. 2 when the key is not in the table (`out` unchanged); 12 when there is no profile
// segment or the depth samples do not hold 101 per layer.
FENNIC_EXPORT FennicCode soilPush(const int& key, const std::vector<double>& intercepts,
                                  const std::vector<double>& slopes, const double& zw, const double& theta,
                                  const double& kv, const double& kh,
                                  const std::vector<mSoilLayProperty>& layers,
                                  const std::vector<double>& depths, std::vector<double>& out);

// Appends for each depth 0 above the water depth zw and 1000 · (z − zw) below it.
FENNIC_EXPORT FennicCode hydrostaticsPush(double zw, const std::vector<double>& depths,
                                          std::vector<double>& out);
// Appends Westergaard's hydrodynamic pressure (7/8) · kh · 1000 · √((H − zw)(z − zw)) below zw,
// H the last depth sample; 0 above.
FENNIC_EXPORT FennicCode hydrodynamicPush(double zw, double kh, const std::vector<double>& depths,
                                          std::vector<double>& out);

// The mean tension of a diagram over the section: the area of its negative part divided by the
// last abscissa; 0 when the lists are empty or of different lengths.
FENNIC_EXPORT double corrTermGet(const std::vector<double>& abscissas, const std::vector<double>& pressures);

// Each layer's thrust, appended to `out`: F = area of the layer's diagram · w, the resultant
// (−cos(θ + i) F, −sin(θ + i) F) with i the layer's thrust inclination, its point of application
// on the section and the layer's pressures. 13 when a layer has no abscissas or pressures (or no
// inclination); the layers done before stay appended. `bottom` is not used.
FENNIC_EXPORT FennicCode partialPushGet(const FennicPoint& top, const FennicPoint& bottom, double w,
                                        double theta, const std::vector<mSoilLayProperty>& layers,
                                        const std::vector<double>& inclinations,
                                        const std::vector<double>& abscissas,
                                        const std::vector<double>& pressures,
                                        std::vector<pushResultsLay>& out);

// Trapezoidal area of a diagram; 0 for fewer than two samples.
FENNIC_EXPORT double areaDiagGet(const std::vector<double>& abscissas, const std::vector<double>& pressures);

// Where the resultant of a diagram acts: at the depth of the centroid of the diagram polygon,
// measured along the section from `origin` (downwards, turned by θ). 13 for an empty diagram.
FENNIC_EXPORT FennicCode pointResApplGet(const FennicPoint& origin, const double& theta,
                                         const std::vector<double>& abscissas,
                                         const std::vector<double>& pressures, FennicPoint& out);

// Appends (−cos a · p · k, −sin a · p · k) for each pressure p.
FENNIC_EXPORT FennicCode getGlobSoilPush(double k, double a, const std::vector<double>& pressures,
                                         std::vector<FennicPoint>& out);

// Puts a diagram on the vertical through whichever of A and B lies further in x: (B.x, A.y) and
// B when B.x > A.x, else A and (A.x, B.y).
FENNIC_EXPORT void keypForDiagGet(const FennicPoint& A, const FennicPoint& B, FennicPoint& outA,
                                  FennicPoint& outB);

// A downward force gets the seismic effects when `on`: x += y · kh, then y *= 1 − kv. An upward
// or horizontal force is left as it is.
FENNIC_EXPORT void applySeismEffects(bool on, double kv, double kh, FennicPoint& force);

// a < b.
FENNIC_EXPORT bool _mVectorSort(double a, double b);

} // namespace fennic
