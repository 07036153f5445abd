// The soil layering behind the wall, on the layered fixture wall and on small polygons whose
// areas and centroids are worked out by hand beside each case.

#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/tests/fixtures/LayeredWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fennic::fixtures::factoredCombination;
using fennic::fixtures::layeredWallData;

const double pi = std::acos(-1.0);

double deg(double d) {
    return d * pi / 180.0;
}

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

FennicPoint3 pt3(double x, double y) {
    return FennicPoint3{x, y, 0.0};
}

FennicPolyline rect(double x0, double y0, double x1, double y1) {
    return {pt(x0, y0), pt(x1, y0), pt(x1, y1), pt(x0, y1), pt(x0, y0)};
}

// A layer list holding one marker layer, to show that a failed call leaves the list as it was.
std::vector<mSoilLayProperty> markedLayers() {
    mSoilLayProperty marker;
    marker.setZ(-7.0);
    return {marker};
}

void expectLayer(const mSoilLayProperty& layer, double z, double h, const mSoilProperty& soil, double angle,
                 const char* what) {
    EXPECT_NEAR(layer.getZ(), z, 1e-9) << what;
    EXPECT_NEAR(layer.getH(), h, 1e-9) << what;
    EXPECT_EQ(layer.Soil.getFi(), soil.getFi()) << what;
    EXPECT_EQ(layer.Soil.getC(), soil.getC()) << what;
    EXPECT_EQ(layer.Soil.getGammaSat(), soil.getGammaSat()) << what;
    EXPECT_EQ(layer.Soil.getG(), soil.getG()) << what;
    EXPECT_EQ(layer.getAngle(), angle) << what;
}

TEST(SoilLayGet, SharedBoundaryGivesOneCrossing) {
    const FennicData d = layeredWallData();
    std::vector<mSoilLayProperty> layers;
    // The vertical through the heel, from the ground (2.5, 3.4) down to the heel (2.5, 0): the sand
    // and the silt share the edge y = 2.0, crossed once; the end (2.5, 0) is a vertex, no crossing.
    ASSERT_EQ(fennic::SoilLayGet(pt3(2.5, 3.4), pt3(2.5, 0.0), d.Layers, layers), FENNIC_DONE);
    ASSERT_EQ(layers.size(), 2u);
    expectLayer(layers[0], 0.0, 1.4, d.Layers[0].Soil, 0.0, "sand");
    expectLayer(layers[1], 1.4, 2.0, d.Layers[1].Soil, 0.05, "silt");
    EXPECT_EQ(layers[1].Soil.getAdhesion(), 200.0);
    EXPECT_EQ(layers[1].Soil.getOCR(), 1.5);
}

TEST(SoilLayGet, ShuffledCrossingsGiveTheOrderedLayers) {
    const FennicData d = layeredWallData();
    // Down to y = −3: sand 1.4, silt 2.0, gravel 3.0.
    std::vector<mSoilLayProperty> ordered;
    ASSERT_EQ(fennic::SoilLayGet(pt3(2.5, 3.4), pt3(2.5, -3.0), d.Layers, ordered), FENNIC_DONE);
    ASSERT_EQ(ordered.size(), 3u);
    expectLayer(ordered[0], 0.0, 1.4, d.Layers[0].Soil, 0.0, "sand");
    expectLayer(ordered[1], 1.4, 2.0, d.Layers[1].Soil, 0.05, "silt");
    expectLayer(ordered[2], 3.4, 3.0, d.Layers[2].Soil, 0.0, "gravel");
    // The regions from the bottom up: the crossings are found as y = 0, then y = 2.
    std::vector<mBoundLayProperty> reversed(d.Layers.rbegin(), d.Layers.rend());
    std::vector<mSoilLayProperty> shuffled;
    ASSERT_EQ(fennic::SoilLayGet(pt3(2.5, 3.4), pt3(2.5, -3.0), reversed, shuffled), FENNIC_DONE);
    ASSERT_EQ(shuffled.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        expectLayer(shuffled[i], ordered[i].getZ(), ordered[i].getH(), ordered[i].Soil, ordered[i].getAngle(),
                    "shuffled");
    }
}

TEST(SoilLayGet, NoCrossingTakesTheRegionOfTheMidpoint) {
    const FennicData d = layeredWallData();
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::SoilLayGet(pt3(5.0, 1.8), pt3(5.0, 0.5), d.Layers, layers), FENNIC_DONE);
    ASSERT_EQ(layers.size(), 1u);
    expectLayer(layers[0], 0.0, 1.3, d.Layers[1].Soil, 0.05, "silt");
}

TEST(SoilLayGet, StretchOutsideEveryRegionGivesCode4) {
    const FennicData d = layeredWallData();
    struct Case {
        const char* name;
        FennicPoint3 top, bottom;
    };
    const Case cases[] = {
        // In front of the wall, above the foundation soil: no region at all.
        {"no region", pt3(-5.0, 3.0), pt3(-5.0, 1.0)},
        // Through the stem (no region) into the gravel: the upper stretch has no layer.
        {"through the stem", pt3(0.7, 3.0), pt3(0.7, -2.0)},
    };
    for (const Case& c : cases) {
        std::vector<mSoilLayProperty> layers = markedLayers();
        EXPECT_EQ(fennic::SoilLayGet(c.top, c.bottom, d.Layers, layers), FENNIC_ERR_STRATIGRAPHY) << c.name;
        ASSERT_EQ(layers.size(), 1u) << c.name;
        EXPECT_EQ(layers[0].getZ(), -7.0) << c.name;
    }
}

TEST(SoilLayGet, InvalidSoilGivesCode34) {
    struct Case {
        const char* name;
        void (*change)(mSoilProperty&);
        FennicCode code;
    };
    const Case cases[] = {
        {"Poisson 0", [](mSoilProperty& s) { s.setPoisson(0.0); }, FENNIC_DONE},
        {"Poisson 0.5", [](mSoilProperty& s) { s.setPoisson(0.5); }, FENNIC_DONE},
        {"Poisson 0.5000001", [](mSoilProperty& s) { s.setPoisson(0.5000001); }, FENNIC_ERR_INVALID_SOIL},
        {"Poisson negative", [](mSoilProperty& s) { s.setPoisson(-0.1); }, FENNIC_ERR_INVALID_SOIL},
        {"Fi not set", [](mSoilProperty& s) { s.setFi(-1.0); }, FENNIC_ERR_INVALID_SOIL},
        {"E not set", [](mSoilProperty& s) { s.setE(-1.0); }, FENNIC_ERR_INVALID_SOIL},
        {"Gamma not a number", [](mSoilProperty& s) { s.setGamma(std::nan("")); }, FENNIC_ERR_INVALID_SOIL},
    };
    for (const Case& c : cases) {
        FennicData d = layeredWallData();
        c.change(d.Layers[1].Soil); // the silt, the second layer of the section
        std::vector<mSoilLayProperty> layers = markedLayers();
        EXPECT_EQ(fennic::SoilLayGet(pt3(2.5, 3.4), pt3(2.5, 0.0), d.Layers, layers), c.code) << c.name;
        EXPECT_EQ(layers.size(), c.code == FENNIC_DONE ? 3u : 1u)
            << c.name << ": nothing is appended on an error";
    }
}

// The fixture's three regions as pieces, then split at its water table, y = 3.4 − 2.4 = 1.0.
TEST(MarkWaterLay, FixtureRegionsSplitAtTheWaterTable) {
    const FennicData d = layeredWallData();
    FennicPolygonList polygons;
    for (const mBoundLayProperty& r : d.Layers) {
        polygons.push_back(r.Polygons.front());
    }
    std::vector<mClippedLay> pieces;
    ASSERT_EQ(fennic::BLayReorder(d.Layers, polygons, pieces), FENNIC_DONE);
    ASSERT_EQ(pieces.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[i].LayerId, i);
        EXPECT_FALSE(pieces[i].IsUnderWater);
    }
    EXPECT_NEAR(pieces[0].Area, 21.0, 1e-9);  // 15 × 1.4
    EXPECT_NEAR(pieces[1].Area, 29.36, 1e-9); // 15 × 2 − 1.6 × 0.4
    EXPECT_NEAR(pieces[0].Centroid[0], 8.4, 1e-9);
    EXPECT_NEAR(pieces[0].Centroid[1], 2.7, 1e-9);

    ASSERT_EQ(fennic::markWaterLay(d.getZFalda(), d.ProfileOrigin, pieces), FENNIC_DONE);
    ASSERT_EQ(pieces.size(), 4u);
    // The sand lies above the water, untouched.
    EXPECT_EQ(pieces[0].LayerId, 0);
    EXPECT_FALSE(pieces[0].IsUnderWater);
    EXPECT_NEAR(pieces[0].Area, 21.0, 1e-9);
    // The silt: the part above first (15 × 1, centroid (8.4, 1.5)), not under water ...
    EXPECT_EQ(pieces[1].LayerId, 1);
    EXPECT_FALSE(pieces[1].IsUnderWater);
    EXPECT_NEAR(pieces[1].Area, 15.0, 1e-6);
    EXPECT_NEAR(pieces[1].Centroid[0], 8.4, 1e-6);
    EXPECT_NEAR(pieces[1].Centroid[1], 1.5, 1e-6);
    // ... then the part below (15 × 1 − 0.64 = 14.36), under water. Its centroid: the strip
    // (area 15 at (8.4, 0.5)) less the heel (0.64 at (1.7, 0.2)):
    // x = (126 − 1.088)/14.36, y = (7.5 − 0.128)/14.36.
    EXPECT_EQ(pieces[2].LayerId, 1);
    EXPECT_TRUE(pieces[2].IsUnderWater);
    EXPECT_NEAR(pieces[2].Area, 14.36, 1e-6);
    EXPECT_NEAR(pieces[2].Centroid[0], (126.0 - 1.088) / 14.36, 1e-6);
    EXPECT_NEAR(pieces[2].Centroid[1], (7.5 - 0.128) / 14.36, 1e-6);
    // The gravel lies wholly below: flagged, not split.
    EXPECT_EQ(pieces[3].LayerId, 2);
    EXPECT_TRUE(pieces[3].IsUnderWater);
    EXPECT_EQ(pieces[3].Polygon.size(), d.Layers[2].Boundary.size());
}

TEST(MarkWaterLay, PiecesFlaggedByTheBoxThatMadeThem) {
    struct Case {
        const char* name;
        FennicPolyline polygon;
        std::vector<bool> underWater; // flags of the resulting pieces, in order
        std::vector<double> areas;
    };
    const Case cases[] = {
        // Apex on the water, base below: not split (the box above gives nothing), under water.
        {"vertex on the water from below", {pt(0, 1), pt(-1, 0), pt(1, 0), pt(0, 1)}, {true}, {1.0}},
        // Apex on the water, base above: no vertex below, untouched.
        {"vertex on the water from above", {pt(0, 1), pt(1, 2), pt(-1, 2), pt(0, 1)}, {false}, {1.0}},
        // Every vertex on the water: not split, not under water.
        {"all on the water", {pt(0, 1), pt(1, 1), pt(2, 1), pt(0, 1)}, {false}, {0.0}},
        // A U whose two legs reach below the water: the outline [0, 3] × [0, 3] less the slot
        // [1, 2] × [0, 2] (area 7). Above y = 1 one piece of 7 − 2 = 5; below two legs of 1.
        {"two pieces below",
         {pt(0, 0), pt(1, 0), pt(1, 2), pt(2, 2), pt(2, 0), pt(3, 0), pt(3, 3), pt(0, 3), pt(0, 0)},
         {false, true, true},
         {5.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        mClippedLay piece;
        piece.LayerId = 4;
        piece.Polygon = c.polygon;
        piece.Area = fennic::polyArea(c.polygon);
        std::vector<mClippedLay> pieces = {piece};
        // Water 2 below (0, 3): y = 1.
        ASSERT_EQ(fennic::markWaterLay(2.0, pt(0.0, 3.0), pieces), FENNIC_DONE) << c.name;
        ASSERT_EQ(pieces.size(), c.underWater.size()) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].IsUnderWater, c.underWater[i]) << c.name << " piece " << i;
            EXPECT_NEAR(pieces[i].Area, c.areas[i], 1e-6) << c.name << " piece " << i;
            EXPECT_EQ(pieces[i].LayerId, 4) << c.name << " piece " << i;
        }
    }
}

TEST(BLayReorder, LastContainingRegionWinsAndAnOrphanKeepsThePreviousOwner) {
    std::vector<mBoundLayProperty> regions(3);
    regions[0].Boundary = rect(0, 0, 10, 10);
    regions[1].Boundary = rect(0, 0, 5, 5);
    regions[2].Boundary = rect(20, 0, 30, 10);
    std::vector<mClippedLay> pieces;
    // [1, 2]² lies in regions 0 and 1: the last wins. [40, 41]² lies in none: it keeps 1.
    // [25, 26]² lies in region 2.
    ASSERT_EQ(
        fennic::BLayReorder(regions, {rect(1, 1, 2, 2), rect(40, 0, 41, 1), rect(25, 1, 26, 2)}, pieces),
        FENNIC_DONE);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].LayerId, 1);
    EXPECT_EQ(pieces[1].LayerId, 1);
    EXPECT_EQ(pieces[2].LayerId, 2);
    EXPECT_NEAR(pieces[1].Centroid[0], 40.5, 1e-12);
    EXPECT_DOUBLE_EQ(pieces[2].Area, 1.0);
}

TEST(SoilLayPropCorr, DesignValues) {
    mSoilLayProperty layer;
    layer.Soil.setFi(std::atan(1.25));
    layer.Soil.setDelta(std::atan(0.625));
    layer.Soil.setC(1000.0);
    layer.Soil.setAdhesion(300.0);
    layer.Soil.setGamma(1800.0);
    layer.Soil.setGammaSat(2100.0);
    mSoilLayProperty undrained = layer;
    undrained.Soil.setFi(0.0);
    undrained.Soil.setC(1400.0);
    std::vector<mSoilLayProperty> layers = {layer, undrained};

    mCombFramework comb = factoredCombination();
    comb.FactorGamma.setCoeffActionGEO(1.2);
    ASSERT_EQ(fennic::soilLayPropCorr(true, comb, layers), FENNIC_DONE);
    // tan φd = 1.25/1.25 = 1: 45°; tan δd = 0.625/1.25 = 0.5.
    EXPECT_NEAR(layers[0].Soil.getFi(), pi / 4.0, 1e-12);
    EXPECT_NEAR(layers[0].Soil.getDelta(), std::atan(0.5), 1e-12);
    EXPECT_NEAR(layers[0].Soil.getC(), 800.0, 1e-9);         // 1000 / 1.25
    EXPECT_NEAR(layers[0].Soil.getGamma(), 1500.0, 1e-9);    // 1800 / 1.2
    EXPECT_NEAR(layers[0].Soil.getGammaSat(), 1750.0, 1e-9); // 2100 / 1.2
    EXPECT_EQ(layers[0].Soil.getAdhesion(), 300.0);
    // No friction: the undrained factor 1.4 on the cohesion.
    EXPECT_NEAR(layers[1].Soil.getC(), 1000.0, 1e-9);

    // The resistance side takes the other factors: 1.0 here, nothing changes.
    std::vector<mSoilLayProperty> resisting = {layer};
    ASSERT_EQ(fennic::soilLayPropCorr(false, factoredCombination(), resisting), FENNIC_DONE);
    EXPECT_EQ(resisting[0].Soil.getFi(), layer.Soil.getFi());
    EXPECT_EQ(resisting[0].Soil.getC(), 1000.0);
    std::vector<mSoilLayProperty> none;
    EXPECT_EQ(fennic::soilLayPropCorr(true, comb, none), FENNIC_DONE);
}

TEST(SoilLayPropCorr, ZeroFactorsInOrderChangeNothing) {
    struct Case {
        const char* name;
        void (*change)(mCombFramework&);
        FennicCode code;
    };
    const Case cases[] = {
        {"phi", [](mCombFramework& c) { c.FactorPhi.setCoeffActionGEO(0.0); }, FENNIC_ERR_FACTOR_FI_ZERO},
        {"c", [](mCombFramework& c) { c.FactorC.setCoeffActionGEO(1e-7); }, FENNIC_ERR_FACTOR_C_ZERO},
        {"cu", [](mCombFramework& c) { c.FactorCu.setCoeffActionGEO(-1e-7); }, FENNIC_ERR_FACTOR_CU_ZERO},
        {"gamma", [](mCombFramework& c) { c.FactorGamma.setCoeffActionGEO(0.0); },
         FENNIC_ERR_FACTOR_GAMMA_ZERO},
        {"c and gamma: c first",
         [](mCombFramework& c) {
             c.FactorC.setCoeffActionGEO(0.0);
             c.FactorGamma.setCoeffActionGEO(0.0);
         },
         FENNIC_ERR_FACTOR_C_ZERO},
        {"phi and cu: phi first",
         [](mCombFramework& c) {
             c.FactorCu.setCoeffActionGEO(0.0);
             c.FactorPhi.setCoeffActionGEO(0.0);
         },
         FENNIC_ERR_FACTOR_FI_ZERO},
        {"not a number", [](mCombFramework& c) { c.FactorC.setCoeffActionGEO(std::nan("")); },
         FENNIC_ERR_FACTOR_C_ZERO},
        {"zero on the other side only", [](mCombFramework& c) { c.FactorPhi.setCoeffResistanceGEO(0.0); },
         FENNIC_DONE},
    };
    for (const Case& c : cases) {
        mCombFramework comb = factoredCombination();
        c.change(comb);
        mSoilLayProperty layer;
        layer.Soil = fennic::fixtures::layeredSiltSoil();
        std::vector<mSoilLayProperty> layers = {layer};
        EXPECT_EQ(fennic::soilLayPropCorr(true, comb, layers), c.code) << c.name;
        if (c.code != FENNIC_DONE) {
            EXPECT_EQ(layers[0].Soil.getFi(), layer.Soil.getFi()) << c.name;
            EXPECT_EQ(layers[0].Soil.getC(), layer.Soil.getC()) << c.name;
            EXPECT_EQ(layers[0].Soil.getGamma(), layer.Soil.getGamma()) << c.name;
        }
    }
}

TEST(SoilDepth, HundredAndOneSamplesPerLayer) {
    std::vector<mSoilLayProperty> layers(2);
    layers[0].setH(2.0);
    layers[1].setH(3.0);
    std::vector<double> depths = {42.0};
    ASSERT_EQ(fennic::soilDepth(layers, depths), FENNIC_DONE);
    ASSERT_EQ(depths.size(), 202u);
    // Layer 0 at 0 … 100: 0, 0.02, …, 2.0; layer 1 at 101 … 201: 2.0 again, 2.03, …, 5.0.
    for (int i = 0; i <= 100; ++i) {
        EXPECT_NEAR(depths[i], 0.02 * i, 1e-12) << i;
        EXPECT_NEAR(depths[101 + i], 2.0 + 0.03 * i, 1e-12) << 101 + i;
    }
    EXPECT_EQ(depths[101], depths[100]) << "the boundary repeated";

    std::vector<mSoilLayProperty> none;
    EXPECT_EQ(fennic::soilDepth(none, depths), FENNIC_ERR_LAYER_PROPERTIES);
    EXPECT_EQ(depths.size(), 202u);
}

TEST(OmogSoilBox, AreaWeightedMeans) {
    // Region 0 = [0, 1] × [0, 1] (area 1, φ 20°), region 1 = [1, 4] × [0, 1] (area 3, φ 30°).
    std::vector<mBoundLayProperty> regions(2);
    regions[0].Boundary = rect(0, 0, 1, 1);
    regions[1].Boundary = rect(1, 0, 4, 1);
    regions[0].Soil = fennic::fixtures::layeredSandSoil();
    regions[1].Soil = fennic::fixtures::layeredSiltSoil();
    regions[0].Soil.setFi(deg(20.0));
    regions[1].Soil.setFi(deg(30.0));
    mSoilProperty out;
    out.setDelta(0.123);
    ASSERT_EQ(fennic::omogSoilBox(rect(-1, -1, 5, 2), regions, out), FENNIC_DONE);
    // (1·20° + 3·30°)/4 = 27.5°.
    EXPECT_NEAR(out.getFi(), deg(27.5), 1e-9);
    // c: (1·0 + 3·500)/4; γ: (1800 + 3·1900)/4; ν: (0.3 + 3·0.35)/4; E: (300 + 3·150)/4.
    EXPECT_NEAR(out.getC(), 375.0, 1e-6);
    EXPECT_NEAR(out.getGamma(), 1875.0, 1e-6);
    EXPECT_NEAR(out.getGammaSat(), (2000.0 + 3.0 * 2050.0) / 4.0, 1e-6);
    EXPECT_NEAR(out.getPoisson(), 0.3375, 1e-9);
    EXPECT_NEAR(out.getE(), 187.5, 1e-6);
    EXPECT_NEAR(out.getEed(), (400.0 + 3.0 * 240.0) / 4.0, 1e-6);
    EXPECT_NEAR(out.getG(), (115.0 + 3.0 * 55.0) / 4.0, 1e-6);
    EXPECT_EQ(out.getDelta(), 0.123) << "the other fields are not touched";
    EXPECT_EQ(out.getOCR(), -1.0);

    // A box outside every region: code 4, nothing written.
    mSoilProperty untouched;
    untouched.setFi(0.5);
    EXPECT_EQ(fennic::omogSoilBox(rect(10, 10, 11, 11), regions, untouched), FENNIC_ERR_STRATIGRAPHY);
    EXPECT_EQ(untouched.getFi(), 0.5);
    EXPECT_EQ(untouched.getC(), -1.0);
    std::vector<mBoundLayProperty> noRegions;
    EXPECT_EQ(fennic::omogSoilBox(rect(0, 0, 1, 1), noRegions, untouched), FENNIC_ERR_STRATIGRAPHY);
    EXPECT_EQ(untouched.getFi(), 0.5);
}

TEST(SoilMeans, ThicknessWeightedAndEmpty) {
    std::vector<mSoilLayProperty> layers(2);
    layers[0].setH(2.0);
    layers[0].Soil.setFi(deg(20.0));
    layers[0].Soil.setDelta(deg(10.0));
    layers[1].setH(3.0);
    layers[1].Soil.setFi(deg(30.0));
    layers[1].Soil.setDelta(deg(20.0));
    EXPECT_NEAR(fennic::fiEqGet(layers), deg(26.0), 1e-12);    // (2·20 + 3·30)/5
    EXPECT_NEAR(fennic::deltaEqGet(layers), deg(16.0), 1e-12); // (2·10 + 3·20)/5
    std::vector<mSoilLayProperty> none;
    EXPECT_EQ(fennic::fiEqGet(none), 0.0);
    EXPECT_EQ(fennic::deltaEqGet(none), 0.0);
    std::vector<mSoilLayProperty> thin(1);
    thin[0].Soil.setFi(deg(30.0));
    EXPECT_EQ(fennic::fiEqGet(thin), 0.0) << "zero total thickness";
}

TEST(SpecificGravity, SubmergedBelowTheWater) {
    EXPECT_EQ(fennic::specificGravity(1800.0, 2000.0, 3.0, 2.0), 1000.0); // 2000 − 1000
    EXPECT_EQ(fennic::specificGravity(1800.0, 2000.0, 2.0, 2.0), 1800.0); // at the water: dry
    EXPECT_EQ(fennic::specificGravity(1800.0, 2000.0, 1.0, 2.0), 1800.0);
    EXPECT_EQ(fennic::square(-3.0), 9.0);
}

} // namespace

namespace {

// A backfill drawn against an L-shaped wall (stem 1 ≤ x ≤ 1.4 up to y = 5, base 0 ≤ x ≤ 3 and
// 0 ≤ y ≤ 0.5): the backfill is x ≥ 1.4 above the base and x ≥ 3 beside it; no region holds the
// concrete.
struct ConcreteCase {
    FennicPolyline wall = {pt(0, 0), pt(3, 0), pt(3, 0.5), pt(1.4, 0.5), pt(1.4, 5), pt(1, 5),
                           pt(1, 0.5), pt(0, 0.5), pt(0, 0)};
    std::vector<mBoundLayProperty> regions;
    ConcreteCase() {
        mBoundLayProperty backfill;
        backfill.Boundary = {pt(1.4, 5), pt(20, 5), pt(20, -5), pt(3, -5), pt(3, 0.5), pt(1.4, 0.5), pt(1.4, 5)};
        backfill.Polygons = {backfill.Boundary};
        backfill.Soil = layeredWallData().Layers[0].Soil;
        regions = {backfill};
    }
};

} // namespace

TEST(SoilLayGet, AStretchInsideTheConcreteIsSkipped) {
    ConcreteCase c;
    // The inclined section from the top of the stem's back (1.4, 5) to the base's bottom end
    // (3, 0) enters the base at y = 0.5, x = 1.4 + 1.6 · 4.5/5 = 2.84: one layer of 4.5, the
    // stretch of 0.5 in the concrete carries nothing.
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::SoilLayGet(pt3(1.4, 5), pt3(3, 0), c.regions, layers, c.wall), FENNIC_DONE);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NEAR(layers[0].getZ(), 0.0, 1e-9);
    EXPECT_NEAR(layers[0].getH(), 4.5, 1e-9);
    // Without the concrete that stretch lies in no region.
    std::vector<mSoilLayProperty> none = markedLayers();
    EXPECT_EQ(fennic::SoilLayGet(pt3(1.4, 5), pt3(3, 0), c.regions, none), FENNIC_ERR_STRATIGRAPHY);
    EXPECT_EQ(none.size(), 1u);
    // A vertical section through the stem from y = 7 down to y = −2 at x = 1.2 with soil above
    // the stem and below the base: the two soil layers keep their depths (0 to 2 and 7.5 to 9),
    // the concrete between them (5 to 0, and the base to 0) is skipped.
    mBoundLayProperty above, below;
    above.Boundary = rect(-5, 5, 20, 8);
    above.Polygons = {above.Boundary};
    above.Soil = c.regions[0].Soil;
    below.Boundary = rect(-5, -5, 20, 0);
    below.Polygons = {below.Boundary};
    below.Soil = layeredWallData().Layers[1].Soil;
    std::vector<mSoilLayProperty> split;
    ASSERT_EQ(fennic::SoilLayGet(pt3(1.2, 7), pt3(1.2, -2), {above, below}, split, c.wall), FENNIC_DONE);
    ASSERT_EQ(split.size(), 2u);
    expectLayer(split[0], 0.0, 2.0, above.Soil, 0.0, "above the stem");
    expectLayer(split[1], 7.0, 2.0, below.Soil, 0.0, "below the base");
    // The depth samples keep the gap: the second layer's run from 7 to 9.
    std::vector<double> depths;
    ASSERT_EQ(fennic::soilDepth(split, depths), FENNIC_DONE);
    ASSERT_EQ(depths.size(), 202u);
    EXPECT_NEAR(depths[100], 2.0, 1e-9);
    EXPECT_NEAR(depths[101], 7.0, 1e-9);
    EXPECT_NEAR(depths[201], 9.0, 1e-9);
}

TEST(SoilLayGet, AStretchAlongAConcreteFaceKeepsItsSoil) {
    ConcreteCase c;
    // Along the stem's back face (x = 1.4) from its top down to the base: on the boundary of the
    // backfill and of the wall, the soil is the backfill's, whichever way the rounding falls.
    for (const double x : {1.4, 1.4 + 1e-13, 1.4 - 1e-13}) {
        std::vector<mSoilLayProperty> layers;
        ASSERT_EQ(fennic::SoilLayGet(pt3(x, 5), pt3(x, 0.5), c.regions, layers, c.wall), FENNIC_DONE) << x;
        ASSERT_EQ(layers.size(), 1u) << x;
        EXPECT_NEAR(layers[0].getH(), 4.5, 1e-9) << x;
    }
    // Along the base's end face (x = 3) from y = 5 down to its bottom: soil all the way, the end
    // face's stretch included.
    std::vector<mSoilLayProperty> end;
    ASSERT_EQ(fennic::SoilLayGet(pt3(3, 5), pt3(3, 0), c.regions, end, c.wall), FENNIC_DONE);
    double total = 0.0;
    for (const mSoilLayProperty& l : end) {
        total += l.getH();
    }
    EXPECT_NEAR(total, 5.0, 1e-9);
}
