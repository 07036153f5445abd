// The thrust sections, on the fixture wall and on small grounds whose crossings are worked out by
// hand beside each case.

#include "engine/cantilever/geotechnics/ThrustSection.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

const double pi = std::acos(-1.0);

double deg(double d) {
    return d * pi / 180.0;
}

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

// One soil region over [−20, 20] × [−10, 50], counter-clockwise, with the backfill soil; the
// profile origin at (0, 3.4), the heel at (2, 0), the water 2.0 below the origin, Coulomb's
// theory (Rankine off).
FennicData openGround(const FennicPolyline& profile) {
    FennicData d;
    mBoundLayProperty region;
    region.Boundary = {pt(-20, -10), pt(20, -10), pt(20, 50), pt(-20, 50), pt(-20, -10)};
    region.Polygons = {region.Boundary};
    region.Soil = fennic::fixtures::backfillSoil();
    d.Layers = {region};
    d.ProfileOrigin = pt(0.0, 3.4);
    d.Profile = profile;
    d.Wall.Heel = pt(2.0, 0.0);
    d.setZFalda(2.0);
    d.setHasFalda(true);
    d.Options.setRankine(false);
    return d;
}

mDataCalc startCalc(const FennicData& d) {
    mDataCalc calc;
    calc.Heel = d.Wall.Heel;
    calc.Profile = d.Profile;
    return calc;
}

TEST(PushSection, VerticalThroughTheHeelOfTheFixtureWall) {
    const FennicData d = smallWallData();
    mDataCalc calc = startCalc(d);
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(0, d, oneCombination(), calc, layers), FENNIC_DONE);
    // Level ground at 3.4: the top at the heel's x on the profile height.
    EXPECT_NEAR(calc.PushTop[0], 2.5, 1e-12);
    EXPECT_NEAR(calc.PushTop[1], 3.4, 1e-9);
    EXPECT_EQ(calc.getTheta(), 0.0);
    // The profile seen from the top: (15, 0) − (2.5 − 0.9, 0).
    ASSERT_EQ(calc.Profile.size(), 1u);
    EXPECT_NEAR(calc.Profile[0][0], 13.4, 1e-9);
    EXPECT_EQ(calc.ProfileSlopes, std::vector<double>{0.0});
    EXPECT_EQ(calc.ProfileIntercepts, std::vector<double>{0.0});
    // The backfill from 3.4 down to the heel. The options take Rankine's theory by default: the
    // thrust is inclined at min(φ, slope) = 0 and δ becomes 0.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NEAR(layers[0].getH(), 3.4, 1e-9);
    EXPECT_EQ(layers[0].getAngle(), 0.0) << "equivalent slope of level ground";
    ASSERT_EQ(calc.PushInclination.size(), 1u);
    EXPECT_EQ(calc.PushInclination[0], 0.0);
    EXPECT_EQ(layers[0].Soil.getDelta(), 0.0);
    // The wedge on the heel: the backfill over it, 1.6 × 3.0, no water.
    ASSERT_EQ(calc.ClippedLayers.size(), 1u);
    EXPECT_NEAR(calc.ClippedLayers[0].Area, 4.8, 1e-6);
    EXPECT_EQ(calc.ClippedLayers[0].LayerId, 0);
    EXPECT_FALSE(calc.ClippedLayers[0].IsUnderWater);
    EXPECT_NEAR(calc.getZFalda(), 1000000.0, 1e-6);
}

TEST(PushSection, InclinedFromTheOriginKeepsItsTop) {
    const FennicData d = openGround({pt(15.0, 0.0)});
    mDataCalc calc = startCalc(d);
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(1, d, oneCombination(), calc, layers), FENNIC_DONE);
    EXPECT_EQ(calc.PushTop[0], 0.0);
    EXPECT_EQ(calc.PushTop[1], 3.4);
    // The heel 2 beyond the origin, 3.4 below it.
    EXPECT_NEAR(calc.getTheta(), std::atan(2.0 / 3.4), 1e-12);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NEAR(layers[0].getH(), 3.4, 1e-9);
    EXPECT_NEAR(calc.getZFalda(), 2.0, 1e-12);
    // The wedge (0, 0), heel, top: a triangle of ½ · 2 · 3.4 = 3.4, partly under the water at
    // y = 1.4: below it the trapezoid between x = 0 and the section, ½ (2 + 2·(2/3.4)) · 1.4.
    double below = 0.0;
    double above = 0.0;
    for (const mClippedLay& piece : calc.ClippedLayers) {
        (piece.IsUnderWater ? below : above) += piece.Area;
    }
    const double xAtWater = 2.0 * (3.4 - 1.4) / 3.4;
    EXPECT_NEAR(below, 0.5 * (2.0 + xAtWater) * 1.4, 1e-6);
    EXPECT_NEAR(above + below, 3.4, 1e-6);
}

TEST(PushSection, RisingProfileMovesTheTopAndTheWater) {
    // Rising 1 over 4 from the origin: the vertical x = 2 meets it at 3.9.
    const FennicData d = openGround({pt(4.0, 1.0), pt(10.0, 1.0)});
    mDataCalc calc = startCalc(d);
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(0, d, oneCombination(), calc, layers), FENNIC_DONE);
    EXPECT_NEAR(calc.PushTop[1], 3.9, 1e-9);
    // The water 2.0 below the origin lies 0.5 + 2.0 below the top.
    EXPECT_NEAR(calc.getZFalda(), 2.5, 1e-9);
    // The profile from the top: (4, 1) − (2, 0.5) and (10, 1) − (2, 0.5); slopes atan(1/4) and 0.
    ASSERT_EQ(calc.Profile.size(), 2u);
    EXPECT_NEAR(calc.Profile[0][0], 2.0, 1e-9);
    EXPECT_NEAR(calc.Profile[0][1], 0.5, 1e-9);
    EXPECT_NEAR(calc.ProfileSlopes[0], std::atan(0.25), 1e-12);
    EXPECT_NEAR(calc.ProfileSlopes[1], 0.0, 1e-12);
    // The second segment's line (y = 0.5 from the top) meets the vertical 0.5 above the top.
    EXPECT_NEAR(calc.ProfileIntercepts[1], 0.5, 1e-9);
}

TEST(PushSection, SecondSegmentHoldingTheHeelVertical) {
    // The first segment (0, 3.4)-(1, 3.9) ends before x = 2; the second runs level at 3.9 out to
    // x = 5: the vertical crosses the second. (A walk that accepted the projection of the origin
    // would stop at the first segment with the origin's height, 3.4.)
    const FennicData d = openGround({pt(1.0, 0.5), pt(5.0, 0.5)});
    mDataCalc calc = startCalc(d);
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(0, d, oneCombination(), calc, layers), FENNIC_DONE);
    EXPECT_NEAR(calc.PushTop[1], 3.9, 1e-9);
    ASSERT_EQ(calc.Profile.size(), 1u);
    EXPECT_NEAR(calc.Profile[0][0], 3.0, 1e-9);
    EXPECT_NEAR(calc.Profile[0][1], 0.0, 1e-9);
    // A vertex right on the vertical is a meeting point too: (2, 0.5) from the origin.
    const FennicData onVertex = openGround({pt(2.0, 0.5), pt(6.0, 0.5)});
    mDataCalc calc2 = startCalc(onVertex);
    std::vector<mSoilLayProperty> layers2;
    ASSERT_EQ(fennic::pushSectionGet(0, onVertex, oneCombination(), calc2, layers2), FENNIC_DONE);
    EXPECT_NEAR(calc2.PushTop[1], 3.9, 1e-9);
    ASSERT_EQ(calc2.Profile.size(), 1u) << "the vertex on the section is dropped";
    EXPECT_NEAR(calc2.Profile[0][0], 4.0, 1e-9);
}

TEST(PushSection, EquivalentSlopeAndRankine) {
    struct Case {
        const char* name;
        FennicPolyline profile;
        int key;
        bool rankine;
        double angle;       // the first layer's Angle (equivalent slope)
        double inclination; // the thrust inclination
        double delta;       // the layer's Delta afterwards
    };
    const double t20 = std::tan(deg(20.0));
    const double t35 = std::tan(deg(35.0));
    const Case cases[] = {
        // Rising 1:2 from the top (routine 1 keeps the profile): area ½ · 2 · 1, atan(2 · 1/2²).
        {"rising 1:2", {pt(2.0, 1.0)}, 1, false, std::atan(0.5), deg(20.0), deg(20.0)},
        // Rankine under a 20° slope: the inclination min(φ 30°, 20°), δ 0.
        {"Rankine 20°", {pt(10.0, 10.0 * t20)}, 0, true, deg(20.0), deg(20.0), 0.0},
        // Under 35°: min(30°, 35°).
        {"Rankine 35°", {pt(10.0, 10.0 * t35)}, 0, true, deg(35.0), deg(30.0), 0.0},
        // Routine 1 ignores Rankine.
        {"inclined ignores Rankine", {pt(10.0, 10.0 * t20)}, 1, true, deg(20.0), deg(20.0), deg(20.0)},
    };
    for (const Case& c : cases) {
        FennicData d = openGround(c.profile);
        d.Options.setRankine(c.rankine);
        mDataCalc calc = startCalc(d);
        std::vector<mSoilLayProperty> layers;
        ASSERT_EQ(fennic::pushSectionGet(c.key, d, oneCombination(), calc, layers), FENNIC_DONE) << c.name;
        ASSERT_EQ(layers.size(), 1u) << c.name;
        EXPECT_NEAR(layers[0].getAngle(), c.angle, 1e-9) << c.name;
        EXPECT_NEAR(calc.PushInclination[0], c.inclination, 1e-9) << c.name;
        EXPECT_NEAR(layers[0].Soil.getDelta(), c.delta, 1e-9) << c.name;
    }
}

TEST(PushSection, FirstGroundLineForAHeelBehindTheOrigin) {
    // Origin (5, 3.4), first vertex (2, 1): the line y = 3.4 + 0.5 (x − 5) meets x = 2 at 1.9.
    FennicData d = openGround({pt(2.0, 1.0)});
    d.ProfileOrigin = pt(5.0, 3.4);
    mDataCalc calc = startCalc(d);
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(2, d, oneCombination(), calc, layers), FENNIC_DONE);
    EXPECT_NEAR(calc.PushTop[0], 2.0, 1e-12);
    EXPECT_NEAR(calc.PushTop[1], 1.9, 1e-9);
    // The vertex relative to the top: (5 + 2, 3.4 + 1) − (2, 1.9).
    EXPECT_NEAR(calc.Profile[0][0], 5.0, 1e-9);
    EXPECT_NEAR(calc.Profile[0][1], 2.5, 1e-9);
    EXPECT_NEAR(calc.getZFalda(), 1.9 - 3.4 + 2.0, 1e-9);
}

TEST(PushSection, Codes) {
    const FennicData level = openGround({pt(15.0, 0.0)});
    struct Case {
        const char* name;
        FennicData data;
        int key;
        FennicCode code;
    };
    FennicData empty = level;
    empty.Profile.clear();
    FennicData straightUp = level;
    straightUp.Profile = {pt(0.0, 1.0), pt(5.0, 1.0)};
    FennicData heelAbove = level;
    heelAbove.ProfileOrigin = pt(5.0, 3.4);
    heelAbove.Profile = {pt(1.0, 0.0)};
    heelAbove.Wall.Heel = pt(2.0, 5.0); // above the ground line y = 3.4
    FennicData shortProfile = level;
    shortProfile.Profile = {pt(1.0, 0.0)}; // ends before the heel's x
    const Case cases[] = {
        {"key not in the table", level, 7, FENNIC_ERR_PUSH_SECTION},
        {"empty profile, key 0", empty, 0, FENNIC_ERR_UPSTREAM_PROFILE},
        {"empty profile, key 1", empty, 1, FENNIC_ERR_UPSTREAM_PROFILE},
        {"empty profile, key 2", empty, 2, FENNIC_ERR_UPSTREAM_PROFILE},
        {"first vertex straight above the origin, key 2", straightUp, 2, FENNIC_ERR_UPSTREAM_PROFILE},
        {"vertical meets no first ground line", heelAbove, 2, FENNIC_ERR_HEEL_VERTICAL},
        {"no segment crossed, key 0", shortProfile, 0, FENNIC_ERR_UPSTREAM_PROFILE},
    };
    for (const Case& c : cases) {
        mDataCalc calc = startCalc(c.data);
        std::vector<mSoilLayProperty> layers;
        EXPECT_EQ(fennic::pushSectionGet(c.key, c.data, oneCombination(), calc, layers), c.code) << c.name;
    }
}

} // namespace
