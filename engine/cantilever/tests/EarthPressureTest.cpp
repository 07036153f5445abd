// Earth-pressure coefficients and the soil and water thrust, against closed forms of the
// literature written beside each case.

#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

double deg(double d) {
    return d * pi / 180.0;
}

mSoilProperty soil(double fiDeg, double deltaDeg, double c = 0.0) {
    mSoilProperty s;
    s.setFi(deg(fiDeg));
    s.setDelta(deg(deltaDeg));
    s.setC(c);
    s.setAdhesion(0.0);
    s.setGamma(1800.0);
    s.setGammaSat(2000.0);
    s.setOCR(1.0);
    s.setPoisson(0.3);
    s.setE(100.0);
    s.setEed(100.0);
    s.setG(40.0);
    return s;
}

// One layer of thickness h and its 101 depth samples.
struct OneLayer {
    std::vector<mSoilLayProperty> layers;
    std::vector<double> depths;
};

OneLayer oneLayer(const mSoilProperty& s, double h) {
    OneLayer o;
    o.layers.resize(1);
    o.layers[0].Soil = s;
    o.layers[0].setH(h);
    EXPECT_EQ(fennic::soilDepth(o.layers, o.depths), FENNIC_DONE);
    return o;
}

TEST(CoeffPushGet, ClosedFormsOfTheLiterature) {
    struct Case {
        const char* name;
        int key;
        mSoilProperty soil;
        double theta, psi, beta;
        double expected;
        double tol;
    };
    mSoilProperty rest = soil(30.0, 0.0);
    rest.setOCR(4.0);
    mSoilProperty undrained = soil(0.0, 0.0);
    undrained.setPoisson(0.5);
    const double s30 = std::sin(deg(30.0));
    const Case cases[] = {
        // Rankine: Ka = (1 − sin φ)/(1 + sin φ) = 1/3, Kp = 3 for φ 30°.
        {"Rankine active", 0, soil(30.0, 0.0), 0.0, 0.0, 0.0, (1.0 - s30) / (1.0 + s30), 1e-12},
        {"Rankine passive", 3, soil(30.0, 0.0), 0.0, 0.0, 0.0, (1.0 + s30) / (1.0 - s30), 1e-12},
        // Coulomb, vertical wall, level fill, δ 20° (Das, Principles of Foundation Engineering).
        {"Coulomb active δ 20°", 0, soil(30.0, 20.0), 0.0, 0.0, 0.0, 0.2973, 1e-4},
        {"Coulomb passive δ 20°", 3, soil(30.0, 20.0), 0.0, 0.0, 0.0, 6.105, 1e-3},
        {"Coulomb active β 10°", 0, soil(30.0, 20.0), 0.0, 0.0, deg(10.0), 0.3400, 1e-4},
        // Mononobe-Okabe, kh 0.1, kv 0: ψ = atan(0.1), K_AE = 0.3966.
        {"Mononobe-Okabe active", 1, soil(30.0, 0.0), 0.0, std::atan(0.1), 0.0, 0.3966, 1e-4},
        // Without seismic angle Mononobe-Okabe is Coulomb: 1/3 and 3.
        {"Mononobe-Okabe active ψ 0", 1, soil(30.0, 0.0), 0.0, 0.0, 0.0, 1.0 / 3.0, 1e-12},
        {"Mononobe-Okabe passive ψ 0", 4, soil(30.0, 0.0), 0.0, 0.0, 0.0, 3.0, 1e-12},
        // EN 1997-1 §9.5.2 (9.1): K0 = (1 − sin φ)·√OCR = 0.5 · 2.
        {"at rest OCR 4", 2, rest, 0.0, 0.0, 0.0, 1.0, 1e-12},
        // (9.2): K0,β = K0 (1 + sin β), with OCR 1 and β 10°.
        {"at rest β 10°", 2, soil(30.0, 0.0), 0.0, 0.0, deg(10.0), 0.5 * (1.0 + std::sin(deg(10.0))), 1e-12},
        // No friction: ν/(1 − ν) = 1 for ν 0.5.
        {"at rest undrained", 2, undrained, 0.0, 0.0, 0.0, 1.0, 1e-12},
        // β ≥ φ: D = 1, K = cos²φ/cos δ = 0.75/cos 20°.
        {"active β = φ", 0, soil(30.0, 20.0), 0.0, 0.0, deg(30.0), 0.75 / std::cos(deg(20.0)), 1e-12},
        {"active β > φ", 0, soil(30.0, 20.0), 0.0, 0.0, deg(35.0), 0.75 / std::cos(deg(20.0)), 1e-12},
        // No friction: 1.
        {"active φ 0", 0, undrained, 0.0, 0.0, 0.0, 1.0, 0.0},
        {"passive φ 0", 3, undrained, 0.0, 0.0, 0.0, 1.0, 0.0},
        // A ground falling at 40° in front: sin(φ + β) < 0 under the passive root; no coefficient.
        {"passive negative root", 3, soil(30.0, 0.0), 0.0, 0.0, deg(-40.0), -1.0, 0.0},
        {"passive seismic negative root", 4, soil(30.0, 0.0), 0.0, 0.0, deg(-40.0), -1.0, 0.0},
        // φ = δ = β = 30°: the value under the root is 1, D = 0.
        {"passive D = 0", 3, soil(30.0, 30.0), 0.0, 0.0, deg(30.0), -1.0, 0.0},
        {"key not in the table", 9, soil(30.0, 0.0), 0.0, 0.0, 0.0, -1.0, 0.0},
        {"negative key", -1, soil(30.0, 0.0), 0.0, 0.0, 0.0, -1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(fennic::coeffPushGet(c.key, c.soil, c.theta, c.psi, c.beta), c.expected, c.tol) << c.name;
    }
}

TEST(CoeffPushGet, KeysChosenByTheSideAndTheWall) {
    EXPECT_EQ(fennic::cond_ka(false, false), 0);
    EXPECT_EQ(fennic::cond_ka(true, false), 1);
    EXPECT_EQ(fennic::cond_ka(false, true), 2);
    EXPECT_EQ(fennic::cond_ka(true, true), 2);
    EXPECT_EQ(fennic::cond_kp(false), 3);
    EXPECT_EQ(fennic::cond_kp(true), 4);
    // The table was filled once, at load, in its place among the fills.
    const std::vector<std::string>& steps = fennic::loadTimeSteps();
    ASSERT_EQ(std::count(steps.begin(), steps.end(), std::string("choiceCoeff")), 1);
    fennic::choiceCoeff();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("choiceCoeff")), 1);
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "choiceCoeff") - steps.begin(), 4);
}

TEST(SoilPush, LevelProfileWithCohesionAndWater) {
    // φ 30°, δ 0, c 10 over 4 m, level ground through the section top: Ka = 1/3 and
    // p(z) = Ka γ z − 2c√Ka (Bell), tension kept: p(0) = −11.547.
    const OneLayer o = oneLayer(soil(30.0, 0.0, 10.0), 4.0);
    const double ka = 1.0 / 3.0;
    const double t = 2.0 * 10.0 * std::sqrt(ka);
    std::vector<double> p = {99.0};
    ASSERT_EQ(fennic::soilPush(0, {0.0}, {0.0}, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p), FENNIC_DONE);
    ASSERT_EQ(p.size(), 101u);
    EXPECT_NEAR(p[0], -11.547, 1e-3);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_NEAR(p[i], ka * 1800.0 * o.depths[i] - t, 1e-8) << i;
    }
    // Water 2.01 below the top: each step takes the unit weight at its lower end, so 2 m dry and
    // 2 m submerged (2000 − 1000): σ(4) = 1800·2 + 1000·2.
    ASSERT_EQ(fennic::soilPush(0, {0.0}, {0.0}, 2.01, 0.0, 0.0, 0.0, o.layers, o.depths, p), FENNIC_DONE);
    EXPECT_NEAR(p[100], ka * 5600.0 - t, 1e-8);
    EXPECT_NEAR(p[50], ka * 3600.0 - t, 1e-8);
    // The ground 1 m above the top (intercept 1): σ starts at γ · 1.
    ASSERT_EQ(fennic::soilPush(0, {1.0}, {0.0}, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p), FENNIC_DONE);
    EXPECT_NEAR(p[0], ka * 1800.0 - t, 1e-8);
    // Vertical stresses × (1 − kv): kv 0.1, kh 0 (ψ = 0) at the bottom: Ka · 1800 · 4 · 0.9 − t.
    ASSERT_EQ(fennic::soilPush(0, {0.0}, {0.0}, 1e6, 0.0, 0.1, 0.0, o.layers, o.depths, p), FENNIC_DONE);
    EXPECT_NEAR(p[100], ka * 1800.0 * 4.0 * 0.9 - t, 1e-8);
}

TEST(SoilPush, BrokenProfileTakesTheLargerOrSmallerSegmentDiagram) {
    const OneLayer o = oneLayer(soil(30.0, 0.0, 5.0), 4.0);
    // Coulomb with δ = θ = 0 under a slope β: K = cos²φ / D², D = 1 + √(sin φ sin(φ − β)/cos β).
    auto kBeta = [](double beta) {
        const double fi = deg(30.0);
        const double d = 1.0 + std::sqrt(std::sin(fi) * std::sin(fi - beta) / std::cos(beta));
        return std::cos(fi) * std::cos(fi) / (d * d);
    };
    // Segment diagram: σ = γ (h + z), p = K σ − 2c√K.
    auto segment = [&](double beta, double h, double z) {
        const double k = kBeta(beta);
        return k * 1800.0 * (h + z) - 2.0 * 5.0 * std::sqrt(k);
    };
    struct Case {
        const char* name;
        std::vector<double> intercepts, slopes;
        bool larger;
    };
    const Case cases[] = {
        // A level line 1 m above the top, then a line at 0.4 rad through the top: the second
        // diagram starts lower and grows faster, so the two cross within the 4 m.
        {"steeper second segment: the larger", {1.0, 0.0}, {0.0, 0.4}, true},
        {"flatter second segment: the smaller", {0.0, 1.0}, {0.4, 0.0}, false},
    };
    for (const Case& c : cases) {
        std::vector<double> p;
        ASSERT_EQ(fennic::soilPush(0, c.intercepts, c.slopes, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p),
                  FENNIC_DONE)
            << c.name;
        ASSERT_EQ(p.size(), 101u);
        bool bothSidesSeen[2] = {false, false};
        for (int i = 0; i <= 100; ++i) {
            const double a = segment(c.slopes[0], c.intercepts[0], o.depths[i]);
            const double b = segment(c.slopes[1], c.intercepts[1], o.depths[i]);
            EXPECT_NEAR(p[i], c.larger ? std::max(a, b) : std::min(a, b), 1e-8) << c.name << " sample " << i;
            bothSidesSeen[a > b ? 0 : 1] = true;
        }
        EXPECT_TRUE(bothSidesSeen[0] && bothSidesSeen[1]) << c.name << ": the two diagrams cross";
    }
}

TEST(SoilPush, Failures) {
    const OneLayer o = oneLayer(soil(30.0, 0.0), 4.0);
    std::vector<double> p = {7.0};
    EXPECT_EQ(fennic::soilPush(0, {}, {}, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p),
              FENNIC_ERR_SOIL_DIAGRAM);
    EXPECT_EQ(fennic::soilPush(9, {0.0}, {0.0}, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p),
              FENNIC_ERR_PUSH_COEFFICIENTS);
    // Passive under a ground falling at 40°: no coefficient, code 2.
    EXPECT_EQ(fennic::soilPush(3, {0.0}, {deg(-40.0)}, 1e6, 0.0, 0.0, 0.0, o.layers, o.depths, p),
              FENNIC_ERR_PUSH_COEFFICIENTS);
    const std::vector<double> shortDepths(o.depths.begin(), o.depths.begin() + 50);
    EXPECT_EQ(fennic::soilPush(0, {0.0}, {0.0}, 1e6, 0.0, 0.0, 0.0, o.layers, shortDepths, p),
              FENNIC_ERR_SOIL_DIAGRAM);
    EXPECT_EQ(p, std::vector<double>{7.0}) << "nothing written on a failure";
}

TEST(WaterPush, HydrostaticAndWestergaard) {
    const OneLayer o = oneLayer(soil(30.0, 0.0), 4.0);
    const double kh = 0.1;
    std::vector<double> stat;
    std::vector<double> dyn;
    EXPECT_EQ(fennic::hydrostaticsPush(0.0, o.depths, stat), FENNIC_DONE);
    EXPECT_EQ(fennic::hydrodynamicPush(0.0, kh, o.depths, dyn), FENNIC_DONE);
    ASSERT_EQ(stat.size(), 101u);
    EXPECT_NEAR(stat[100], 4000.0, 1e-9);
    EXPECT_NEAR(dyn[100], 7.0 / 8.0 * kh * 1000.0 * 4.0, 1e-9);
    // Above the water: 0.
    std::vector<double> deep;
    ASSERT_EQ(fennic::hydrostaticsPush(1.0, o.depths, deep), FENNIC_DONE);
    EXPECT_EQ(deep[20], 0.0); // z = 0.8
    EXPECT_NEAR(deep[100], 3000.0, 1e-9);

    // Westergaard (1933): the hydrodynamic resultant over a water height H is (7/12)·kh·γw·H²,
    // applied 0.4·H above the base.
    std::vector<pushResultsLay> lays;
    const FennicPoint top{2.5, 4.0};
    ASSERT_EQ(
        fennic::partialPushGet(top, FennicPoint{2.5, 0.0}, 1.0, 0.0, o.layers, {0.0}, o.depths, dyn, lays),
        FENNIC_DONE);
    ASSERT_EQ(lays.size(), 1u);
    const double resultant = 7.0 / 12.0 * kh * 1000.0 * 16.0;
    EXPECT_NEAR(-lays[0].Resultant[0], resultant, 0.01 * resultant);
    EXPECT_NEAR(lays[0].Resultant[1], 0.0, 1e-9);
    EXPECT_NEAR(lays[0].ApplPoint[1], 0.4 * 4.0, 0.01 * 4.0);
    EXPECT_NEAR(lays[0].ApplPoint[0], 2.5, 1e-12);
}

TEST(PartialPush, TriangularDiagram) {
    // K 1/3, γ 1800 over h = 3: the resultant ½·K·γ·h²·w, at 2/3 of the depth.
    const OneLayer o = oneLayer(soil(30.0, 0.0), 3.0);
    std::vector<double> p;
    for (const double z : o.depths) {
        p.push_back(600.0 * z);
    }
    const double w = 2.0;
    const double f = 0.5 * 600.0 * 9.0 * w;
    const double inclination = 0.2;
    struct Case {
        double theta;
    };
    for (const Case c : {Case{0.0}, Case{0.3}}) {
        std::vector<pushResultsLay> lays(1); // a layer already there stays
        const FennicPoint top{1.0, 5.0};
        ASSERT_EQ(fennic::partialPushGet(top, FennicPoint{0.0, 0.0}, w, c.theta, o.layers, {inclination},
                                         o.depths, p, lays),
                  FENNIC_DONE);
        ASSERT_EQ(lays.size(), 2u);
        // Into the wall (towards decreasing x) at the layer's inclination from the section normal.
        EXPECT_NEAR(lays[1].Resultant[0], -std::cos(c.theta + inclination) * f, 1e-6 * f);
        EXPECT_NEAR(lays[1].Resultant[1], -std::sin(c.theta + inclination) * f, 1e-6 * f);
        // 2 m down the section from its top.
        EXPECT_NEAR(lays[1].ApplPoint[0], top[0] + 2.0 * std::sin(c.theta), 1e-9);
        EXPECT_NEAR(lays[1].ApplPoint[1], top[1] - 2.0 * std::cos(c.theta), 1e-9);
        EXPECT_EQ(lays[1].Pressures, p);
    }
    // An empty diagram: code 13, nothing appended.
    std::vector<pushResultsLay> lays;
    EXPECT_EQ(
        fennic::partialPushGet(FennicPoint{0, 0}, FennicPoint{0, 0}, 1.0, 0.0, o.layers, {0.0}, {}, {}, lays),
        FENNIC_ERR_APPLICATION_POINT);
    EXPECT_TRUE(lays.empty());
    FennicPoint point{9.0, 9.0};
    EXPECT_EQ(fennic::pointResApplGet(FennicPoint{0, 0}, 0.0, {}, {}, point), FENNIC_ERR_APPLICATION_POINT);
    // Trapezoid of 1 to 3 over 2: area 4; fewer than two samples: 0.
    EXPECT_DOUBLE_EQ(fennic::areaDiagGet({0.0, 2.0}, {1.0, 3.0}), 4.0);
    EXPECT_EQ(fennic::areaDiagGet({1.0}, {5.0}), 0.0);
}

TEST(CorrTerm, MeanTension) {
    // The tension polygon (0,0), (2,0), (1,1), (0,2), back to (0,0): area 2, over the last
    // abscissa 2: 1.
    EXPECT_DOUBLE_EQ(fennic::corrTermGet({0.0, 1.0, 2.0}, {-2.0, -1.0, 3.0}), 1.0);
    EXPECT_EQ(fennic::corrTermGet({0.0, 1.0, 2.0}, {1.0, 2.0, 3.0}), 0.0) << "no tension";
    EXPECT_EQ(fennic::corrTermGet({0.0, 1.0}, {-1.0}), 0.0) << "lengths differ";
    EXPECT_EQ(fennic::corrTermGet({}, {}), 0.0);
}

TEST(PressureForces, GlobalVectorsDiagramEndsAndSeismicEffects) {
    std::vector<FennicPoint> forces;
    EXPECT_EQ(fennic::getGlobSoilPush(2.0, 0.1, {10.0, -5.0}, forces), FENNIC_DONE);
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_NEAR(forces[0][0], -std::cos(0.1) * 20.0, 1e-12);
    EXPECT_NEAR(forces[0][1], -std::sin(0.1) * 20.0, 1e-12);
    EXPECT_NEAR(forces[1][0], std::cos(0.1) * 10.0, 1e-12);

    FennicPoint a;
    FennicPoint b;
    fennic::keypForDiagGet(FennicPoint{1, 5}, FennicPoint{1, 0}, a, b);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[1], 5.0);
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(b[1], 0.0);
    fennic::keypForDiagGet(FennicPoint{1, 5}, FennicPoint{3, 0}, a, b);
    EXPECT_EQ(a[0], 3.0);
    EXPECT_EQ(a[1], 5.0);
    EXPECT_EQ(b[0], 3.0);

    struct Case {
        bool on;
        FennicPoint force, expected;
    };
    const Case cases[] = {
        // Downwards: x + y·kh = 5 − 100·0.1, y·(1 − kv) = −100·0.95.
        {true, FennicPoint{5.0, -100.0}, FennicPoint{-5.0, -95.0}},
        {true, FennicPoint{5.0, 100.0}, FennicPoint{5.0, 100.0}},    // upwards: unchanged
        {true, FennicPoint{5.0, 0.0}, FennicPoint{5.0, 0.0}},        // horizontal: unchanged
        {false, FennicPoint{5.0, -100.0}, FennicPoint{5.0, -100.0}}, // off
    };
    for (const Case& c : cases) {
        FennicPoint f = c.force;
        fennic::applySeismEffects(c.on, 0.05, 0.1, f);
        EXPECT_NEAR(f[0], c.expected[0], 1e-12);
        EXPECT_NEAR(f[1], c.expected[1], 1e-12);
    }
    EXPECT_TRUE(fennic::_mVectorSort(1.0, 2.0));
    EXPECT_FALSE(fennic::_mVectorSort(2.0, 2.0));
}

} // namespace
