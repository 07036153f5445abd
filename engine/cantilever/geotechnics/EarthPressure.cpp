/*
 * Turns a layered soil behind a wall, and the water in it, into pressures along a thrust section
 * and then into forces. soilPush asks coeffPushGet for the K of each layer under each ground
 * segment, and coeffPushGet reads a table that choiceCoeff must have filled first; with an empty
 * table every lookup gives -1.0 and soilPush stops with an error. The resulting diagram keeps 101
 * samples per layer, and partialPushGet cuts it at the same multiples of 101, using areaDiagGet
 * for the size of each thrust and pointResApplGet for its place. The coefficient table is state
 * shared between calls; the pressure functions work on their arguments alone.
 */
#include "engine/cantilever/geotechnics/EarthPressure.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fennic {

namespace {

using CoeffFormula = double (*)(const mSoilProperty& soil, double theta, double psi, double beta);

// The table is a local static, so it is built on first use and is ready even when choiceCoeff runs
// during load, before this file's own globals would be guaranteed to exist.
std::map<int, CoeffFormula>& coeffTable() {
    static std::map<int, CoeffFormula> table;
    return table;
}

// A passive D this close to 0 (a value under the root of 1, up to rounding) gives no coefficient:
// K would be infinite or as good as infinite.
constexpr double passiveZeroD = 1e-9;

double pressureSq(double x) {
    return x * x;
}

// Active, Coulomb.
double coeffCoulombActive(const mSoilProperty& soil, double theta, double, double beta) {
    const double fi = soil.getFi();
    const double delta = soil.getDelta();
    // Without friction K is 1 whatever the angles, so the pressure becomes the vertical stress
    // less 2c once soilPush takes off the cohesion term.
    if (std::abs(fi) < 1e-6) {
        return 1.0;
    }
    double d = 1.0;
    // With a slope as steep as φ or steeper, sin(φ − β) would put a zero or negative value under
    // the root, so d stays 1. The two branches meet without a jump, since the root tends to 0 as β
    // nears φ. For φ = 30° and the other angles 0, d = 1 + √(0.5 · 0.5) = 1.5 and K = 0.75 / 2.25
    // = 0.333.
    if (fi > beta) {
        d = 1.0 + std::sqrt(std::sin(fi + delta) * std::sin(fi - beta) /
                            (std::cos(theta - beta) * std::cos(delta + theta)));
    }
    return pressureSq(std::cos(fi - theta)) / (pressureSq(std::cos(theta)) * std::cos(delta + theta) * d * d);
}

// Active seismic, Mononobe-Okabe.
double coeffMononobeActive(const mSoilProperty& soil, double theta, double psi, double beta) {
    const double fi = soil.getFi();
    const double delta = soil.getDelta();
    if (std::abs(fi) < 1e-6) {
        return 1.0;
    }
    double d = 1.0;
    // The seismic angle uses up part of the friction, so the limit slope drops from φ to φ − ψ.
    // With ψ = 0 the whole formula reduces to the static one above.
    if (fi - psi > beta) {
        d = 1.0 + std::sqrt(std::sin(fi + delta) * std::sin(fi - beta - psi) /
                            (std::cos(theta - beta) * std::cos(delta + theta + psi)));
    }
    return pressureSq(std::cos(fi - theta - psi)) /
           (std::cos(psi) * pressureSq(std::cos(theta)) * std::cos(delta + theta + psi) * d * d);
}

// At rest: (1 − sin φ)·√OCR, or ν/(1 − ν) without friction; raised by the slope, turned by θ.
double coeffAtRestFormula(const mSoilProperty& soil, double theta, double, double beta) {
    const double fi = soil.getFi();
    const double k0 = std::abs(fi) < 1e-6 ? soil.getPoisson() / (1.0 - soil.getPoisson())
                                          : (1.0 - std::sin(fi)) * std::sqrt(soil.getOCR());
    // For φ = 30°, OCR = 1 and level ground k0 is 0.5; a slope of 10° raises it to 0.5 · 1.174 =
    // 0.587. On a vertical section (θ = 0) the return value is kBeta itself.
    const double kBeta = k0 * (1.0 + std::sin(beta));
    return std::sqrt(kBeta * kBeta * pressureSq(std::cos(theta)) + pressureSq(std::sin(theta)));
}

// Passive, Coulomb.
double coeffCoulombPassive(const mSoilProperty& soil, double theta, double, double beta) {
    const double fi = soil.getFi();
    const double delta = soil.getDelta();
    if (std::abs(fi) < 1e-6) {
        return 1.0;
    }
    const double d = 1.0 - std::sqrt(std::sin(fi + delta) * std::sin(fi + beta) /
                                     (std::cos(theta - beta) * std::cos(theta - delta)));
    // The test is written as a negation so that a NaN d, from a negative value under the root, is
    // caught too, since NaN fails every ordering comparison. For φ = 30° and the other angles 0, d
    // = 1 − 0.5 = 0.5 and K = 0.75 / 0.25 = 3.
    if (!(std::abs(d) > passiveZeroD)) {
        return std::nan("");
    }
    return pressureSq(std::cos(fi + theta)) / (pressureSq(std::cos(theta)) * std::cos(theta - delta) * d * d);
}

// Passive seismic, Mononobe-Okabe.
double coeffMononobePassive(const mSoilProperty& soil, double theta, double psi, double beta) {
    const double fi = soil.getFi();
    const double delta = soil.getDelta();
    if (std::abs(fi) < 1e-6) {
        return 1.0;
    }
    const double d = 1.0 - std::sqrt(std::sin(fi + delta) * std::sin(fi + beta - psi) /
                                     (std::cos(beta - theta) * std::cos(delta - theta + psi)));
    // Same guard as in the static passive case: both a NaN and a d near 0 end here, and
    // coeffPushGet turns the NaN into -1.0.
    if (!(std::abs(d) > passiveZeroD)) {
        return std::nan("");
    }
    return pressureSq(std::cos(fi + theta - psi)) /
           (std::cos(psi) * pressureSq(std::cos(theta)) * std::cos(delta - theta + psi) * d * d);
}

} // namespace

// Later calls return at once, so the load step is recorded only when the table is filled.
void choiceCoeff() {
    static bool filled = false;
    if (filled) {
        return;
    }
    std::map<int, CoeffFormula>& table = coeffTable();
    table.emplace(coeffActive, coeffCoulombActive);
    table.emplace(coeffActiveSeismic, coeffMononobeActive);
    table.emplace(coeffAtRest, coeffAtRestFormula);
    table.emplace(coeffPassive, coeffCoulombPassive);
    table.emplace(coeffPassiveSeismic, coeffMononobePassive);
    filled = true;
    recordLoadTimeStep("choiceCoeff");
}

double coeffPushGet(int key, const mSoilProperty& soil, double theta, double psi, double beta) {
    const std::map<int, CoeffFormula>& table = coeffTable();
    const auto found = table.find(key);
    if (found == table.end()) {
        return -1.0;
    }
    // The formulas share one signature, so ψ is passed to the static ones as well, which ignore
    // it.
    const double k = found->second(soil, theta, psi, beta);
    // A negative value under a root or D = 0 gives no coefficient.
    return std::isfinite(k) ? k : -1.0;
}

// A rigid wall takes precedence over the seismic flag. The earthquake is not lost in that case:
// soilPush adds it to the at-rest pressure as a separate increment.
int cond_ka(bool seismic, bool rigidWall) {
    if (rigidWall) {
        return coeffAtRest;
    }
    return seismic ? coeffActiveSeismic : coeffActive;
}

int cond_kp(bool seismic) {
    return seismic ? coeffPassiveSeismic : coeffPassive;
}

FennicCode soilPush(const int& key, const std::vector<double>& intercepts, const std::vector<double>& slopes,
                    const double& zw, const double& theta, const double& kv, const double& kh,
                    const std::vector<mSoilLayProperty>& layers, const std::vector<double>& depths,
                    std::vector<double>& out) {
    const std::size_t segments = std::min(intercepts.size(), slopes.size());
    // Samples beyond 101 per layer are tolerated and ignored; fewer would make the loops below
    // read past the end of depths.
    if (segments == 0 || intercepts.size() != slopes.size() || layers.empty() ||
        depths.size() < 101 * layers.size()) {
        return FENNIC_ERR_SOIL_DIAGRAM;
    }
    // The seismic angle of the same state as the vertical stresses below, which carry (1 − kv):
    // with kv signed (+kv, then −kv), each run takes its own consistent pair.
    const double psi = std::atan(kh / (1.0 - kv));
    const double lastDepth = depths[101 * layers.size() - 1];
    std::vector<std::vector<double>> diagrams(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        std::vector<double>& diagram = diagrams[i];
        diagram.reserve(101 * layers.size());
        double z = 0.0;
        double sigma = 0.0;
        // Layer j owns samples 101j to 101j + 100. No weight is added between the last sample of
        // one layer and the first of the next, so those two must lie at the same depth; they hold
        // the pressures just above and just below the interface, where K and cohesion may jump.
        for (std::size_t j = 0; j < layers.size(); ++j) {
            const mSoilProperty& soil = layers[j].Soil;
            // The ground segment's slope acts on the first layer only; deeper layers use their own
            // angle.
            const double beta = j == 0 ? slopes[i] : layers[j].getAngle();
            const double gamma0 = specificGravity(soil.getGamma(), soil.getGammaSat(), z, zw);
            // The first layer starts from the soil between the section top and the segment's line:
            // 1800 daN/m³ over an intercept of 0.5 m with kv = 0.1 gives 1800 · 0.5 · 0.9 = 810
            // daN/m². Deeper layers carry on from the stress at the bottom of the layer above,
            // scaled by a factor that is 1 when β is 0.
            sigma = j == 0 ? gamma0 * intercepts[i] * (1.0 - kv)
                           : std::cos(theta) / std::cos(theta - beta) * sigma;
            const double k = coeffPushGet(key, soil, theta, psi, beta);
            // The exact comparison is sound because coeffPushGet returns this very literal.
            // Returning here leaves out untouched, as it is assigned only at the end.
            if (k == -1.0) {
                return FENNIC_ERR_PUSH_COEFFICIENTS;
            }
            const double cohesion = 2.0 * soil.getC() * std::sqrt(k);
            // t is subtracted below, so the flipped sign makes cohesion add to passive resistance
            // while it lowers active and at-rest pressure. With K = 1 and c = 500, that is 1000
            // either way.
            const double t = (key == coeffPassive || key == coeffPassiveSeismic) ? -cohesion : cohesion;
            // At rest, the seismic increment of the soil's own inertia over the whole section.
            auto seismic = [&](double depth) {
                // Only the at-rest key needs this term, because the seismic active and passive
                // formulas take the earthquake in through ψ.
                return key == coeffAtRest
                           ? specificGravity(soil.getGamma(), soil.getGammaSat(), depth, zw) * kh * lastDepth
                           : 0.0;
            };
            const std::size_t first = 101 * j;
            diagram.push_back(k * sigma - t + seismic(depths[first]));
            for (std::size_t s = first + 1; s <= first + 100; ++s) {
                // Each step is weighed with the unit weight at its lower sample, so a step that
                // crosses the water depth counts wholly with the value found below it.
                const double gamma = specificGravity(soil.getGamma(), soil.getGammaSat(), depths[s], zw);
                sigma += (depths[s] - depths[s - 1]) * gamma * (1.0 - kv);
                diagram.push_back(k * sigma - t + seismic(depths[s]));
            }
            z = depths[first + 100];
        }
    }
    std::vector<double> result = diagrams[segments - 1];
    // The order of the fold matters, as maximum and minimum do not commute. For slopes 0, 0.3, 0.1
    // the third diagram is first cut by the second with the minimum (0.3 > 0.1), and that result
    // is then raised by the first with the maximum (0 ≤ 0.3). A single segment skips the loop.
    for (std::size_t i = segments - 1; i >= 1; --i) {
        const bool earlierNotSteeper = slopes[i - 1] <= slopes[i];
        const std::vector<double>& earlier = diagrams[i - 1];
        for (std::size_t s = 0; s < result.size(); ++s) {
            result[s] = earlierNotSteeper ? std::max(result[s], earlier[s]) : std::min(result[s], earlier[s]);
        }
    }
    out = std::move(result);
    return FENNIC_DONE;
}

FennicCode hydrostaticsPush(double zw, const std::vector<double>& depths, std::vector<double>& out) {
    // Values are appended, so a caller wanting a fresh diagram must pass an empty list. With zw =
    // 1, a depth of 3 gives 2000 daN/m².
    for (const double z : depths) {
        out.push_back(z < zw ? 0.0 : 1000.0 * (z - zw));
    }
    return FENNIC_DONE;
}

FennicCode hydrodynamicPush(double zw, double kh, const std::vector<double>& depths,
                            std::vector<double>& out) {
    // H is the last sample, so depths must ascend; otherwise h − zw could be negative under the
    // root for a sample below the water. With H = 5, zw = 1, kh = 0.1, a depth of 2 gives 87.5 ·
    // √(4 · 1) = 175.
    const double h = depths.empty() ? 0.0 : depths.back();
    for (const double z : depths) {
        out.push_back(z < zw ? 0.0 : 7.0 / 8.0 * kh * 1000.0 * std::sqrt((h - zw) * (z - zw)));
    }
    return FENNIC_DONE;
}

double corrTermGet(const std::vector<double>& abscissas, const std::vector<double>& pressures) {
    if (abscissas.empty() || abscissas.size() != pressures.size()) {
        return 0.0;
    }
    FennicPolyline polygon;
    polygon.reserve(abscissas.size() + 2);
    polygon.push_back(FennicPoint{0.0, 0.0});
    for (std::size_t i = 0; i < abscissas.size(); ++i) {
        // Compression is flattened to 0, so only tension spans area. Pressures −100, 0, 100 at
        // abscissas 0, 1, 2 leave a triangle of area 50, and the mean over the section is 50 / 2 =
        // 25.
        polygon.push_back(FennicPoint{pressures[i] < 0.0 ? -pressures[i] : 0.0, abscissas[i]});
    }
    polygon.push_back(FennicPoint{0.0, 0.0});
    return polyArea(polygon) / abscissas.back();
}

double areaDiagGet(const std::vector<double>& abscissas, const std::vector<double>& pressures) {
    const std::size_t n = std::min(abscissas.size(), pressures.size());
    double area = 0.0;
    // Writing i + 1 < n avoids the unsigned wrap of n − 1 on empty lists. The area is signed, so
    // tension reduces it, and two samples at the same abscissa add nothing, which lets a pressure
    // jump between layers pass without effect.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        area += (pressures[i] + pressures[i + 1]) / 2.0 * (abscissas[i + 1] - abscissas[i]);
    }
    return area;
}

FennicCode pointResApplGet(const FennicPoint& origin, const double& theta,
                           const std::vector<double>& abscissas, const std::vector<double>& pressures,
                           FennicPoint& out) {
    const std::size_t n = std::min(abscissas.size(), pressures.size());
    if (n == 0) {
        return FENNIC_ERR_APPLICATION_POINT;
    }
    // The diagram in a local frame: pressure along x, abscissa downwards.
    FennicPolyline polygon;
    polygon.reserve(n + 3);
    polygon.push_back(FennicPoint{0.0, -abscissas[0]});
    polygon.push_back(FennicPoint{0.0, -abscissas[n - 1]});
    // Runs back up from the last sample to the first, so that the outline continues from the foot
    // of the zero line without crossing it; the decrement in the condition lets the unsigned index
    // reach 0 and stop.
    for (std::size_t i = n; i-- > 0;) {
        polygon.push_back(FennicPoint{pressures[i], -abscissas[i]});
    }
    polygon.push_back(polygon.front());
    FennicPoint centroid;
    polyBaricenter(polygon, centroid);
    const double along = -centroid[1];
    // A triangular diagram from 0 at abscissa 0 to its peak at 3 has its centroid at 2, so with θ
    // = 0 the point lies 2 below origin.
    out = origin + along * FennicPoint{std::sin(theta), -std::cos(theta)};
    return FENNIC_DONE;
}

FennicCode partialPushGet(const FennicPoint& top, const FennicPoint&, double w, double theta,
                          const std::vector<mSoilLayProperty>& layers,
                          const std::vector<double>& inclinations, const std::vector<double>& abscissas,
                          const std::vector<double>& pressures, std::vector<pushResultsLay>& out) {
    // The layers serve only as a count here; their soil data has already gone into the pressures.
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const std::size_t first = 101 * k;
        if (first + 101 > abscissas.size() || first + 101 > pressures.size() || k >= inclinations.size()) {
            return FENNIC_ERR_APPLICATION_POINT;
        }
        const std::vector<double> s(abscissas.begin() + static_cast<std::ptrdiff_t>(first),
                                    abscissas.begin() + static_cast<std::ptrdiff_t>(first + 101));
        const std::vector<double> p(pressures.begin() + static_cast<std::ptrdiff_t>(first),
                                    pressures.begin() + static_cast<std::ptrdiff_t>(first + 101));
        pushResultsLay lay;
        const double f = areaDiagGet(s, p) * w;
        const double direction = theta + inclinations[k];
        // A positive thrust points towards negative x and, for a positive angle, downwards: F =
        // 1000 at 30° gives (−866, −500). A layer whose tension outweighs its compression has a
        // negative F and pulls the other way.
        lay.Resultant = FennicPoint{-std::cos(direction) * f, -std::sin(direction) * f};
        // The abscissas run from the top of the whole section, not of the layer, so top is the
        // right origin for every layer.
        const FennicCode code = pointResApplGet(top, theta, s, p, lay.ApplPoint);
        if (code != FENNIC_DONE) {
            return code;
        }
        lay.Pressures = p;
        out.push_back(std::move(lay));
    }
    return FENNIC_DONE;
}

// Uses the same sign convention as partialPushGet, with a as the full angle of the force, so the
// caller must already have added θ and the thrust inclination.
FennicCode getGlobSoilPush(double k, double a, const std::vector<double>& pressures,
                           std::vector<FennicPoint>& out) {
    for (const double p : pressures) {
        out.push_back(FennicPoint{-std::cos(a) * p * k, -std::sin(a) * p * k});
    }
    return FENNIC_DONE;
}

// Only x is changed, so the diagram keeps its height: A = (0, 5) and B = (0.4, 0) give (0.4, 5)
// and (0.4, 0). Equal x values leave both points as they are.
void keypForDiagGet(const FennicPoint& A, const FennicPoint& B, FennicPoint& outA, FennicPoint& outB) {
    if (B[0] > A[0]) {
        outA = FennicPoint{B[0], A[1]};
        outB = B;
    } else {
        outA = A;
        outB = FennicPoint{A[0], B[1]};
    }
}

void applySeismEffects(bool on, double kv, double kh, FennicPoint& force) {
    if (!on || !(force[1] < 0.0)) {
        return;
    }
    // The horizontal part must be taken before the vertical one is reduced, since it is based on
    // the full weight: (0, −1000) with kh = 0.1 and kv = 0.05 becomes (−100, −950).
    force[0] = force[0] + force[1] * kh;
    force[1] = force[1] * (1.0 - kv);
}

// Equal values give false, as the standard sorting algorithms require of a comparator.
bool _mVectorSort(double a, double b) {
    return a < b;
}

} // namespace fennic
