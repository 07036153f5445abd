// The overturning and sliding checks on records whose actions are set by hand, against moment
// sums and friction resistances worked out beside each case.

#include "engine/cantilever/geotechnics/RigidBodyChecks.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/ThrustSection.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

const double pi = std::acos(-1.0);

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

mCombFramework unitFactors() {
    mCombFramework c = oneCombination();
    c.Conditions.clear();
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(1.0);
        f->setUnFav(1.0);
    }
    return c;
}

// Actions whose moments about the toe are So (a thrust (−So, 0) at height 1) and Ss (the wall
// weight (0, Ss) at x = 1, the wall's WeightPoint).
mOverturnVerify overturnRecord(double so, double ss) {
    mOverturnVerify r;
    r.Actions.Weight = pt(0.0, ss);
    r.Actions.WeightPoint = pt(1.0, 0.0);
    if (so != 0.0) {
        pushResultsLay push;
        push.Resultant = pt(-so, 0.0);
        push.ApplPoint = pt(2.5, 1.0);
        r.Actions.SoilPush.Layers = {push};
    }
    return r;
}

TEST(OverVerifyExec, Table) {
    FennicData d = smallWallData();
    d.Wall.WeightPoint = pt(1.0, 0.0);
    struct Case {
        double so, ss, r4, mr, ms, sf;
    };
    // Mr = |So|, Ms = |Ss| / R4, SF = Ms / Mr, 1000 when nothing overturns.
    const Case cases[] = {
        {100.0, -300.0, 1.0, 100.0, 300.0, 3.0},
        {100.0, -300.0, 1.2, 100.0, 250.0, 2.5},
        {0.0, -300.0, 1.0, 0.0, 300.0, 1000.0},
    };
    for (const Case& c : cases) {
        mCombFramework comb = unitFactors();
        comb.setR4(c.r4);
        mOverturnVerify r = overturnRecord(c.so, c.ss);
        const std::size_t lays = r.Actions.SoilPush.Layers.size();
        ASSERT_EQ(fennic::overVerifyExec(0, d, comb, r), FENNIC_DONE) << c.so << " " << c.r4;
        EXPECT_NEAR(r.getMr(), c.mr, 1e-9);
        EXPECT_NEAR(r.getMs(), c.ms, 1e-9);
        EXPECT_NEAR(r.getSF(), c.sf, 1e-9);
        EXPECT_TRUE(r.getIsExecute());
        // The actions are read only.
        EXPECT_EQ(r.Actions.SoilPush.Layers.size(), lays);
        EXPECT_NEAR(r.Actions.Resultant[0], 0.0, 0.0);
        EXPECT_NEAR(r.Actions.Resultant[1], 0.0, 0.0);
        EXPECT_NEAR(r.Actions.getM(), 0.0, 0.0);
        EXPECT_NEAR(r.Actions.Weight[1], c.ss, 0.0);
    }
}

TEST(OverVerifyExec, TheFixtureWallFromItsActions) {
    // The section through the heel (x = 2.5, 3.4 high), Rankine Ka = 1/3, level sand at 1800:
    // thrust 0.5 · 1800 · 3.4² / 3 = 3468 at a third of the height, m = 3468 · 3.4/3, × 1.3;
    // the surcharge 1000 · Ka · 3.4 = 1133.3 at mid-height, m = 1133.3 · 1.7, × 1.5 (the
    // condition's UnFav). Stabilising, × 1.0: the wall 5125 at x = 2.01/2.05, the heel soil
    // 1.6 · 3.0 · 1800 = 8640 at x = 1.7. R4 = 1.15.
    const FennicData d = smallWallData();
    const mCombFramework comb = oneCombination();
    mDataCalc calc;
    calc.Heel = d.Wall.Heel;
    calc.Profile = d.Profile;
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(0, d, comb, calc, layers), FENNIC_DONE);
    mOverturnVerify r;
    ASSERT_EQ(fennic::actionsGet(0, 0, d, calc, layers, comb, r.Actions), FENNIC_DONE);
    ASSERT_EQ(fennic::overVerifyExec(0, d, comb, r), FENNIC_DONE);
    const double mr = 1.3 * 3468.0 * (3.4 / 3.0) + 1.5 * (1000.0 / 3.0 * 3.4) * 1.7;
    const double ms = (5125.0 * 2.01 / 2.05 + 8640.0 * 1.7) / 1.15;
    EXPECT_NEAR(r.getMr(), mr, 1e-6);
    EXPECT_NEAR(r.getMs(), ms, 1e-6);
    EXPECT_NEAR(r.getSF(), ms / mr, 1e-9);
}

TEST(OverVerifyExec, AZeroFactorOnTheStabilisingMomentIsRefused) {
    FennicData d = smallWallData();
    d.Wall.WeightPoint = pt(1.0, 0.0);
    mCombFramework comb = unitFactors();
    comb.setR4(0.0);
    mOverturnVerify r = overturnRecord(100.0, -300.0);
    EXPECT_EQ(fennic::overVerifyExec(0, d, comb, r), FENNIC_ERR_INVALID_COMBINATION);
    EXPECT_EQ(r.getSF(), 1000000.0);
    EXPECT_EQ(r.getMr(), 0.0);
    EXPECT_EQ(r.getMs(), 0.0);
    EXPECT_FALSE(r.getIsExecute());
}

// The fixture wall (base 2.5 wide on gravel, δ = 23.33°, no adhesion) with a sliding resultant
// (−1000, −5000) already reduced; R1 1.1, fφ 1.0.
struct Sliding {
    FennicData data = smallWallData();
    mCombFramework comb = oneCombination();
    mSlidingVerify record;
    Sliding() { record.Actions.Resultant = pt(-1000.0, -5000.0); }
    FennicCode run() { return fennic::slidVerifyExec(0, 0, data, comb, record); }
};

const double tanDelta = std::tan(35.0 * 2.0 / 3.0 * pi / 180.0);

TEST(SlidVerifyExec, RectangularFootingByFrictionOnly) {
    Sliding s;
    ASSERT_EQ(s.run(), FENNIC_DONE);
    // RS = −V.y · tan δ / (fφ · R1) = 5000 · 0.43136 / 1.1 = 1960.7; SF = RS / |V.x|.
    const double rs = 5000.0 * tanDelta / (1.0 * 1.1);
    EXPECT_NEAR(s.record.getRS(), rs, 1e-9);
    EXPECT_NEAR(s.record.getSF(), rs / 1000.0, 1e-9);
    EXPECT_NEAR(s.record.getISS(), 0.0, 0.0);
    EXPECT_NEAR(s.record.LocalForce[0], -1000.0, 1e-9);
    EXPECT_NEAR(s.record.LocalForce[1], -5000.0, 1e-9);
    EXPECT_TRUE(s.record.getIsExecute());
    EXPECT_FALSE(s.record.getIsActivePassPush());
}

TEST(SlidVerifyExec, TheFixtureWallFromItsActions) {
    // Horizontal: the thrust 3468 × 1.3 and the surcharge thrust 1133.3 × 1.5, towards the toe;
    // vertical: the wall 5125 and the heel soil 8640, downward, × Fav 1.0. On the gravel:
    // RS = 13765 tan δ / 1.1, SF = RS / 6208.4.
    const FennicData d = smallWallData();
    const mCombFramework comb = oneCombination();
    mDataCalc calc;
    calc.Heel = d.Wall.Heel;
    calc.Profile = d.Profile;
    std::vector<mSoilLayProperty> layers;
    ASSERT_EQ(fennic::pushSectionGet(0, d, comb, calc, layers), FENNIC_DONE);
    mSlidingVerify r;
    ASSERT_EQ(fennic::actionsGet(0, 0, d, calc, layers, comb, r.Actions), FENNIC_DONE);
    ASSERT_EQ(fennic::slidActionsFondGet(0, d, comb, r.Actions), FENNIC_DONE);
    const double h = 1.3 * 3468.0 + 1.5 * 1000.0 / 3.0 * 3.4;
    const double v = 5125.0 + 8640.0;
    EXPECT_NEAR(r.Actions.Resultant[0], -h, 1e-6);
    EXPECT_NEAR(r.Actions.Resultant[1], -v, 1e-6);
    ASSERT_EQ(fennic::slidVerifyExec(0, 0, d, comb, r), FENNIC_DONE);
    EXPECT_NEAR(r.getRS(), v * tanDelta / 1.1, 1e-6);
    EXPECT_NEAR(r.getSF(), v * tanDelta / 1.1 / h, 1e-9);
}

TEST(SlidVerifyExec, AdhesionAloneAndTheFactorOnPhi) {
    Sliding s;
    s.data.Layers[1].Soil.setDelta(0.0);
    s.data.Layers[1].Soil.setAdhesion(400.0);
    ASSERT_EQ(s.run(), FENNIC_DONE);
    // A · ca / R1 = 2.5 · 1 · 400 / 1.1.
    EXPECT_NEAR(s.record.getRS(), 2.5 * 400.0 / 1.1, 1e-9);

    Sliding f;
    f.comb.FactorPhi.setCoeffResistanceGEO(1.25);
    ASSERT_EQ(f.run(), FENNIC_DONE);
    EXPECT_NEAR(f.record.getRS(), 5000.0 * tanDelta / (1.25 * 1.1), 1e-9);
}

TEST(SlidVerifyExec, UpliftOfAWaterLevelAboveTheToe) {
    // Water 1 m above the toe (ZFalda 2.4 below ProfileOrigin.y 3.4): u = 1000, the friction
    // term loses Heel.x · L · u · tan δ = 2500 tan δ. A level below the toe changes nothing.
    struct Case {
        double zfalda;
        double uplift;
    };
    for (const Case c : {Case{2.4, 2500.0}, Case{4.0, 0.0}}) {
        Sliding s;
        s.data.setHasFalda(true);
        s.data.setZFalda(c.zfalda);
        ASSERT_EQ(s.run(), FENNIC_DONE);
        EXPECT_NEAR(s.record.getRS(), (5000.0 - c.uplift) * tanDelta / 1.1, 1e-9) << c.zfalda;
    }
}

TEST(SlidVerifyExec, AnUpliftLargerThanTheNormalForceHoldsNothing) {
    // 3 m of water above the toe: 2.5 · 3000 = 7500 > 5000. RS is negative; SF is 0, not |RS/V.x|.
    Sliding s;
    s.data.setHasFalda(true);
    s.data.setZFalda(0.4);
    ASSERT_EQ(s.run(), FENNIC_DONE);
    EXPECT_NEAR(s.record.getRS(), (5000.0 - 7500.0) * tanDelta / 1.1, 1e-9);
    EXPECT_EQ(s.record.getSF(), 0.0);
}

TEST(SlidVerifyExec, AShearKeyExaminesTheInclinedAndTheHorizontalPlane) {
    // Key 0.5 deep, resultant (−1500, −5000): β = atan(0.5 / 2.5). Plane 0: V = R(β) F,
    // RS0 = −V.y tan δ / R1 (no adhesion, so its area does not matter), SF0 = RS0 / |V.x|;
    // plane 1 is the flat base: SF1 = 5000 tan δ / 1.1 / 1500 = 1.31 against SF0 = 4.16. The
    // passive thrust counts 0 %.
    const FennicPoint F = pt(-1500.0, -5000.0);
    Sliding s;
    s.record.Actions.Resultant = F;
    s.data.Wall.Tooth.setHAStooth(true);
    s.data.Wall.Tooth.setHtooth(0.5);
    s.data.Options.setDownstreamPush(true);
    s.data.Options.setpushPassiveRate(0.0);
    ASSERT_EQ(s.run(), FENNIC_DONE);
    const double beta = std::atan(0.5 / 2.5);
    const double vx = -1500.0 * std::cos(beta) + 5000.0 * std::sin(beta);
    const double vy = -1500.0 * std::sin(beta) - 5000.0 * std::cos(beta);
    const double sf0 = -vy * tanDelta / 1.1 / std::fabs(vx);
    const double sf1 = 5000.0 * tanDelta / 1.1 / 1500.0;
    ASSERT_GT(sf0, sf1);
    EXPECT_NEAR(s.record.getSF(), sf1, 1e-9);
    EXPECT_NEAR(s.record.getISS(), 0.0, 0.0);
    EXPECT_NEAR(s.record.getRS(), 5000.0 * tanDelta / 1.1, 1e-9); // the thrust is stored, not counted
    EXPECT_TRUE(s.record.getIsActivePassPush());
    ASSERT_FALSE(s.record.PassivePush.Layers.empty());

    // All of it: Rankine Kp = tan²(45° + 17.5°) = 3.690 for the gravel (δ set to 0), 0.5 deep:
    // Pp = 0.5 · 3.690 · 1900 · 0.5² = 876.4, turned towards the heel, added as |Pp| / R1.
    Sliding all;
    all.record.Actions.Resultant = F;
    all.data.Wall.Tooth = s.data.Wall.Tooth;
    all.data.Options.setDownstreamPush(true);
    all.data.Options.setpushPassiveRate(100.0);
    ASSERT_EQ(all.run(), FENNIC_DONE);
    const double kp = std::pow(std::tan(pi / 4.0 + 17.5 * pi / 180.0), 2.0);
    const double pp = 0.5 * kp * 1900.0 * 0.25;
    FennicPoint sum{0.0, 0.0};
    for (const pushResultsLay& lay : all.record.PassivePush.Layers) {
        sum += lay.Resultant;
    }
    EXPECT_NEAR(sum[0], pp, 1e-6);
    EXPECT_NEAR(all.record.getRS(), (5000.0 * tanDelta + pp) / 1.1, 1e-6);

    // Without the passive thrust the key still makes the one examined plane the inclined one.
    Sliding off;
    off.record.Actions.Resultant = F;
    off.data.Wall.Tooth = s.data.Wall.Tooth;
    ASSERT_EQ(off.run(), FENNIC_DONE);
    EXPECT_NEAR(off.record.getISS(), beta, 1e-12);
    EXPECT_NEAR(off.record.getSF(), sf0, 1e-9);
    EXPECT_NEAR(off.record.LocalForce[0], vx, 1e-9);
    EXPECT_FALSE(off.record.getIsActivePassPush());
}

TEST(SlidVerifyExec, Codes) {
    {
        Sliding s; // neither friction nor adhesion under the base
        s.data.Layers[1].Soil.setDelta(0.0);
        EXPECT_EQ(s.run(), FENNIC_ERR_NO_BASE_FRICTION);
        EXPECT_EQ(s.record.getSF(), 1000000.0);
        EXPECT_FALSE(s.record.getIsExecute());
    }
    {
        Sliding s; // no region under the base: only the backfill is left
        s.data.Layers.resize(1);
        EXPECT_EQ(s.run(), FENNIC_ERR_NO_BASE_FRICTION);
        EXPECT_EQ(s.record.getSF(), 1000000.0);
    }
    {
        Sliding s;
        s.comb.setR1(0.0);
        EXPECT_EQ(s.run(), FENNIC_ERR_FACTOR_SLIDING);
        EXPECT_FALSE(s.record.getIsExecute());
    }
    {
        Sliding s; // passive thrust on a flat base with no fill in front: no passive layer
        s.data.Options.setDownstreamPush(true);
        EXPECT_EQ(s.run(), FENNIC_ERR_LAYER_PROPERTIES);
        EXPECT_FALSE(s.record.getIsExecute());
    }
    {
        Sliding s; // no base
        s.data.Wall.Heel = pt(0.0, 0.0);
        EXPECT_EQ(s.run(), FENNIC_ERR_FOUNDATION_OUTLINE);
        EXPECT_FALSE(s.record.getIsExecute());
    }
}

TEST(SlidVerifyExec, NoSlidingForceKeepsTheStartingValues) {
    Sliding s;
    s.record.Actions.Resultant = pt(0.0, -5000.0);
    ASSERT_EQ(s.run(), FENNIC_DONE);
    EXPECT_EQ(s.record.getSF(), 1000.0);
    EXPECT_EQ(s.record.getRS(), 0.0);
    EXPECT_TRUE(s.record.getIsExecute());
}

} // namespace
