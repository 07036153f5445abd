// Internal actions along the stem, against the statics of a cantilever worked out beside each
// value. The stem of most cases is a vertical rectangle 0.3 thick and 3 high whose element runs
// down its centre line from the head (0.75, 3.4) to the root (0.75, 0.4): its local x points down
// and its local y towards the heel, so a thrust towards the toe gives negative V and M.

#include "engine/cantilever/structure/StemActions.h"
#include "engine/cantilever/tests/fixtures/LayeredWall.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

const double stemT = 0.3, stemH = 3.0;
const double sweight = 2500.0; // fixture wall, daN/m³
const double gammaG1 = 1.3;    // fixture CoeffStructural UnFav
const double gammaG2 = 1.3;    // fixture CoeffGeotechnical UnFav

// The fixture wall with a vertical rectangular stem, a backfill without wall friction and a
// combination without load conditions.
FennicData rectangularStemData() {
    FennicData d = smallWallData();
    mWallProperty& w = d.Wall;
    w.StemOutline = {pt(0.9, 0.4), pt(0.9, 3.4), pt(0.6, 3.4), pt(0.6, 0.4)};
    w.WallOutline = {pt(0.0, 0.0), pt(2.5, 0.0), pt(2.5, 0.4), pt(0.9, 0.4), pt(0.9, 3.4),
                     pt(0.6, 3.4), pt(0.6, 0.4), pt(0.0, 0.4), pt(0.0, 0.0)};
    mLineElement stem;
    stem.Start = pt(0.75, 3.4);
    stem.End = pt(0.75, 0.4);
    w.LineElements[beamStem] = {stem};
    for (mBoundLayProperty& region : d.Layers) {
        region.Soil.setDelta(0.0);
    }
    return d;
}

mCombFramework noConditions() {
    mCombFramework c = oneCombination();
    c.Conditions.clear();
    return c;
}

mCombFramework seismic(double Kv, double Kh) {
    mCombFramework c = noConditions();
    c.setTypeComb(1);
    c.Spettro.setNameSpettro("Spettro");
    c.Spettro.setKv(Kv);
    c.Spettro.setKh(Kh);
    c.setFS(1.0);
    return c;
}

// A stem record whose actions hold only the depth samples 0 … 3 in 100 steps.
mCantStemDiagrams handActions() {
    mCantStemDiagrams stem;
    for (int i = 0; i <= 100; ++i) {
        stem.Actions.Depths.push_back(stemH * i / 100.0);
    }
    return stem;
}

// One thrust layer of constant pressure p on the 101 samples, acting towards the toe.
pushResultsLay constantLayer(double p) {
    pushResultsLay lay;
    lay.Resultant = pt(-p * stemH, 0.0);
    lay.Pressures.assign(101, p);
    return lay;
}

TEST(CantStemSollGet, OwnWeightOfAVerticalRectangularStemInAStaticRun) {
    // N(x) = −γG1 · Sweight · t · x · L (the weight above the station), V = 0, M = 0 on the centre line.
    const FennicData d = rectangularStemData();
    mCantStemDiagrams stem = handActions();
    ASSERT_EQ(fennic::cantStemSollGet(0, d, noConditions(), stem), FENNIC_DONE);
    ASSERT_EQ(stem.Abscissae.size(), 101u);
    ASSERT_EQ(stem.N.size(), 101u);
    for (int i = 0; i <= 100; i += 10) {
        const double x = stem.Abscissae[i];
        EXPECT_NEAR(x, stemH * i / 100.0, 1e-9);
        EXPECT_NEAR(stem.N[i], -gammaG1 * sweight * stemT * x * 1.0, 1e-3) << i;
        EXPECT_NEAR(stem.V[i], 0.0, 1e-6) << i;
        EXPECT_NEAR(stem.M[i], 0.0, 1e-3) << i;
    }
}

TEST(CantStemSollGet, SeismicInertiaOfTheOwnWeightAndTheSignOfKvInEachRun) {
    // W(x) = Sweight · t · x · L; run 0 takes kv = +Kv, run 1 kv = −Kv. The force γG1·W·(−kh, kv − 1)
    // acts at the centroid of the band, x/2 below the head: N = −γG1·W·(1 − kv), V = −γG1·W·kh and
    // M = (x − x/2) · V.
    const double Kv = 0.1, Kh = 0.2;
    const FennicData d = rectangularStemData();
    for (int s = 0; s < 2; ++s) {
        const double kv = s == 0 ? Kv : -Kv;
        mCantStemDiagrams stem = handActions();
        ASSERT_EQ(fennic::cantStemSollGet(s, d, seismic(Kv, Kh), stem), FENNIC_DONE);
        for (int i = 10; i <= 100; i += 30) {
            const double x = stem.Abscissae[i];
            const double W = sweight * stemT * x * 1.0;
            EXPECT_NEAR(stem.N[i], -gammaG1 * W * (1.0 - kv), 1e-3) << s << " " << i;
            EXPECT_NEAR(stem.V[i], -gammaG1 * W * Kh, 1e-3) << s << " " << i;
            EXPECT_NEAR(stem.M[i], x / 2.0 * -gammaG1 * W * Kh, 1e-3) << s << " " << i;
        }
    }
    // A static combination gives the same diagrams for both runs.
    mCantStemDiagrams run0 = handActions(), run1 = handActions();
    ASSERT_EQ(fennic::cantStemSollGet(0, d, noConditions(), run0), FENNIC_DONE);
    ASSERT_EQ(fennic::cantStemSollGet(1, d, noConditions(), run1), FENNIC_DONE);
    EXPECT_EQ(run0.N, run1.N);
    EXPECT_EQ(run0.M, run1.M);
}

TEST(StemSollDiagGet, SoilThrustAloneIsACantileverUnderATriangularLoad) {
    // Dry sand, φ 30°, δ 0, level ground: Rankine K = (1 − sin 30°)/(1 + sin 30°) = 1/3, pressure
    // K·γ·x at depth x below the head. A cantilever under that triangular load: |V(x)| = γG2·K·γ·x²·L/2
    // and |M(x)| = γG2·K·γ·x³·L/6, both negative here (towards the toe). At the root (x = 3):
    // V = −1.3·(1/3)·1800·9/2 = −3510, M = −1.3·(1/3)·1800·27/6 = −3510. No weight (Sweight 0).
    FennicData d = rectangularStemData();
    d.Wall.Material.setSweight(0.0);
    mCantStemDiagrams stem;
    ASSERT_EQ(fennic::stemSollDiagGet(0, d, noConditions(), stem), FENNIC_DONE);
    ASSERT_TRUE(stem.getIsExecute());
    ASSERT_GE(stem.Abscissae.size(), 101u);
    const double K = 1.0 / 3.0, g = 1800.0;
    for (std::size_t i = 0; i < stem.Abscissae.size(); i += 25) {
        const double x = stem.Abscissae[i];
        EXPECT_NEAR(stem.V[i], -gammaG2 * K * g * x * x / 2.0, 0.005 * 3510.0 + 1e-6) << x;
    }
    EXPECT_NEAR(stem.Abscissae.back(), stemH, 1e-9);
    EXPECT_NEAR(stem.V.back(), -3510.0, 0.005 * 3510.0);
    EXPECT_NEAR(stem.M.back(), -3510.0, 0.005 * 3510.0);
    EXPECT_NEAR(stem.N.back(), 0.0, 1e-6); // horizontal thrust: no axial force
}

TEST(StemSollDiagGet, TheFixtureWallStartsFromZeroAtTheHeadAndKeepsItsElementEnds) {
    const FennicData d = smallWallData();
    mCantStemDiagrams stem;
    ASSERT_EQ(fennic::stemSollDiagGet(0, d, oneCombination(), stem), FENNIC_DONE);
    ASSERT_TRUE(stem.getIsExecute());
    ASSERT_FALSE(stem.Abscissae.empty());
    EXPECT_DOUBLE_EQ(stem.Abscissae.front(), 0.0);
    EXPECT_DOUBLE_EQ(stem.N.front(), 0.0);
    EXPECT_DOUBLE_EQ(stem.V.front(), 0.0);
    EXPECT_DOUBLE_EQ(stem.M.front(), 0.0);
    EXPECT_EQ(stem.N.size(), stem.Abscissae.size());
    EXPECT_EQ(stem.M.size(), stem.Abscissae.size());
    EXPECT_EQ(stem.V.size(), stem.Abscissae.size());
    EXPECT_DOUBLE_EQ(stem.StartPoint[0], 0.75);
    EXPECT_DOUBLE_EQ(stem.EndPoint[1], 0.4);
    // Soil thrust and surcharge push the stem towards the toe: V and M at the root negative.
    EXPECT_LT(stem.V.back(), 0.0);
    EXPECT_LT(stem.M.back(), 0.0);
    EXPECT_LT(stem.N.back(), 0.0); // the weight compresses it
}

TEST(StemSollDiagGet, TheFixtureStemAtItsRootByHand) {
    // The fixture stem: 3 m high, 0.3 thick at the head and 0.4 at the base (toe face inclined),
    // element from (0.75, 3.4) to (0.7, 0.4), Rankine sand (K = 1/3, γ 1800, the thrust parallel
    // to the level ground), a uniform surcharge q = 1000 with γc 1.5, γG1 = γG2 = 1.3.
    // Horizontal thrust at the root: T = γG2·K·γ·h²/2 + γc·K·q·h = 3510 + 1500 = 5010, with the
    // moment γG2·K·γ·h³/6 + γc·K·q·h²/2 = 3510 + 2250 = 5760.
    // The element leans by (−0.05, −3): local y = (3, −0.05)/|·|, so the thrust (−T, 0) gives
    // V = −T·3/|·| and the weight (0, −γG1·W) gives V = +γG1·W·0.05/|·|; W = 2500·1.05 (trapezoid
    // area (0.3 + 0.4)/2·3). The moment of the weight: its centroid lies right of the root point
    // (0.7, 0.4) by x̄ − 0.7, x̄ = (0.9·0.75 + 0.15·0.5667)/1.05, giving +γG1·W·(x̄ − 0.7).
    const double len = std::hypot(0.05, 3.0);
    const double T = 5010.0, Mt = 5760.0;
    const double W = gammaG1 * 2500.0 * 1.05;
    const double xbar = (0.9 * 0.75 + 0.15 * (0.5 + 0.6 + 0.6) / 3.0) / 1.05;
    mCantStemDiagrams stem;
    ASSERT_EQ(fennic::stemSollDiagGet(0, smallWallData(), oneCombination(), stem), FENNIC_DONE);
    EXPECT_NEAR(stem.V.back(), -T * 3.0 / len + W * 0.05 / len, 0.005 * T);
    EXPECT_NEAR(stem.M.back(), -Mt + W * (xbar - 0.7), 0.005 * Mt);
    // N: the weight along the element, W·3/|·|, compressing; the horizontal thrust adds T·0.05/|·|.
    EXPECT_NEAR(stem.N.back(), -W * 3.0 / len - T * 0.05 / len, 0.005 * W);
}

TEST(CantStemSollGet, ABandCutIntoTwoPolygonsAddsNoWeight) {
    // A crossed outline (two triangles meeting at (0.75, 1.9)): a band from the head down to
    // below the crossing cuts two pieces, so those stations get no weight; above it the band
    // holds one triangle piece.
    FennicData d = rectangularStemData();
    d.Wall.StemOutline = {pt(0.9, 0.4), pt(0.6, 3.4), pt(0.9, 3.4), pt(0.6, 0.4)};
    mCantStemDiagrams stem = handActions();
    ASSERT_EQ(fennic::cantStemSollGet(0, d, noConditions(), stem), FENNIC_DONE);
    // x = 0.9: a triangle band of height 0.9, widths 0.3 at the top to 0.12: area (0.3 + 0.12)/2·0.9.
    EXPECT_NEAR(stem.N[30], -gammaG1 * sweight * (0.3 + 0.12) / 2.0 * 0.9, 1e-3);
    for (int i = 51; i <= 100; i += 7) {
        EXPECT_DOUBLE_EQ(stem.N[i], 0.0) << i;
    }
}

TEST(CantStemSollGet, WaterThrustsWithAndWithoutTheirAmplification) {
    // Hydrostatic and hydrodynamic thrusts each of constant pressure 1000 over the 3 m stem:
    // V(root) = −(1000·3·L)·γw each, γw = γG1 = 1.3 when amplified, else 1.
    for (const bool amplify : {false, true}) {
        FennicData d = rectangularStemData();
        d.Options.setAmplifypushwater(amplify);
        mCantStemDiagrams stem = handActions();
        stem.Actions.WaterPush.Layers = {constantLayer(1000.0)};
        stem.Actions.SeismWaterPush.Layers = {constantLayer(1000.0)};
        ASSERT_EQ(fennic::cantStemSollGet(0, d, noConditions(), stem), FENNIC_DONE);
        const double gammaW = amplify ? gammaG1 : 1.0;
        EXPECT_NEAR(stem.V.back(), -2.0 * 3000.0 * gammaW, 1e-6) << amplify;
        EXPECT_NEAR(stem.M.back(), -2.0 * 1000.0 * 9.0 / 2.0 * gammaW, 1e-6) << amplify;
    }
}

TEST(StemSollDiagGet, TheWaterThrustOfTheLayeredFixtureTakesTheStructuralFactorWhenAmplified) {
    // The water stands at y = 1.0, 0.6 above the stem's base: the hydrostatic thrust on the back
    // face is 1000·0.6²/2 = 180 daN, horizontal, with the moment 180·0.6/3 = 36 about the root.
    // Amplified it takes γG1 = 1.3, else 1, so the root V differs by 0.3·180·3/|element| and the
    // root M by 0.3·36 (the arms along the leaning element times its cosine give the vertical).
    const double len = std::hypot(0.05, 3.0);
    mCantStemDiagrams off, on;
    FennicData d = fennic::fixtures::layeredWallData();
    d.Options.setAmplifypushwater(false);
    ASSERT_EQ(fennic::stemSollDiagGet(0, d, oneCombination(), off), FENNIC_DONE);
    d.Options.setAmplifypushwater(true);
    ASSERT_EQ(fennic::stemSollDiagGet(0, d, oneCombination(), on), FENNIC_DONE);
    EXPECT_NEAR(on.V.back() - off.V.back(), -0.3 * 180.0 * 3.0 / len, 0.3);
    EXPECT_NEAR(on.M.back() - off.M.back(), -0.3 * 36.0, 0.1);
}

TEST(CantStemSollGet, APointSurchargeOfKSubLoadsAddsKDiagramsEachWithLengthLOverK) {
    // Four sub-loads each with a constant pressure of 200, each taken over L/4: together one
    // uniform pressure of 200 over L, V(root) = −γc·200·3·L and M(root) = −γc·200·3²/2·L,
    // γc = 1.5 (the condition's UnFav), L = 2.
    FennicData d = rectangularStemData();
    d.Wall.setL(2.0);
    d.Wall.Material.setSweight(0.0);
    mCombFramework comb = oneCombination(); // its one condition has UnFav 1.5
    mCantStemDiagrams stem = handActions();
    mResultsCond cond;
    cond.setCondID(0);
    pLoadResults point;
    point.SubLoadMatrix.zeros(101, 4);
    point.SubLoadLays.assign(4, {constantLayer(200.0)});
    cond.PointResults = {point};
    stem.Actions.CondResults = {cond};
    ASSERT_EQ(fennic::cantStemSollGet(0, d, comb, stem), FENNIC_DONE);
    EXPECT_NEAR(stem.V.back(), -1.5 * 200.0 * 3.0 * 2.0, 1e-6);
    EXPECT_NEAR(stem.M.back(), -1.5 * 200.0 * 4.5 * 2.0, 1e-6);
}

TEST(CantStemSollGet, EachFaultHasItsCode) {
    struct Case {
        const char* what;
        FennicCode code;
    };
    std::vector<std::pair<Case, std::function<void(FennicData&, mCombFramework&, mCantStemDiagrams&)>>> cases;
    cases.push_back(
        {{"no stem element", FENNIC_ERR_LINE_ELEMENT_MISSING},
         [](FennicData& d, mCombFramework&, mCantStemDiagrams&) { d.Wall.LineElements.erase(beamStem); }});
    cases.push_back({{"coincident ends", FENNIC_ERR_DIRECTION_ANGLE},
                     [](FennicData& d, mCombFramework&, mCantStemDiagrams&) {
                         d.Wall.LineElements[beamStem].back().End = pt(0.75, 3.4);
                     }});
    cases.push_back({{"no depth samples", FENNIC_ERR_DIAGRAM_ABSCISSAS},
                     [](FennicData&, mCombFramework&, mCantStemDiagrams& s) { s.Actions.Depths.clear(); }});
    cases.push_back({{"load off the stem", FENNIC_ERR_LOAD_OUTSIDE_ELEMENT},
                     [](FennicData&, mCombFramework& c, mCantStemDiagrams&) {
                         pLoadProperty f;
                         f.setId(beamStem);
                         f.setX(0.75);
                         f.setY(4.0); // 0.6 above the head
                         f.setFy(100.0);
                         c.Conditions.front().WallPointLoads = {f};
                     }});
    cases.push_back({{"empty surcharge diagram", FENNIC_ERR_STEM_ACTIONS},
                     [](FennicData&, mCombFramework&, mCantStemDiagrams& s) {
                         mResultsCond cond;
                         cond.setCondID(0);
                         cond.UniformResults = {pushResults()};
                         s.Actions.CondResults = {cond};
                     }});
    cases.push_back({{"thrust shorter than the stations", FENNIC_ERR_STEM_ACTIONS},
                     [](FennicData&, mCombFramework&, mCantStemDiagrams& s) {
                         pushResultsLay lay = constantLayer(100.0);
                         lay.Pressures.resize(60);
                         s.Actions.SoilPush.Layers = {lay};
                     }});
    cases.push_back({{"surcharge of a condition that is not there", FENNIC_ERR_STEM_ACTIONS},
                     [](FennicData&, mCombFramework&, mCantStemDiagrams& s) {
                         mResultsCond cond;
                         cond.setCondID(3);
                         s.Actions.CondResults = {cond};
                     }});
    for (auto& [c, change] : cases) {
        FennicData d = rectangularStemData();
        mCombFramework comb = oneCombination();
        mCantStemDiagrams stem = handActions();
        change(d, comb, stem);
        EXPECT_EQ(fennic::cantStemSollGet(0, d, comb, stem), c.code) << c.what;
        EXPECT_FALSE(stem.getIsExecute()) << c.what;
    }
    // Through the whole computation: no stem element is 45 with nothing marked done.
    FennicData d = smallWallData();
    d.Wall.LineElements.erase(beamStem);
    mCantStemDiagrams stem;
    EXPECT_EQ(fennic::stemSollDiagGet(0, d, oneCombination(), stem), FENNIC_ERR_LINE_ELEMENT_MISSING);
    EXPECT_FALSE(stem.getIsExecute());
}

TEST(ThrustDirection, PrincipalValueAndZeroForASmallResultant) {
    EXPECT_DOUBLE_EQ(fennic::thrustDirection(pt(0.0005, 0.0005)), 0.0);
    EXPECT_DOUBLE_EQ(fennic::thrustDirection(pt(-10.0, 0.0)), 0.0);
    EXPECT_NEAR(fennic::thrustDirection(pt(-10.0, -10.0)), std::acos(-1.0) / 4.0, 1e-12);
    EXPECT_NEAR(fennic::thrustDirection(pt(10.0, -10.0)), -std::acos(-1.0) / 4.0, 1e-12);
}

} // namespace
