// The serviceability checks of stem and foundation on the small test wall, with action diagrams
// and a designed reinforcement set by hand: the stress limits of EN 1992-1-1 7.2 (0.6 fck and
// 0.8 fyk for the rare combination, 0.45 fck for the quasi-permanent one), a cracked base section
// worked out by hand, the sections' bars and spacings, and the verdicts and error codes.

#include "engine/cantilever/service/ServiceChecks.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double pi = std::acos(-1.0);
const double as5phi16 = 5.0 * pi * 16.0 * 16.0 / 4.0;
// The stem element of the small wall runs from (0.75, 3.4) to (0.7, 0.4).
const double stemLength = std::sqrt(0.05 * 0.05 + 3.0 * 3.0);

template <class Criterion> void serviceCriteria(Criterion& c) {
    c.setFceff(26.0); // 2.6 MPa
    c.setAlfac(15.0);
    c.setBetac(1.0);
    c.setCoeffKt(0.6);
    c.setCoeffK1(0.8);
    c.setAutocalcwmax(true);
    c.setClassesp(0); // X0
    c.setAutocalclimtens(true);
    c.setEscludiverificasls(false);
    c.setEscludilimstatotensione(false);
    c.setEcludicontrollofessurazione(false);
}

// The small wall (C25/30: fck = 0.83 · 30 = 24.9 MPa, fyk 450 MPa, cover 4 cm) with the
// serviceability criteria of both parts, design code 0.
FennicData serviceWall() {
    FennicData d = fennic::fixtures::smallWallData();
    serviceCriteria(d.Wall.StemCriterion);
    serviceCriteria(d.Wall.FoundationCriterion);
    d.Options.DesignCode = 0;
    return d;
}

// Φ16 at 20 cm on both faces of the stem and in both slab layers.
mReinforcements designed() {
    mReinforcements r;
    r.Stem.setFibaseMonte(16);
    r.Stem.setFibaseValle(16);
    r.Stem.setIntbase(20.0);
    r.Foundation.setFiSup(16);
    r.Foundation.setFiInf(16);
    r.Foundation.setInter(20.0);
    r.setIsCdExecute(true);
    return r;
}

// Diagrams with a constant axial force and moment along the stem, heel and toe (daN, daN·m).
void setDiagrams(mStrVerify& v, double n, double m) {
    v.StemDiagrams.Abscissae = {0.0, 1.5, stemLength};
    v.StemDiagrams.N = {n, n, n};
    v.StemDiagrams.M = {m, m, m};
    v.StemDiagrams.V = {0.0, 0.0, 0.0};
    v.FondDiagrams.Heel.Abscissae = {0.0, 1.6};
    v.FondDiagrams.Heel.N = {0.0, 0.0};
    v.FondDiagrams.Heel.M = {m, m};
    v.FondDiagrams.Tip.Abscissae = {0.0, 0.5};
    v.FondDiagrams.Tip.N = {0.0, 0.0};
    v.FondDiagrams.Tip.M = {m, m};
    v.setIsExecute(true);
}

mCombResults serviceEntry(double n, double m) {
    mCombResults r;
    setDiagrams(r.CrackVerify.StrVerify, n, m);
    setDiagrams(r.StressLimVerify.StrVerify, n, m);
    return r;
}

TEST(StressLimitation, Limits) {
    const double fck = 24.9, fyk = 450.0;
    mStressLimitation rare;
    ASSERT_EQ(fennic::getStressLimitation(2, fck, fyk, mStressLimitationSet{}, rare), FENNIC_DONE);
    EXPECT_NEAR(rare.getSigmaC_lim(), 14.94, 1e-12); // 0.6 fck
    EXPECT_NEAR(rare.getSigmaS_lim(), 360.0, 1e-12); // 0.8 fyk
    mStressLimitation quasi;
    quasi.setSigmaS_lim(7.0);
    ASSERT_EQ(fennic::getStressLimitation(4, fck, fyk, mStressLimitationSet{}, quasi), FENNIC_DONE);
    EXPECT_NEAR(quasi.getSigmaC_lim(), 11.205, 1e-12); // 0.45 fck
    EXPECT_EQ(quasi.getSigmaS_lim(), 7.0);
    mStressLimitationSet reduced;
    reduced.setReduction(0.8);
    ASSERT_EQ(fennic::getStressLimitation(2, fck, fyk, reduced, rare), FENNIC_DONE);
    EXPECT_NEAR(rare.getSigmaC_lim(), 0.8 * 14.94, 1e-12);
    for (const int type : {1, 3, 0}) {
        mStressLimitation l;
        EXPECT_EQ(fennic::getStressLimitation(type, fck, fyk, mStressLimitationSet{}, l),
                  FENNIC_ERR_NO_RARE_COMBINATION);
        EXPECT_EQ(l.getSigmaC_lim(), 0.0);
    }
}

// The base section of the stem, M = −10000 daN·m = −1e8 N·mm (above the cracking moment, about
// Fcteff B H²/6 = 6.9e7): cracked, both faces 5Φ16, H 400, a 40. Turned, the top bars are in
// tension: B x²/2 + n As (x − a) = n As (H − a − x): 500 x² + 30159.3 x − 6031858 = 0, x = 83.74;
// I = B x³/3 + n As ((x − a)² + (H − a − x)²) = 1.37546e9; σc = M x / I = 6.088 MPa,
// σs = n M (H − a − x)/I = 301.27 MPa. Rare: Sf = min(14.94/6.088, 360/301.27) = min(2.454, 1.195).
// The head, 300 thick: 500 x² + 30159.3 x − 4523893 = 0, x = 69.63, σc = 10.357, σs = 424.77:
// Sf = min(1.443, 0.8475), so the stem is not satisfied.
TEST(StressLimVerExec, RareChecksConcreteAndSteel) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(2, d, reinf.Stem, entry), FENNIC_STRESS_STEM_NOT_SATISFIED);
    const mStemStressLimVerify& stem = entry.StressLimVerify.Stem;
    EXPECT_TRUE(stem.getIsExecute());
    EXPECT_NEAR(stem.Limits.getSigmaC_lim(), 14.94, 1e-9);
    EXPECT_NEAR(stem.Limits.getSigmaS_lim(), 360.0, 1e-9);
    ASSERT_EQ(stem.Sections.size(), 11u);
    const mStressLimResults& base = stem.Sections.back();
    EXPECT_NEAR(base.getX(), stemLength, 1e-12);
    EXPECT_NEAR(base.Geometry.getH(), 400.0, 0.01);
    EXPECT_EQ(base.Geometry.getB(), 1000.0);
    EXPECT_EQ(base.Geometry.getC(), 40.0);
    EXPECT_NEAR(base.Geometry.getAs(), as5phi16, 1e-9);
    EXPECT_NEAR(base.Geometry.getBeta(), 1.0, 1e-12);
    EXPECT_TRUE(base.CrackState.getIsCracked());
    EXPECT_NEAR(base.StressState.getYn(), 83.74, 0.02);
    EXPECT_NEAR(base.getSf(), 360.0 / 301.27, 0.002);
    EXPECT_NEAR(base.Stresses.getM(), -10000.0, 1e-9);
    EXPECT_EQ(stem.Sections.front().getX(), 0.0);
    EXPECT_NEAR(stem.Sections.front().getSf(), 0.8475, 0.0005);
    // The stem thickens downwards: the factor grows from the head to the base.
    for (std::size_t i = 1; i < stem.Sections.size(); ++i) {
        EXPECT_GT(stem.Sections[i].getSf(), stem.Sections[i - 1].getSf());
    }
}

// Quasi-permanent: concrete only, 0.45 fck: Sf = 11.205/6.088 = 1.840 at the base and
// 11.205/10.357 = 1.082 at the head: satisfied, although the steel of the head is above 0.8 fyk.
TEST(StressLimVerExec, QuasiPermanentChecksConcreteOnly) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(4, d, reinf.Stem, entry), FENNIC_STRESS_STEM_SATISFIED);
    const mStressLimResults& base = entry.StressLimVerify.Stem.Sections.back();
    EXPECT_NEAR(base.getSf(), 11.205 / 6.088, 0.002);
    EXPECT_NEAR(entry.StressLimVerify.Stem.Sections.front().getSf(), 11.205 / 10.357, 0.002);
    EXPECT_NEAR(entry.StressLimVerify.Stem.Limits.getSigmaS_lim(), 0.0, 0.0);
}

// A section wholly in tension has no compressed concrete: the concrete factor is 1000, and a
// quasi-permanent combination does not look at the steel. N 1.5e6 N is beyond the uniform
// cracking force Fcteff B H = 1.04e6 of the base.
TEST(StressLimVerExec, ConcreteInTension) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(150000.0, 1.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(4, d, reinf.Stem, entry), FENNIC_STRESS_STEM_SATISFIED);
    for (const mStressLimResults& s : entry.StressLimVerify.Stem.Sections) {
        EXPECT_LT(s.StressState.getYn(), 0.0);
        EXPECT_EQ(s.getSf(), 1000.0);
    }
    // Rare: the cracked section's bars carry N/2 each; the steel governs, 360 MPa over
    // 1.5e6/(2 As) = 746.0 MPa.
    mCombResults rare = serviceEntry(150000.0, 1.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(2, d, reinf.Stem, rare), FENNIC_STRESS_STEM_NOT_SATISFIED);
    EXPECT_NEAR(rare.StressLimVerify.Stem.Sections.back().getSf(), 0.48255, 1e-4);
}

TEST(StressLimVerExec, UserLimits) {
    FennicData d = serviceWall();
    d.Wall.StemCriterion.setAutocalclimtens(false);
    d.Wall.StemCriterion.ConcreteStressLimits = {{2, 12.0}, {4, 12.0}};
    d.Wall.StemCriterion.SteelStressLimits = {{4, 300.0}};
    mReinforcements reinf = designed();
    // No steel limit for the rare combination: 108, nothing recorded.
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(2, d, reinf.Stem, entry), FENNIC_ERR_USER_STRESS_LIMITS);
    EXPECT_TRUE(entry.StressLimVerify.Stem.Sections.empty());
    EXPECT_FALSE(entry.StressLimVerify.Stem.getIsExecute());
    // Quasi-permanent needs only the concrete limit, taken as MPa: 12/6.088 at the base.
    EXPECT_EQ(fennic::stemStressLimVerExec(4, d, reinf.Stem, entry), FENNIC_STRESS_STEM_SATISFIED);
    EXPECT_NEAR(entry.StressLimVerify.Stem.Sections.back().getSf(), 12.0 / 6.088, 0.002);
    // No concrete limit: 108.
    d.Wall.StemCriterion.ConcreteStressLimits = {{2, 12.0}};
    mCombResults other = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stemStressLimVerExec(4, d, reinf.Stem, other), FENNIC_ERR_USER_STRESS_LIMITS);
    // A limit the stresses exceed: not satisfied.
    d.Wall.StemCriterion.ConcreteStressLimits = {{4, 2.0}};
    EXPECT_EQ(fennic::stemStressLimVerExec(4, d, reinf.Stem, other), FENNIC_STRESS_STEM_NOT_SATISFIED);
}

TEST(ServicePhases, FrequentCombination) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stressLimVerExec(3, d, entry, reinf), FENNIC_ERR_NO_RARE_COMBINATION);
    EXPECT_FALSE(reinf.getIsVerExecute());
    const FennicCode crack = fennic::crackVerExec(3, d, entry, reinf);
    EXPECT_TRUE(crack == FENNIC_CRACK_SATISFIED || crack == FENNIC_CRACK_NOT_SATISFIED ||
                crack == FENNIC_CRACK_FOUNDATION_ONLY_NOT_SATISFIED || crack == FENNIC_CRACK_STEM_ONLY_NOT_SATISFIED)
        << crack;
    EXPECT_TRUE(entry.CrackVerify.Stem.getIsExecute());
    EXPECT_TRUE(entry.CrackVerify.Fond.getIsExecute());
    EXPECT_EQ(entry.CrackVerify.Stem.getWmax(), 0.4); // code 0, frequent, X0
    EXPECT_EQ(entry.CrackVerify.Stem.Sections.size(), 11u);
    EXPECT_EQ(entry.CrackVerify.Fond.HeelSections.size(), 11u);
    EXPECT_EQ(entry.CrackVerify.Fond.TipSections.size(), 11u);
    // A rare combination has no crack-width limit.
    mCombResults rare = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::crackVerExec(2, d, rare, reinf), FENNIC_ERR_NO_FREQUENT_COMBINATION);
}

// The crack width of the cracked base section of the stem under M = −1e8 N·mm, by EN 1992-1-1
// 7.3.4 with n = 15 (x = 83.74, σs = 301.27 as above): hc,ef = min(2.5 · 40, (400 − 83.74)/3,
// 200) = 100; ρ = 1005.31/100000 = 0.0100531; εsm − εcm = max(0.6 · 301.27/210000 = 8.608e-4,
// (301.27 − 0.6 · 2.6/ρ · (1 + 15 ρ))/210000 = 6.20e-4) = 8.608e-4; c = 40 − 8 = 32;
// 5 (c + 8) = 200 ≥ 200: sr,max = 3.4 · 32 + 0.8 · 0.5 · 0.425 · 16/ρ = 108.8 + 270.57 = 379.37;
// wk = 0.32655 mm; quasi-permanent, code 0, X0: wmax 0.3, Sf = 0.3/0.32655 = 0.9187.
TEST(CrackVerExec, BaseSectionByHand) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stemCrackVerExec(4, d, reinf.Stem, entry), FENNIC_CRACK_STEM_NOT_SATISFIED);
    const mStemCrackVerify& stem = entry.CrackVerify.Stem;
    EXPECT_EQ(stem.getWmax(), 0.3);
    const mCrackResults& base = stem.Sections.back();
    ASSERT_TRUE(base.Control.CrackState.getIsCracked());
    EXPECT_EQ(base.Geometry.getFieq(), 16.0);
    EXPECT_NEAR(base.Geometry.getAsTesa(), as5phi16, 1e-9);
    EXPECT_EQ(base.Geometry.getSpacing(), 200.0);
    EXPECT_NEAR(base.Control.getEm(), 8.608e-4, 2e-7);
    EXPECT_NEAR(base.Control.getSrmax(), 379.37, 0.05);
    EXPECT_NEAR(base.Control.getWk(), 0.32655, 2e-4);
    EXPECT_NEAR(base.getSf(), 0.3 / 0.32655, 0.001);
    // The crack-state record keeps the domain; the cracking actions stay zero.
    EXPECT_FALSE(base.Control.CrackState.Domain.empty());
    EXPECT_EQ(base.Control.CrackState.Stresses.getM(), 0.0);
}

// Uncracked sections keep Sf 0 and no crack width.
TEST(CrackVerExec, UncrackedSections) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -100.0);
    EXPECT_EQ(fennic::stemCrackVerExec(4, d, reinf.Stem, entry), FENNIC_CRACK_STEM_SATISFIED);
    for (const mCrackResults& s : entry.CrackVerify.Stem.Sections) {
        EXPECT_FALSE(s.Control.CrackState.getIsCracked());
        EXPECT_EQ(s.getSf(), 0.0);
        EXPECT_EQ(s.Control.getWk(), 0.0);
    }
}

// Starter bars Φ16 at 20 cm, 1.0 m long: at the sections closer to the base than 1.0 − 0.4 m the
// crack section counts n + nm = 5 + 5 bars in the 1000 mm width, spaced 100; elsewhere 200.
TEST(CrackVerExec, StarterBarsSpacing) {
    FennicData d = serviceWall();
    d.Wall.StemCriterion.setWithmonc(true);
    mReinforcements reinf = designed();
    reinf.Stem.setFimonc(16);
    reinf.Stem.setIntmonc(20.0);
    reinf.Stem.setLnMonc(1.0);
    mCombResults entry = serviceEntry(0.0, -100.0);
    fennic::stemCrackVerExec(4, d, reinf.Stem, entry);
    ASSERT_EQ(entry.CrackVerify.Stem.Sections.size(), 11u);
    for (const mCrackResults& s : entry.CrackVerify.Stem.Sections) {
        const bool starters = s.getX() > stemLength - 0.6;
        EXPECT_EQ(s.Geometry.getSpacing(), starters ? 100.0 : 200.0) << s.getX();
        EXPECT_NEAR(s.Geometry.getAs(), (starters ? 2.0 : 1.0) * as5phi16, 1e-9) << s.getX();
        EXPECT_NEAR(s.Geometry.getBeta() * as5phi16, as5phi16, 1e-9);
    }
    // The stress check puts the starter bars with the upstream (top) layer.
    fennic::stemStressLimVerExec(4, d, reinf.Stem, entry);
    const mStressLimResults& base = entry.StressLimVerify.Stem.Sections.back();
    EXPECT_NEAR(base.Geometry.getAs(), as5phi16, 1e-9);
    EXPECT_NEAR(base.Geometry.getBeta(), 2.0, 1e-12);
    // Starter bars longer than the stem: 29.
    reinf.Stem.setLnMonc(4.0);
    mCombResults other = serviceEntry(0.0, -100.0);
    EXPECT_EQ(fennic::stemCrackVerExec(4, d, reinf.Stem, other), FENNIC_ERR_STARTER_BARS_LENGTH);
}

// The foundation sections: vertical cuts 400 deep; the heel's bottom layer is the slab's top bars.
TEST(FondChecks, SectionsAndLayers) {
    const FennicData d = serviceWall();
    mReinforcements reinf = designed();
    reinf.Foundation.setFiSup(20);
    mCombResults entry = serviceEntry(0.0, -100.0);
    EXPECT_EQ(fennic::fondStressLimVerExec(4, d, reinf.Foundation, entry), FENNIC_STRESS_FOUNDATION_SATISFIED);
    const mFondStressLimVerify& fond = entry.StressLimVerify.Fond;
    ASSERT_EQ(fond.HeelSections.size(), 11u);
    ASSERT_EQ(fond.TipSections.size(), 11u);
    const double as5phi20 = 5.0 * pi * 400.0 / 4.0;
    for (const mStressLimResults& s : fond.HeelSections) {
        EXPECT_NEAR(s.Geometry.getH(), 400.0, 1e-6);
        EXPECT_NEAR(s.Geometry.getAs(), as5phi20, 1e-9);
        EXPECT_NEAR(s.Geometry.getBeta(), as5phi16 / as5phi20, 1e-12);
    }
    EXPECT_NEAR(fond.TipSections.front().Geometry.getAs(), as5phi16, 1e-9);
    EXPECT_NEAR(fond.TipSections.back().getX(), 0.5, 1e-12);
}

TEST(FondChecks, WallWithoutHeelAndToe) {
    FennicData d = serviceWall();
    d.Wall.setLheel(0.0);
    d.Wall.setLtip(0.0);
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::fondCrackVerExec(4, d, reinf.Foundation, entry), FENNIC_CRACK_FOUNDATION_SATISFIED);
    EXPECT_EQ(fennic::fondStressLimVerExec(4, d, reinf.Foundation, entry), FENNIC_STRESS_FOUNDATION_SATISFIED);
    EXPECT_TRUE(entry.CrackVerify.Fond.getIsExecute());
    EXPECT_TRUE(entry.StressLimVerify.Fond.getIsExecute());
    EXPECT_TRUE(entry.CrackVerify.Fond.HeelSections.empty());
    EXPECT_TRUE(entry.StressLimVerify.Fond.TipSections.empty());
}

TEST(ServicePhases, Verdicts) {
    struct Case {
        bool stemExcluded, fondExcluded;
        double stemLimit, fondLimit; // user crack-width limits of the quasi-permanent combination
        FennicCode crack;
    };
    // At M = −1e8 N·mm the widths are about 0.33 mm at the stem base and larger in the thinner
    // sections; a limit of 10 mm is met everywhere and one of 0.01 mm nowhere.
    const Case cases[] = {
        {false, false, 10.0, 10.0, FENNIC_CRACK_SATISFIED},
        {false, false, 10.0, 0.01, FENNIC_CRACK_FOUNDATION_ONLY_NOT_SATISFIED},
        {false, false, 0.01, 10.0, FENNIC_CRACK_STEM_ONLY_NOT_SATISFIED},
        {false, false, 0.01, 0.01, FENNIC_CRACK_NOT_SATISFIED},
        {true, false, 10.0, 0.01, FENNIC_CRACK_FOUNDATION_NOT_SATISFIED},
        {false, true, 0.01, 10.0, FENNIC_CRACK_STEM_NOT_SATISFIED},
        {true, true, 10.0, 10.0, FENNIC_CHECK_DISABLED},
    };
    for (const Case& c : cases) {
        FennicData d = serviceWall();
        d.Wall.StemCriterion.setAutocalcwmax(false);
        d.Wall.FoundationCriterion.setAutocalcwmax(false);
        d.Wall.StemCriterion.CrackLimits = {{4, c.stemLimit}};
        d.Wall.FoundationCriterion.CrackLimits = {{4, c.fondLimit}};
        d.Wall.StemCriterion.setEcludicontrollofessurazione(c.stemExcluded);
        d.Wall.FoundationCriterion.setEscludiverificasls(c.fondExcluded);
        mReinforcements reinf = designed();
        mCombResults entry = serviceEntry(0.0, -10000.0);
        EXPECT_EQ(fennic::crackVerExec(4, d, entry, reinf), c.crack) << c.stemLimit << " " << c.fondLimit;
        EXPECT_EQ(entry.CrackVerify.Stem.getIsExecute(), !c.stemExcluded);
        EXPECT_EQ(entry.CrackVerify.Fond.getIsExecute(), !c.fondExcluded);
    }
}

// At M = −7000 daN·m the stresses are 0.7 times those above: the stem head's rare factor is
// 0.8475/0.7 = 1.21 and the foundation's (400 deep everywhere) 1.195/0.7 = 1.71.
TEST(ServicePhases, StressVerdictsAndExclusion) {
    FennicData d = serviceWall();
    mReinforcements reinf = designed();
    mCombResults entry = serviceEntry(0.0, -7000.0);
    EXPECT_EQ(fennic::stressLimVerExec(2, d, entry, reinf), FENNIC_SERVICE_SATISFIED);
    EXPECT_TRUE(reinf.getIsVerExecute());
    // Rare with user limits the foundation misses.
    d.Wall.FoundationCriterion.setAutocalclimtens(false);
    d.Wall.FoundationCriterion.ConcreteStressLimits = {{2, 0.1}};
    d.Wall.FoundationCriterion.SteelStressLimits = {{2, 0.1}};
    mCombResults second = serviceEntry(0.0, -7000.0);
    EXPECT_EQ(fennic::stressLimVerExec(2, d, second, reinf), FENNIC_STRESS_FOUNDATION_ONLY_NOT_SATISFIED);
    // Both parts left out: 101, and the progress steps are still reported.
    d.Wall.StemCriterion.setEscludilimstatotensione(true);
    d.Wall.FoundationCriterion.setEscludiverificasls(true);
    mReinforcements fresh = designed();
    mCombResults third = serviceEntry(0.0, -10000.0);
    EXPECT_EQ(fennic::stressLimVerExec(2, d, third, fresh), FENNIC_CHECK_DISABLED);
    EXPECT_FALSE(third.StressLimVerify.getIsExecute());
    EXPECT_TRUE(fresh.getIsVerExecute());
}

TEST(ServiceChecks, GeometryErrors) {
    mReinforcements reinf = designed();
    FennicData noStem = serviceWall();
    noStem.Wall.LineElements.erase(beamStem);
    mCombResults entry = serviceEntry(0.0, -100.0);
    EXPECT_EQ(fennic::stemCrackVerExec(4, noStem, reinf.Stem, entry), FENNIC_ERR_LINE_ELEMENT_MISSING);
    FennicData noOutline = serviceWall();
    noOutline.Wall.StemOutline.clear();
    EXPECT_EQ(fennic::stemStressLimVerExec(4, noOutline, reinf.Stem, entry), FENNIC_ERR_STEM_OUTLINE);
    EXPECT_EQ(fennic::fondStressLimVerExec(4, noOutline, reinf.Foundation, entry), FENNIC_ERR_STEM_OUTLINE);
    FennicData noHeel = serviceWall();
    noHeel.Wall.LineElements.erase(beamHeel);
    EXPECT_EQ(fennic::fondCrackVerExec(4, noHeel, reinf.Foundation, entry), FENNIC_ERR_LINE_ELEMENT_MISSING);
    FennicData farWall = serviceWall();
    farWall.Wall.WallOutline.clear();
    EXPECT_EQ(fennic::fondCrackVerExec(4, farWall, reinf.Foundation, entry), FENNIC_ERR_FOUNDATION_OUTLINE);
}

} // namespace
