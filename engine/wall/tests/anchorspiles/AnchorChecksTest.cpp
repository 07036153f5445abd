// Tendon and pull-out checks of the anchors against hand calculations.
//
// The worked anchor: head 2000 mm below the wall top, 30° below the horizontal, free length
// 4000, bulb 8000 of diameter 150, alphaD 1.2, a bar of diameter 20 (fyk 1860, γs 1.15).
// Two horizontal layers: 0 to -5000 (γ 18 kN/m³, γsat 19, φ 30°, δ 20°) and -5000 to -20000
// (γ 19, γsat 20, φ 35°, δ 25°, adhesion 10 kPa), OCR 1. Along the anchor
// y = -2000 - t/2, so the bulb runs from t = 4000 (y -4000) to t = 12000 (y -8000) and meets
// the boundary y = -5000 at t = 6000: pieces of 2000 and 6000 mm, middles at y -4500, -6500.

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/checks/xAnchorChecks.h"
#include "engine/wall/model/xAnchor.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {


xBoundSoilLayer::Polygon rectangle(double x0, double x1, double yTop, double yBottom) {
    auto pt = [](double x, double y) {
        arma::Col<double>::fixed<2> p;
        p(0) = x;
        p(1) = y;
        return p;
    };
    return {pt(x0, yTop), pt(x1, yTop), pt(x1, yBottom), pt(x0, yBottom), pt(x0, yTop)};
}

xBoundSoilLayer layer(double yTop, double yBottom, double gamma, double gammaSat, double phiDeg,
                      double deltaDeg, double adhesion, double xRight = 50000.0) {
    xBoundSoilLayer l;
    l.polygons.push_back(rectangle(-1000.0, xRight, yTop, yBottom));
    l.soil.setUnitWeight(gamma);
    l.soil.setSaturatedUnitWeight(gammaSat);
    l.soil.set_InternalFriction(phiDeg * (std::numbers::pi / 180.0));
    l.soil.setInterfaceFriction(deltaDeg * (std::numbers::pi / 180.0));
    l.soil.setAdhesion(adhesion);
    l.soil.setOCR(1.0);
    return l;
}

std::vector<xBoundSoilLayer> twoLayers() {
    return {layer(0.0, -5000.0, 18e-6, 19e-6, 30.0, 20.0, 0.0),
            layer(-5000.0, -20000.0, 19e-6, 20e-6, 35.0, 25.0, 0.01)};
}

xAnchor workedAnchor() {
    xAnchor a;
    a.setIdObj(71);
    a.headDepth = 2000.0;
    a.setAngleRad(30.0 * (std::numbers::pi / 180.0));
    a.setFreeLength(4000.0);
    a.setBulbLength(8000.0);
    a.setbulbDiam(150.0);
    a.setAlphaD(1.2);
    a.setcableDiam(20.0);
    a.setPreStress(100000.0);
    a.settings.setFyk(1860.0);
    a.settings.setGammaS(1.15);
    a.settings.setCsi3(1.8);
    a.settings.setCsi4(1.75);
    a.settings.set_ValueType(CSI_MEAN);
    a.settings.setSoilCoeffType(SOILK_K0);
    return a;
}

// tan φ and tan δ divided by 1.25 on the resistance side, the other factors 1.
std::vector<GeoCombFactor> m2Factors() {
    return {GeoCombFactor(1.0, 1.25), GeoCombFactor(1.0, 1.25), GeoCombFactor(),
            GeoCombFactor(),          GeoCombFactor(),          GeoCombFactor()};
}

xAnchorPartialFactors partialFactors(double gammaPullOut) {
    xAnchorPartialFactors pf;
    pf.geoFactors = m2Factors();
    pf.gammaPullOut = gammaPullOut;
    return pf;
}

} // namespace

// A = π d²/4 = 314.159 mm²; Rd = A fyk / γs = 314.159 · 1860 / 1.15 = 508118.46 N.
TEST(AnchorTendon, ResistanceAndItsErrors) {
    struct Case {
        double gammaS, diam;
        DastelErrorType code;
        double Rd;
    };
    const Case cases[] = {
        {1.15, 20.0, DASTEL_OK, 508118.46397},
        {0.0, 20.0, DASTEL_ERR_STEEL_PARTIAL_FACTOR_ZERO, 0.0}, // before the area is looked at
        {0.0, 0.0, DASTEL_ERR_STEEL_PARTIAL_FACTOR_ZERO, 0.0},
        {1.15, 0.0, DASTEL_ERR_ANCHOR_AREA_ZERO, 0.0},
    };
    for (const Case& c : cases) {
        xAnchor a = workedAnchor();
        a.settings.setGammaS(c.gammaS);
        a.setcableDiam(c.diam);
        double Rd = -1.0;
        EXPECT_EQ(xStrAnchorCombRes::getStructaralResistance(a, Rd), c.code);
        EXPECT_NEAR(Rd, c.Rd, 1e-4);
    }
    // One combination: Fd 629641.02 against 508118.46 gives sf 0.806997.
    xStrAnchorCombRes r;
    EXPECT_EQ(r.check(629641.01615, workedAnchor()), DASTEL_OK);
    EXPECT_NEAR(r.getRd(), 508118.46397, 1e-4);
    EXPECT_DOUBLE_EQ(r.getFd(), 629641.01615);
    EXPECT_NEAR(r.getSf(), 0.80699708, 1e-8);
    EXPECT_DOUBLE_EQ(r.headDepth, 2000.0);
}

// The two pieces of the worked bulb with the resistance-side factors (tan φ, tan δ / 1.25):
// piece 1: σ'v = 4500 · 18e-6 = 0.081 N/mm², φ' = atan(tan 30° / 1.25), K0 = 1 - sin φ',
//          τ = K0 σ'v tan δ' (tan δ' = tan 20° / 1.25), area 2000 π 150, R1 = 15489.402 N;
// piece 2: σ'v = 0.090 + 1500 · 19e-6 = 0.1185, φ' = atan(tan 35° / 1.25),
//          τ = K0 σ'v tan 25° / 1.25 + 0.01, area 6000 π 150, R2 = 110615.666 N;
// both times alphaD 1.2. Rd = (R1 + R2) / ξ3 / γR = 126105.069 / 1.8 / 1.2 = 58381.976 N.
TEST(AnchorPullOut, BulbAcrossOneBoundary) {
    const xAnchor a = workedAnchor();
    const xAnchorPartialFactors pf = partialFactors(1.2);
    xGeoAnchorCombRes r;
    ASSERT_EQ(r.buildBulb(a, xWaterTable(), twoLayers(), pf), DASTEL_OK);
    ASSERT_EQ(r.bulbs.size(), 2u);
    EXPECT_NEAR(r.bulbs[0].getArea(), 2000.0 * std::numbers::pi * 150.0, 1e-6);
    EXPECT_NEAR(r.bulbs[1].getArea(), 6000.0 * std::numbers::pi * 150.0, 1e-6);
    EXPECT_NEAR(r.bulbs[0].getArea() + r.bulbs[1].getArea(), std::numbers::pi * 150.0 * 8000.0, 1e-6);
    EXPECT_NEAR(r.bulbs[0].getDepthStress(), 0.081, 1e-12);
    EXPECT_NEAR(r.bulbs[1].getDepthStress(), 0.1185, 1e-12);
    EXPECT_NEAR(r.bulbs[0].getSoilCoeff(), 1.0 - std::sin(std::atan(std::tan(30.0 * (std::numbers::pi / 180.0)) / 1.25)), 1e-12);
    EXPECT_DOUBLE_EQ(r.bulbs[1].soil.getAdhesion(), 0.01);
    EXPECT_DOUBLE_EQ(r.bulbs[1].getAlphaD(), 1.2);
    EXPECT_NEAR(r.bulbs[0].anchorageStrength(), 15489.402025, 1e-5);
    EXPECT_NEAR(r.bulbs[1].anchorageStrength(), 110615.666495, 1e-5);

    ASSERT_EQ(r._check(129641.016, a, pf), DASTEL_OK);
    EXPECT_NEAR(r.getRd(), 58381.976167, 1e-5);
    EXPECT_NEAR(r.getSf(), 58381.976167 / 129641.016, 1e-9);
    EXPECT_DOUBLE_EQ(r.headDepth, 2000.0);

    // Minimum values: ξ4 = 1.75 instead, 126105.069 / 1.75 / 1.2 = 60050.033 N.
    xAnchor minimum = a;
    minimum.settings.set_ValueType(CSI_MIN);
    ASSERT_EQ(r._check(129641.016, minimum, pf), DASTEL_OK);
    EXPECT_NEAR(r.getRd(), 60050.032629, 1e-5);
}

// The worked bulb with the two other coefficients, by hand (the same σ'v, areas and factors as
// above; φ' = atan(tan φ / 1.25) in each layer):
// Ka: layer 1 tan²(45° - φ'/2) = 0.4091315, R1 = tan 20°/1.25 · 0.4091315 · 0.081 · A1 · 1.2
//     = 10913.302 N; layer 2 Ka 0.3434417, R2 = (tan 25°/1.25 · 0.3434417 · 0.1185 + 0.01)
//     · A2 · 1.2 = 85441.099 N; Rd = 96354.401 / 1.8 / 1.2 = 44608.519 N;
// mean: K 0.5 (K0 + Ka) per layer, R1 = 13201.352, R2 = 98028.383, Rd = 51495.248 N.
TEST(AnchorPullOut, ActiveAndMeanCoefficientsFromTheFrictionAngle) {
    struct Case {
        int type;
        double K1, R1, R2, Rd;
    };
    const double phi1 = std::atan(std::tan(30.0 * (std::numbers::pi / 180.0)) / 1.25);
    const Case cases[] = {
        {SOILK_KA, 0.4091315185, 10913.302298, 85441.099229, 44608.519226},
        {SOILK_MEAN_K0_KA, 0.5 * (1.0 - std::sin(phi1) + 0.4091315185), 13201.352161, 98028.382862,
         51495.247696},
    };
    for (const Case& c : cases) {
        xAnchor a = workedAnchor();
        a.settings.setSoilCoeffType(c.type);
        const xAnchorPartialFactors pf = partialFactors(1.2);
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(a, xWaterTable(), twoLayers(), pf), DASTEL_OK);
        ASSERT_EQ(r.bulbs.size(), 2u);
        EXPECT_NEAR(r.bulbs[0].getSoilCoeff(), c.K1, 1e-9);
        EXPECT_NEAR(r.bulbs[0].anchorageStrength(), c.R1, 1e-5);
        EXPECT_NEAR(r.bulbs[1].anchorageStrength(), c.R2, 1e-5);
        ASSERT_EQ(r._check(129641.016, a, pf), DASTEL_OK);
        EXPECT_NEAR(r.getRd(), c.Rd, 1e-5);
    }
}

// Water level at -3000: piece 1 σ'v = 3000 · 18e-6 + 1500 · (19e-6 - 1e-5) = 0.0675; piece 2
// 0.054 + 2000 · 9e-6 + 1500 · (20e-6 - 1e-5) = 0.087.
// The anchor's own adhesion and friction replace the soil's when use_soil is off.
TEST(AnchorPullOut, StressUnderWaterAndAnchorOwnInterface) {
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-3000.0);
    xAnchor a = workedAnchor();
    a.settings.setuse_soil(false);
    a.settings.setadesione(0.05);
    a.settings.setattrito(0.0);
    xGeoAnchorCombRes r;
    ASSERT_EQ(r.buildBulb(a, water, twoLayers(), partialFactors(1.0)), DASTEL_OK);
    ASSERT_EQ(r.bulbs.size(), 2u);
    EXPECT_NEAR(r.bulbs[0].getDepthStress(), 0.0675, 1e-12);
    EXPECT_NEAR(r.bulbs[1].getDepthStress(), 0.087, 1e-12);
    // No friction: R = a · area · alphaD = 0.05 · 8000 π 150 · 1.2 = 226194.67 N; / 1.8.
    ASSERT_EQ(r._check(1.0, a, partialFactors(1.0)), DASTEL_OK);
    EXPECT_NEAR(r.getRd(), 0.05 * 8000.0 * std::numbers::pi * 150.0 * 1.2 / 1.8, 1e-6);
}

// The worked bulb (4000 to 8000 mm deep, the layer boundary at 5000) with the water level at
// -6000 crossing it: three pieces, each with σ'v linear along it, so the middle's stress is the
// piece's mean: 4000-5000 in layer 1, σ'v(4500) = 0.081; 5000-6000 dry in layer 2,
// σ'v(5500) = 0.090 + 500 · 19e-6 = 0.0995; 6000-8000 submerged, σ'v(7000) = 0.090 + 0.019
// + 1000 · (20e-6 - 1e-5) = 0.119. Pure adhesion (0.05) makes the check of the lengths exact;
// with friction R = Σ tan δ K0 σ'v A αD + a A αD over the three. The layers listed bottom-up
// give the same pieces.
TEST(AnchorPullOut, ABulbAcrossTheWaterLevelIsCutThereInEitherLayerOrder) {
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-6000.0);
    const std::vector<xBoundSoilLayer> topDown = twoLayers();
    const std::vector<xBoundSoilLayer> bottomUp{topDown[1], topDown[0]};
    const double len[] = {2000.0, 2000.0, 4000.0}; // along the bulb at 30°: twice the depth range
    const double sig[] = {0.081, 0.0995, 0.119};
    for (const auto* layers : {&topDown, &bottomUp}) {
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(workedAnchor(), water, *layers, partialFactors(1.0)), DASTEL_OK);
        ASSERT_EQ(r.bulbs.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(r.bulbs[i].getArea(), len[i] * std::numbers::pi * 150.0, 1e-6) << i;
            EXPECT_NEAR(r.bulbs[i].getDepthStress(), sig[i], 1e-12) << i;
        }
        EXPECT_DOUBLE_EQ(r.bulbs[0].soil.getAdhesion(), 0.0);
        EXPECT_DOUBLE_EQ(r.bulbs[2].soil.getAdhesion(), 0.01);
    }
}

// σ'v of a point at depth d in a layer starting at the wall top: d γ without water, d (γsat -
// γw) with the water level at the top of the layer; the layer index is the holding layer.
TEST(AnchorPullOut, VerticalStressInOneLayer) {
    const std::vector<xBoundSoilLayer> layers = twoLayers();
    xWaterTable water;
    int k = -7;
    EXPECT_NEAR(verticalStressAt(1000.0, -2500.0, {}, water, layers, k), 2500.0 * 18e-6, 1e-12);
    EXPECT_EQ(k, 0);
    water.setIsDefined(true);
    water.setLivelloMonte(0.0);
    EXPECT_NEAR(verticalStressAt(1000.0, -2500.0, {}, water, layers, k), 2500.0 * (19e-6 - 1e-5), 1e-12);
    EXPECT_EQ(k, 0);
    EXPECT_NEAR(verticalStressAt(1000.0, -6000.0, {}, water, layers, k), 5000.0 * 9e-6 + 1000.0 * 10e-6,
                1e-12);
    EXPECT_EQ(k, 1);
    // Below every layer: no layer holds the point.
    verticalStressAt(1000.0, -25000.0, {}, water, layers, k);
    EXPECT_EQ(k, -1);
}

TEST(AnchorPullOut, BulbErrors) {
    const xAnchorPartialFactors pf = partialFactors(1.2);
    // Inside one layer: one piece.
    {
        xAnchor a = workedAnchor();
        a.setBulbLength(1000.0); // y -4000 to -4500
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(a, xWaterTable(), twoLayers(), pf), DASTEL_OK);
        EXPECT_EQ(r.bulbs.size(), 1u);
    }
    // No length: one point, no piece, then 27.
    {
        xAnchor a = workedAnchor();
        a.setBulbLength(0.0);
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(a, xWaterTable(), twoLayers(), pf), DASTEL_OK);
        EXPECT_TRUE(r.bulbs.empty());
        EXPECT_EQ(r._check(1000.0, a, pf), DASTEL_ERR_ANCHOR_BULB_MISSING);
    }
    // Zero pull-out factor: 28.
    {
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(workedAnchor(), xWaterTable(), twoLayers(), pf), DASTEL_OK);
        EXPECT_EQ(r._check(1000.0, workedAnchor(), partialFactors(0.0)), DASTEL_ERR_PULLOUT_FACTOR_ZERO);
    }
    // A correlation factor left at its default 0 (or negative) is refused, never an infinite
    // resistance read as a pass: 38.
    for (const double xi : {0.0, -1.0}) {
        xAnchor a = workedAnchor();
        a.settings.setCsi3(xi);
        xGeoAnchorCombRes r;
        ASSERT_EQ(r.buildBulb(a, xWaterTable(), twoLayers(), pf), DASTEL_OK);
        EXPECT_EQ(r._check(1000.0, a, pf), DASTEL_ERR_CORRELATION_FACTOR_ZERO);
    }
    // Layers ending at x = 3000, before the bulb starts: its middle lies in no layer.
    {
        const std::vector<xBoundSoilLayer> layers{
            layer(0.0, -20000.0, 18e-6, 19e-6, 30.0, 20.0, 0.0, 3000.0)};
        xGeoAnchorCombRes r;
        EXPECT_EQ(r.buildBulb(workedAnchor(), xWaterTable(), layers, pf), DASTEL_ERR_NO_LAYER_INTERSECTION);
        EXPECT_TRUE(r.bulbs.empty());
    }
}

namespace {

// The worked anchor in an input with two combinations, "A" (both anchor checks, γR 1.2) and
// "B" (tendon only, no resistance factors), and the FEM results of both: node 3 moves
// ua 0.5, ut -2.0 in both. The FEM anchor (k 20000 N/mm, 30°) gives
// F = -(0.5 sin 30° - 2 cos 30°) · 20000 = 29641.016 N, Fd = 100000 + F = 129641.016 N.
struct AnchorFixture {
    AnchorFixture() {
        data.anchors.push_back(workedAnchor());
        data.soilLayers = twoLayers();
        for (int j = 0; j < 2; ++j) {
            xLoadComb comb;
            comb.setcombIndex(10 + j);
            comb.setCombName(j == 0 ? "A" : "B");
            xLoadComb::initChecks(comb.checks);
            comb.checks[CHECK_ANCHOR_STRUCTURAL] = true;
            comb.checks[CHECK_ANCHOR_PULLOUT] = j == 0;
            if (j == 0) {
                comb.geoFactors = m2Factors();
                comb.ulsFactors[ULS_ANCHORS] = 1.2;
            }
            data.loadCombs.push_back(comb);

            xCombResults res;
            for (int n = 0; n < 5; ++n) {
                res.femResults.axialDisp.points.emplace_back(n * 500.0, n == 3 ? 0.5 : 0.0);
                res.femResults.transDisp.points.emplace_back(n * 500.0, n == 3 ? -2.0 : 0.0);
                res.femResults.rotation.points.emplace_back(n * 500.0, 0.0);
            }
            results.push_back(res);
        }
        info_Fem_anchor fa;
        fa.node = 3;
        fa.sinA = 0.5;
        fa.cosA = std::cos(30.0 * (std::numbers::pi / 180.0));
        fa.kxx = 20000.0 * 0.25;
        fa.kyy = 20000.0 * 0.75;
        femAnchors.push_back(fa);
    }

    xSheetpilingData data;
    std::vector<info_Fem_anchor> femAnchors;
    std::vector<xCombResults> results;
};

} // namespace

TEST(AnchorDesign, TendonOverTheCombinations) {
    AnchorFixture f;
    f.data.anchors[0].setPreStress(600000.0); // Fd 629641.016 against 508118.464: sf 0.806997
    xStructuralAnchorDesign design;
    ASSERT_EQ(design.check(f.data, f.femAnchors, f.results), DASTEL_OK);
    ASSERT_EQ(design.anchorList.size(), 1u);
    const std::vector<xStrAnchorCombRes>& list = design.anchorList[0].combList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].getIdObj(), 71);
    EXPECT_EQ(list[1].getCombIndex(), 11);
    EXPECT_EQ(list[1].getCombName(), "B");
    EXPECT_NEAR(list[0].getFd(), 629641.01615, 1e-4);
    EXPECT_NEAR(list[0].getSf(), 0.80699708, 1e-8);

    xCheckInfoList messages;
    EXPECT_NEAR(design.getSfMin(&messages), 0.80699708, 1e-8);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getString(),
              "Verifica resistenza ancoraggio non soddisfatta comb:A, sf=0.806997, quota=2000");

    // A second run appends.
    ASSERT_EQ(design.check(f.data, f.femAnchors, f.results), DASTEL_OK);
    EXPECT_EQ(design.anchorList.size(), 2u);
}

TEST(AnchorDesign, PullOutOverTheCombinations) {
    AnchorFixture f;
    xGeotechnicalAnchorDesign design;
    ASSERT_EQ(design.check(f.data, f.femAnchors, f.results), DASTEL_OK);
    ASSERT_EQ(design.anchorList.size(), 1u);
    ASSERT_EQ(design.anchorList[0].combList.size(), 1u); // only "A" enables the pull-out check
    const xGeoAnchorCombRes& r = design.anchorList[0].combList[0];
    EXPECT_EQ(r.getCombName(), "A");
    EXPECT_EQ(r.bulbs.size(), 2u);
    EXPECT_NEAR(r.getFd(), 129641.01615, 1e-4);
    EXPECT_NEAR(r.getRd(), 58381.976167, 1e-5);
    xCheckInfoList messages;
    EXPECT_NEAR(design.getSfMin(&messages), 58381.976167 / 129641.01615, 1e-9);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getString(),
              "Verifica sfilamento ancoraggio non soddisfatta comb:A, sf=0.450336, quota=2000");

    // Without a factor for the anchors' group the resistance is divided by 1.0 alone.
    f.data.loadCombs[0].ulsFactors.clear();
    xGeotechnicalAnchorDesign unfactored;
    ASSERT_EQ(unfactored.check(f.data, f.femAnchors, f.results), DASTEL_OK);
    EXPECT_NEAR(unfactored.anchorList[0].combList[0].getRd(), 126105.068520 / 1.8, 1e-5);
}

TEST(AnchorDesign, Failures) {
    {
        AnchorFixture f;
        f.femAnchors.clear();
        xStructuralAnchorDesign s;
        EXPECT_EQ(s.check(f.data, f.femAnchors, f.results), DASTEL_ERR_ANCHORED_NODE_COUNT);
        // Run alone, the pull-out check does not read an FEM anchor that is not there.
        xGeotechnicalAnchorDesign g;
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_ERR_ANCHORED_NODE_COUNT);
        EXPECT_TRUE(g.anchorList.empty());
    }
    {
        AnchorFixture f;
        f.results.pop_back();
        xGeotechnicalAnchorDesign g;
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_ERR_RESULT_COUNT);
        // The tendon check does not read a result that is not there.
        xStructuralAnchorDesign s;
        EXPECT_EQ(s.check(f.data, f.femAnchors, f.results), DASTEL_ERR_RESULT_COUNT);
        EXPECT_TRUE(s.anchorList.empty());
    }
    {
        AnchorFixture f;
        f.femAnchors[0].node = -1; // the model found no node for the anchor
        xStructuralAnchorDesign s;
        xGeotechnicalAnchorDesign g;
        EXPECT_EQ(s.check(f.data, f.femAnchors, f.results), DASTEL_ERR_FEM_NODE_NOT_FOUND);
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_ERR_FEM_NODE_NOT_FOUND);
        EXPECT_TRUE(s.anchorList.empty());
        EXPECT_TRUE(g.anchorList.empty());
    }
    {
        // No anchors: 0 for both, and for the pull-out check only when the counts agree.
        AnchorFixture f;
        f.data.anchors.clear();
        f.femAnchors.clear();
        xStructuralAnchorDesign s;
        xGeotechnicalAnchorDesign g;
        EXPECT_EQ(s.check(f.data, f.femAnchors, f.results), DASTEL_OK);
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_OK);
        f.results.pop_back();
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_ERR_RESULT_COUNT);
        EXPECT_TRUE(s.anchorList.empty());
        EXPECT_TRUE(g.anchorList.empty());
    }
    {
        // No combination enables the checks.
        AnchorFixture f;
        for (xLoadComb& c : f.data.loadCombs)
            xLoadComb::initChecks(c.checks);
        xStructuralAnchorDesign s;
        xGeotechnicalAnchorDesign g;
        EXPECT_EQ(s.check(f.data, f.femAnchors, f.results), DASTEL_OK);
        EXPECT_EQ(g.check(f.data, f.femAnchors, f.results), DASTEL_OK);
        EXPECT_TRUE(s.anchorList.empty());
        EXPECT_TRUE(g.anchorList.empty());
    }
}
