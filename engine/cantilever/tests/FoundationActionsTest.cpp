// The actions on the foundation and the base pressure, on the fixture wall and on records built
// by hand; each expected value is worked out beside it.

#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/geotechnics/ThrustSection.h"
#include "engine/cantilever/tests/fixtures/LayeredWall.h"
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

// The wall weight of the fixture: Area 2.05 · L 1 · 2500 = 5125 daN.
const double fixtureW = 2.05 * 1.0 * 2500.0;

struct Gathered {
    FennicCode code = FENNIC_DONE;
    mResultsComm actions;
};

// Thrust section through the heel (key 0), then the actions with the active coefficient.
Gathered gather(const FennicData& d, const mCombFramework& comb, int s = 0,
                const FennicData* actionsData = nullptr) {
    mDataCalc calc;
    calc.Heel = d.Wall.Heel;
    calc.Profile = d.Profile;
    std::vector<mSoilLayProperty> layers;
    Gathered g;
    g.code = fennic::pushSectionGet(0, d, comb, calc, layers);
    EXPECT_EQ(g.code, FENNIC_DONE);
    if (g.code == FENNIC_DONE) {
        g.code = fennic::actionsGet(s, 0, actionsData ? *actionsData : d, calc, layers, comb, g.actions);
    }
    return g;
}

mCombFramework seismic(double Kv, double Kh) {
    mCombFramework c = oneCombination();
    c.setTypeComb(1);
    c.Spettro.setNameSpettro("Spettro");
    c.Spettro.setKv(Kv);
    c.Spettro.setKh(Kh);
    c.setFS(1.0);
    return c;
}

TEST(ActionsGet, StaticWeightsOfTheWallAndOfTheSoilOnTheHeel) {
    const Gathered g = gather(smallWallData(), oneCombination());
    ASSERT_EQ(g.code, FENNIC_DONE);
    EXPECT_NEAR(g.actions.Weight[0], 0.0, 1e-12);
    EXPECT_NEAR(g.actions.Weight[1], -fixtureW, 1e-9);
    EXPECT_NEAR(g.actions.WeightPoint[0], 2.01 / 2.05, 1e-12);
    // Soil on the heel: 0.9 ≤ x ≤ 2.5 over 0.4 ≤ y ≤ 3.4, 1.6 · 3.0 = 4.8 m² of sand at 1800:
    // 8640 daN in all, each piece (0, −L · area · γ).
    ASSERT_FALSE(g.actions.SoilWeights.empty());
    ASSERT_EQ(g.actions.SoilWeights.size(), g.actions.SoilWeightPoints.size());
    double total = 0.0;
    for (const FennicPoint& w : g.actions.SoilWeights) {
        EXPECT_NEAR(w[0], 0.0, 1e-12);
        total += w[1];
    }
    EXPECT_NEAR(total, -8640.0, 1e-6);
    // The soil thrust (the fixture takes Rankine's theory): level sand, φ 30°, Ka = 1/3, the thrust
    // parallel to the ground: 0.5 · (1/3) · 1800 · 3.4² = 3468 daN, horizontal, towards the toe.
    FennicPoint push{0.0, 0.0};
    for (const pushResultsLay& lay : g.actions.SoilPush.Layers) {
        push += lay.Resultant;
    }
    EXPECT_NEAR(push[0], -0.5 / 3.0 * 1800.0 * 3.4 * 3.4, 1e-6);
    EXPECT_NEAR(push[1], 0.0, 1e-9);
    EXPECT_EQ(g.actions.Depths.size() % 101, 0u);
    EXPECT_TRUE(g.actions.WaterPush.Layers.empty());
    EXPECT_TRUE(g.actions.WaterPush.Pressures.empty());
    EXPECT_TRUE(g.actions.SeismWaterPush.Layers.empty());
    // The uniform surcharge of the one condition gives thrust: one entry, CondID 0.
    ASSERT_EQ(g.actions.CondResults.size(), 1u);
    EXPECT_EQ(g.actions.CondResults[0].getCondID(), 0);
}

TEST(ActionsGet, SeismicInertiaOfTheWallWeight) {
    // kv = (1 − 2s) · Kv · FS: s = 0 takes +0.1 and (kv − 1) W = −0.9 W; s = 1 takes −0.1 and
    // −1.1 W; the horizontal part −kh · W in both runs.
    struct Case {
        int s;
        double factor;
    };
    for (const Case c : {Case{0, -0.9}, Case{1, -1.1}}) {
        const Gathered g = gather(smallWallData(), seismic(0.1, 0.2), c.s);
        ASSERT_EQ(g.code, FENNIC_DONE) << c.s;
        EXPECT_NEAR(g.actions.Weight[0], -0.2 * fixtureW, 1e-9) << c.s;
        EXPECT_NEAR(g.actions.Weight[1], c.factor * fixtureW, 1e-9) << c.s;
        double wx = 0.0, wy = 0.0;
        for (const FennicPoint& w : g.actions.SoilWeights) {
            wx += w[0];
            wy += w[1];
        }
        EXPECT_NEAR(wx, -0.2 * 8640.0, 1e-6) << c.s;
        EXPECT_NEAR(wy, c.factor * 8640.0, 1e-6) << c.s;
    }
}

TEST(ActionsGet, WaterThrustOnlyWithWaterAndTheSeismicOneOnlyWhenAsked) {
    // The layered wall: water at y = 1.0, the section down to the heel at y = 0: a head of 1 m,
    // the hydrostatic resultant 1000 · 1² / 2 = 500 daN, horizontal, towards the toe.
    FennicData d = fennic::fixtures::layeredWallData();
    const mCombFramework comb = fennic::fixtures::factoredCombination();
    const Gathered g = gather(d, comb);
    ASSERT_EQ(g.code, FENNIC_DONE);
    FennicPoint water{0.0, 0.0};
    for (const pushResultsLay& lay : g.actions.WaterPush.Layers) {
        water += lay.Resultant;
    }
    EXPECT_NEAR(water[0], -500.0, 1e-6);
    EXPECT_NEAR(water[1], 0.0, 1e-9);
    EXPECT_TRUE(g.actions.SeismWaterPush.Layers.empty()); // a static combination

    mCombFramework quake = comb;
    quake.setTypeComb(1);
    quake.Spettro.setKh(0.2);
    d.Options.setHydropushbank(true);
    const Gathered q = gather(d, quake);
    ASSERT_EQ(q.code, FENNIC_DONE);
    // Westergaard over the submerged 1 m: (7/12) · kh · 1000 · 1² = 116.67 daN.
    FennicPoint dyn{0.0, 0.0};
    for (const pushResultsLay& lay : q.actions.SeismWaterPush.Layers) {
        dyn += lay.Resultant;
    }
    EXPECT_NEAR(dyn[0], -7.0 / 12.0 * 0.2 * 1000.0, 0.5);

    d.Options.setHydropushbank(false);
    const Gathered off = gather(d, quake);
    ASSERT_EQ(off.code, FENNIC_DONE);
    EXPECT_TRUE(off.actions.SeismWaterPush.Layers.empty());
}

TEST(ActionsGet, AConditionWithoutThrustAddsNoEntry) {
    mCombFramework comb = oneCombination();
    mLoadCondition wallOnly;
    wallOnly.Name = "Solo muro";
    pLoadProperty f;
    f.setFx(100.0);
    f.setX(0.9);
    f.setY(3.4);
    wallOnly.WallPointLoads = {f};
    wallOnly.Coefficients.setFav(1.0);
    wallOnly.Coefficients.setUnFav(1.5);
    comb.Conditions = {wallOnly, fennic::fixtures::surchargeCondition()};
    const Gathered g = gather(smallWallData(), comb);
    ASSERT_EQ(g.code, FENNIC_DONE);
    ASSERT_EQ(g.actions.CondResults.size(), 1u);
    EXPECT_EQ(g.actions.CondResults[0].getCondID(), 1);
}

TEST(ActionsGet, Codes) {
    const mCombFramework comb = oneCombination();
    {
        FennicData bad = smallWallData();
        bad.Wall.Material.Name.clear();
        const Gathered g = gather(smallWallData(), comb, 0, &bad);
        EXPECT_EQ(g.code, FENNIC_ERR_INVALID_WALL_MATERIAL);
        EXPECT_TRUE(g.actions.Depths.empty()); // nothing written
        EXPECT_NEAR(g.actions.Weight[1], 0.0, 1e-12);
    }
    {
        // The backfill's soil left unset under the pieces that rest on the heel.
        FennicData bad = smallWallData();
        bad.Layers[0].Soil.reset();
        const Gathered g = gather(smallWallData(), comb, 0, &bad);
        EXPECT_EQ(g.code, FENNIC_ERR_INVALID_SOIL);
    }
    {
        // A backfill whose cohesion carries it: c = 5000 daN/m² over 3.4 m of sand, 2c√Ka =
        // 5774 against γ z Ka ≤ 2040: no positive pressure anywhere.
        FennicData cohesive = smallWallData();
        cohesive.Layers[0].Soil.setC(5000.0);
        const Gathered g = gather(cohesive, comb);
        EXPECT_EQ(g.code, FENNIC_ERR_NO_SOIL_PUSH);
    }
}

TEST(ActionsGet, TheSelfSupportingTestLooksAtTheFirstNinetyPercent) {
    std::vector<double> ten(10, -1.0);
    ten[9] = 5.0; // only the tenth is positive; trunc(0.9 · 10) = 9 values are examined
    EXPECT_TRUE(fennic::soilPushSelfSupporting(ten));
    ten[8] = 1e-9;
    EXPECT_FALSE(fennic::soilPushSelfSupporting(ten));
    EXPECT_TRUE(fennic::soilPushSelfSupporting({}));
    EXPECT_TRUE(fennic::soilPushSelfSupporting({0.0, 0.0, 0.0}));
}

// A combination with chosen factor pairs and no conditions.
mCombFramework factors(double fav, double unfav) {
    mCombFramework c = oneCombination();
    c.Conditions.clear();
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(fav);
        f->setUnFav(unfav);
    }
    return c;
}

TEST(FoundationReductions, WallWeightAtTheBaseMidpoint) {
    const FennicData d = smallWallData(); // base midpoint (1.25, 0)
    const mCombFramework c = factors(0.9, 1.3);
    mResultsComm a;
    a.Weight = pt(0.0, -1000.0);
    a.WeightPoint = pt(1.25, 0.0);
    ASSERT_EQ(fennic::actionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.Resultant[0], 0.0, 1e-12);
    EXPECT_NEAR(a.Resultant[1], -1300.0, 1e-9); // a negative component takes UnFav
    EXPECT_NEAR(a.getM(), 0.0, 1e-12);
    // 0.5 towards the toe: arm (−0.5, 0), m = −0.5 · (−1000) = +500, turning forward: × 1.3.
    a.WeightPoint = pt(0.75, 0.0);
    ASSERT_EQ(fennic::actionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.getM(), 650.0, 1e-9);
    // 0.5 towards the heel: −500, × Fav.
    a.WeightPoint = pt(1.75, 0.0);
    ASSERT_EQ(fennic::actionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.getM(), -450.0, 1e-9);
}

TEST(FoundationReductions, TheFixtureWallAboutItsBaseMidpoint) {
    // About c = (1.25, 0), factors 1.0/1.3 (structural, geotechnical) and 0/1.5 (surcharge):
    //   thrust 3468 at (2.5, 3.4/3): m = −(3.4/3)(−3468) = +3930.4, × 1.3;
    //   surcharge thrust 1133.3 at (2.5, 1.7): m = +1926.7, × 1.5;
    //   wall 5125 at x = 2.01/2.05: m = (2.01/2.05 − 1.25)(−5125) = +1381.2, × 1.3;
    //   heel soil 8640 at x = 1.7: m = 0.45 · (−8640) = −3888, × 1.0.
    // Resultant: every component is negative, so all take UnFav.
    const FennicData d = smallWallData();
    const mCombFramework comb = oneCombination();
    Gathered g = gather(d, comb);
    ASSERT_EQ(g.code, FENNIC_DONE);
    ASSERT_EQ(fennic::actionsFondGet(0, d, comb, g.actions), FENNIC_DONE);
    const double thrust = 0.5 / 3.0 * 1800.0 * 3.4 * 3.4, surcharge = 1000.0 / 3.0 * 3.4;
    const double m = 1.3 * thrust * 3.4 / 3.0 + 1.5 * surcharge * 1.7 +
                     1.3 * (1.25 - 2.01 / 2.05) * fixtureW - 0.45 * 8640.0;
    EXPECT_NEAR(g.actions.getM(), m, 1e-6);
    EXPECT_NEAR(g.actions.Resultant[0], -(1.3 * thrust + 1.5 * surcharge), 1e-6);
    EXPECT_NEAR(g.actions.Resultant[1], -1.3 * (fixtureW + 8640.0), 1e-6);
}

TEST(FoundationReductions, SlidingFactorsWeightWithFavAndUpliftWithUnFav) {
    FennicData d = smallWallData();
    d.Options.setAmplifypushwater(true);
    const mCombFramework c = factors(0.9, 1.3);
    mResultsComm a;
    a.Weight = pt(0.0, -1000.0);
    a.WeightPoint = pt(1.0, 0.2);
    pushResultsLay uplift;
    uplift.Resultant = pt(0.0, 200.0); // an upward water force
    uplift.ApplPoint = pt(1.25, 0.0);
    pushResultsLay thrust;
    thrust.Resultant = pt(-300.0, 0.0);
    thrust.ApplPoint = pt(2.5, 1.0);
    a.WaterPush.Layers = {uplift, thrust};
    ASSERT_EQ(fennic::slidActionsFondGet(0, d, c, a), FENNIC_DONE);
    // x: −300 · 1.3 = −390; y: −1000 · 0.9 + 200 · 1.3 = −640.
    EXPECT_NEAR(a.Resultant[0], -390.0, 1e-9);
    EXPECT_NEAR(a.Resultant[1], -640.0, 1e-9);
    // Without amplification the water counts with factor 1 both ways: (−300, −900 + 200).
    d.Options.setAmplifypushwater(false);
    ASSERT_EQ(fennic::slidActionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.Resultant[0], -300.0, 1e-9);
    EXPECT_NEAR(a.Resultant[1], -700.0, 1e-9);
}

TEST(FoundationReductions, CouplesAddToTheMomentsOnly) {
    FennicData d = smallWallData();
    d.Wall.setL(2.0);
    mCombFramework c = factors(1.0, 1.0);
    mLoadCondition cond;
    cond.Name = "Coppie";
    cond.Coefficients.setFav(0.8);
    cond.Coefficients.setUnFav(1.5);
    cLoadProperty point, line;
    point.setM(100.0);
    line.setM(50.0); // per metre: × L = 100
    cond.WallPointCouples = {point};
    cond.WallLineCouples = {line};
    c.Conditions = {cond};
    mResultsComm a;
    ASSERT_EQ(fennic::actionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.getM(), 1.5 * (100.0 + 2.0 * 50.0), 1e-9);
    EXPECT_NEAR(a.Resultant[0], 0.0, 1e-12);
    EXPECT_NEAR(a.Resultant[1], 0.0, 1e-12);
    double over = 0.0, stab = 0.0;
    ASSERT_EQ(fennic::overtActionsFondGet(0, d, c, a, over, stab), FENNIC_DONE);
    EXPECT_NEAR(over, 300.0, 1e-9);
    EXPECT_NEAR(stab, 0.0, 1e-12);
    // Couples turning backwards are stabilising, × Fav.
    c.Conditions[0].WallPointCouples[0].setM(-100.0);
    c.Conditions[0].WallLineCouples[0].setM(-50.0);
    ASSERT_EQ(fennic::overtActionsFondGet(0, d, c, a, over, stab), FENNIC_DONE);
    EXPECT_NEAR(over, 0.0, 1e-12);
    EXPECT_NEAR(stab, -0.8 * 200.0, 1e-9);
    ASSERT_EQ(fennic::slidActionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(arma::norm(a.Resultant), 0.0, 1e-12);
}

TEST(FoundationReductions, WallLoadsGetTheSeismicInertiaOnACopy) {
    // A downward wall load of 1000 (stored Fy = +1000) at the toe, Inertialeffects on, kv 0.1,
    // kh 0.2 (s = 0): x = −1000 · 0.2 = −200, y = −1000 · 0.9 = −900.
    const FennicData d = smallWallData();
    mCombFramework c = seismic(0.1, 0.2);
    c.Conditions.clear();
    mLoadCondition cond;
    cond.Name = "Carico";
    cond.Coefficients.setFav(1.0);
    cond.Coefficients.setUnFav(1.0);
    pLoadProperty f;
    f.setFy(1000.0);
    cond.WallPointLoads = {f};
    c.Conditions = {cond};
    mResultsComm a;
    ASSERT_EQ(fennic::slidActionsFondGet(0, d, c, a), FENNIC_DONE);
    EXPECT_NEAR(a.Resultant[0], -200.0, 1e-9);
    EXPECT_NEAR(a.Resultant[1], -900.0, 1e-9);
    EXPECT_NEAR(c.Conditions[0].WallPointLoads[0].getFy(), 1000.0, 0.0);
}

TEST(FoundationReductions, OverturningSumsAboutTheToe) {
    FennicData d = smallWallData();
    d.Wall.WeightPoint = pt(1.0, 0.5); // overtActionsFondGet takes the wall's own point
    const mCombFramework c = factors(0.9, 1.3);
    mResultsComm a;
    a.Weight = pt(0.0, -1000.0);
    a.WeightPoint = pt(5.0, 5.0); // not used by the overturning sums
    pushResultsLay push;
    push.Resultant = pt(-200.0, 0.0);
    push.ApplPoint = pt(2.5, 1.0);
    a.SoilPush.Layers = {push};
    double over = 0.0, stab = 0.0;
    ASSERT_EQ(fennic::overtActionsFondGet(0, d, c, a, over, stab), FENNIC_DONE);
    // Thrust: m = −1.0 · (−200) = +200, × 1.3. Weight: 1.0 · (−1000) = −1000, × 0.9.
    EXPECT_NEAR(over, 260.0, 1e-9);
    EXPECT_NEAR(stab, -900.0, 1e-9);
}

struct PressCase {
    const char* name;
    double e; // eccentricity M/N in units of B
    double br;
    double pvalle;
    double pmonte;
    double pmean;
    bool partial;
};

// The loads standing over the small wall's heel (x = 0.9 … 2.5, the profile origin at 0.9, the
// ground at y = 3.4) and their weight in the foundation resultant about the base middle x = 1.25,
// by hand: a uniform 1000 over 0.9 … 2.5 is 1600 at 1.7; a strip 2000 → 1000 from 2.1 over 1.0
// (beyond the heel's end from 2.5, where it is 1600) is (2000 + 1600)/2 · 0.4 = 720 at
// 2.1 + 0.4·(2000 + 2·1600)/(3·3600) = 2.29259; a line load 800 at 2.5 (on the heel's end) and a point load
// 300 at 0.9 (on the stem face) count, a line load at 2.6 and a point load at 0.8 do not. Each times its
// condition's UnFav (1.5 and 1.2 here), the moment too: F·(1.25 − x).
TEST(HeelSurcharge, TheLoadsOverTheHeelAndTheirWeightInTheResultant) {
    FennicData d = smallWallData();
    mCombFramework comb = oneCombination();
    mLoadCondition& first = comb.Conditions.at(0); // the uniform 1000, UnFav 1.5
    nLoadProperty strip;
    strip.setX(2.1);
    strip.setExt(1.0);
    strip.setQ0(2000.0);
    strip.setQ1(1000.0);
    first.StripLoads = {strip};
    mLoadCondition second;
    second.Name = "Carichi concentrati";
    second.Coefficients.setFav(0.0);
    second.Coefficients.setUnFav(1.2);
    linLoadProperty onEnd, beyond;
    onEnd.setX(2.5);
    onEnd.setQy(800.0);
    beyond.setX(2.6);
    beyond.setQy(800.0);
    second.LineLoads = {onEnd, beyond};
    pLoadProperty onFace, inFront;
    onFace.setX(0.9);
    onFace.setFy(300.0);
    inFront.setX(0.8);
    inFront.setFy(300.0);
    second.PointLoads = {onFace, inFront};
    comb.Conditions.push_back(second);

    std::vector<fennic::HeelSurchargeLoad> loads;
    fennic::heelSurchargeLoads(d, comb, loads);
    struct Expected {
        double X, W;
        std::size_t condition;
        bool concentrated;
    };
    const Expected expected[] = {{1.7, 1600.0, 0, false},
                                 {2.1 + 0.4 * 5200.0 / 10800.0, 720.0, 0, false},
                                 {2.5, 800.0, 1, true},
                                 {0.9, 300.0, 1, true}};
    ASSERT_EQ(loads.size(), 4u);
    double V = 0.0, M = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(loads[i].X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(loads[i].Weight, expected[i].W, 1e-9) << i;
        EXPECT_EQ(loads[i].Condition, expected[i].condition) << i;
        EXPECT_EQ(loads[i].Concentrated, expected[i].concentrated) << i;
        const double f = expected[i].condition == 0 ? 1.5 : 1.2;
        V += f * expected[i].W;
        M += f * expected[i].W * (1.25 - expected[i].X);
    }
    mResultsComm actions;
    actions.Resultant = pt(-100.0, -1000.0);
    actions.setM(50.0);
    bool added = false;
    ASSERT_EQ(fennic::heelSurchargeIntoResultant(0, d, comb, actions, added), FENNIC_DONE);
    EXPECT_TRUE(added);
    EXPECT_NEAR(actions.Resultant[0], -100.0, 1e-9);
    EXPECT_NEAR(actions.Resultant[1], -1000.0 - V, 1e-9);
    EXPECT_NEAR(actions.getM(), 50.0 + M, 1e-9);

    // Seismic, kh 0.1 and kv 0.05 (+kv run) on the conditions with inertial effects: each weight
    // gives (−0.1·W, −0.95·W) at the ground (y = 3.4), the horizontal part turning the wall forward
    // by 0.1·W·3.4 about the middle (y = 0).
    mCombFramework seismic = oneCombination();
    seismic.setTypeComb(1);
    seismic.Spettro.setKh(0.1);
    seismic.Spettro.setKv(0.05);
    mResultsComm quake;
    ASSERT_EQ(fennic::heelSurchargeIntoResultant(0, d, seismic, quake, added), FENNIC_DONE);
    const double W = 1.5 * 1600.0;
    EXPECT_NEAR(quake.Resultant[0], -0.1 * W, 1e-9);
    EXPECT_NEAR(quake.Resultant[1], -0.95 * W, 1e-9);
    EXPECT_NEAR(quake.getM(), 0.95 * W * (1.25 - 1.7) + 0.1 * W * 3.4, 1e-9);

    // Nothing over the heel: nothing added, and the record as it was.
    mCombFramework none = oneCombination();
    none.Conditions.clear();
    mResultsComm same;
    same.Resultant = pt(1.0, 2.0);
    ASSERT_EQ(fennic::heelSurchargeIntoResultant(0, d, none, same, added), FENNIC_DONE);
    EXPECT_FALSE(added);
    EXPECT_EQ(same.Resultant[1], 2.0);
}

TEST(PressFondGet, MiddleThirdRule) {
    // B = 2.5, L = 1, N = −10000 (down): p0 = 10000 / 2.5 = 4000. At e = ±B/6 one edge 0 and the
    // other 2 · p0 = 8000. At e = ±B/3 the contact is 3 (B/2 − |e|) = B/2 = 1.25 wide and the peak
    // 2 · 10000 / 1.25 = 16000 (the triangle carries 0.5 · 16000 · 1.25 = N). Pmean: the pressure
    // a quarter of the width from the more loaded edge, (3 max + min)/4 in full contact (at
    // e = B/6 towards the heel that edge is the heel's: (3 · 8000 + 0)/4), 0.75 of the peak in a
    // triangle.
    const double B = 2.5, N = -10000.0;
    const PressCase cases[] = {
        {"centred", 0.0, B, 4000.0, 4000.0, 4000.0, false},
        {"B/6 heel", 1.0 / 6.0, B, 0.0, 8000.0, 6000.0, false},
        {"B/6 toe", -1.0 / 6.0, B, 8000.0, 0.0, 6000.0, false},
        {"B/3 heel", 1.0 / 3.0, B / 2.0, 0.0, 16000.0, 12000.0, true},
        {"B/3 toe", -1.0 / 3.0, B / 2.0, 16000.0, 0.0, 12000.0, true},
    };
    for (const PressCase& c : cases) {
        mPressFond p;
        const double e = c.e * B;
        ASSERT_EQ(fennic::pressFondGet(B, 1.0, 0.0, N, N * e, p), FENNIC_DONE) << c.name;
        EXPECT_NEAR(p.getBr(), c.br, 1e-9) << c.name;
        EXPECT_NEAR(p.getPvalle(), c.pvalle, 1e-6) << c.name;
        EXPECT_NEAR(p.getPmonte(), c.pmonte, 1e-6) << c.name;
        EXPECT_NEAR(p.getPmean(), c.pmean, 1e-6) << c.name;
        EXPECT_EQ(p.getIsParalyze(), c.partial) << c.name;
        ASSERT_EQ(p.Diagram.Abscissae.size(), 101u) << c.name;
        ASSERT_EQ(p.Diagram.Pressures.size(), 101u) << c.name;
        // The diagram carries N: its trapezoidal area times L.
        double area = 0.0;
        for (std::size_t i = 1; i < 101; ++i) {
            area += 0.5 * (p.Diagram.Pressures[i] + p.Diagram.Pressures[i - 1]) *
                    (p.Diagram.Abscissae[i] - p.Diagram.Abscissae[i - 1]);
        }
        EXPECT_NEAR(area, -N, 1e-6) << c.name;
        EXPECT_NEAR(p.Diagram.EndPoint[0] - p.Diagram.StartPoint[0], c.br, 1e-9) << c.name;
    }
    // The heel-end triangle starts B − B' from the toe.
    mPressFond heel;
    ASSERT_EQ(fennic::pressFondGet(B, 1.0, 0.0, N, N * B / 3.0, heel), FENNIC_DONE);
    EXPECT_NEAR(heel.Diagram.StartPoint[0], B / 2.0, 1e-9);
    EXPECT_NEAR(heel.Diagram.Pressures.back(), 16000.0, 1e-6);
}

TEST(PressFondGet, UniformOnAnInclinedBase) {
    // −N cos α / (B L) everywhere, the ends along the base turned by α.
    const double alpha = 0.1;
    mPressFond p;
    ASSERT_EQ(fennic::pressFondGet(2.0, 3.0, alpha, -6000.0, 0.0, p), FENNIC_DONE);
    for (const double v : p.Diagram.Pressures) {
        EXPECT_NEAR(v, 6000.0 * std::cos(alpha) / 6.0, 1e-9);
    }
    EXPECT_NEAR(p.getPmean(), 1000.0 * std::cos(alpha), 1e-9);
    EXPECT_NEAR(p.Diagram.EndPoint[0], 2.0 * std::cos(alpha), 1e-12);
    EXPECT_NEAR(p.Diagram.EndPoint[1], -2.0 * std::sin(alpha), 1e-12);
}

TEST(PressFondGet, NoDownwardForceOrAResultantOnTheEdgeGives17) {
    const double B = 2.5;
    struct Bad {
        const char* name;
        double N;
        double M;
    };
    const Bad bad[] = {
        {"e = +B/2", -1000.0, -1000.0 * B / 2.0},
        {"e = -B/2", -1000.0, 1000.0 * B / 2.0},
        {"beyond", -1000.0, -1000.0 * B},
        {"N = 0", 0.0, 100.0},
        {"upward", 1000.0, 0.0},
    };
    for (const Bad& b : bad) {
        mPressFond p;
        EXPECT_EQ(fennic::pressFondGet(B, 1.0, 0.0, b.N, b.M, p), FENNIC_ERR_FOUNDATION_ECCENTRICITY)
            << b.name;
        EXPECT_TRUE(p.Diagram.Pressures.empty()) << b.name;
        EXPECT_TRUE(p.Diagram.Abscissae.empty()) << b.name;
        EXPECT_EQ(p.getBr(), 0.0) << b.name;
        EXPECT_EQ(p.getPmean(), 0.0) << b.name;
        EXPECT_TRUE(p.getIsParalyze()) << b.name;
    }
}

// The fictitious soil of a section through the heel (1, 0) with the profile origin (2, 4) and a
// vertical stem back (first stem vertex (2, 0.4)): the line of the two is parallel to the
// section, so Q is the stem vertex projected on it, (1, 0.4), and the block the triangle (2, 4),
// (1, 4), (1, 0.4): area 0.5 · 1 · 3.6 = 1.8. Regions: above y = 2 at γ 1800, below at γ 2000.
// At y = 2 the triangle's slanted side is at x = 1 + 1.6/3.6 = 1.4444: the upper piece is a
// trapezoid of area (1 + 0.4444)/2 · 2 = 1.4444, the lower a triangle of 0.5 · 0.4444 · 1.6 =
// 0.35556.
struct Fictitious {
    FennicData data;
    mDataCalc calc;
    mResultsComm actions;
    Fictitious(bool upperFirst) {
        mBoundLayProperty upper, lower;
        upper.Boundary = {pt(-10, 2), pt(10, 2), pt(10, 10), pt(-10, 10), pt(-10, 2)};
        upper.Soil = fennic::fixtures::backfillSoil(); // γ 1800
        lower.Boundary = {pt(-10, -10), pt(10, -10), pt(10, 2), pt(-10, 2), pt(-10, -10)};
        lower.Soil = fennic::fixtures::backfillSoil();
        lower.Soil.setGamma(2000.0);
        for (mBoundLayProperty* r : {&upper, &lower}) {
            r->Polygons = {r->Boundary};
        }
        data.Layers = upperFirst ? std::vector<mBoundLayProperty>{upper, lower}
                                 : std::vector<mBoundLayProperty>{lower, upper};
        data.ProfileOrigin = pt(2.0, 4.0);
        data.Wall.StemOutline = {pt(2.0, 0.4), pt(2.0, 4.0), pt(1.7, 4.0), pt(1.6, 0.4)};
        data.Wall.setL(1.0);
        calc.PushTop = pt(1.0, 4.0);
        calc.Heel = pt(1.0, 0.0);
        calc.setZFalda(1000000.0);
        // Two section layers, 0–2 and 2–4 deep, each with a thrust (−100, 0).
        std::vector<mSoilLayProperty> layers(2);
        layers[0].setH(2.0);
        layers[1].setZ(2.0);
        layers[1].setH(2.0);
        EXPECT_EQ(fennic::soilDepth(layers, actions.Depths), FENNIC_DONE);
        pushResultsLay lay;
        lay.Resultant = pt(-100.0, 0.0);
        actions.SoilPush.Layers = {lay, lay};
    }
};

TEST(SoilLaySubtr, TheBlockWeightGoesToTheLayerThatHoldsEachPiece) {
    // Whatever the order of the regions, each piece goes to the layer of its depth.
    for (const bool upperFirst : {true, false}) {
        Fictitious f(upperFirst);
        ASSERT_EQ(fennic::soilLaySubtr(f.data, f.calc, 0.0, f.actions), FENNIC_DONE) << upperFirst;
        EXPECT_NEAR(f.actions.SoilPush.Layers[0].Resultant[1], (1.0 + 4.0 / 9.0) * 1800.0, 1e-3)
            << upperFirst;
        EXPECT_NEAR(f.actions.SoilPush.Layers[1].Resultant[1], 0.5 * (4.0 / 9.0) * 1.6 * 2000.0, 1e-3)
            << upperFirst;
        EXPECT_NEAR(f.actions.SoilPush.Layers[0].Resultant[0], -100.0, 0.0);
    }
    // With kv = 0.1 the weights count (1 − kv) times.
    Fictitious f(true);
    ASSERT_EQ(fennic::soilLaySubtr(f.data, f.calc, 0.1, f.actions), FENNIC_DONE);
    EXPECT_NEAR(f.actions.SoilPush.Layers[0].Resultant[1], 0.9 * (1.0 + 4.0 / 9.0) * 1800.0, 1e-3);
}

TEST(SoilLaySubtr, Codes) {
    {
        Fictitious f(true);
        f.data.Layers[0].Soil.reset();
        EXPECT_EQ(fennic::soilLaySubtr(f.data, f.calc, 0.0, f.actions), FENNIC_ERR_INVALID_SOIL);
    }
    {
        // Only one layer band, 0–2 deep: the lower piece (centroid about 3.1 deep) has no thrust.
        Fictitious f(true);
        f.actions.Depths.resize(101);
        f.actions.SoilPush.Layers.resize(1);
        EXPECT_EQ(fennic::soilLaySubtr(f.data, f.calc, 0.0, f.actions), FENNIC_ERR_FICTITIOUS_SOIL);
    }
    {
        Fictitious f(true);
        f.data.Wall.StemOutline.clear();
        EXPECT_EQ(fennic::soilLaySubtr(f.data, f.calc, 0.0, f.actions), FENNIC_ERR_FICTITIOUS_SOIL);
    }
}

} // namespace
