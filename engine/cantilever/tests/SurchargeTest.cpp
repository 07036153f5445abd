// The thrust of the loads on the backfill, against the closed forms and numerical integrations
// of the elastic solutions written beside each case.

#include "engine/cantilever/geotechnics/Surcharge.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

// A vertical section 4 m deep from (0, 4) to (0, 0), one layer of sand (φ 30°, δ 0), level ground.
struct Section {
    mDataCalc calc;
    mWallProperty wall;
    std::vector<mSoilLayProperty> layers;
    std::vector<double> depths;
};

Section section4() {
    Section s;
    s.calc.PushTop = FennicPoint{0.0, 4.0};
    s.calc.Heel = FennicPoint{0.0, 0.0};
    s.calc.setTheta(0.0);
    s.calc.PushInclination = {0.0};
    s.layers.resize(1);
    s.layers[0].Soil = fennic::fixtures::backfillSoil();
    s.layers[0].Soil.setDelta(0.0);
    s.layers[0].setH(4.0);
    EXPECT_EQ(fennic::soilDepth(s.layers, s.depths), FENNIC_DONE);
    s.wall.setL(1.0);
    return s;
}

mLoadCondition condition(bool inertial = true) {
    mLoadCondition c;
    c.Name = "Carichi";
    c.setInertialeffects(inertial);
    return c;
}

// Lateral stress of a line load q at distance x behind a smooth rigid wall, at depth z: twice the
// Boussinesq half-space value (2q/π) x² z / (x² + z²)² (the image load of the rigid wall).
double rigidWallLineLoad(double q, double x, double z) {
    return 2.0 * 2.0 * q / pi * x * x * z / std::pow(x * x + z * z, 2.0);
}

// The strip from x0 to x1 as a sum of line loads q dx, midpoint rule with steps of 1e-4.
double rigidWallStrip(double q, double x0, double x1, double z) {
    const double step = 1e-4;
    double sum = 0.0;
    for (double x = x0 + step / 2.0; x < x1; x += step) {
        sum += rigidWallLineLoad(q * step, x, z);
    }
    return sum;
}

TEST(PushLoad, UniformSurchargeIsQTimesK) {
    Section s = section4();
    mLoadCondition c = condition();
    uLoadProperty q;
    q.Name = "q";
    q.setQ(1000.0);
    c.UniformLoads = {q};
    mResultsCond r;
    ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, c, s.depths, r), FENNIC_DONE);
    EXPECT_EQ(r.Name, "Carichi");
    ASSERT_EQ(r.UniformResults.size(), 1u);
    const pushResults& u = r.UniformResults[0];
    ASSERT_EQ(u.Pressures.size(), 101u);
    // Rankine: Ka = 1/3, a constant Q·Ka; the resultant Q·Ka·4 at mid-depth.
    for (const double p : u.Pressures) {
        EXPECT_NEAR(p, 1000.0 / 3.0, 1e-9);
    }
    ASSERT_EQ(u.Layers.size(), 1u);
    EXPECT_NEAR(u.Layers[0].Resultant[0], -4000.0 / 3.0, 1e-6);
    EXPECT_NEAR(u.Layers[0].ApplPoint[1], 2.0, 1e-9);
    EXPECT_EQ(u.Name, "q");
    EXPECT_NEAR(u.Abscissae.back(), 4.0, 1e-12);
    EXPECT_EQ(u.StartPoint[1], 4.0);
    EXPECT_EQ(u.EndPoint[1], 0.0);
    // A key that is not in the table: code 2.
    mResultsCond bad;
    EXPECT_EQ(fennic::pushLoadGet(9, 0.0, 0.0, s.calc, s.wall, s.layers, c, s.depths, bad),
              FENNIC_ERR_PUSH_COEFFICIENTS);
    EXPECT_TRUE(bad.UniformResults.empty());
}

TEST(PushLoad, StripLoadAgainstTheBoussinesqIntegral) {
    Section s = section4();
    struct Case {
        const char* name;
        double x, ext;
        double x0, x1; // the part of the strip that counts, from the section
    };
    const Case cases[] = {
        {"beyond the section", 1.0, 2.0, 1.001, 3.001},
        // From −1 to 2: only the part beyond the section, its near edge 0.001 from it.
        {"straddling the section", -1.0, 3.0, 0.001, 2.001},
    };
    for (const Case& c : cases) {
        mLoadCondition cond = condition();
        nLoadProperty strip;
        strip.setX(c.x);
        strip.setExt(c.ext);
        strip.setQ0(800.0);
        strip.setQ1(1200.0); // the mean 1000 acts
        cond.StripLoads = {strip};
        mResultsCond r;
        ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, r), FENNIC_DONE);
        ASSERT_EQ(r.StripResults.size(), 1u) << c.name;
        const std::vector<double>& p = r.StripResults[0].Pressures;
        EXPECT_EQ(p[0], 0.0) << c.name;
        for (int i = 5; i <= 100; i += 5) {
            const double expected = rigidWallStrip(1000.0, c.x0, c.x1, s.depths[i]);
            EXPECT_NEAR(p[i], expected, 0.01 * expected) << c.name << " z = " << s.depths[i];
        }
    }
    // A strip wholly on the wall's side of the section is skipped.
    mLoadCondition before = condition();
    nLoadProperty strip;
    strip.setX(-3.0);
    strip.setExt(2.0);
    before.StripLoads = {strip};
    mResultsCond r;
    ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, before, s.depths, r), FENNIC_DONE);
    EXPECT_TRUE(r.StripResults.empty());
}

TEST(PushLoad, LineLoadResultants) {
    // Integrated over the section height H = 4 (n = z/H from 0 to 1), per unit load:
    //   m ≥ 0.4: ∫ (4/π) m² n/(m² + n²)² dn = (2/π)/(m² + 1)  (NAVFAC DM-7.02: 0.64 Q/(m² + 1));
    //   m < 0.4: ∫ 0.203 n/(0.16 + n²)² dn = 0.1015 (1/0.16 − 1/1.16) = 0.5469  (NAVFAC 0.55 Q).
    struct Case {
        const char* name;
        double x;
        double resultantPerQ;
    };
    const Case cases[] = {
        {"m = 1", 4.0, 2.0 / pi / 2.0},
        {"m = 0.5", 2.0, 2.0 / pi / 1.25},
        {"m = 0.25", 1.0, 0.1015 * (1.0 / 0.16 - 1.0 / 1.16)},
    };
    for (const Case& c : cases) {
        Section s = section4();
        mLoadCondition cond = condition();
        linLoadProperty line;
        line.setX(c.x);
        line.setQy(1000.0);
        cond.LineLoads = {line};
        mResultsCond r;
        ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, r), FENNIC_DONE);
        ASSERT_EQ(r.LineResults.size(), 1u) << c.name;
        const double f = -r.LineResults[0].Layers[0].Resultant[0];
        EXPECT_NEAR(f, 1000.0 * c.resultantPerQ, 0.01 * 1000.0 * c.resultantPerQ) << c.name;
    }
    // m = 0.4 exactly (d = 1.6, H = 4) takes the first formula: at n = 0.5,
    // (4Q/(πH)) m² n/(m² + n²)², not (Q/H) 0.203 n/(0.16 + n²)².
    Section s = section4();
    mLoadCondition cond = condition();
    linLoadProperty line;
    line.setX(1.6);
    line.setQy(1000.0);
    cond.LineLoads = {line};
    mResultsCond r;
    ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, r), FENNIC_DONE);
    const double first = 4.0 * 1000.0 / (pi * 4.0) * 0.16 * 0.5 / std::pow(0.16 + 0.25, 2.0);
    const double second = 1000.0 / 4.0 * 0.203 * 0.5 / std::pow(0.16 + 0.25, 2.0);
    EXPECT_NEAR(r.LineResults[0].Pressures[50], first, 1e-9);
    EXPECT_GT(std::abs(first - second), 1e-3);
    // A section top at or below y = 0: no ratio m, code 15 (and 16 for a point load).
    for (const double top : {0.0, -1.0}) {
        Section low = section4();
        low.calc.PushTop = FennicPoint{-0.5, top};
        mResultsCond bad;
        EXPECT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, low.calc, low.wall, low.layers, cond, low.depths, bad),
                  FENNIC_ERR_LINE_LOAD_PUSH)
            << top;
        mLoadCondition pointCond = condition();
        pLoadProperty point;
        point.setX(2.0);
        point.setFy(1000.0);
        pointCond.PointLoads = {point};
        EXPECT_EQ(
            fennic::pushLoadGet(0, 0.0, 0.0, low.calc, low.wall, low.layers, pointCond, low.depths, bad),
            FENNIC_ERR_POINT_LOAD_PUSH)
            << top;
    }
}

TEST(PushLoad, PointLoadSpreadAlongTheWall) {
    Section s = section4();
    s.wall.setL(4.0);
    mLoadCondition cond = condition();
    pLoadProperty point;
    point.setX(2.0); // m = 0.5
    point.setFy(5000.0);
    cond.PointLoads = {point};
    mResultsCond r;
    ASSERT_EQ(fennic::pushLoadGet(0, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, r), FENNIC_DONE);
    ASSERT_EQ(r.PointResults.size(), 1u);
    const pLoadResults& p = r.PointResults[0];
    ASSERT_EQ(p.SubLoadMatrix.n_rows, 101u);
    ASSERT_EQ(p.SubLoadMatrix.n_cols, 101u);
    ASSERT_EQ(p.Positions.size(), 101u);
    EXPECT_NEAR(p.Positions[50], 2.0, 1e-12);
    // NAVFAC (m ≥ 0.4) in the middle column: (1.77 P/H²) m² n²/(m² + n²)³ at n = 0.5.
    EXPECT_NEAR(p.SubLoadMatrix(50, 50), 1.77 * 5000.0 / 16.0 * 0.25 * 0.25 / std::pow(0.5, 3.0), 1e-9);
    // Every other column falls off by cos²(1.1 ζ), ζ = atan(|L/2 − position| / d).
    for (int u = 0; u <= 100; u += 10) {
        const double zeta = std::atan(std::abs(2.0 - p.Positions[u]) / 2.0);
        EXPECT_NEAR(p.SubLoadMatrix(50, u), p.SubLoadMatrix(50, 50) * std::pow(std::cos(1.1 * zeta), 2.0),
                    1e-9);
        EXPECT_LE(p.SubLoadMatrix(50, u), p.SubLoadMatrix(50, 50));
    }
    ASSERT_EQ(p.SubLoadLays.size(), 101u);

    // The recombined force of the layer: the sum of the 101 sub-load resultants, on the section.
    std::vector<FennicPoint> points = {FennicPoint{9, 9}, FennicPoint{9, 9}};
    std::vector<FennicPoint> forces;
    ASSERT_EQ(p.resultantGet(points, forces), FENNIC_DONE);
    ASSERT_EQ(points.size(), 1u);
    double sum = 0.0;
    double moment = 0.0;
    for (const std::vector<pushResultsLay>& lays : p.SubLoadLays) {
        sum += lays[0].Resultant[0];
        moment += -lays[0].ApplPoint[1] * lays[0].Resultant[0];
    }
    EXPECT_NEAR(forces[0][0], sum, 1e-9);
    EXPECT_NEAR(points[0][0], 0.0, 1e-9) << "on the section line x = 0";
    // x·F.y − y·F.x = M with F.y = 0 on the section x = 0: y = −M/F.x.
    EXPECT_NEAR(points[0][1], -moment / sum, 1e-9);
    EXPECT_GT(points[0][1], 0.0);
    EXPECT_LT(points[0][1], 4.0);

    // A degenerate section: 49, both lists cleared.
    pLoadResults degenerate = p;
    degenerate.EndPoint = degenerate.StartPoint;
    EXPECT_EQ(degenerate.resultantGet(points, forces), FENNIC_ERR_RESULTANT);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(forces.empty());
    pLoadResults none;
    none.StartPoint = FennicPoint{0, 4};
    EXPECT_EQ(none.resultantGet(points, forces), FENNIC_ERR_RESULTANT);
}

TEST(PushLoad, InertialEffectsOnlyWhenTheConditionHasThem) {
    Section s = section4();
    for (const bool inertial : {false, true}) {
        mLoadCondition cond = condition(inertial);
        uLoadProperty q;
        q.setQ(1000.0);
        cond.UniformLoads = {q};
        nLoadProperty strip;
        strip.setX(1.0);
        strip.setExt(2.0);
        strip.setQ0(1000.0);
        strip.setQ1(1000.0);
        cond.StripLoads = {strip};
        linLoadProperty line;
        line.setX(2.0);
        line.setQy(1000.0);
        cond.LineLoads = {line};
        mResultsCond still;
        mResultsCond shaken;
        ASSERT_EQ(fennic::pushLoadGet(1, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, still),
                  FENNIC_DONE);
        ASSERT_EQ(fennic::pushLoadGet(1, 0.1, 0.2, s.calc, s.wall, s.layers, cond, s.depths, shaken),
                  FENNIC_DONE);
        const bool same = still.UniformResults[0].Pressures == shaken.UniformResults[0].Pressures &&
                          still.StripResults[0].Pressures == shaken.StripResults[0].Pressures &&
                          still.LineResults[0].Pressures == shaken.LineResults[0].Pressures;
        EXPECT_EQ(same, !inertial) << (inertial ? "inertial" : "not inertial");
    }
    // With inertia, the strip load is scaled by 1 − kv.
    mLoadCondition cond = condition(true);
    nLoadProperty strip;
    strip.setX(1.0);
    strip.setExt(2.0);
    strip.setQ0(1000.0);
    strip.setQ1(1000.0);
    cond.StripLoads = {strip};
    mResultsCond still;
    mResultsCond shaken;
    ASSERT_EQ(fennic::pushLoadGet(1, 0.0, 0.0, s.calc, s.wall, s.layers, cond, s.depths, still), FENNIC_DONE);
    ASSERT_EQ(fennic::pushLoadGet(1, 0.1, 0.2, s.calc, s.wall, s.layers, cond, s.depths, shaken), FENNIC_DONE);
    EXPECT_NEAR(shaken.StripResults[0].Pressures[60], 0.9 * still.StripResults[0].Pressures[60], 1e-9);
}

} // namespace
