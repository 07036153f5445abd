// Surcharge pressures against the textbook elastic solutions, evaluated here independently:
// Boussinesq's line load on a rigid wall (twice the half-space stress), the strip load as the
// integral of line loads, the point load with its lateral cos²(1.1·angle) spread integrated
// finely, and the uniform surcharge as K·q.

#include "engine/wall/analysis/xLoadPress.h"

#include "../StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
const std::vector<GeoCombFactor> kUnitFactors(6);
const arma::Col<double>::fixed<2> kStatic = {0.0, 0.0};

xSoilLayer layer(double depth, double thickness, double step, double phi = 0.5, double beta = 0.0) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(step);
    l.set_Angle(beta);
    l.soil.setUnitWeight(2e-5);
    l.soil.set_InternalFriction(phi);
    l.discretize();
    return l;
}

template <class T> osg::ref_ptr<T> localized(double a, double value) {
    osg::ref_ptr<T> load = new T;
    load->setPosition(a);
    load->setValue(value);
    load->setObjectID(7, "carico");
    return load;
}

// Boussinesq: a line load Q at distance x behind a rigid wall pushes with
// (4Q/pi)·x²·z/(x² + z²)² at the depth z (twice the half-space stress).
double boussinesqLine(double Q, double x, double z) {
    return 4.0 * Q / pi * x * x * z / std::pow(x * x + z * z, 2);
}

TEST(Surcharge, UniformIsKTimesQInEveryLayerAboveTheReferenceDepth) {
    // Rankine Ka = tan²(45° - phi/2) on level ground; q = 0.02 N/mm², spacing 1500, factor 1.3.
    const std::vector<xSoilLayer> layers = {layer(0, 2000, 500, 30 * pi / 180), layer(2000, 3000, 1000, 0.6),
                                            layer(5000, 1000, 500)};
    osg::ref_ptr<xUniformLoad> load = new xUniformLoad;
    load->setValue(0.02);
    load->setObjectID(3, "q");
    xUniform calc;
    const xLoadPress p = calc.compute_LoadPress(load.get(), GEO_FACTOR_ACTION, kUnitFactors, 1.3,
                                                FORMUL_RANKINE, 0.0, layers, kStatic, 5000, 1500);
    EXPECT_EQ(p.getID(), 3);
    EXPECT_EQ(p.getName(), "q");
    ASSERT_EQ(p.layerPress.size(), 2u); // the layer at 5000 does not start above H
    const double Ka[] = {1.0 / 3.0, std::pow(std::tan(pi / 4 - 0.3), 2)};
    for (std::size_t l = 0; l < 2; ++l) {
        ASSERT_EQ(p.layerPress[l].points.size(), layers[l].levels.size());
        for (const diag_Point& pt : p.layerPress[l].points)
            EXPECT_NEAR(pt.y, 1.3 * 1500 * 0.02 * Ka[l], 1e-12);
    }
    EXPECT_NEAR(p.layerPress[1].points.back().x, 3000, 1e-9);
    EXPECT_DOUBLE_EQ(p.layerPress[1].startPoint.y, -2000);
    EXPECT_DOUBLE_EQ(p.layerPress[1].endPoint.y, -5000);

    // kv = -0.1 raises the pressure by 10 %, kv = 1 cancels it.
    const xLoadPress up = calc.compute_LoadPress(load.get(), GEO_FACTOR_ACTION, kUnitFactors, 1.3,
                                                 FORMUL_RANKINE, 0.0, layers, {0.0, -0.1}, 5000, 1500);
    const xLoadPress none = calc.compute_LoadPress(load.get(), GEO_FACTOR_ACTION, kUnitFactors, 1.3,
                                                   FORMUL_RANKINE, 0.0, layers, {0.0, 1.0}, 5000, 1500);
    EXPECT_NEAR(up.layerPress[0].points[0].y, 1.1 * p.layerPress[0].points[0].y, 1e-12);
    EXPECT_EQ(none.layerPress[0].points[0].y, 0.0);
}

TEST(Surcharge, ReferenceDepthMargin) {
    const std::vector<xSoilLayer> layers = {layer(0, 2000, 500), layer(2000, 3000, 1000),
                                            layer(5000, 1000, 500)};
    osg::ref_ptr<xLinearLoad> load = localized<xLinearLoad>(3000, 10);
    const struct {
        double H;
        std::size_t diagrams;
    } cases[] = {{5000, 2}, {5000.0000005, 2}, {5000.01, 3}, {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(xLinear().computeLoadPress(load.get(), 1, 0, layers, kStatic, c.H, 1000).layerPress.size(),
                  c.diagrams)
            << "H = " << c.H;
}

// Down to the toe: given the toe depth, the layers below the excavation get their diagrams too
// (the surcharge pushes on the whole wall), the elastic solution going on below H with the same
// reference depth: the far-branch line load is still Boussinesq's at every depth. A toe above H
// changes nothing; without an excavation (H = 0) there is no diagram, toe or not.
TEST(Surcharge, DownToTheToe) {
    const std::vector<xSoilLayer> layers = {layer(0, 2000, 500), layer(2000, 3000, 1000),
                                            layer(5000, 1000, 500), layer(6000, 4000, 500)};
    osg::ref_ptr<xLinearLoad> load = localized<xLinearLoad>(3000, 10);
    const struct {
        double H, toe;
        std::size_t diagrams;
    } cases[] = {{2000, 6000, 3}, {2000, 1000, 1}, {2000, 0, 1}, {0.0, 6000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(
            xLinear().computeLoadPress(load.get(), 1, 0, layers, kStatic, c.H, 1000, c.toe).layerPress.size(),
            c.diagrams)
            << "H = " << c.H << ", toe " << c.toe;
    const xLoadPress p = xLinear().computeLoadPress(load.get(), 1, 0, layers, kStatic, 5000, 1000, 6000);
    ASSERT_EQ(p.layerPress.size(), 3u);
    for (const diag_Point& pt : p.layerPress[2].points)
        EXPECT_NEAR(pt.y, boussinesqLine(10, 3000, 5000 + pt.x) * 1000, 1e-12) << "z = " << 5000 + pt.x;
    osg::ref_ptr<xUniformLoad> uniform = new xUniformLoad;
    uniform->setValue(0.01);
    const xLoadPress q =
        xUniform().compute_LoadPress(uniform.get(), GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_RANKINE, 0.0,
                                     layers, kStatic, 2000, 1000, 10000);
    EXPECT_EQ(q.layerPress.size(), 4u);
}

TEST(Surcharge, LineLoadFarBranchIsBoussinesqAndNearBranchIsTheEmpiricalCurve) {
    const double H = 6000, s = 1200, Q = 50, f = 1.5;
    const std::vector<xSoilLayer> layers = {layer(0, 6000, 250)};
    // m = 0.5: the elastic solution.
    const xLoadPress far =
        xLinear().computeLoadPress(localized<xLinearLoad>(3000, Q).get(), f, 0, layers, kStatic, H, s);
    for (const diag_Point& pt : far.layerPress[0].points)
        EXPECT_NEAR(pt.y, boussinesqLine(Q, 3000, pt.x) * s * f, 1e-12) << "z = " << pt.x;
    // m = 0.2 < 0.4: 0.203·(Q/H)·n/(0.16 + n²)² at z = 3000 (n = 0.5): 0.203·0.5/0.1681 = 0.603807.
    const xLoadPress near =
        xLinear().computeLoadPress(localized<xLinearLoad>(1200, Q).get(), f, 0, layers, kStatic, H, s);
    EXPECT_NEAR(near.layerPress[0].points[12].x, 3000, 1e-9);
    EXPECT_NEAR(near.layerPress[0].points[12].y, 0.603807257584771 * Q / H * s * f, 1e-12);
    // The split: m = 0.4 takes the elastic curve.
    const xLoadPress at =
        xLinear().computeLoadPress(localized<xLinearLoad>(2400, Q).get(), 1, 0, layers, kStatic, H, 1);
    EXPECT_NEAR(at.layerPress[0].points[12].y, boussinesqLine(Q, 2400, 3000), 1e-15);
}

TEST(Surcharge, StripLoadIsTheIntegralOfLineLoads) {
    const double a = 1000, b = 2500, s = 1000;
    osg::ref_ptr<xNastriformLoad> strip = new xNastriformLoad;
    strip->setPosition(a);
    strip->setExtension(b);
    strip->setStartValue(0.01);
    strip->setEndValue(0.03); // taken as 0.02 over the whole strip
    const std::vector<xSoilLayer> layers = {layer(0, 8000, 500)};
    const xLoadPress p = xNastriform().computeLoadPress(strip.get(), 1.0, 0.0, layers, kStatic, 8000, s);
    const std::vector<diag_Point>& pts = p.layerPress[0].points;
    EXPECT_EQ(pts.front().y, 0.0); // at the ground surface below a strip that does not reach the wall
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double z = pts[i].x;
        // Simpson's rule over the strip, 2000 intervals.
        const int n = 2000;
        const double h = b / n;
        double sum = 0.0;
        for (int j = 0; j <= n; ++j) {
            const double w = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
            sum += w * boussinesqLine(0.02, a + j * h, z);
        }
        EXPECT_NEAR(pts[i].y, sum * h / 3 * s, 1e-9 * s) << "z = " << z;
    }
}

TEST(Surcharge, PointLoadSpreadsOverTheWidthOfOnePile) {
    // a = 4000 >= 0.4 H: sigma = (P/H²)·1.77·m²n²/(m² + n²)³ on the load's line, times the
    // lateral spread cos²(1.1·atan(x/a)) integrated across the spacing (here finely).
    const double H = 8000, a = 4000, P = 1e5, s = 2000, f = 1.2;
    const std::vector<xSoilLayer> layers = {layer(0, 8000, 1000)};
    const xLoadPress p =
        xPuntiform().computeLoadPress(localized<xPuntiformLoad>(a, P).get(), f, 0, layers, kStatic, H, s);
    double spread = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = -s / 2 + (i + 0.5) * s / n;
        spread += std::pow(std::cos(1.1 * std::atan(x / a)), 2) * s / n;
    }
    const double m = a / H;
    for (const diag_Point& pt : p.layerPress[0].points) {
        const double nz = pt.x / H;
        const double expected =
            P / (H * H) * 1.77 * m * m * nz * nz / std::pow(m * m + nz * nz, 3) * spread * f;
        EXPECT_NEAR(pt.y, expected, 1e-5 * std::abs(expected) + 1e-15) << "z = " << pt.x;
    }

    // Nearer the wall than 0.4 H = 3200 (a = 100, and a = 0 on the line of the wall) the load
    // acts as at 0.4 H: depth curve 1.77·0.16·n²/(n² + 0.16)³ and the spread of a = 3200,
    // which reaches past the spacing (3200·tan(pi/2.2) > s/2), integrated across it.
    const double aWall = 0.4 * H;
    ASSERT_GT(aWall * std::tan(pi / 2.2), s / 2);
    double spreadNear = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = -s / 2 + (i + 0.5) * s / n;
        spreadNear += std::pow(std::cos(1.1 * std::atan(x / aWall)), 2) * s / n;
    }
    for (double aNear : {100.0, 0.0}) {
        const xLoadPress q =
            xPuntiform().computeLoadPress(localized<xPuntiformLoad>(aNear, P).get(), 1, 0, layers, kStatic, H, s);
        for (const diag_Point& pt : q.layerPress[0].points) {
            const double nz = pt.x / H;
            const double expected = P / (H * H) * 1.77 * 0.16 * nz * nz / std::pow(nz * nz + 0.16, 3) * spreadNear;
            EXPECT_NEAR(pt.y, expected, 1e-5 * expected + 1e-15) << "a = " << aNear << ", z = " << pt.x;
        }
    }
}

TEST(Surcharge, SlopingGroundScalesByTheInclinationFactor) {
    const std::vector<xSoilLayer> flat = {layer(0, 4000, 1000)}, slope = {layer(0, 4000, 1000, 0.5, 0.3)};
    osg::ref_ptr<xLinearLoad> load = localized<xLinearLoad>(3000, 10);
    const xLoadPress p0 = xLinear().computeLoadPress(load.get(), 1, 0, flat, kStatic, 4000, 1000);
    const xLoadPress p1 = xLinear().computeLoadPress(load.get(), 1, 0, slope, kStatic, 4000, 1000);
    EXPECT_NEAR(p1.layerPress[0].points[2].y, p0.layerPress[0].points[2].y / std::cos(0.3), 1e-12);
}

TEST(Surcharge, LoadCondPressRoundTrip) {
    const std::vector<xSoilLayer> layers = {layer(0, 2000, 1000), layer(2000, 2000, 1000)};
    xLoadCondPress cond;
    cond.setObjectID(4, "Sovraccarichi");
    cond.loadPress.push_back(xLinear().computeLoadPress(localized<xLinearLoad>(3000, 10).get(), 1, 0, layers,
                                                        kStatic, 4000, 1000));
    cond.loadPress.push_back(xLoadPress());
    const xLoadCondPress back = dastel_test::roundTrip(cond);
    EXPECT_EQ(back.getName(), "Sovraccarichi");
    EXPECT_EQ(back.getID(), 4);
    ASSERT_EQ(back.loadPress.size(), 2u);
    EXPECT_EQ(back.loadPress[0].getName(), "carico");
    ASSERT_EQ(back.loadPress[0].layerPress.size(), 2u);
    EXPECT_EQ(back.loadPress[0].layerPress[1].points[1].y, cond.loadPress[0].layerPress[1].points[1].y);
    EXPECT_TRUE(back.loadPress[1].layerPress.empty());
    cond.reset();
    EXPECT_EQ(cond.getID(), -1);
    EXPECT_TRUE(cond.loadPress.empty());
}

} // namespace
