#include "engine/wall/analysis/xDesignSoil.h"
#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include "../StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double deg(double d) {
    return d * std::numbers::pi / 180.0;
}

const std::vector<GeoCombFactor> kUnitFactors(6);
const arma::Col<double>::fixed<2> kStatic = {0.0, 0.0};

xSoilLayer layer(double depth, double thickness, double step, double gamma, double phi, double c = 0.0,
                 double beta = 0.0) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(step);
    l.set_Angle(beta);
    l.soil.setUnitWeight(gamma);
    l.soil.set_InternalFriction(phi);
    l.soil.setCohesion(c);
    l.discretize();
    return l;
}

xEarthPress active(const std::vector<xSoilLayer>& layers, formulType f, double D, double factor = 1.0,
                   const arma::Col<double>::fixed<2>& k = kStatic) {
    xEarthPress p;
    EXPECT_EQ(p.computeActiveEarthPress(GEO_FACTOR_ACTION, kUnitFactors, factor, f, 0.0, layers, k, D, 1000),
              DASTEL_OK);
    return p;
}

// A dry layer, K = 1/3 (Rankine, phi 30°): the diagram rises linearly to K·gamma·D·s and its
// resultant K·gamma·D²/2·s lies at two thirds of the layer (the triangle of Rankine's theory),
// with one step or many.
TEST(EarthPress, DryLayerResultant) {
    const double D = 6000, gamma = 2e-5, s = 1000;
    for (double step : {D, 500.0}) {
        const xEarthPress p = active({layer(0, D, step, gamma, deg(30))}, FORMUL_RANKINE, D);
        ASSERT_EQ(p.layerPress.size(), 1u);
        const xLayerPress& d = p.layerPress[0];
        EXPECT_EQ(d.points.size(), static_cast<std::size_t>(D / step) + 1);
        EXPECT_EQ(d.points.front().y, 0.0);
        EXPECT_NEAR(d.points.back().y, gamma * D / 3 * s, 1e-12);
        EXPECT_DOUBLE_EQ(d.points.back().x, D);
        EXPECT_NEAR(d.getResultantPos(), 2 * D / 3, 1e-9);
        EXPECT_NEAR(-d.getResultantX(), gamma * D * D / 6 * s, 1e-6); // angle beta = 0
        EXPECT_NEAR(d.getResultantY(), 0.0, 1e-12);
        EXPECT_EQ(d.startPoint.y, 0.0);
        EXPECT_EQ(d.endPoint.y, -D);
    }
}

// Cohesion (Bell): p = K·sigma - 2c·sqrt(K), zero down to z0 = 2c / (gamma·sqrt(K)).
TEST(EarthPress, CohesiveLayerTensionCutOff) {
    const double gamma = 2e-5, c = 0.01, K = 1.0 / 3, s = 1000;
    const double z0 = 2 * c / (gamma * std::sqrt(K)); // 1732 mm
    const xEarthPress p = active({layer(0, 5000, 250, gamma, deg(30), c)}, FORMUL_RANKINE, 5000);
    for (const diag_Point& pt : p.layerPress[0].points) {
        if (pt.x < z0)
            EXPECT_EQ(pt.y, 0.0) << pt.x;
        else
            EXPECT_NEAR(pt.y, (K * gamma * pt.x - 2 * c * std::sqrt(K)) * s, 1e-9) << pt.x;
    }
}

// Ground sloping at beta (Rankine): the vertical stress is the weight of the column above the
// point, gamma·z, as on level ground (an infinite slope: the column of width b weighs
// gamma·z·b on its base of length b/cos(beta)), so the pressure is K(beta)·gamma·z whatever the
// step, the slope in the coefficient only. Below the sloping top piece a second layer
// (angle 0) goes on from the stress reached, gamma·H, with its own unit weight. Wood's seismic
// part takes the same vertical stress at the excavation level.
TEST(EarthPress, SlopingGroundStressIsLinearInDepth) {
    const double gamma = 1.9e-5, s = 1000, H = 10000;
    for (double beta : {deg(17), deg(10), 0.0}) {
        xSoilLayer top = layer(0, H, 250, gamma, deg(32), 0, beta);
        xSoilLayer below = layer(H, 2000, 500, 2.1e-5, deg(32));
        const xEarthPress p = active({top, below}, FORMUL_RANKINE, H + 2000);
        ASSERT_EQ(p.layerPress.size(), 2u);
        xDesignSoil soil(top.soil);
        const double Kb = soil.compute_Coeff(FORMUL_RANKINE, 0, beta, kStatic, true);
        for (const diag_Point& pt : p.layerPress[0].points)
            EXPECT_NEAR(pt.y, Kb * gamma * pt.x * s, 1e-9) << beta << " " << pt.x;
        const double sigmaH = gamma * H;
        const double K0 = soil.compute_Coeff(FORMUL_RANKINE, 0, 0, kStatic, true);
        const std::vector<diag_Point>& lower = p.layerPress[1].points;
        EXPECT_NEAR(lower.front().y, K0 * sigmaH * s, 1e-9);
        EXPECT_NEAR(lower.back().y, K0 * (sigmaH + 2.1e-5 * 2000) * s, 1e-9);
        // Wood's formulation under the slope: the at-rest pressure of the slope,
        // (1 - sin phi)(1 + sin beta)·gamma·z, plus kh·gamma·H of the retained height, H = 10 m.
        xSoilLayer atRest = top;
        atRest.soil.setOCR(1.0);
        const double K0b = (1 - std::sin(deg(32))) * (1 + std::sin(beta)), kh = 0.2;
        const xEarthPress wood = active({atRest}, FORMUL_WOOD, H, 1.0, {kh, 0.0});
        ASSERT_EQ(wood.layerPress.size(), 1u);
        for (const diag_Point& pt : wood.layerPress[0].points)
            EXPECT_NEAR(pt.y, (K0b * gamma * pt.x + kh * gamma * H) * s, 1e-9) << beta << " " << pt.x;
    }
}

// Without a toe depth only the layers above the excavation level get a diagram; the partial
// factors act on the soil; f scales the pressure; the seismic weight factor (1 - kv) and the
// Mononobe-Okabe coefficient of the combination act together.
TEST(EarthPress, RangeFactorsAndSeismicWeight) {
    const std::vector<xSoilLayer> layers = {layer(0, 4000, 1000, 2e-5, deg(30)),
                                            layer(4000, 6000, 1000, 2e-5, deg(30))};
    EXPECT_EQ(active(layers, FORMUL_RANKINE, 4000).layerPress.size(), 1u);
    EXPECT_EQ(active(layers, FORMUL_RANKINE, 10000).layerPress.size(), 2u);
    EXPECT_NEAR(active(layers, FORMUL_RANKINE, 4000, 1.3).layerPress[0].points.back().y,
                1.3 * 2e-5 * 4000 / 3 * 1000, 1e-9);

    std::vector<GeoCombFactor> factors(6);
    factors[0] = GeoCombFactor(1.25, 1.0); // tan(phi) / 1.25 on the action side
    xEarthPress factored;
    EXPECT_EQ(factored.computeActiveEarthPress(GEO_FACTOR_ACTION, factors, 1.0, FORMUL_RANKINE, 0.0, layers,
                                               kStatic, 4000, 1000),
              DASTEL_OK);
    const double phiD = std::atan(std::tan(deg(30)) / 1.25);
    const double Kd = (1 - std::sin(phiD)) / (1 + std::sin(phiD));
    EXPECT_NEAR(factored.layerPress[0].points.back().y, Kd * 2e-5 * 4000 * 1000, 1e-9);

    const arma::Col<double>::fixed<2> k = {0.2, 0.1};
    xSoilLayer soilLayer = layers[0];
    xDesignSoil soil(soilLayer.soil);
    const double Kmo = soil.compute_Coeff(FORMUL_MONONOBE_OKABE, 0, 0, k, true);
    EXPECT_NEAR(active(layers, FORMUL_MONONOBE_OKABE, 4000, 1.0, k).layerPress[0].points.back().y,
                Kmo * 2e-5 * (1 - 0.1) * 4000 * 1000, 1e-9);
    // Formulation 4 gives the Mononobe-Okabe coefficient too.
    EXPECT_DOUBLE_EQ(soil.compute_Coeff(FORMUL_WOOD, 0, 0, k, true), Kmo);

    // Without layers nothing is computed.
    EXPECT_TRUE(active({}, FORMUL_RANKINE, 4000).layerPress.empty());
}

// Down to the toe: with the toe depth the layers below the excavation get their diagrams too,
// the pressure going on continuously, K·gamma·z (Rankine 1/3, gamma 2e-5: 0.04·1000 at the
// excavation 6000, 0.0667·1000 at the toe 10000). Wood's formulation keeps the seismic part of
// the retained height: kh·gamma·D (0.2 · 2e-5 · 6000 = 0.024 N/mm²) uniform down to the toe,
// on K0·gamma·z (K0 = 1 - sin 30° = 0.5).
TEST(EarthPress, DownToTheToe) {
    const double D = 6000, L = 10000, gamma = 2e-5, s = 1000;
    std::vector<xSoilLayer> layers = {layer(0, D, 500, gamma, deg(30)), layer(D, L - D, 500, gamma, deg(30)),
                                      layer(L, 5000, 500, gamma, deg(30))};
    for (xSoilLayer& l : layers)
        l.soil.setOCR(1.0); // K0 = (1 - sin phi)·sqrt(OCR)
    xEarthPress p;
    ASSERT_EQ(p.computeActiveEarthPress(GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_RANKINE, 0.0, layers,
                                        kStatic, D, s, L),
              DASTEL_OK);
    ASSERT_EQ(p.layerPress.size(), 2u); // not the layer below the toe
    EXPECT_NEAR(p.layerPress[0].points.back().y, gamma * D / 3 * s, 1e-12);
    EXPECT_NEAR(p.layerPress[1].points.front().y, gamma * D / 3 * s, 1e-12);
    EXPECT_NEAR(p.layerPress[1].points.back().y, gamma * L / 3 * s, 1e-12);
    double R = 0.0;
    for (const xLayerPress& d : p.layerPress)
        R -= d.getResultantX();
    EXPECT_NEAR(R, gamma * L * L / 6 * s, 1e-6);
    // A toe above the excavation loads down to the excavation, as without it.
    xEarthPress upper;
    ASSERT_EQ(upper.computeActiveEarthPress(GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_RANKINE, 0.0, layers,
                                            kStatic, D, s, 0.0),
              DASTEL_OK);
    EXPECT_EQ(upper.layerPress.size(), 1u);

    const arma::Col<double>::fixed<2> k = {0.2, 0.0};
    xEarthPress wood;
    ASSERT_EQ(wood.computeActiveEarthPress(GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_WOOD, 0.0, layers, k,
                                           D, s, L),
              DASTEL_OK);
    ASSERT_EQ(wood.layerPress.size(), 2u);
    for (const xLayerPress& d : wood.layerPress)
        for (const diag_Point& pt : d.points) {
            const double z = -d.startPoint.y + pt.x;
            EXPECT_NEAR(pt.y, (0.5 * gamma * z + 0.2 * gamma * D) * s, 1e-9) << z;
        }
}

// Passive diagrams take Coulomb with Bell's cohesion term: K·sigma + 2c·sqrt(K).
TEST(EarthPress, PassiveDiagram) {
    const std::vector<xSoilLayer> layers = {layer(0, 3000, 1000, 2e-5, deg(30), 0.01)};
    std::vector<xLayerPress> out;
    EXPECT_EQ(xEarthPress::compute_EarthPress(GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_RANKINE, 0.0,
                                              layers, kStatic, 1000, false, -1000, 3000, out),
              DASTEL_OK);
    ASSERT_EQ(out.size(), 1u);
    for (const diag_Point& pt : out[0].points)
        EXPECT_NEAR(pt.y, (3 * 2e-5 * pt.x + 2 * 0.01 * std::sqrt(3.0)) * 1000, 1e-9);
}

// Wood (1973), rigid wall: the seismic thrust kh·gamma·H² acts at H/2 on top of the at-rest
// thrust K0·gamma·H²/2 at 2H/3.
TEST(EarthPress, WoodSeismicThrust) {
    const double H = 8000, gamma = 2e-5, kh = 0.15, s = 1000, f = 1.0;
    const double K0 = 1 - std::sin(deg(30));
    xSoilLayer l = layer(0, H, 500, gamma, deg(30));
    l.soil.setOCR(1.0);
    const arma::Col<double>::fixed<2> k = {kh, 0.0};
    const xEarthPress p = active({l}, FORMUL_WOOD, H, f, k);
    const xLayerPress& d = p.layerPress[0];
    const double Pstatic = K0 * gamma * H * H / 2 * s, Pseismic = kh * gamma * H * H * s;
    EXPECT_NEAR(-d.getResultantX(), Pstatic + Pseismic, 1e-6 * Pstatic);
    EXPECT_NEAR(d.getResultantPos(), (Pstatic * 2 * H / 3 + Pseismic * H / 2) / (Pstatic + Pseismic), 1e-6);
}

// Water split at the table by the stratigraphy, no water in front: only the layer below the
// water table gets a diagram, gamma_w·(z - w)·s·f starting at 0; the triangle's resultant lies
// at two thirds.
TEST(EarthPress, WaterPressureBelowTheTableOnly) {
    xSoilLayer dry = layer(0, 2000, 500, 2e-5, deg(30));
    xSoilLayer wet = layer(2000, 3000, 500, 2e-5, deg(30));
    wet.setUnderWater(true);
    xHydrostaticPress w;
    EXPECT_EQ(w.computeHydroPress(2000, 1e99, 1.1, {dry, wet}, 5000, 1000), 0);
    ASSERT_EQ(w.layerPress.size(), 1u);
    const xLayerPress& d = w.layerPress[0];
    EXPECT_EQ(d.points.front().x, 0.0);
    EXPECT_EQ(d.points.front().y, 0.0);
    for (const diag_Point& pt : d.points)
        EXPECT_NEAR(pt.y, 1e-5 * pt.x * 1000 * 1.1, 1e-12);
    EXPECT_NEAR(d.getResultantPos(), 2000, 1e-9);
    EXPECT_NEAR(-d.getResultantX(), 1e-5 * 3000 * 3000 / 2 * 1000 * 1.1, 1e-6);
    // Nothing at or below the toe.
    xHydrostaticPress none;
    none.computeHydroPress(2000, 1e99, 1.0, {dry, wet}, 2000, 1000);
    EXPECT_TRUE(none.layerPress.empty());
}

// The net pressure of the water behind (depth wUp) less the water in front (depth wDown),
// each hydrostatic from its own level, on layers split at 2 m and 5 m down to a toe at 8 m,
// gamma_w = 1e-5 N/mm³, s = 1000, f = 1.2. By hand, at a depth z (mm):
//   net(z) = 1e-5·(max(0, z - wUp) - max(0, z - wDown))·1000·1.2.
// Cases: no water in front (wDown at the toe), front water at the excavation bottom (constant
// 1e-5·3000·1000·1.2 = 36 N/mm below 5 m), both at one level (zero), the front level above the
// back one (negative below 2 m, -36 N/mm below 5 m).
TEST(EarthPress, NetWaterPressureOfBothLevels) {
    const std::vector<xSoilLayer> layers = {layer(0, 2000, 500, 2e-5, deg(30)),
                                            layer(2000, 3000, 500, 2e-5, deg(30)),
                                            layer(5000, 3000, 500, 2e-5, deg(30))};
    const double s = 1000, f = 1.2, toe = 8000;
    struct Case {
        const char* what;
        double wUp, wDown;
        std::size_t diagrams;
    };
    const Case cases[] = {{"no water in front", 2000, 8000, 2},
                          {"front water at the excavation", 2000, 5000, 2},
                          {"one level both sides", 2000, 2000, 2},
                          {"front water higher", 5000, 2000, 2},
                          {"front water below the toe", 2000, 1e99, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xHydrostaticPress w;
        EXPECT_EQ(w.computeHydroPress(c.wUp, c.wDown, f, layers, toe, s), 0);
        ASSERT_EQ(w.layerPress.size(), c.diagrams);
        for (const xLayerPress& d : w.layerPress) {
            const double top = -d.startPoint.y;
            EXPECT_GE(top, 2000.0);
            for (const diag_Point& pt : d.points) {
                const double z = top + pt.x;
                const double hand = 1e-5 * (std::max(0.0, z - c.wUp) - std::max(0.0, z - c.wDown)) * s * f;
                EXPECT_NEAR(pt.y, hand, 1e-12) << "at " << z;
            }
        }
    }
    // Front water at the excavation: the layer from 5 m to the toe carries 0.036 throughout.
    xHydrostaticPress w;
    w.computeHydroPress(2000, 5000, f, layers, toe, s);
    for (const diag_Point& pt : w.layerPress[1].points)
        EXPECT_NEAR(pt.y, 36.0, 1e-12);
    EXPECT_NEAR(-w.layerPress[1].getResultantX(), 36.0 * 3000, 1e-9);
}

TEST(EarthPress, DiagramPositionsPackingAndStream) {
    xLayerPress a;
    a.startPoint = xPoint2d(0, -1000);
    a.endPoint = xPoint2d(0, -3000);
    a.points = {diag_Point(0, 0), diag_Point(1000, 0), diag_Point(2000, 0)};
    a.computeResultant(0);
    EXPECT_EQ(a.getResultantPos(), 1000.0); // all zero: the middle
    a.points = {diag_Point(0, 10), diag_Point(1000, 20), diag_Point(2000, 30)};
    a.computeResultant(0.5);
    EXPECT_DOUBLE_EQ(a.getPressAt(1500), 25.0);
    EXPECT_EQ(a.getPressAt(2500), 0.0);
    const double at = 1500;
    EXPECT_DOUBLE_EQ(a.getGlobalPos(&at).y, -2500.0);
    EXPECT_DOUBLE_EQ(a.getLocalPos(xPoint2d(7, -2500)), 1500.0);
    EXPECT_NEAR(a.getResultantX(), -std::cos(0.5) * 40000, 1e-9);
    EXPECT_NEAR(a.getResultantY(), -std::sin(0.5) * 40000, 1e-9);
    // Resultant of the trapezoids at (10·1000·500 + ...)/R: hand sums give 1166.67.
    EXPECT_NEAR(a.getResultantPos(), 70000000.0 / 60000.0, 1e-9);

    xLayerPress b;
    b.startPoint = xPoint2d(0, -3000);
    b.endPoint = xPoint2d(0, -4000);
    b.points = {diag_Point(0, 30), diag_Point(1000, 40)};
    std::vector<xLayerPress> v = {a, b};
    packLayerPress(v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].endPoint.y, -4000.0);
    ASSERT_EQ(v[0].points.size(), 5u);
    EXPECT_DOUBLE_EQ(v[0].points[3].x, 2000.0);
    EXPECT_DOUBLE_EQ(v[0].points[4].x, 3000.0);
    EXPECT_DOUBLE_EQ(v[0].getResultantX(), -(15000.0 + 25000.0 + 35000.0));

    xEarthPress e;
    e.layerPress = {a, b};
    const xEarthPress back = dastel_test::roundTrip(e);
    ASSERT_EQ(back.layerPress.size(), 2u);
    EXPECT_EQ(back.layerPress[0].points.size(), 3u);
    EXPECT_EQ(back.layerPress[0].getResultantPos(), a.getResultantPos());
    EXPECT_EQ(back.layerPress[1].startPoint.y, -3000.0);

    xHydrostaticPress water;
    water.layerPress = {b};
    EXPECT_EQ(dastel_test::roundTrip(water).layerPress.at(0).points.size(), 2u);
    xDesignSoil designSoil;
    designSoil.soil.set_InternalFriction(0.5);
    designSoil.soil.setName("limo");
    designSoil.setK(0.42);
    const xDesignSoil soilBack = dastel_test::roundTrip(designSoil);
    EXPECT_EQ(soilBack.getK(), 0.42);
    EXPECT_EQ(soilBack.soil.getInternalFriction(), 0.5);
    EXPECT_EQ(soilBack.soil.getName(), "limo");

    xSubgradeReactionModulus springs;
    NodeModulus m;
    m.node = 4;
    m.ks = 0.02;
    springs.moduli[4] = m;
    EXPECT_EQ(dastel_test::roundTrip(springs).moduli.at(4).ks, 0.02);
}

} // namespace

// Water pushes normal to the wall under sloping ground too: the resultant of a wet layer
// whose ground is inclined by 20° is horizontal, -gamma_w·h²/2·s, with no vertical part.
TEST(EarthPress, WaterResultantIsHorizontalUnderSlopingGround) {
    xSoilLayer wet = layer(0, 3000, 500, 1.8e-5, deg(30), 0.0, deg(20));
    wet.setUnderWater(true);
    xHydrostaticPress w;
    EXPECT_EQ(w.computeHydroPress(0, 1e99, 1.0, {wet}, 3000, 1000), 0);
    ASSERT_EQ(w.layerPress.size(), 1u);
    EXPECT_NEAR(w.layerPress[0].getResultantX(), -1e-5 * 3000 * 3000 / 2 * 1000, 1e-6);
    EXPECT_EQ(w.layerPress[0].getResultantY(), 0.0);
}

// Ground steeper than the friction: Rankine's coefficient is not a number, and the diagrams
// stop with code 43 instead of turning it into no pressure.
TEST(EarthPress, CoefficientThatIsNotANumberStopsTheDiagrams) {
    const std::vector<xSoilLayer> steep = {layer(0, 4000, 500, 1.8e-5, deg(30), 0.0, deg(31))};
    xEarthPress p;
    EXPECT_EQ(p.computeActiveEarthPress(GEO_FACTOR_ACTION, kUnitFactors, 1.0, FORMUL_RANKINE, 0.0, steep,
                                        kStatic, 4000, 1000),
              DASTEL_ERR_SLOPE_TOO_STEEP);
}
