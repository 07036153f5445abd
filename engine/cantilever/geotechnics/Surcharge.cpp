/*
 * Turns the uniform, strip, line and point surcharges of one load condition into pressure diagrams
 * on the wall's thrust section, and those diagrams into per-layer results through partialPushGet.
 * pushLoadGet first gathers the geometry, seismic coefficients and abscissae in one
 * SurchargeSection that the helpers read, so each kind of load supplies only its own pressure
 * formula. The depths must be laid out as soilDepth gives them, 101 samples per layer, because
 * samples are matched to layers by index. Point loads are worked out at 101 positions along the
 * wall, which resultantGet sums into one force and one point per layer.
 */
#include "engine/cantilever/geotechnics/Surcharge.h"

#include "engine/cantilever/geotechnics/EarthPressure.h"

#include <cmath>

namespace fennic {

namespace {

const double surchargePi = std::acos(-1.0);

// What every diagram of one call shares.
struct SurchargeSection {
    FennicPoint top;
    FennicPoint heel;
    double theta = 0.0;
    double h = 0.0; // height of the section top above y = 0
    double length = 0.0;
    double kv = 0.0;
    double kh = 0.0;
    // Borrowed from the arguments of pushLoadGet, not copied: a section must not outlive the call
    // that fills it.
    const std::vector<mSoilLayProperty>* layers = nullptr;
    const std::vector<double>* depths = nullptr;
    const std::vector<double>* inclinations = nullptr;
    std::vector<double> abscissae;
};

// The factor r on each pressure. It is 1 for a layer whose Angle is 0 and differs between layers,
// so the two samples at an inner boundary may differ even under the same formula.
double surchargeR(const SurchargeSection& s, std::size_t layer) {
    return std::cos(s.theta) / std::cos(s.theta - (*s.layers)[layer].getAngle());
}

// Fills the diagram by calling value(layer, z) for each layer's 101 samples.
template <class Value>
FennicCode surchargeDiagram(const SurchargeSection& s, std::vector<double>& out, Value value) {
    const std::vector<double>& depths = *s.depths;
    out.clear();
    for (std::size_t j = 0; j < s.layers->size(); ++j) {
        // Layer j owns samples 101·j to 101·j + 100, so layer 1 reads 101 to 201. The size test at
        // the start of pushLoadGet keeps these indices inside depths.
        for (std::size_t k = 101 * j; k < 101 * j + 101; ++k) {
            double p = 0.0;
            const FennicCode code = value(j, depths[k], p);
            if (code != FENNIC_DONE) {
                return code;
            }
            out.push_back(p * surchargeR(s, j));
        }
    }
    return FENNIC_DONE;
}

template <class Result> void surchargeEnds(const SurchargeSection& s, const std::string& name, Result& r) {
    r.Name = name;
    r.Abscissae = s.abscissae;
    r.StartPoint = s.top;
    r.EndPoint = s.heel;
}

// The values are paired with abscissae along the section, not with depths, so s.abscissae must be
// filled before the first call.
FennicCode surchargeLays(const SurchargeSection& s, double width, const std::vector<double>& values,
                         std::vector<pushResultsLay>& lays) {
    return partialPushGet(s.top, s.heel, width, s.theta, *s.layers, *s.inclinations, s.abscissae, values,
                          lays);
}

} // namespace

// Appends to the result lists without clearing them. A load is added only once its diagram and
// layers are complete, but after an error the loads finished earlier stay in results, so the code
// must be checked before results is used.
FennicCode pushLoadGet(const int& key, const double& kv, const double& kh, const mDataCalc& calc,
                       const mWallProperty& wall, const std::vector<mSoilLayProperty>& layers,
                       const mLoadCondition& condition, const std::vector<double>& depths,
                       mResultsCond& results) {
    results.Name = condition.Name;
    if (depths.size() < 101 * layers.size()) {
        return FENNIC_ERR_APPLICATION_POINT;
    }
    SurchargeSection s;
    s.top = calc.PushTop;
    s.heel = calc.Heel;
    s.theta = calc.getTheta();
    // The line and point formulas divide distances and depths by this height, so their pressures
    // depend on where the model puts y = 0.
    s.h = s.top[1];
    s.length = wall.getL();
    // A condition without inertial effects is computed as static: both coefficients become 0,
    // hence psi is 0 and the loads keep their full value.
    s.kv = condition.getInertialeffects() ? kv : 0.0;
    s.kh = condition.getInertialeffects() ? kh : 0.0;
    s.layers = &layers;
    s.depths = &depths;
    s.inclinations = &calc.PushInclination;
    const double sectionLength = arma::norm(s.heel - s.top);
    // The depths run to the section's bottom, or stop above it where the section ends in the
    // wall's concrete: the abscissa along the section is then depth / cos θ, not the depths
    // stretched over the whole section.
    const double vertical = s.top[1] - s.heel[1];
    double lastDepth = depths.empty() ? 0.0 : depths.back();
    // For a section 4 high and 5 long, depth 2 maps to abscissa 2.5. If the samples stop at depth
    // 3, the divisor is still 4, so the last one maps to 3.75 and not to the heel at 5.
    if (vertical > 0.0 && lastDepth < vertical - 1e-6) {
        lastDepth = vertical;
    }
    for (std::size_t i = 0; i < depths.size(); ++i) {
        s.abscissae.push_back(i == 0 ? 0.0 : depths[i] * sectionLength / lastDepth);
    }

    // Uniform surcharges: (1 − kv) · Q · K · r in every layer.
    // The pair of the surcharge's own (1 − kv).
    const double psi = std::atan(s.kh / (1.0 - s.kv));
    for (const uLoadProperty& load : condition.UniformLoads) {
        pushResults r;
        // The sample depth is ignored: the coefficient depends on the layer alone, so the diagram
        // is constant within a layer and steps at the boundaries.
        const FennicCode code = surchargeDiagram(s, r.Pressures, [&](std::size_t j, double, double& p) {
            const double k = coeffPushGet(key, layers[j].Soil, s.theta, psi, layers[j].getAngle());
            if (k == -1.0) {
                return FENNIC_ERR_PUSH_COEFFICIENTS;
            }
            p = (1.0 - s.kv) * load.getQ() * k;
            return FENNIC_DONE;
        });
        if (code != FENNIC_DONE) {
            return code;
        }
        surchargeEnds(s, load.Name, r);
        const FennicCode lays = surchargeLays(s, s.length, r.Pressures, r.Layers);
        if (lays != FENNIC_DONE) {
            return lays;
        }
        results.UniformResults.push_back(std::move(r));
    }

    // Strip loads beyond the section: the elastic strip solution over the part beyond it.
    for (const nLoadProperty& load : condition.StripLoads) {
        // A strip ending at or before the section top leaves no entry, so the results can be fewer
        // than the loads and must be matched by Name, not by index.
        if (!(s.top[0] < load.getX() + load.getExt())) {
            continue;
        }
        const double d = load.getX() - s.top[0];
        // When the strip straddles the top, only the part beyond it counts: X 1 before the top
        // with Ext 3 gives d = -1 and b = 2. The 0.001 keeps a above 0, so at z = 0 both angles
        // become π/2 and the pressure 0, where 0 / 0 would give no number.
        const double a = d >= 0.0 ? d + 0.001 : 0.001;
        const double b = d >= 0.0 ? load.getExt() : load.getExt() + d;
        // A strip with unequal end loads is replaced by its mean: 1000 and 2000 with kv = 0.1 give
        // 1350.
        const double q = (load.getQ0() + load.getQ1()) / 2.0 * (1.0 - s.kv);
        pushResults r;
        const FennicCode code = surchargeDiagram(s, r.Pressures, [&](std::size_t, double z, double& p) {
            // Angles from the vertical at depth z to the near and far edges of the strip; beta is
            // the angle it subtends and alpha the direction of its bisector.
            const double alpha1 = std::atan(a / z);
            const double alpha2 = std::atan((a + b) / z);
            const double beta = alpha2 - alpha1;
            const double alpha = alpha1 + beta / 2.0;
            p = 2.0 * q / surchargePi * (beta - std::sin(beta) * std::cos(2.0 * alpha));
            return FENNIC_DONE;
        });
        if (code != FENNIC_DONE) {
            return code;
        }
        surchargeEnds(s, load.Name, r);
        const FennicCode lays = surchargeLays(s, s.length, r.Pressures, r.Layers);
        if (lays != FENNIC_DONE) {
            return lays;
        }
        results.StripResults.push_back(std::move(r));
    }

    // Line loads beyond the section.
    for (const linLoadProperty& load : condition.LineLoads) {
        if (!(s.top[0] < load.getX())) {
            continue;
        }
        const double d = std::max(load.getX() - s.top[0], 0.001);
        const double m = d / s.h;
        // A section top at or below y = 0 gives no ratio (m not positive, or no height at all).
        if (!(m > 0.0) || !std::isfinite(m)) {
            return FENNIC_ERR_LINE_LOAD_PUSH;
        }
        const double qy = load.getQy() * (1.0 - s.kv);
        pushResults r;
        const FennicCode code = surchargeDiagram(s, r.Pressures, [&](std::size_t, double z, double& p) {
            const double n = z / s.h;
            if (n < 0.0) {
                return FENNIC_ERR_LINE_LOAD_PUSH;
            }
            // Below m = 0.4 the distance no longer matters. The constants follow from setting m to
            // 0.4 in the first branch: 0.4² = 0.16 and 4 / π · 0.16 ≈ 0.203, so the two branches
            // nearly meet there.
            p = m >= 0.4 ? 4.0 * qy / (surchargePi * s.h) * m * m * n / std::pow(m * m + n * n, 2.0)
                         : qy / s.h * 0.203 * n / std::pow(0.16 + n * n, 2.0);
            return FENNIC_DONE;
        });
        if (code != FENNIC_DONE) {
            return code;
        }
        surchargeEnds(s, load.Name, r);
        const FennicCode lays = surchargeLays(s, s.length, r.Pressures, r.Layers);
        if (lays != FENNIC_DONE) {
            return lays;
        }
        results.LineResults.push_back(std::move(r));
    }

    // Point loads beyond the section, acting at mid-length and spread over 101 positions.
    for (const pLoadProperty& load : condition.PointLoads) {
        if (!(s.top[0] < load.getX())) {
            continue;
        }
        const double d = std::max(load.getX() - s.top[0], 0.001);
        const double m = d / s.h;
        if (!(m > 0.0) || !std::isfinite(m)) {
            return FENNIC_ERR_POINT_LOAD_PUSH;
        }
        const double fy = load.getFy() * (1.0 - s.kv);
        pLoadResults r;
        r.Depths = depths;
        // One row per depth, one column per position along the wall. A diagram has 101 rows per
        // layer, so rows for surplus depths stay 0.
        r.SubLoadMatrix.zeros(depths.size(), 101);
        for (int u = 0; u <= 100; ++u) {
            const double position = u * s.length / 100.0;
            r.Positions.push_back(position);
            // Plan angle between the load's normal to the wall and this position. The spread is 1
            // at mid-length and falls symmetrically at first: with d = 2 and a length of 10, it is
            // about 0.067 at either end.
            const double zeta = std::atan(std::abs(s.length / 2.0 - position) / d);
            const double spread = std::pow(std::cos(1.1 * zeta), 2.0);
            std::vector<double> column;
            const FennicCode code = surchargeDiagram(s, column, [&](std::size_t, double z, double& p) {
                const double n = z / s.h;
                if (n < 0.0) {
                    return FENNIC_ERR_POINT_LOAD_PUSH;
                }
                p = m >= 0.4 ? 1.77 * fy / (s.h * s.h) * m * m * n * n / std::pow(m * m + n * n, 3.0)
                             : 0.28 * fy / (s.h * s.h) * n * n / std::pow(0.16 + n * n, 3.0);
                p *= spread;
                return FENNIC_DONE;
            });
            if (code != FENNIC_DONE) {
                return code;
            }
            for (std::size_t k = 0; k < column.size(); ++k) {
                r.SubLoadMatrix(k, static_cast<arma::uword>(u)) = column[k];
            }
        }
        surchargeEnds(s, load.Name, r);
        for (int u = 0; u <= 100; ++u) {
            const arma::vec c = r.SubLoadMatrix.col(static_cast<arma::uword>(u));
            const std::vector<double> column(c.begin(), c.end());
            std::vector<pushResultsLay> lays;
            // Each position is given 1/101 of the length, so the widths of all 101 columns add up
            // to the whole wall.
            const FennicCode code = surchargeLays(s, s.length / 101.0, column, lays);
            if (code != FENNIC_DONE) {
                return code;
            }
            r.SubLoadLays.push_back(std::move(lays));
        }
        results.PointResults.push_back(std::move(r));
    }
    return FENNIC_DONE;
}

} // namespace fennic

// Both lists are cleared first and resized before the sums, so after an error they may hold zeros
// or only the first layers.
FennicCode pLoadResults::resultantGet(std::vector<FennicPoint>& points,
                                      std::vector<FennicPoint>& forces) const {
    points.clear();
    forces.clear();
    const FennicPoint a = StartPoint;
    const FennicPoint b = EndPoint;
    if (arma::norm(b - a) < 1e-6 || SubLoadLays.empty()) {
        return FENNIC_ERR_RESULTANT;
    }
    const std::size_t layers = SubLoadLays.front().size();
    points.assign(layers, FennicPoint{0.0, 0.0});
    forces.assign(layers, FennicPoint{0.0, 0.0});
    for (std::size_t j = 0; j < layers; ++j) {
        FennicPoint f{0.0, 0.0};
        double m = 0.0;
        // SubLoadLays is ordered by position, then layer; the sum for layer j therefore runs
        // across the lists, and a list shorter than the first is an error.
        for (const std::vector<pushResultsLay>& list : SubLoadLays) {
            if (j >= list.size()) {
                return FENNIC_ERR_RESULTANT;
            }
            const pushResultsLay& lay = list[j];
            f += lay.Resultant;
            m += lay.ApplPoint[0] * lay.Resultant[1] - lay.ApplPoint[1] * lay.Resultant[0];
        }
        // The point of the section line where the moment of f about the origin is m.
        const double d = (b[1] - a[1]) * f[0] + (a[0] - b[0]) * f[1];
        // d vanishes when the summed force is zero or parallel to the section, as its line of
        // action then has no single crossing with it. One such layer fails the whole call.
        if (std::abs(d) < 1e-6) {
            return FENNIC_ERR_RESULTANT;
        }
        const double c = b[1] * a[0] - a[1] * b[0];
        // With a = (0, 4), b = (0, 0) and forces of -4 at y = 1 and -6 at y = 2 along x, f is
        // (-10, 0), m = 16 and d = 40, which gives the point (0, 1.6).
        points[j] = FennicPoint{(c * f[0] + (a[0] - b[0]) * m) / d,
                                ((a[0] * b[1] - b[0] * a[1]) * f[1] + (a[1] - b[1]) * m) / d};
        forces[j] = f;
    }
    return FENNIC_DONE;
}
