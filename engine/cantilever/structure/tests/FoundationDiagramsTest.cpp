// Internal actions of the foundation cantilevers and piles, and the diagram executor, against the
// statics of a cantilever and the rigid-cap rule worked out beside each value. Fixture wall: toe
// from (0, 0.2) to (0.5, 0.2) (local axes = global ones), heel from (2.5, 0.2) to (0.9, 0.2)
// (local x towards −x, local y downwards), base width B = 2.5, L = 1.

#include "engine/cantilever/structure/FoundationDiagrams.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/structure/DiagramExecutor.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

// The fixture as it stands: the foundation's thrust section runs from the profile origin
// (0.9, 3.4) down to the heel (2.5, 0) and crosses y = 0.4 at x = 2.31; its lowest stretch lies in
// the slab and carries no soil pressure (the layering skips it).
FennicData wholeFoundationData() {
    return smallWallData();
}

mCombFramework noConditions() {
    mCombFramework c = oneCombination();
    c.Conditions.clear();
    c.CoeffGeotechnical.setFav(1.0);
    return c;
}

std::vector<double> stations(double length) {
    std::vector<double> x;
    for (int k = 0; k <= 100; ++k) {
        x.push_back(length * k / 100.0);
    }
    return x;
}

// The fixture with a fill of thickness H on the toe (x from −5 to the stem's toe-side base
// corner at 0.5, y from the base top 0.4 up), unit weight g, saturated 2000.
FennicData fillOnTheToe(double H, double g) {
    FennicData d = smallWallData();
    d.setHasFillValley(true);
    const FennicPolyline fill{pt(-5.0, 0.4), pt(0.5, 0.4), pt(0.5, 0.4 + H), pt(-5.0, 0.4 + H),
                              pt(-5.0, 0.4)};
    d.FillValley.Boundary = fill;
    d.FillValley.Polygons = {fill};
    d.FillValley.Soil = fennic::fixtures::backfillSoil();
    d.FillValley.Soil.setGamma(g);
    d.FillValley.Soil.setGammaSat(2000.0);
    d.FillValley.setQuota(H);
    return d;
}

TEST(CantFondSoilLoad, AUniformFillOnTheToeIsACantileverUnderAUniformLoad) {
    // Toe ℓ = 0.5 under a fill of g·H per metre: every station carries the downward g·H·L (the end
    // strips are half as wide and counted twice), so V(root) = −UnFav·g·H·L·ℓ and
    // M(root) = −UnFav·g·H·L·ℓ²/2 with the geotechnical UnFav 1.3. With water above the fill the
    // pieces weigh γsat; a run with kv takes (1 − kv).
    struct Case {
        const char* what;
        bool water;
        double kv;
        double weight; // the unit weight that counts, times (1 − kv)
    };
    const double H = 1.0, g = 1700.0, l = 0.5;
    const Case cases[] = {
        {"dry, static", false, 0.0, g},
        {"dry, kv 0.1", false, 0.1, g * 0.9},
        {"submerged", true, 0.0, 2000.0},
    };
    for (const Case& c : cases) {
        FennicData d = fillOnTheToe(H, g);
        if (c.water) {
            d.setHasFalda(true);
            d.setZFalda(1.0); // water at 3.4 − 1.0 = 2.4, above the fill top at 1.4
        }
        mFondDiagrams fond;
        fond.Tip.Abscissae = stations(l);
        ASSERT_EQ(fennic::cantFondSoilLoad(c.kv, d, fond), FENNIC_DONE) << c.what;
        ASSERT_EQ(fond.Tip.SoilLoads.size(), 101u) << c.what;
        for (const int k : {0, 1, 50, 99, 100}) {
            EXPECT_NEAR(fond.Tip.SoilLoads[k][0], 0.0, 1e-9) << c.what << " " << k;
            EXPECT_NEAR(fond.Tip.SoilLoads[k][1], -c.weight * H * 1.0, 1e-6) << c.what << " " << k;
        }
        ASSERT_EQ(fennic::getSollFond(0, d, noConditions(), fond), FENNIC_DONE) << c.what;
        EXPECT_NEAR(fond.Tip.V.back(), -1.3 * c.weight * H * l, 1e-6) << c.what;
        EXPECT_NEAR(fond.Tip.M.back(), -1.3 * c.weight * H * l * l / 2.0, 1e-6) << c.what;
    }
}

TEST(CantFondSoilLoad, TheBackfillOnTheHeelAndItsDiagrams) {
    // Over the heel (0.9 ≤ x ≤ 2.5) the sand stands 3.0 high (0.4 to 3.4), γ 1800: 5400 per
    // metre downwards, which is +5400 across the heel's local y (pointing down). ℓ = 1.6, with
    // the geotechnical UnFav 1.3 (the factor of this weight in the foundation resultant):
    // V(root) = 1.3·5400·1.6 = 11232, M(root) = 1.3·5400·1.6²/2 = 8985.6.
    const FennicData d = smallWallData();
    mFondDiagrams fond;
    fond.Heel.Abscissae = stations(1.6);
    ASSERT_EQ(fennic::cantFondSoilLoad(0.0, d, fond), FENNIC_DONE);
    ASSERT_EQ(fond.Heel.SoilLoads.size(), 101u);
    EXPECT_NEAR(fond.Heel.SoilLoads[0][1], 5400.0, 1e-6);
    EXPECT_NEAR(fond.Heel.SoilLoads[100][1], 5400.0, 1e-6);
    ASSERT_EQ(fennic::getSollFond(0, d, noConditions(), fond), FENNIC_DONE);
    EXPECT_NEAR(fond.Heel.V.back(), 11232.0, 1e-6);
    EXPECT_NEAR(fond.Heel.M.back(), 8985.6, 1e-6);
}

TEST(GetSollFond, EachCantileversSoilTakesTheFactorItHasInTheResultant) {
    // A downward soil weight enters the foundation resultant with the geotechnical UnFav, so its
    // load on the cantilever takes UnFav too: on the heel V = UnFav·8640, M = UnFav·6912 (see
    // above); on the toe, under a fill 1.0 high (γ 1700, ℓ 0.5), V = −UnFav·850 and
    // M = −UnFav·212.5 (the favourable factor used to weigh it).
    struct Case {
        double fav, unfav;
    };
    for (const Case c : {Case{1.0, 1.3}, Case{0.9, 1.35}, Case{1.0, 1.0}}) {
        FennicData d = fillOnTheToe(1.0, 1700.0);
        mCombFramework comb = noConditions();
        comb.CoeffGeotechnical.setFav(c.fav);
        comb.CoeffGeotechnical.setUnFav(c.unfav);
        mFondDiagrams fond;
        fond.Tip.Abscissae = stations(0.5);
        fond.Heel.Abscissae = stations(1.6);
        ASSERT_EQ(fennic::cantFondSoilLoad(0.0, d, fond), FENNIC_DONE);
        ASSERT_EQ(fennic::getSollFond(0, d, comb, fond), FENNIC_DONE);
        EXPECT_NEAR(fond.Heel.V.back(), c.unfav * 8640.0, 1e-6) << c.unfav;
        EXPECT_NEAR(fond.Heel.M.back(), c.unfav * 6912.0, 1e-6) << c.unfav;
        EXPECT_NEAR(fond.Tip.V.back(), -c.unfav * 850.0, 1e-6) << c.unfav;
        EXPECT_NEAR(fond.Tip.M.back(), -c.unfav * 212.5, 1e-6) << c.unfav;
    }
}

TEST(GetSollFond, AHeelPushedUpByItsOwnSoilsFactoredWeightCarriesNothing) {
    // Statics of the fault this guards against: a base pressure that is exactly the heel soil's
    // weight as the foundation resultant counts it (1.3·5400 = 7020 per metre, uniform over the
    // whole base, Br = B) balances the load on the heel, station by station: V and M vanish.
    // With the soil's load taken with Fav 1.0 the root moment would be −0.3·6912 = −2073.6.
    const FennicData d = smallWallData();
    mFondDiagrams fond;
    fond.Heel.Abscissae = stations(1.6);
    fond.PressFond.setBr(2.5);
    fond.PressFond.setPvalle(1.3 * 5400.0);
    fond.PressFond.setPmonte(1.3 * 5400.0);
    ASSERT_EQ(fennic::cantFondSoilLoad(0.0, d, fond), FENNIC_DONE);
    ASSERT_EQ(fennic::getSollFond(0, d, noConditions(), fond), FENNIC_DONE);
    ASSERT_EQ(fennic::cantFondSoilPress(d, fond), FENNIC_DONE);
    ASSERT_EQ(fennic::getSollSoilPress(fond), FENNIC_DONE);
    for (const int k : {1, 50, 100}) {
        EXPECT_NEAR(fond.Heel.V[k], 0.0, 1e-6) << k;
        EXPECT_NEAR(fond.Heel.M[k], 0.0, 1e-6) << k;
    }
}

TEST(CantFondSelfWeight, TheSlabWeighsOnBothCantilevers) {
    // The slab is 0.4 thick under toe and heel: 2500 · 0.4 · L = 1000 per metre downwards, times
    // the structural UnFav 1.3 and (1 − kv). Toe (ℓ 0.5, local y up): V = −1300·0.5 = −650,
    // M = −1300·0.5²/2 = −162.5. Heel (ℓ 1.6, local y down): V = 1300·1.6 = 2080,
    // M = 1300·1.6²/2 = 1664.
    for (const double kv : {0.0, 0.1}) {
        const FennicData d = smallWallData();
        mFondDiagrams fond;
        fond.Tip.Abscissae = stations(0.5);
        fond.Heel.Abscissae = stations(1.6);
        ASSERT_EQ(fennic::cantFondSelfWeight(kv, d, oneCombination(), fond), FENNIC_DONE) << kv;
        const double f = 1.3 * (1.0 - kv);
        EXPECT_NEAR(fond.Tip.V.back(), -1000.0 * f * 0.5, 1e-6) << kv;
        EXPECT_NEAR(fond.Tip.M.back(), -1000.0 * f * 0.125, 1e-6) << kv;
        EXPECT_NEAR(fond.Heel.V.back(), 1000.0 * f * 1.6, 1e-6) << kv;
        EXPECT_NEAR(fond.Heel.M.back(), 1000.0 * f * 1.28, 1e-6) << kv;
        EXPECT_DOUBLE_EQ(fond.Tip.V.front(), 0.0);
    }
    // Without a wall outline there is no slab to weigh: 54.
    FennicData d = smallWallData();
    d.Wall.WallOutline.clear();
    mFondDiagrams fond;
    fond.Tip.Abscissae = stations(0.5);
    EXPECT_EQ(fennic::cantFondSelfWeight(0.0, d, oneCombination(), fond), FENNIC_ERR_FOUNDATION_OUTLINE);
}

// One load condition with the given factors and inertial effects.
mLoadCondition surchargeOnly(double fav, double unfav, bool inertia) {
    mLoadCondition c;
    c.Name = "Sovraccarichi";
    c.Coefficients.setFav(fav);
    c.Coefficients.setUnFav(unfav);
    c.setInertialeffects(inertia);
    return c;
}

uLoadProperty uniformLoad(double Q) {
    uLoadProperty u;
    u.Name = "q";
    u.setQ(Q);
    return u;
}

nLoadProperty stripLoad(double X, double ext, double Q0, double Q1) {
    nLoadProperty n;
    n.Name = "nastro";
    n.setX(X);
    n.setExt(ext);
    n.setQ0(Q0);
    n.setQ1(Q1);
    return n;
}

TEST(CantFondSurcharge, TheSurchargeOverTheHeelIsALoadOnItsTopFace) {
    // The heel runs from its tip x = 2.5 to the stem face x = 0.9 (ℓ = 1.6, local y down); the
    // root carries V = Σ load and M = Σ load · (x̄ − 0.9) of the loads above it, each times its
    // condition's UnFav and, with inertial effects, (1 − kv). By hand:
    //  uniform 1000, UnFav 1.3, from the profile origin 0.9: 1.3·1000·1.6 = 2080, ·0.8 = 1664;
    //  the profile origin at 1.7 (only 1.7 … 2.5 loaded): 1.3·1000·0.8 = 1040, arm 1.2: 1248;
    //  strip 1000 → 2000 over 1.3 … 2.1: 1.5·1000·0.8·1.3 = 1560, centroid 0.8·(1 + 4)/(3·3) =
    //    0.4444 from 1.3, arm 0.8444: 1317.33;
    //  strip 1000 from 2.1 over 2.0 m (beyond the heel's end): 0.4·1000·1.3 = 520, arm 1.4: 728;
    //  kv 0.1 with inertial effects: the uniform case · 0.9; without them: unchanged;
    //  two conditions (UnFav 1.3 and 1.5, 1000 and 400): (1300 + 600)·1.6 = 3040, ·0.8 = 2432;
    //  a line load 1000 daN/m at x = 2.0 (L 1): the force 1.3·1000 = 1300 at 1.1 from the stem
    //    face, 1430; with kv 0.1 and inertial effects 0.9 of both; at the stem face (x = 0.9) the
    //    force reaches the root with no arm; beyond the heel's end (x = 2.6) it stands on no heel;
    //  a point load 2000 daN at x = 1.5: 1.3·2000 = 2600 at 0.6, 1560; an upward one (−2000)
    //    takes Fav 1.0: −2000, −1200.
    struct Case {
        const char* what;
        std::vector<mLoadCondition> conditions;
        double origin, kv, V, M;
    };
    mLoadCondition uniform = surchargeOnly(1.0, 1.3, true);
    uniform.UniformLoads = {uniformLoad(1000.0)};
    mLoadCondition linear = surchargeOnly(1.0, 1.3, true);
    linear.StripLoads = {stripLoad(1.3, 0.8, 1000.0, 2000.0)};
    mLoadCondition beyond = surchargeOnly(1.0, 1.3, true);
    beyond.StripLoads = {stripLoad(2.1, 2.0, 1000.0, 1000.0)};
    mLoadCondition still = uniform;
    still.setInertialeffects(false);
    mLoadCondition second = surchargeOnly(1.0, 1.5, true);
    second.UniformLoads = {uniformLoad(400.0)};
    const auto lineAt = [](double x) {
        mLoadCondition c = surchargeOnly(1.0, 1.3, true);
        linLoadProperty line;
        line.setX(x);
        line.setQy(1000.0);
        c.LineLoads = {line};
        return c;
    };
    const auto pointOf = [](double fy) {
        mLoadCondition c = surchargeOnly(1.0, 1.3, true);
        pLoadProperty point;
        point.setX(1.5);
        point.setFy(fy);
        c.PointLoads = {point};
        return c;
    };
    const Case cases[] = {
        {"uniform", {uniform}, 0.9, 0.0, 2080.0, 1664.0},
        {"uniform from 1.7", {uniform}, 1.7, 0.0, 1040.0, 1248.0},
        {"linear strip", {linear}, 0.9, 0.0, 1560.0, 1560.0 * (0.4 + 0.8 * 5.0 / 9.0)},
        {"strip beyond the end", {beyond}, 0.9, 0.0, 520.0, 728.0},
        {"kv 0.1", {uniform}, 0.9, 0.1, 0.9 * 2080.0, 0.9 * 1664.0},
        {"kv 0.1, no inertia", {still}, 0.9, 0.1, 2080.0, 1664.0},
        {"two conditions", {uniform, second}, 0.9, 0.0, 3040.0, 2432.0},
        {"a line load", {lineAt(2.0)}, 0.9, 0.0, 1300.0, 1430.0},
        {"a line load, kv 0.1", {lineAt(2.0)}, 0.9, 0.1, 0.9 * 1300.0, 0.9 * 1430.0},
        {"a line load on the stem face", {lineAt(0.9)}, 0.9, 0.0, 1300.0, 0.0},
        {"a line load beyond the heel", {lineAt(2.6)}, 0.9, 0.0, 0.0, 0.0},
        {"a point load", {pointOf(2000.0)}, 0.9, 0.0, 2600.0, 1560.0},
        {"an upward point load", {pointOf(-2000.0)}, 0.9, 0.0, -2000.0, -1200.0},
    };
    for (const Case& c : cases) {
        FennicData d = smallWallData();
        d.ProfileOrigin[0] = c.origin;
        mCombFramework comb = noConditions();
        comb.Conditions = c.conditions;
        mFondDiagrams fond;
        fond.Heel.Abscissae = stations(1.6);
        fond.Heel.N.assign(101, 0.0);
        fond.Heel.V.assign(101, 0.0);
        fond.Heel.M.assign(101, 0.0);
        ASSERT_EQ(fennic::cantFondSurcharge(c.kv, d, comb, fond), FENNIC_DONE) << c.what;
        EXPECT_NEAR(fond.Heel.V.back(), c.V, 1e-6 * std::fabs(c.V) + 1e-9) << c.what;
        // The strips' loads sit at the stations: a jump inside the heel is smeared over one strip.
        EXPECT_NEAR(fond.Heel.M.back(), c.M, 5e-4 * std::fabs(c.M) + 1e-9) << c.what;
        EXPECT_NEAR(fond.Heel.N.back(), 0.0, 1e-6) << c.what;
        EXPECT_DOUBLE_EQ(fond.Heel.M.front(), 0.0) << c.what;
        EXPECT_TRUE(fond.Heel.SoilLoads.empty()) << c.what; // the stored soil loads stay the soil's
    }
    // The toe carries nothing of it, and a heel without stations nothing either.
    FennicData d = smallWallData();
    mCombFramework comb = noConditions();
    comb.Conditions = {uniform};
    mFondDiagrams fond;
    fond.Tip.Abscissae = stations(0.5);
    ASSERT_EQ(fennic::cantFondSurcharge(0.0, d, comb, fond), FENNIC_DONE);
    EXPECT_TRUE(fond.Tip.M.empty() && fond.Heel.M.empty());
    d.Wall.LineElements.erase(beamHeel);
    fond.Heel.Abscissae = stations(1.6);
    EXPECT_EQ(fennic::cantFondSurcharge(0.0, d, comb, fond), FENNIC_ERR_LINE_ELEMENT_MISSING);
}

TEST(FondSollDiagGet, TheSurchargeLoadsTheHeelButNotTheResultant) {
    // The small wall with its surcharge condition (1000 daN/m² on the whole backfill, Fav 0,
    // UnFav 1.5) and without: the foundation resultant differs only by the surcharge's thrust on
    // the section (its vertical load stays out of it, as in the bearing and sliding checks), and
    // the heel's root moment by the surcharge's own 1.5·1000·1.6²/2 = 1920 plus the moment of the
    // change in the base pressure under the heel, ∫(p0 − p1)(x − 0.9) dx over 0.9 … 2.5.
    const FennicData d = wholeFoundationData();
    mFondDiagrams with, without;
    mCombFramework bare = oneCombination();
    bare.Conditions.clear();
    ASSERT_EQ(fennic::fondSollDiagGet(0, d, oneCombination(), with), FENNIC_DONE);
    ASSERT_EQ(fennic::fondSollDiagGet(0, d, bare, without), FENNIC_DONE);
    // The resultant's change is the thrust's, factored: its layers' resultants with UnFav 1.5
    // (both components point down and towards the toe).
    ASSERT_EQ(with.Actions.CondResults.size(), 1u);
    FennicPoint thrust{0.0, 0.0};
    for (const pushResultsLay& lay : with.Actions.CondResults[0].UniformResults.at(0).Layers) {
        thrust += 1.5 * lay.Resultant;
    }
    EXPECT_NEAR(with.Actions.Resultant[0] - without.Actions.Resultant[0], thrust[0], 1e-6);
    EXPECT_NEAR(with.Actions.Resultant[1] - without.Actions.Resultant[1], thrust[1], 1e-6);
    // The base pressure of each run, as cantFondSoilPress reads it.
    const auto pressure = [](const mPressFond& p, double x) {
        const double B = 2.5, Br = p.getBr();
        double v = 0.0;
        if (x <= Br) {
            v += p.getPvalle() * (1.0 - x / Br);
        }
        if (x > B - Br) {
            v += p.getPmonte() * (x - (B - Br)) / Br;
        }
        return v;
    };
    double dm = 0.0; // Simpson over the heel
    const int n = 1000;
    for (int k = 0; k <= n; ++k) {
        const double x = 0.9 + 1.6 * k / n;
        const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
        dm += w * (pressure(without.PressFond, x) - pressure(with.PressFond, x)) * (x - 0.9);
    }
    dm *= 1.6 / n / 3.0;
    const double expected = 1920.0 + dm;
    EXPECT_NEAR(with.Heel.M.back() - without.Heel.M.back(), expected, 0.005 * std::fabs(expected));
    EXPECT_GT(with.Heel.M.back() - without.Heel.M.back(), 1920.0);
}

TEST(GetSollFond, ALostSoilLoadIs44AndNoBasePressureAddsNothing) {
    const FennicData d = smallWallData();
    mFondDiagrams fond;
    fond.Tip.Abscissae = stations(0.5);
    fond.Tip.SoilLoads.assign(3, pt(0.0, -100.0)); // three loads for 101 stations
    EXPECT_EQ(fennic::getSollFond(0, d, noConditions(), fond), FENNIC_ERR_STEM_ACTIONS);

    // A cantilever with stations but no base pressure: the partial set is empty and skipped.
    mFondDiagrams bare;
    bare.Tip.Abscissae = stations(0.5);
    bare.Tip.N.assign(101, 1.0);
    bare.Tip.V.assign(101, 2.0);
    bare.Tip.M.assign(101, 3.0);
    EXPECT_EQ(fennic::getSollSoilPress(bare), FENNIC_DONE);
    EXPECT_EQ(bare.Tip.V, std::vector<double>(101, 2.0));
}

// The linear pressure of full contact: Pv at the toe end (x = 0), Pm at the heel end (x = B).
double linearPressure(double x, double Pv, double Pm, double B) {
    return Pv + (Pm - Pv) * x / B;
}

TEST(CantFondSoilPress, FullContactRunsLinearlyAndTheHeelSamplesStartAtItsTip) {
    const FennicData d = smallWallData();
    const double B = 2.5, Pv = 20000.0, Pm = 8000.0;
    mFondDiagrams fond;
    fond.PressFond.setBr(B);
    fond.PressFond.setPvalle(Pv);
    fond.PressFond.setPmonte(Pm);
    ASSERT_EQ(fennic::cantFondSoilPress(d, fond), FENNIC_DONE);
    // Toe: 101 samples from x = 0 to the stem's toe face at x = 0.5, pushing up (+ local y).
    ASSERT_EQ(fond.Tip.SoilPress.size(), 101u);
    for (const int k : {0, 40, 100}) {
        const double x = 0.5 * k / 100.0;
        EXPECT_NEAR(fond.Tip.SoilPress[k][1], linearPressure(x, Pv, Pm, B), 1e-6) << k;
        EXPECT_NEAR(fond.Tip.SoilPress[k][0], 0.0, 1e-9) << k;
    }
    // Heel: from its tip (x = 2.5, pressure Pm) towards the stem (x = 0.9); up is −local y.
    ASSERT_EQ(fond.Heel.SoilPress.size(), 101u);
    EXPECT_NEAR(fond.Heel.SoilPress[0][1], -Pm, 1e-6);
    EXPECT_NEAR(fond.Heel.SoilPress[100][1], -linearPressure(0.9, Pv, Pm, B), 1e-6); // −15680
    EXPECT_NEAR(fond.Heel.SoilPress[50][1], -linearPressure(1.7, Pv, Pm, B), 1e-6);

    // The toe's diagrams: the upward load ∫p dx and its moment about the root x = ℓ = 0.5:
    // V = Pv·ℓ + (Pm − Pv)/B·ℓ²/2 = 10000 − 600 = 9400,
    // M = Pv·ℓ²/2 + (Pm − Pv)/B·ℓ³/6 = 2500 − 100 = 2400 (midpoint placement: within 0.1 %).
    fond.Tip.Abscissae = stations(0.5);
    fond.Tip.N.assign(101, 0.0);
    fond.Tip.V.assign(101, 0.0);
    fond.Tip.M.assign(101, 0.0);
    ASSERT_EQ(fennic::getSollSoilPress(fond), FENNIC_DONE);
    EXPECT_NEAR(fond.Tip.V.back(), 9400.0, 1e-6);
    EXPECT_NEAR(fond.Tip.M.back(), 2400.0, 2.4);
}

TEST(CantFondSoilPress, PartialContactOnTheToeSideIsZeroBeyondTheCompressedWidth) {
    // Triangle of width Br = 0.3 from Pv = 20000 at the toe end: p(x) = Pv·(1 − x/Br) up to Br.
    const FennicData d = smallWallData();
    mFondDiagrams fond;
    fond.PressFond.setBr(0.3);
    fond.PressFond.setPvalle(20000.0);
    fond.PressFond.setPmonte(0.0);
    ASSERT_EQ(fennic::cantFondSoilPress(d, fond), FENNIC_DONE);
    EXPECT_NEAR(fond.Tip.SoilPress[0][1], 20000.0, 1e-6);
    EXPECT_NEAR(fond.Tip.SoilPress[30][1], 10000.0, 1e-6); // x = 0.15
    for (int k = 61; k <= 100; k += 13) {
        EXPECT_NEAR(fond.Tip.SoilPress[k][1], 0.0, 1e-9) << k;
    }
    for (const FennicPoint& p : fond.Heel.SoilPress) {
        EXPECT_NEAR(p[1], 0.0, 1e-9);
    }
}

FennicData piled(std::vector<double> positions) {
    FennicData d = wholeFoundationData();
    d.Wall.Pile.setHASpile(true);
    for (const double pos : positions) {
        mFilePile row;
        row.setPos(pos);
        d.Wall.Pile.Rows.push_back(row);
    }
    return d;
}

mFondDiagrams foundationResultant(double Nvert, double M) {
    mFondDiagrams fond;
    fond.Actions.Resultant = pt(-2000.0, -Nvert);
    fond.Actions.setM(M);
    return fond;
}

TEST(CantFondPileActions, OneRowAtTheMiddleCarriesTheWholeNormalForce) {
    for (const double M : {0.0, 6000.0, -9000.0}) {
        mFondDiagrams fond = foundationResultant(30000.0, M);
        ASSERT_EQ(fennic::cantFondPileActions(piled({1.25}), fond), FENNIC_DONE);
        EXPECT_TRUE(fond.Tip.PileActions.empty());
        ASSERT_EQ(fond.Heel.PileActions.size(), 1u);
        // Upward 30000 in the heel's frame (local y down): (0, −30000), 2.5 − 1.25 from its tip.
        EXPECT_NEAR(fond.Heel.PileActions[0][1], -30000.0, 1e-6) << M;
        EXPECT_NEAR(fond.Heel.PilePositions[0], 1.25, 1e-9);
    }
}

TEST(CantFondPileActions, SeveralRowsUnderARigidCap) {
    // Rows at 0.25 (toe), 1.0, 1.5 and 2.25 (heel), centred on the base middle 1.25: e = B/2 − Pos =
    // 1.0, 0.25, −0.25, −1.0 and Σe² = 2.125. A rigid cap gives R = N/n + M·e/Σe²; the reactions
    // add up to N and their moment about the middle is M.
    const double N = 30000.0, M = 6000.0, J = 2.125;
    mFondDiagrams fond = foundationResultant(N, M);
    ASSERT_EQ(fennic::cantFondPileActions(piled({0.25, 1.0, 1.5, 2.25}), fond), FENNIC_DONE);
    ASSERT_EQ(fond.Tip.PileActions.size(), 1u);
    ASSERT_EQ(fond.Heel.PileActions.size(), 3u);
    const double e[] = {1.0, 0.25, -0.25, -1.0};
    double R[4], sumR = 0.0, sumRe = 0.0;
    for (int j = 0; j < 4; ++j) {
        R[j] = N / 4.0 + M * e[j] / J;
        sumR += R[j];
        sumRe += R[j] * e[j];
    }
    EXPECT_NEAR(sumR, N, 1e-6);
    EXPECT_NEAR(sumRe, M, 1e-6);
    EXPECT_NEAR(fond.Tip.PileActions[0][1], R[0], 1e-6);
    EXPECT_NEAR(fond.Tip.PilePositions[0], 0.25, 1e-9);
    const double heelPositions[] = {1.5, 1.0, 0.25}; // 2.5 − Pos, from the heel tip
    for (int j = 1; j < 4; ++j) {
        EXPECT_NEAR(-fond.Heel.PileActions[j - 1][1], R[j], 1e-6) << j;
        EXPECT_NEAR(fond.Heel.PilePositions[j - 1], heelPositions[j - 1], 1e-9) << j;
    }

    // The toe's diagrams from its pile: the upward R[0] at 0.25, so V(root) = R[0] and
    // M(root) = (0.5 − 0.25)·R[0].
    fond.Tip.Abscissae = stations(0.5);
    fond.Tip.N.assign(101, 0.0);
    fond.Tip.V.assign(101, 0.0);
    fond.Tip.M.assign(101, 0.0);
    ASSERT_EQ(fennic::getSollPile(fond), FENNIC_DONE);
    EXPECT_NEAR(fond.Tip.V.back(), R[0], 1e-6);
    EXPECT_NEAR(fond.Tip.M.back(), 0.25 * R[0], 1e-6);
    EXPECT_DOUBLE_EQ(fond.Tip.V[49], 0.0); // x = 0.245, before the pile
}

TEST(CantFondPileActions, RowsOffTheMiddleTurnAboutTheirOwnCentroid) {
    // Rows at 0.25 (toe), 1.0 and 2.25 (heel): centroid x̄ = 3.5/3 = 7/6, not the base middle
    // 1.25 about which M is given. Arms from x̄: 11/12, 1/6, −13/12, Σ = 0, Σarm² = 294/144 =
    // 49/24. The moment about x̄: Mg = M − N·(1.25 − 7/6) = 6000 − 30000/12 = 3500. Reactions
    // R = N/3 + Mg·arm/(49/24): 10000 + 3500·22/49 = 11571.4286, 10000 + 3500·4/49 = 10285.7143,
    // 10000 − 3500·26/49 = 8142.8571. Statics: ΣR = 30000 = N, ΣR·(1.25 − x) = 11571.43·1.0 +
    // 10285.71·0.25 − 8142.86·1.0 = 6000 = M. (Arms from the middle, 1.0, 0.25, −1.0, gave
    // 12909 + 10727 + 7091 = 30727, more than N, and a moment of 6727.)
    const double N = 30000.0, M = 6000.0;
    mFondDiagrams fond = foundationResultant(N, M);
    ASSERT_EQ(fennic::cantFondPileActions(piled({0.25, 1.0, 2.25}), fond), FENNIC_DONE);
    ASSERT_EQ(fond.Tip.PileActions.size(), 1u);
    ASSERT_EQ(fond.Heel.PileActions.size(), 2u);
    const double expected[] = {10000.0 + 3500.0 * 22.0 / 49.0, 10000.0 + 3500.0 * 4.0 / 49.0,
                               10000.0 - 3500.0 * 26.0 / 49.0};
    EXPECT_NEAR(expected[0], 11571.4286, 1e-4);
    EXPECT_NEAR(expected[2], 8142.8571, 1e-4);
    const double R[] = {fond.Tip.PileActions[0][1], -fond.Heel.PileActions[0][1],
                        -fond.Heel.PileActions[1][1]};
    const double x[] = {0.25, 1.0, 2.25};
    double sumR = 0.0, sumRe = 0.0;
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(R[j], expected[j], 1e-6) << j;
        sumR += R[j];
        sumRe += R[j] * (1.25 - x[j]);
    }
    EXPECT_NEAR(sumR, N, 1e-6);
    EXPECT_NEAR(sumRe, M, 1e-6);
}

TEST(PileRowReactions, BalanceTheResultantForAnyLayout) {
    // A table of layouts (centred, off-centre, one row off the middle, two rows at one abscissa):
    // ΣR = N always; ΣR·(c − x) = M wherever the rows can take a moment (not all at one
    // abscissa), where each row takes N/n.
    struct Case {
        const char* what;
        std::vector<double> positions;
        bool takesMoment;
    };
    const Case cases[] = {
        {"centred", {0.5, 2.0}, true},
        {"off-centre", {0.5, 1.5}, true},
        {"three rows to the heel", {1.2, 1.9, 2.4}, true},
        {"one row off the middle", {0.4}, false},
        {"two rows at one abscissa", {1.8, 1.8}, false},
        {"three rows at one abscissa", {0.7, 0.7, 0.7}, false}, // their mean is 0.7 − 1.1e-16
    };
    const double c = 1.25, N = 20000.0, M = 3000.0;
    for (const Case& k : cases) {
        std::vector<mFilePile> rows;
        for (const double pos : k.positions) {
            mFilePile row;
            row.setPos(pos);
            rows.push_back(row);
        }
        std::vector<double> arms, R;
        fennic::pileRowReactions(rows, c, N, M, arms, R);
        ASSERT_EQ(R.size(), rows.size()) << k.what;
        ASSERT_EQ(arms.size(), rows.size()) << k.what;
        double sumR = 0.0, sumRe = 0.0;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            sumR += R[j];
            sumRe += R[j] * (c - k.positions[j]);
            if (!k.takesMoment) {
                EXPECT_NEAR(R[j], N / static_cast<double>(rows.size()), 1e-9) << k.what;
            }
        }
        EXPECT_NEAR(sumR, N, 1e-6) << k.what;
        if (k.takesMoment) {
            EXPECT_NEAR(sumRe, M, 1e-6) << k.what;
        }
    }
    // Off-centre by hand: rows 0.5 and 1.5, x̄ = 1.0, arms ±0.5, Mg = 3000 − 20000·0.25 = −2000,
    // R = 10000 ∓ 2000·0.5/0.5 = 8000 and 12000.
    std::vector<mFilePile> rows(2);
    rows[0].setPos(0.5);
    rows[1].setPos(1.5);
    std::vector<double> arms, R;
    fennic::pileRowReactions(rows, c, N, M, arms, R);
    EXPECT_NEAR(R[0], 8000.0, 1e-9);
    EXPECT_NEAR(R[1], 12000.0, 1e-9);
    EXPECT_NEAR(arms[0], 0.5, 1e-12);
    EXPECT_NEAR(arms[1], -0.5, 1e-12);
    fennic::pileRowReactions({}, c, N, M, arms, R);
    EXPECT_TRUE(arms.empty() && R.empty());
}

TEST(CantFondPileActions, RowsBelowAnElementsEndsAreNotApplied) {
    // Below the toe tip (0), the toe root (0.5), the heel root (0.9) and the heel tip (2.5).
    mFondDiagrams fond = foundationResultant(30000.0, 0.0);
    ASSERT_EQ(fennic::cantFondPileActions(piled({0.0, 0.5, 0.9, 2.5}), fond), FENNIC_DONE);
    EXPECT_TRUE(fond.Tip.PileActions.empty());
    EXPECT_TRUE(fond.Heel.PileActions.empty());
}

TEST(FondSollDiagGet, AShallowFoundationGetsBasePressuresAndAPiledOnePileReactions) {
    mFondDiagrams shallow;
    ASSERT_EQ(fennic::fondSollDiagGet(0, wholeFoundationData(), oneCombination(), shallow), FENNIC_DONE);
    EXPECT_TRUE(shallow.getIsExecute());
    EXPECT_EQ(shallow.Tip.Abscissae.size(), 101u);
    EXPECT_EQ(shallow.Heel.Abscissae.size(), 101u);
    EXPECT_EQ(shallow.Tip.SoilPress.size(), 101u);
    EXPECT_EQ(shallow.Heel.SoilPress.size(), 101u);
    EXPECT_TRUE(shallow.Tip.PileActions.empty() && shallow.Heel.PileActions.empty());
    EXPECT_GT(shallow.PressFond.getBr(), 0.0);
    EXPECT_DOUBLE_EQ(shallow.Heel.StartPoint[0], 2.5);
    EXPECT_DOUBLE_EQ(shallow.Tip.EndPoint[0], 0.5);
    // The free ends carry nothing.
    EXPECT_DOUBLE_EQ(shallow.Tip.M.front(), 0.0);
    EXPECT_DOUBLE_EQ(shallow.Heel.V.front(), 0.0);

    mFondDiagrams onPiles;
    ASSERT_EQ(fennic::fondSollDiagGet(0, piled({1.25}), oneCombination(), onPiles), FENNIC_DONE);
    EXPECT_TRUE(onPiles.Tip.SoilPress.empty() && onPiles.Heel.SoilPress.empty());
    EXPECT_EQ(onPiles.Heel.PileActions.size(), 1u);
    // The row carries the whole vertical force of the foundation resultant.
    EXPECT_NEAR(-onPiles.Heel.PileActions[0][1], -onPiles.Actions.Resultant[1], 1e-6);
}

TEST(FondSollDiagGet, TheFillOnTheToeIsCarriedByThePressureItCauses) {
    // The whole foundation with and without a fill 1.0 high (γ 1700) on the toe (0 ≤ x ≤ 0.5),
    // static, geotechnical UnFav 1.3, no surcharge (so that both runs stay in full contact). The slab carries the fill, so its reaction holds it: the
    // resultant gains the downward W = 1.3·1700·0.5 = 1105 and the moment about the base middle
    // 1105·(1.25 − 0.25) = 1105. Both runs in full contact (Br = B = 2.5), the pressure gains
    // Δp(x) = 1105/2.5 + 6·1105/2.5²·(1 − 2x/2.5): 1502.8 at the toe end, 1078.48 at the toe's root.
    // Toe, root at x = 0.5: ΔV = ∫Δp − W = 0.5·(1502.8 + 1078.48)/2 − 1105 = 645.32 − 1105 =
    // −459.68; ΔM = ∫Δp·(0.5 − x) − W·0.25 = (0.125·1502.8 − 848.64·0.5³/6) − 276.25 =
    // 170.17 − 276.25 = −106.08. (The fill's load without its pressure gave −850 and −212.5.)
    FennicData bare = wholeFoundationData();
    FennicData filled = bare;
    const FennicData fill = fillOnTheToe(1.0, 1700.0);
    filled.setHasFillValley(true);
    filled.FillValley = fill.FillValley;
    mFondDiagrams a, b;
    ASSERT_EQ(fennic::fondSollDiagGet(0, bare, noConditions(), a), FENNIC_DONE);
    ASSERT_EQ(fennic::fondSollDiagGet(0, filled, noConditions(), b), FENNIC_DONE);
    EXPECT_NEAR(b.Actions.Resultant[1] - a.Actions.Resultant[1], -1105.0, 1e-6);
    EXPECT_NEAR(b.Actions.Resultant[0], a.Actions.Resultant[0], 1e-9);
    EXPECT_NEAR(b.Actions.getM() - a.Actions.getM(), 1105.0, 1e-6);
    ASSERT_DOUBLE_EQ(a.PressFond.getBr(), 2.5);
    ASSERT_DOUBLE_EQ(b.PressFond.getBr(), 2.5);
    EXPECT_NEAR(b.PressFond.getPvalle() - a.PressFond.getPvalle(), 1502.8, 1e-6);
    EXPECT_NEAR(b.Tip.V.back() - a.Tip.V.back(), -459.68, 1e-6);
    EXPECT_NEAR(b.Tip.M.back() - a.Tip.M.back(), -106.08, 0.2); // the samples' midpoint placement
}

TEST(FondSollDiagGet, AToeOfNoLengthHasNoStationsButItsEntryIsStillRequired) {
    FennicData d = wholeFoundationData();
    d.Wall.setLtip(0.0);
    mFondDiagrams fond;
    ASSERT_EQ(fennic::fondSollDiagGet(0, d, oneCombination(), fond), FENNIC_DONE);
    EXPECT_TRUE(fond.Tip.Abscissae.empty());
    EXPECT_TRUE(fond.Tip.N.empty() && fond.Tip.V.empty() && fond.Tip.M.empty());
    EXPECT_TRUE(fond.Tip.SoilLoads.empty());
    EXPECT_EQ(fond.Heel.Abscissae.size(), 101u);

    d.Wall.LineElements.erase(beamToe);
    mFondDiagrams missing;
    EXPECT_EQ(fennic::fondSollDiagGet(0, d, oneCombination(), missing), FENNIC_ERR_LINE_ELEMENT_MISSING);
    EXPECT_FALSE(missing.getIsExecute());
}

// Progress steps seen by the callbacks.
struct Steps {
    std::vector<int> indices;
};

void countBegin(int, void*) {}
void countStep(int step, const std::string&, void* user) {
    static_cast<Steps*>(user)->indices.push_back(step);
}
void countEnd(void*) {}

FennicData withProgress(FennicData d, Steps& steps) {
    d.BeginCallback = countBegin;
    d.StepCallback = countStep;
    d.EndCallback = countEnd;
    d.ProgressUserData = &steps;
    return d;
}

TEST(SollCombExec, TwoStepsOnSuccessOneOnAFoundationFailureNoneWithoutAStem) {
    struct Case {
        const char* what;
        int erase; // the line element taken away, or −1
        FennicCode code;
        std::size_t steps;
        bool stemDone, allDone;
    };
    const Case cases[] = {
        {"success", -1, FENNIC_DONE, 2, true, true},
        {"foundation failure", beamToe, FENNIC_ERR_LINE_ELEMENT_MISSING, 1, true, false},
        {"no stem", beamStem, FENNIC_ERR_LINE_ELEMENT_MISSING, 0, false, false},
    };
    for (const Case& c : cases) {
        Steps steps;
        FennicData d = withProgress(wholeFoundationData(), steps);
        if (c.erase >= 0) {
            d.Wall.LineElements.erase(c.erase);
        }
        fennic::solverStepCounter() = 0;
        mStrVerify target;
        EXPECT_EQ(fennic::sollCombExec(0, d, oneCombination(), target), c.code) << c.what;
        EXPECT_EQ(steps.indices.size(), c.steps) << c.what;
        EXPECT_EQ(fennic::solverStepCounter(), static_cast<int>(c.steps)) << c.what;
        EXPECT_EQ(target.StemDiagrams.getIsExecute(), c.stemDone) << c.what;
        EXPECT_EQ(target.getIsExecute(), c.allDone) << c.what;
        EXPECT_EQ(target.FondDiagrams.getIsExecute(), c.allDone) << c.what;
    }
}

} // namespace
