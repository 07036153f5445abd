// The three bearing-capacity checks on the fixture wall (a 2.5 m base on gravel, φ 35°, γ 1900,
// G 300 daN/cm²), each value by hand: the strip footing's ½·γ·B′·Nγ (Vesić, Nγ 48.029 at 35°)
// over R0 against the mean pressure N/(B·L); the pile rows' axial force (e·M/E + V/n)/NpileFile
// against the shaft friction π·D·k·tan φ·γ·L²/2 and the base resistance; the bar search.

#include "engine/cantilever/capacity/BearingCapacity.h"
#include "engine/cantilever/capacity/BearingFormulas.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
const double ng35 = 48.029; // Vesić: 2(Nq + 1) tan 35°, Nq 33.296

FennicData footing() {
    FennicData d = fennic::fixtures::smallWallData();
    d.Options.setIndefinitefond(true);
    d.Options.DesignCode = 0;
    return d;
}

mQlimSurfVerify loaded(double fx, double fy, double m) {
    mQlimSurfVerify r;
    r.Actions.Resultant = FennicPoint{fx, fy};
    r.Actions.setM(m);
    return r;
}

TEST(BearingChecks, CentredLoadOnTheFooting) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    mQlimSurfVerify r = loaded(0.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(footing(), comb, r), FENNIC_DONE);
    // QL = ½·1900·2.5·48.029 / 1.4 = 81,478; Pmean = 10000 / (2.5·1) = 4000.
    const double ql = 0.5 * 1900.0 * 2.5 * ng35 / 1.4;
    EXPECT_NEAR(r.SurfData.getQL(), ql, 1e-4 * ql);
    EXPECT_NEAR(r.getSF(), ql / 4000.0, 1e-4 * ql / 4000.0);
    EXPECT_TRUE(r.getIsExecute());
    EXPECT_EQ(r.SurfData.getV(), 10000.0);
    EXPECT_EQ(r.SurfData.getB(), 2.5);
    EXPECT_EQ(r.SurfData.getEXTV(), 3.0);
}

// The formula set follows the design code: 0 and 2 Vesić (Nγ 48.029), 1 EN 1997 (45.228).
TEST(BearingChecks, DesignCodeChoosesTheFactorSet) {
    const std::pair<int, double> sets[] = {{0, ng35}, {1, 45.228}, {2, ng35}};
    for (const auto& [code, ng] : sets) {
        FennicData d = footing();
        d.Options.DesignCode = code;
        mQlimSurfVerify r = loaded(0.0, -10000.0, 0.0);
        ASSERT_EQ(fennic::limLoadSurfVerExec(d, fennic::fixtures::oneCombination(), r), FENNIC_DONE) << code;
        EXPECT_EQ(r.SurfData.getCOND(), code);
        EXPECT_NEAR(r.SurfData.getQL(), 0.5 * 1900.0 * 2.5 * ng / 1.4, 1e-4 * r.SurfData.getQL()) << code;
    }
}

// An eccentric load works on B′ = B − 2|e| (e = M/N = 0.2), an inclined one with the strip's
// iγ = (1 − H/V)³.
TEST(BearingChecks, EccentricAndInclinedLoads) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    mQlimSurfVerify ecc = loaded(0.0, -10000.0, 2000.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(footing(), comb, ecc), FENNIC_DONE);
    EXPECT_NEAR(ecc.SurfData.getBr(), 2.1, 1e-12);
    EXPECT_NEAR(ecc.SurfData.getQL(), 0.5 * 1900.0 * 2.1 * ng35 / 1.4, 1e-4 * ecc.SurfData.getQL());

    mQlimSurfVerify inc = loaded(-2000.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(footing(), comb, inc), FENNIC_DONE);
    EXPECT_NEAR(inc.SurfData.getIg(), 0.512, 1e-12);
    EXPECT_NEAR(inc.SurfData.getQL(), 0.5 * 1900.0 * 2.5 * ng35 * 0.512 / 1.4, 1e-4 * inc.SurfData.getQL());
    EXPECT_EQ(inc.SurfData.getH(), 2000.0);
}

// A base inclined by α = 0.1 rad: the vertical force 10000 has, in the base frame, a normal
// part 10000·cos α and a tangential part 10000·sin α that pushes towards the heel (H = −998.3);
// the inclination factor takes its magnitude, iγ = (1 − 998.3/9950.0)³, and the base factor is
// bγ = (1 − α·tan φ)². The record then keeps the global components.
TEST(BearingChecks, InclinedBase) {
    FennicData d = footing();
    d.Wall.setGamma(0.1);
    mQlimSurfVerify r = loaded(0.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(d, fennic::fixtures::oneCombination(), r), FENNIC_DONE);
    const double q = 1.0 - 10000.0 * std::sin(0.1) / (10000.0 * std::cos(0.1));
    const double bg = std::pow(1.0 - 0.1 * std::tan(35.0 * pi / 180.0), 2);
    EXPECT_NEAR(r.SurfData.getIg(), q * q * q, 1e-12);
    EXPECT_NEAR(r.SurfData.getBg(), bg, 1e-12);
    EXPECT_NEAR(r.SurfData.getQL(), 0.5 * 1900.0 * 2.5 * ng35 * q * q * q * bg / 1.4,
                1e-4 * r.SurfData.getQL());
    EXPECT_EQ(r.SurfData.getH(), 0.0);
    EXPECT_EQ(r.SurfData.getV(), 10000.0);
    EXPECT_EQ(r.SurfData.getALPHA(), 0.1);
}

// Water at the base midpoint takes the submerged unit weight 2100 − 1000 under the base.
TEST(BearingChecks, WaterAtTheBase) {
    FennicData d = footing();
    d.setHasFalda(true);
    d.setZFalda(3.4); // level 3.4 − 3.4 = 0
    mQlimSurfVerify r = loaded(0.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(d, fennic::fixtures::oneCombination(), r), FENNIC_DONE);
    EXPECT_EQ(r.SurfData.getZF(), 0.0);
    EXPECT_NEAR(r.SurfData.getQL(), 0.5 * 1100.0 * 2.5 * ng35 / 1.4, 1e-4 * r.SurfData.getQL());
}

// Water 2 m above the ground in front of a base embedded 1 m: with buoyancy the limit pressure
// gains the water pressure 1000·3 (R0 = 1 here).
TEST(BearingChecks, WaterAboveTheGroundInFront) {
    FennicData d = footing();
    d.setHasFillValley(true);
    d.FillValley.Soil = fennic::fixtures::backfillSoil();
    d.FillValley.setQuota(1.0);
    d.setHasFalda(true);
    d.setZFalda(0.4); // level 3.0: 2 m above the fill's surface at 1.0
    mCombFramework comb = fennic::fixtures::oneCombination();
    comb.setR0(1.0);
    mQlimSurfVerify dry = loaded(0.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(d, comb, dry), FENNIC_DONE);
    EXPECT_EQ(dry.SurfData.getZF(), -3.0);
    d.Options.setBuoyancy(true);
    mQlimSurfVerify wet = loaded(0.0, -10000.0, 0.0);
    ASSERT_EQ(fennic::limLoadSurfVerExec(d, comb, wet), FENNIC_DONE);
    EXPECT_NEAR(wet.SurfData.getQL() - dry.SurfData.getQL(), 3000.0, 1e-6);
}

TEST(BearingChecks, FootingRefusals) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    // A formula set outside the table: 22, nothing computed.
    FennicData wrongSet = footing();
    wrongSet.Options.DesignCode = 3;
    mQlimSurfVerify r = loaded(0.0, -10000.0, 0.0);
    EXPECT_EQ(fennic::limLoadSurfVerExec(wrongSet, comb, r), FENNIC_ERR_SHALLOW_CAPACITY);
    EXPECT_EQ(r.SurfData.getQL(), 0.0);
    EXPECT_EQ(r.SurfData.getNq(), 1.0);
    EXPECT_EQ(r.getSF(), 1000000.0);

    // R0 = 0: 57 after the limit pressure, which stays unreduced.
    mCombFramework noR0 = comb;
    noR0.setR0(0.0);
    mQlimSurfVerify r0 = loaded(0.0, -10000.0, 0.0);
    EXPECT_EQ(fennic::limLoadSurfVerExec(footing(), noR0, r0), FENNIC_ERR_FACTOR_BEARING);
    EXPECT_NEAR(r0.SurfData.getQL(), 0.5 * 1900.0 * 2.5 * ng35, 1e-4 * r0.SurfData.getQL());
    EXPECT_EQ(r0.getSF(), 1000000.0);
    EXPECT_FALSE(r0.getIsExecute());

    // No downward force on the base: 17, and no eccentricity is taken from N = 0.
    for (const double fy : {0.0, 500.0}) {
        mQlimSurfVerify up = loaded(-100.0, fy, 1000.0);
        EXPECT_EQ(fennic::limLoadSurfVerExec(footing(), comb, up), FENNIC_ERR_FOUNDATION_ECCENTRICITY) << fy;
        EXPECT_EQ(up.SurfData.getBr(), 0.0);
        EXPECT_FALSE(up.getIsExecute());
    }

    // A soil under the base with its shear modulus not set.
    FennicData noG = footing();
    noG.Layers[1].Soil.setG(-1.0);
    mQlimSurfVerify g = loaded(0.0, -10000.0, 0.0);
    EXPECT_EQ(fennic::limLoadSurfVerExec(noG, comb, g), FENNIC_ERR_INVALID_SOIL);
}

// Piles: two rows of 0.6 m bored piles 8 m long, at 0.5 and 2.0 from the toe (e = ±0.75,
// E = 1.125), one pile per row; 1 % to 1.9 % of Φ20 bars.
FennicData piled() {
    FennicData d = fennic::fixtures::smallWallData();
    mPile& p = d.Wall.Pile;
    p.setHASpile(true);
    p.setNpileFile(1);
    p.Material.Name = "Calcestruzzo pali";
    p.Material.setSweight(2500.0);
    mCriterionsPile& k = p.Criterion;
    k.Name = "Pali trivellati";
    k.setRck(300.0);
    k.setFyk(4500.0);
    k.setEc0(0.002);
    k.setEcu(0.0035);
    k.setEs(2100000.0);
    k.setGAMMAC(1.5);
    k.setGAMMAS(1.15);
    k.setALFACC(0.85);
    k.setCF(5.0);
    k.setStepArmatura(1);
    k.setD(20);
    k.setRAmin(0.5);
    k.setRAmax(1.9);
    k.setTecPalo(1);
    k.setEtaV(1.0);
    k.setEtaH(1.0);
    k.setValori(0);
    k.setCsi3(1.0);
    k.setCsi4(1.2);
    k.setDsw(10);
    k.setS(20.0);
    for (const double pos : {0.5, 2.0}) {
        mFilePile row;
        row.setPos(pos);
        row.setLength(8.0);
        row.setDiam(0.6);
        row.setAreaPalo(pi * 0.09);
        row.setWeightPalo(pi * 0.09 * 8.0 * 2500.0);
        p.Rows.push_back(row);
    }
    return d;
}

mQlimPileVerify pileLoads(double fx, double fy, double m) {
    mQlimPileVerify r;
    r.Actions.Resultant = FennicPoint{fx, fy};
    r.Actions.setM(m);
    return r;
}

// Shaft friction of a bored pile in the gravel (k 0.5, no water, no fill above the base):
// π·0.6·0.5·tan 35°·1900·8²/2; base: σt = 8·1900 with Kishida's 35 − 3 = 32°.
double gravelShaft() {
    return pi * 0.6 * 0.5 * std::tan(35.0 * pi / 180.0) * 1900.0 * 32.0;
}
double gravelBase() {
    return 8.0 * 1900.0 * fennic::utilityQlim::NqPile(8.0, 0.6, 32.0) * pi * 0.09;
}

TEST(BearingChecks, AxialForceOnTheRows) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    mQlimPileVerify r = pileLoads(-3000.0, -20000.0, 3000.0);
    ASSERT_EQ(fennic::limLoadVPileVerExec(piled(), comb, r), FENNIC_DONE);
    ASSERT_EQ(r.PileRows.size(), 2u);
    const double w = pi * 0.09 * 8.0 * 2500.0;
    const double rd = gravelShaft() / 1.15 + gravelBase() / 1.35;
    // Rows: N = 0.75·3000/1.125 + 10000 = 12000 and −0.75·3000/1.125 + 10000 = 8000.
    const double expectedN[] = {12000.0, 8000.0};
    for (int i = 0; i < 2; ++i) {
        const mFilePileVerify& row = r.PileRows[static_cast<std::size_t>(i)];
        const double nd = expectedN[i] + 1.3 * w;
        EXPECT_NEAR(row.VData.getN(), nd, 1e-9 * nd) << i;
        EXPECT_NEAR(row.getRd(), rd, 1e-6 * rd) << i;
        EXPECT_NEAR(row.getSF(), rd / nd, 1e-6) << i;
        EXPECT_NEAR(row.getPosRispG(), i == 0 ? 0.75 : -0.75, 1e-12);
        EXPECT_NEAR(row.VData.getS(), gravelShaft(), 1e-6 * gravelShaft());
    }
    EXPECT_NEAR(r.getSF(), rd / (12000.0 + 1.3 * w), 1e-6);
    EXPECT_TRUE(r.getIsExecute());
}

// Rows at 0.5 and 1.5 of the 2.5 base: their centroid 1.0 lies 0.25 off the midpoint about which
// M = 3000 is given. About the centroid Mg = 3000 − 20000·0.25 = −2000, arms ±0.5, Σarm² = 0.5:
// N = 10000 + (−2000)·0.5/0.5 = 8000 at 0.5 and 12000 at 1.5 (ΣN = 20000 = V; moment about the
// midpoint 8000·0.75 − 12000·0.25 = 3000 = M). Arms from the midpoint gave 13600 and 8800: the
// row at 1.5, which carries 12000, was checked for 8800.
TEST(BearingChecks, RowsOffTheMidpointTurnAboutTheirCentroid) {
    FennicData d = piled();
    d.Wall.Pile.Rows[1].setPos(1.5);
    mQlimPileVerify r = pileLoads(-3000.0, -20000.0, 3000.0);
    ASSERT_EQ(fennic::limLoadVPileVerExec(d, fennic::fixtures::oneCombination(), r), FENNIC_DONE);
    ASSERT_EQ(r.PileRows.size(), 2u);
    const double w = pi * 0.09 * 8.0 * 2500.0;
    const double expectedN[] = {8000.0, 12000.0};
    const double arms[] = {0.5, -0.5};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(r.PileRows[i].VData.getN(), expectedN[i] + 1.3 * w, 1e-9 * expectedN[i]) << i;
        EXPECT_NEAR(r.PileRows[i].getPosRispG(), arms[i], 1e-12) << i;
    }
}

// One row at the base midpoint: no eccentricity sum (E taken as 1), N = V/NpileFile whatever M.
TEST(BearingChecks, SingleRowAtTheMidpoint) {
    FennicData d = piled();
    d.Wall.Pile.Rows.resize(1);
    d.Wall.Pile.Rows[0].setPos(1.25);
    d.Wall.Pile.setNpileFile(2);
    mQlimPileVerify r = pileLoads(0.0, -20000.0, 5000.0);
    ASSERT_EQ(fennic::limLoadVPileVerExec(d, fennic::fixtures::oneCombination(), r), FENNIC_DONE);
    const double w = pi * 0.09 * 8.0 * 2500.0;
    EXPECT_NEAR(r.PileRows[0].VData.getN(), 10000.0 + 1.3 * w, 1e-9);
}

// A row in tension: the shaft alone over γst, the base resistance reported 0, the pile's weight
// with its favourable factor: SF = Rd/|N + W|.
TEST(BearingChecks, RowInTension) {
    mQlimPileVerify r = pileLoads(0.0, 20000.0, 0.0);
    ASSERT_EQ(fennic::limLoadVPileVerExec(piled(), fennic::fixtures::oneCombination(), r), FENNIC_DONE);
    const double w = pi * 0.09 * 8.0 * 2500.0;
    for (const mFilePileVerify& row : r.PileRows) {
        EXPECT_EQ(row.VData.getP(), 0.0);
        EXPECT_NEAR(row.getR(), gravelShaft() / 1.25, 1e-6 * gravelShaft());
        EXPECT_NEAR(row.getSF(), gravelShaft() / 1.25 / std::abs(-10000.0 + w), 1e-6);
    }
}

struct Refusal {
    const char* name;
    void (*spoil)(FennicData&, mCombFramework&);
    double fy; // vertical force: negative downwards
    FennicCode code;
};

TEST(BearingChecks, AxialRefusals) {
    const Refusal cases[] = {
        {"material", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Material.Name.clear(); }, -20000.0,
         FENNIC_ERR_INVALID_PILE_MATERIAL},
        {"no rows", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Rows.clear(); }, -20000.0,
         FENNIC_ERR_NO_PILES},
        {"no pile in a row", [](FennicData& d, mCombFramework&) { d.Wall.Pile.setNpileFile(0); }, -20000.0,
         FENNIC_ERR_NO_PILES},
        {"base factor", [](FennicData&, mCombFramework& c) { c.setGammaB(0.0); }, -20000.0,
         FENNIC_ERR_FACTOR_PILE_BASE},
        {"shaft factor", [](FennicData&, mCombFramework& c) { c.setGammaS(0.0); }, -20000.0,
         FENNIC_ERR_FACTOR_PILE_SHAFT},
        {"shaft factor in tension", [](FennicData&, mCombFramework& c) { c.setGammaST(0.0); }, 20000.0,
         FENNIC_ERR_FACTOR_PILE_SHAFT_TENSION},
        {"technology 3", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setTecPalo(3); },
         -20000.0, FENNIC_ERR_PILE_VERTICAL_CAPACITY},
        {"no correlation factor", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setCsi3(0.0); },
         -20000.0, FENNIC_ERR_INVALID_PILE_CRITERION},
        {"zero factor on φ", [](FennicData&, mCombFramework& c) { c.FactorPhi.setCoeffResistanceGEO(0.0); },
         -20000.0, FENNIC_ERR_FACTOR_FI_ZERO},
    };
    for (const Refusal& c : cases) {
        FennicData d = piled();
        mCombFramework comb = fennic::fixtures::oneCombination();
        c.spoil(d, comb);
        mQlimPileVerify r = pileLoads(0.0, c.fy, 0.0);
        EXPECT_EQ(fennic::limLoadVPileVerExec(d, comb, r), c.code) << c.name;
        EXPECT_TRUE(r.PileRows.empty()) << c.name;
        EXPECT_EQ(r.getSF(), 1000000.0) << c.name;
    }
    // A tension row does not need the compression factors, nor a compressed one the tension one.
    mCombFramework comb = fennic::fixtures::oneCombination();
    comb.setGammaB(0.0);
    mQlimPileVerify up = pileLoads(0.0, 20000.0, 0.0);
    EXPECT_EQ(fennic::limLoadVPileVerExec(piled(), comb, up), FENNIC_DONE);
}

// The safety factor of one row of the transverse check with n bars, by the record's own formula
// inputs: EtaH·(HL/γt)/ξ over the force per pile.
double transverseSF(const qlhpiledata& base, int bars, double hp) {
    qlhpiledata q = base;
    q.CritPile.setNtond(bars);
    EXPECT_EQ(fennic::qlhpile(q), FENNIC_DONE);
    return q.getHL() / 1.3 / hp;
}

TEST(BearingChecks, BarSearchStopsAtTheFirstCountThatPasses) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    // Ab = π·0.02²/4; Amin = 0.5 % of π·0.09 → 4.5 bars → 5; Amax = 1.9 % → 17.1 → 17.
    mQlimPileVerify probe = pileLoads(-1e9, -20000.0, 0.0);
    ASSERT_EQ(fennic::limLoadHPileVerExec(piled(), comb, probe), FENNIC_DONE);
    const mFilePileVerify& first = probe.PileRows[0];
    EXPECT_EQ(first.getNtmin(), 5);
    EXPECT_EQ(first.getNt(), 17); // nothing passes: every count up to 17 tried
    EXPECT_EQ(first.HData.CritPile.getNtond(), 17);
    EXPECT_EQ(first.HData.getH(), 1e9 / 2.0);
    EXPECT_EQ(first.HData.CritPile.getCfc(), 5.0);
    EXPECT_EQ(first.HData.CritPile.getSpcweight(), 2500.0);

    // A force per pile between the limit loads of 9 and 10 bars.
    const double hl9 = transverseSF(first.HData, 9, 1.0) * 1.3;
    const double hl10 = transverseSF(first.HData, 10, 1.0) * 1.3;
    ASSERT_LT(hl9, hl10);
    const double hp = 0.5 * (hl9 + hl10) / 1.3;
    mQlimPileVerify r = pileLoads(-2.0 * hp, -20000.0, 0.0);
    ASSERT_EQ(fennic::limLoadHPileVerExec(piled(), comb, r), FENNIC_DONE);
    EXPECT_EQ(r.PileRows[0].getNt(), 10);
    for (const mFilePileVerify& row : r.PileRows) {
        int expected = 5;
        while (expected <= 17 && transverseSF(row.HData, expected, hp) < 1.0) {
            ++expected;
        }
        EXPECT_EQ(row.getNt(), expected);
        EXPECT_EQ(row.HData.CritPile.getNtond(), expected);
        EXPECT_GE(row.getSF(), 1.0);
        EXPECT_NEAR(row.getRd(), row.HData.getHL() / 1.3, 1e-9 * row.getRd());
    }
}

TEST(BearingChecks, BarSearchRanges) {
    const mCombFramework comb = fennic::fixtures::oneCombination();
    // Equal percentages: exactly one count, floor(Amax/Ab) = floor(17.1) = 17.
    FennicData one = piled();
    one.Wall.Pile.Criterion.setRAmin(1.9);
    mQlimPileVerify r = pileLoads(-1e9, -20000.0, 0.0);
    ASSERT_EQ(fennic::limLoadHPileVerExec(one, comb, r), FENNIC_DONE);
    EXPECT_EQ(r.PileRows[0].getNtmin(), 17);
    EXPECT_EQ(r.PileRows[0].getNt(), 17);
    EXPECT_GT(r.PileRows[0].getR(), 0.0);

    // 1.45 % to 1.55 %: 13.05 to 13.95 bars, no whole count between: none tried, SF 0.
    FennicData none = piled();
    none.Wall.Pile.Criterion.setRAmin(1.45);
    none.Wall.Pile.Criterion.setRAmax(1.55);
    mQlimPileVerify e = pileLoads(-1000.0, -20000.0, 0.0);
    ASSERT_EQ(fennic::limLoadHPileVerExec(none, comb, e), FENNIC_DONE);
    const mFilePileVerify& row = e.PileRows[0];
    EXPECT_EQ(row.getNtmin(), 14);
    EXPECT_EQ(row.getNt(), 13);
    EXPECT_EQ(row.getSF(), 0.0);
    EXPECT_EQ(row.getR(), 0.0);
    EXPECT_EQ(row.getRd(), 0.0);
    EXPECT_EQ(e.getSF(), 0.0);
}

TEST(BearingChecks, TransverseRefusals) {
    const Refusal cases[] = {
        {"material", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Material.setSweight(-1.0); }, -20000.0,
         FENNIC_ERR_INVALID_PILE_MATERIAL},
        {"criteria", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setRck(-1.0); }, -20000.0,
         FENNIC_ERR_INVALID_PILE_CRITERION},
        {"bar diameter 0", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setD(0); }, -20000.0,
         FENNIC_ERR_INVALID_PILE_CRITERION},
        {"steel factor 0", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setGAMMAS(0.0); },
         -20000.0, FENNIC_ERR_INVALID_PILE_CRITERION},
        {"concrete factor 0", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setGAMMAC(0.0); },
         -20000.0, FENNIC_ERR_INVALID_PILE_CRITERION},
        {"technology 3", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setTecPalo(3); },
         -20000.0, FENNIC_ERR_INVALID_PILE_CRITERION},
        {"no correlation factor",
         [](FennicData& d, mCombFramework&) {
             d.Wall.Pile.Criterion.setValori(1);
             d.Wall.Pile.Criterion.setCsi4(0.0);
         },
         -20000.0, FENNIC_ERR_INVALID_PILE_CRITERION},
        {"no rows", [](FennicData& d, mCombFramework&) { d.Wall.Pile.Rows.clear(); }, -20000.0,
         FENNIC_ERR_NO_PILES},
        {"least reinforcement above the greatest",
         [](FennicData& d, mCombFramework&) { d.Wall.Pile.Criterion.setRAmin(2.0); }, -20000.0,
         FENNIC_ERR_REINFORCEMENT_RATIO},
        {"transverse factor", [](FennicData&, mCombFramework& c) { c.setGammaT(0.0); }, -20000.0,
         FENNIC_ERR_FACTOR_PILE_TRANSVERSE},
    };
    for (const Refusal& c : cases) {
        FennicData d = piled();
        mCombFramework comb = fennic::fixtures::oneCombination();
        c.spoil(d, comb);
        mQlimPileVerify r = pileLoads(-3000.0, c.fy, 0.0);
        EXPECT_EQ(fennic::limLoadHPileVerExec(d, comb, r), c.code) << c.name;
        EXPECT_TRUE(r.PileRows.empty()) << c.name;
    }
}

// A bar-count step of 0 would never end the search: refused at once. The check runs on a thread
// of its own so that a search that does not end fails the test instead of hanging it.
TEST(BearingChecks, BarCountStepZeroIsRefusedAtOnce) {
    FennicData d = piled();
    d.Wall.Pile.Criterion.setStepArmatura(0);
    d.Wall.Pile.Criterion.setRAmax(1.0e6); // a search that could run for ever
    auto run = std::async(std::launch::async, [d] {
        mQlimPileVerify r = pileLoads(-1e9, -20000.0, 0.0);
        return fennic::limLoadHPileVerExec(d, fennic::fixtures::oneCombination(), r);
    });
    if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the bar search did not end";
        std::_Exit(1);
    }
    EXPECT_EQ(run.get(), FENNIC_ERR_INVALID_PILE_CRITERION);
}

} // namespace
