// Seismic earth and water pressures: the pseudo-static passive coefficient where the seismic
// angle leaves no passive wedge, the seismic angle of a soil below the water table and the
// hydrodynamic pressure of the free water of a highly pervious soil (EN 1998-5, Annex E),
// against a trial wedge and the annex's own closed forms, and the test for spring limits that
// are not numbers.

#include "engine/wall/analysis/xDesignSoil.h"
#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xEarthPressCoeff.h"
#include "engine/wall/analysis/xLoadPress.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace dastel;

namespace {

double deg(double d) {
    return d * std::numbers::pi / 180.0;
}

// A passive plane wedge in front of a vertical wall of unit height, soil of unit weight, ground
// rising away from the wall at beta; the plane from the wall's foot at a above the horizontal.
// On the wedge: the weight (1 - kv)·W down, the inertia kh·W away from the wall (the sense that
// lowers the resistance), the wall's thrust P against it inclined by delta downwards (the wedge
// rises along the wall), the plane's reaction R inclined by phi against the wedge's upward slip.
// Returns P and R for that plane (2x2 equilibrium by Cramer's rule).
struct WedgeForces {
    double P, R;
};
WedgeForces passiveWedge(double phi, double delta, double beta, double a, double kh, double kv) {
    const double W = 0.5 / (std::tan(a) - std::tan(beta));
    const double wx = std::cos(delta), wy = -std::sin(delta);
    const double px = -std::cos(phi) * std::sin(a) - std::sin(phi) * std::cos(a);
    const double py = std::cos(phi) * std::cos(a) - std::sin(phi) * std::sin(a);
    const double bx = -kh * W, by = (1.0 - kv) * W;
    const double det = wx * py - wy * px;
    return {(bx * py - by * px) / det, (wx * by - wy * bx) / det};
}

// The passive coefficient of the wedge: the smallest thrust over the planes the wedge can slide
// on (R compressive), 2P / (1 - kv); none (0) when some plane needs no thrust at all.
double wedgePassiveCoeff(double phi, double delta, double beta, double kh, double kv) {
    double best = std::numeric_limits<double>::infinity();
    const int n = 200000;
    for (int i = 1; i < n; ++i) {
        const double a = beta + (deg(89.9) - beta) * i / n;
        const WedgeForces f = passiveWedge(phi, delta, beta, a, kh, kv);
        if (f.R >= 0.0)
            best = std::min(best, f.P);
    }
    return std::max(0.0, 2.0 * best / (1.0 - kv));
}

// The pseudo-static passive coefficient at seismic angles just below, at and above phi + beta:
// just below it is the wedge's (finite), from phi + beta on the wedge needs no thrust on the
// flat planes and the coefficient is 0; never a value that is not a number.
TEST(SeismicPassive, AtAndBeyondPhiPlusBetaThereIsNoPassiveWedge) {
    struct Case {
        double phi, delta, beta, kv;
    };
    const Case cases[] = {
        {deg(30), 0.0, 0.0, 0.0},
        {deg(30), deg(15), 0.0, 0.1},
        {deg(30), deg(10), deg(-5), 0.0}, // ground falling away in front
        {deg(20), deg(10), 0.0, -0.05},
    };
    for (const Case& c : cases) {
        const double limit = c.phi + c.beta;
        for (double dpsi : {-1.0, -0.1, -0.01}) {
            const double kh = std::tan(limit + deg(dpsi)) * (1.0 - c.kv);
            const double K = mononobeOkabeCoeff(false, c.phi, c.delta, 0.0, c.beta, kh, c.kv);
            const double wedge = wedgePassiveCoeff(c.phi, c.delta, c.beta, kh, c.kv);
            ASSERT_TRUE(std::isfinite(K));
            EXPECT_GT(K, 0.5);
            EXPECT_NEAR(K, wedge, 1e-6 * wedge) << c.phi << " " << dpsi;
        }
        for (double dpsi : {0.001, 0.1, 1.0, 10.0}) {
            const double kh = std::tan(limit + deg(dpsi)) * (1.0 - c.kv);
            EXPECT_EQ(mononobeOkabeCoeff(false, c.phi, c.delta, 0.0, c.beta, kh, c.kv), 0.0) << dpsi;
            EXPECT_EQ(wedgePassiveCoeff(c.phi, c.delta, c.beta, kh, c.kv), 0.0) << dpsi;
            // A flat plane's wedge slides away from the wall under its own inertia.
            const WedgeForces flat = passiveWedge(c.phi, c.delta, c.beta, c.beta + 1e-9, kh, c.kv);
            EXPECT_GT(flat.R, 0.0);
            EXPECT_LT(flat.P, 0.0);
        }
    }
    // Exactly at the limit: phi equal to the seismic angle of kh 0.5.
    const double psi = seismicAngle(0.5, 0.0);
    EXPECT_EQ(mononobeOkabeCoeff(false, psi, 0.0, 0.0, 0.0, 0.5, 0.0), 0.0);
    // The cantilever's sand (phi 30°, delta 0) at kh 0.58 and 0.8.
    for (double kh : {0.58, 0.8})
        EXPECT_EQ(mononobeOkabeCoeff(false, deg(30), 0.0, 0.0, 0.0, kh, 0.0), 0.0);
}

// EN 1998-5 (E.2) in the annex's own notation: psi the inclination of the wall back from the
// horizontal (90° for a vertical back), theta the seismic angle, phi and delta the friction
// angles, beta the ground. For phi - beta - theta ≥ 0.
double annexActive(double phi, double delta, double beta, double theta) {
    const double psi = deg(90);
    const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - beta - theta) /
                                  (std::sin(psi - theta - delta) * std::sin(psi + beta)));
    return std::pow(std::sin(psi + phi - theta), 2) / (std::cos(theta) * std::pow(std::sin(psi), 2) *
                                                       std::sin(psi - theta - delta) * std::pow(1 + root, 2));
}

xSoilLayer submergedLayer(double depth, double thickness, double gamma, double gammaSat, double kPerm,
                          double phi, double delta) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(500);
    l.setUnderWater(true);
    l.soil.setUnitWeight(gamma);
    l.soil.setSaturatedUnitWeight(gammaSat);
    l.soil.setKPerm(kPerm);
    l.soil.set_InternalFriction(phi);
    l.soil.setInterfaceFriction(delta);
    l.discretize();
    return l;
}

// Below the water table the seismic angle is E.6's: tan theta = gamma/(gamma - gammaW)·kh/(1 - kv)
// with the saturated weight for a soil impervious under dynamic loading (the default: a soil
// whose permeability was never entered, or one of 1e-4 m/s), the dry weight for a highly
// pervious one (k > 5e-4 m/s); the pressure is K·(gamma - gammaW)(1 - kv)·z. Above the water
// the dry angle atan(kh / (1 - kv)) stays.
TEST(SeismicBelowWater, TheAngleOfAnnexEAndItsPressure) {
    const double gammaW = 1e-5;
    struct Case {
        const char* name;
        double gamma, gammaSat, kPerm, phi, delta, kh, kv;
        double weight; // the unit weight in E.6's numerator
    };
    const Case cases[] = {
        {"impervious, k not entered", 1.8e-5, 2.0e-5, 0.0, deg(30), 0.0, 0.2, 0.0, 2.0e-5},
        {"impervious, k 1e-4", 1.7e-5, 2.1e-5, 1e-4, deg(34), deg(20), 0.15, 0.075, 2.1e-5},
        {"impervious at the threshold", 1.7e-5, 2.1e-5, 5e-4, deg(34), deg(20), 0.15, -0.075, 2.1e-5},
        {"highly pervious, k 1e-3", 1.7e-5, 2.1e-5, 1e-3, deg(34), deg(20), 0.15, 0.075, 1.7e-5},
        {"highly pervious gravel", 1.9e-5, 2.2e-5, 1e-2, deg(38), 0.0, 0.12, 0.0, 1.9e-5},
    };
    for (const Case& c : cases) {
        const double theta = std::atan(c.weight / (c.gammaSat - gammaW) * c.kh / (1.0 - c.kv));
        const double K = annexActive(c.phi, c.delta, 0.0, theta);
        const xSoilLayer layer = submergedLayer(0, 6000, c.gamma, c.gammaSat, c.kPerm, c.phi, c.delta);
        xDesignSoil soil(layer.soil);
        EXPECT_NEAR(soil.compute_Coeff(FORMUL_MONONOBE_OKABE, 0.0, 0.0,
                                       layerSeismicCoeffs({c.kh, c.kv}, layer), true),
                    K, 1e-6)
            << c.name;
        // The layer's diagram carries it: K·(gammaSat - gammaW)(1 - kv)·z at the bottom.
        std::vector<xLayerPress> out;
        ASSERT_EQ(xEarthPress::compute_EarthPress(GEO_FACTOR_ACTION, std::vector<GeoCombFactor>(6), 1.0,
                                                  FORMUL_MONONOBE_OKABE, 0.0, {layer}, {c.kh, c.kv}, 1.0,
                                                  true, -1000, 6000, out),
                  DASTEL_OK);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].points.back().y / ((c.gammaSat - gammaW) * (1.0 - c.kv) * 6000), K, 1e-6)
            << c.name;
        // The same soil above the water keeps the dry angle.
        xSoilLayer dry = layer;
        dry.setUnderWater(false);
        EXPECT_NEAR(
            soil.compute_Coeff(FORMUL_MONONOBE_OKABE, 0.0, 0.0, layerSeismicCoeffs({c.kh, c.kv}, dry), true),
            annexActive(c.phi, c.delta, 0.0, std::atan(c.kh / (1.0 - c.kv))), 1e-6)
            << c.name;
    }
    // The cantilever's sand (gamma 20 kN/m³ saturated, phi 30°, delta 20°) at kh 0.2: theta
    // 21.8° below the water against 11.3° above it, K 0.740 against 0.454.
    const xSoilLayer sand = submergedLayer(0, 6000, 1.8e-5, 2.0e-5, 0.0, deg(30), deg(20));
    const arma::Col<double>::fixed<2> k = layerSeismicCoeffs({0.2, 0.0}, sand);
    EXPECT_NEAR(seismicAngle(k(0), k(1)) * 180 / std::numbers::pi, 21.80, 0.005);
    EXPECT_NEAR(mononobeOkabeCoeff(true, deg(30), deg(20), 0.0, 0.0, k(0), k(1)), 0.740, 5e-4);
    EXPECT_NEAR(mononobeOkabeCoeff(true, deg(30), deg(20), 0.0, 0.0, 0.2, 0.0), 0.454, 5e-4);
}

// The hydrodynamic pressure of the free water in a highly pervious retained soil (E.7,
// Westergaard): water 2 m below the head, toe at 10 m, so H' = 8 m; q(z) = 7/8·kh·gammaW·sqrt(H' z)
// at the levels; the resultant 7/12·kh·gammaW·H'² = 7/12 · 0.2 · 1e-5 · 8000² = 74.667 N/mm per
// mm of wall (74.7 kN/m), times s and the factor, at 0.6·H' = 4.8 m below the water (6.8 m below
// the head). An impervious layer gets none; the water added to the hydrostatic diagram of its
// layer keeps one diagram per layer.
TEST(SeismicBelowWater, HydrodynamicPressureOfAHighlyPerviousSoil) {
    const double kh = 0.2, gammaW = 1e-5, s = 1200, f = 1.3;
    const double wUp = 2000, toe = 10000, H = toe - wUp;
    xSoilLayer dry = submergedLayer(0, 2000, 1.8e-5, 2.1e-5, 1e-3, deg(34), 0.0);
    dry.setUnderWater(false);
    const xSoilLayer upper = submergedLayer(2000, 3000, 1.8e-5, 2.1e-5, 1e-3, deg(34), 0.0);
    const xSoilLayer lower = submergedLayer(5000, 5000, 1.8e-5, 2.1e-5, 2e-3, deg(36), 0.0);
    const std::vector<xSoilLayer> layers = {dry, upper, lower};

    std::vector<xLayerPress> out;
    xHydrostaticPress::computeHydrodynamicPress(kh, wUp, f, layers, toe, s, out);
    ASSERT_EQ(out.size(), 2u);
    double R = 0.0, M = 0.0;
    for (const xLayerPress& d : out) {
        const double top = -d.startPoint.y;
        // Sampled at the levels 500 mm apart, scaled up by the layer's one ratio so that the
        // linear diagram carries the root's force (the trapezoids fall short by 2 % in the layer
        // at the water level, where the root rises steeply, far less below).
        const double westergaard1 =
            7.0 / 8.0 * kh * gammaW * std::sqrt(H * (top + d.points[1].x - wUp)) * s * f;
        const double ratio = d.points[1].y / westergaard1;
        EXPECT_GE(ratio, 1.0);
        EXPECT_LT(ratio, 1.03);
        for (const diag_Point& p : d.points) {
            const double z = top + p.x - wUp;
            EXPECT_NEAR(p.y, ratio * 7.0 / 8.0 * kh * gammaW * std::sqrt(H * z) * s * f, 1e-12);
        }
        R += -d.getResultantX();
        M += -d.getResultantX() * (top + d.getResultantPos());
    }
    const double hand = 7.0 / 12.0 * kh * gammaW * H * H * s * f;
    EXPECT_NEAR(R, hand, 1e-9 * hand);
    EXPECT_NEAR(M / R, wUp + 0.6 * H, 2e-3 * H);

    // An impervious soil (permeability not entered) has no free water to shake.
    xSoilLayer clay = lower;
    clay.soil.setKPerm(0.0);
    out.clear();
    xHydrostaticPress::computeHydrodynamicPress(kh, wUp, f, {dry, clay}, toe, s, out);
    EXPECT_TRUE(out.empty());

    // Added to the net water pressure: each layer keeps one diagram, the static one plus the
    // hydrodynamic one.
    xHydrostaticPress water;
    water.computeHydroPress(wUp, toe, f, layers, toe, s);
    const xHydrostaticPress statics = water;
    water.addHydrodynamicPress(kh, wUp, f, layers, toe, s);
    ASSERT_EQ(water.layerPress.size(), statics.layerPress.size());
    double added = 0.0;
    for (std::size_t i = 0; i < water.layerPress.size(); ++i)
        added += statics.layerPress[i].getResultantX() - water.layerPress[i].getResultantX();
    EXPECT_NEAR(added, R, 1e-9 * R);
}

// A uniform surcharge pushes through the same wedge: below the water with E.6's coefficient,
// q·K·(1 - kv)·s·f, K the annex's at tan theta = gammaSat / (gammaSat - gammaW)·kh / (1 - kv).
TEST(SeismicBelowWater, AUniformSurchargeTakesTheSubmergedAngle) {
    const double q = 0.02, kh = 0.2, kv = 0.1, f = 1.3, s = 1000, gammaSat = 2.1e-5;
    const xSoilLayer wet = submergedLayer(0, 6000, 1.8e-5, gammaSat, 0.0, deg(33), deg(15));
    osg::ref_ptr<xUniformLoad> load = new xUniformLoad;
    load->setValue(q);
    xUniform uniform;
    const xLoadPress p =
        uniform.compute_LoadPress(load.get(), GEO_FACTOR_ACTION, std::vector<GeoCombFactor>(6), f,
                                  FORMUL_MONONOBE_OKABE, 0.0, {wet}, {kh, kv}, 6000, s, 6000);
    ASSERT_EQ(p.layerPress.size(), 1u);
    const double K =
        annexActive(deg(33), deg(15), 0.0, std::atan(gammaSat / (gammaSat - 1e-5) * kh / (1 - kv)));
    for (const diag_Point& point : p.layerPress[0].points)
        EXPECT_NEAR(point.y, q * K * (1 - kv) * s * f, 1e-6 * q * K * s);
}

// The springs of the soil in front below the water take E.6's angle too: their passive limit
// ks·dyPass = Kp·(gammaSat - gammaW)·(z - D) with Kp the passive wedge's for the inertia of the
// whole saturated mass, tan psi = gammaSat / (gammaSat - gammaW)·kh (here 2·0.15 = 0.3).
TEST(SeismicBelowWater, TheSpringsPassiveLimitTakesTheSubmergedAngle) {
    const double D = 4000, L = 8000, kh = 0.15, gammaSat = 2e-5, phi = deg(32), delta = deg(10);
    xSoilLayer retained = submergedLayer(0, D, 1.8e-5, gammaSat, 0.0, phi, delta);
    const xSoilLayer front = submergedLayer(D, L - D, 1.8e-5, gammaSat, 0.0, phi, delta);
    xSoilLayer below = submergedLayer(L, 2000, 1.8e-5, gammaSat, 0.0, phi, delta);
    xSubgradeReactionModulus springs;
    ASSERT_EQ(springs.compute_SkSpring(0, FORMUL_MONONOBE_OKABE, 0.0,
                                       {xSpringInterval(0.0, 1.0, xSpringInterval::QLIM_PASSIVE, 1.0)},
                                       GEO_FACTOR_RESISTANCE, std::vector<GeoCombFactor>(6),
                                       {retained, front, below}, D, L, 1000, 25.4, {kh, 0.0}),
              DASTEL_OK);
    ASSERT_EQ(springs.moduli.size(), front.levels.size());
    const double Kp = wedgePassiveCoeff(phi, delta, 0.0, gammaSat / (gammaSat - 1e-5) * kh, 0.0);
    const double KpDry = wedgePassiveCoeff(phi, delta, 0.0, kh, 0.0);
    EXPECT_LT(Kp, 0.9 * KpDry) << Kp << " against " << KpDry << " with the dry angle";
    for (const auto& [node, m] : springs.moduli) {
        const double sigma = (gammaSat - 1e-5) * (m.position - D);
        EXPECT_NEAR(m.ks * m.dyPass, Kp * sigma, 1e-6 * Kp * sigma + 1e-15) << "at " << m.position;
    }
}

// A spring law whose stiffness or limit is not a finite number is an error of its own, with the
// depth of the first one.
TEST(SpringLimits, AValueThatIsNotANumberIsRefused) {
    std::map<int, NodeModulus> moduli;
    for (int i = 0; i < 3; ++i) {
        NodeModulus m;
        m.node = i;
        m.position = 4000 + 500 * i;
        m.ks = 0.01;
        m.dyUlt = 25.4;
        m.dyPass = 3.0;
        moduli[i] = m;
    }
    double depth = -1;
    EXPECT_EQ(checkFiniteSpringLimits(moduli, &depth), DASTEL_OK);
    EXPECT_EQ(depth, -1);
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        for (int field = 0; field < 3; ++field) {
            std::map<int, NodeModulus> m = moduli;
            double& target = field == 0 ? m[1].ks : field == 1 ? m[1].dyUlt : m[1].dyPass;
            target = v;
            EXPECT_EQ(checkFiniteSpringLimits(m, &depth), DASTEL_ERR_SPRING_LIMIT_NOT_FINITE);
            EXPECT_EQ(depth, 4500);
        }
    }
}

} // namespace
