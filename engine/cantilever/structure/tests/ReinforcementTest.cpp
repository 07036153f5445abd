// Envelopes, reinforcement design and the ultimate check of the designed bars. The design is
// checked against an outside capacity: the EN 1992-1-1 rectangular stress block for the
// parabola-rectangle concrete (α = 0.8095 of fcd over a depth x, resultant at 0.416·x from the
// compressed edge), the tension bars yielded, fcd = αcc·0.83·Rck/γc, fyd = fyk/γs.

#include "engine/cantilever/structure/Reinforcement.h"
#include "engine/cantilever/capacity/SectionCapacity.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/structure/DiagramExecutor.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

// The fixture with the backfill over the slab's heel end (see the foundation diagram tests: the
// foundation's thrust section crosses the slab there) and Φ16 base bars in the stem.
FennicData designData() {
    FennicData d = smallWallData();
    d.Layers[0].Boundary = {pt(0.9, 3.4), pt(15.9, 3.4), pt(15.9, 0.0), pt(2.2, 0.0),
                            pt(2.2, 0.4), pt(0.9, 0.4),  pt(0.9, 3.4)};
    d.Layers[0].Polygons = {d.Layers[0].Boundary};
    d.Wall.StemCriterion.setFibaseMonte(16);
    d.Wall.StemCriterion.setFibaseValle(16);
    d.Wall.StemCriterion.setFimonc(16);
    return d;
}

// The diagrams of one combination run into a fresh results root, then the envelopes.
mResults enveloped(const FennicData& d, const mCombFramework& comb) {
    mResults results;
    results.CombResults.resize(1);
    results.CombResults[0].resize(1);
    EXPECT_EQ(fennic::sollCombExec(0, d, comb, results.CombResults[0][0].StrVerify), FENNIC_DONE);
    EXPECT_EQ(fennic::envelopeExec(d, results), FENNIC_DONE);
    return results;
}

double barArea(int diameter) {
    return diameter * diameter * std::acos(-1.0) / 4.0;
}

// Outside capacity (daN·m) of a stem section of width B and depth H (mm) with n bars of diameter
// phi in tension at cover c (mm), for the axial force N (N, tension positive), about mid-depth.
double stressBlockMu(double B, double H, double c, int n, int phi, double N, const mCriterionsGroup& k) {
    const double fcd = k.getALFACC() * 0.83 * k.getRck() * 0.1 / k.getGAMMAC();
    const double fyd = k.getFyk() * 0.1 / k.getGAMMAS();
    const double T = n * barArea(phi) * fyd;
    const double C = T - N;
    const double x = C / (0.8095 * fcd * B);
    return (C * (H / 2.0 - 0.416 * x) + T * (H / 2.0 - c)) * 1e-4;
}

TEST(Envelope, MaximaNeverBelowZeroMinimaNeverAboveZero) {
    std::vector<double> mx, mn;
    fennic::envelope(true, {{50.0, 10.0}, {-30.0, 20.0}}, mx, mn);
    EXPECT_EQ(mx, (std::vector<double>{50.0, 20.0}));
    EXPECT_EQ(mn, (std::vector<double>{-30.0, 0.0}));
    fennic::envelope(true, {{50.0}, {20.0}}, mx, mn);
    EXPECT_EQ(mx, std::vector<double>{50.0});
    EXPECT_EQ(mn, std::vector<double>{0.0});
    // A false flag or no diagram leaves the outputs alone.
    fennic::envelope(false, {{-70.0}}, mx, mn);
    fennic::envelope(true, {}, mx, mn);
    EXPECT_EQ(mn, std::vector<double>{0.0});
}

TEST(EnvelopeExec, OnlyRunsWithDiagramsCountAndNoneGives56WithNothingDesigned) {
    mResults results;
    results.CombResults.resize(2);
    results.CombResults[0].resize(1);
    results.CombResults[1].resize(1);
    mStrVerify& done = results.CombResults[0][0].StrVerify;
    done.setIsExecute(true);
    done.StemDiagrams.Abscissae = {0.0, 1.0};
    done.StemDiagrams.N = {0.0, -10.0};
    done.StemDiagrams.M = {0.0, 50.0};
    done.StemDiagrams.V = {0.0, 5.0};
    mStrVerify& notDone = results.CombResults[1][0].StrVerify; // computed but not flagged
    notDone.StemDiagrams = done.StemDiagrams;
    notDone.StemDiagrams.M = {0.0, -30.0};
    const FennicData d = designData();
    ASSERT_EQ(fennic::envelopeExec(d, results), FENNIC_DONE);
    EXPECT_TRUE(results.Envelope.getIsExecute());
    EXPECT_EQ(results.Envelope.Stem.MMax, (std::vector<double>{0.0, 50.0}));
    EXPECT_EQ(results.Envelope.Stem.MMin, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(results.Envelope.Stem.NMin, (std::vector<double>{0.0, -10.0}));
    EXPECT_TRUE(results.Envelope.Heel.Abscissae.empty());

    // Run again without the flagged run: an envelope of an earlier call does not stay.
    results.CombResults.resize(1);
    results.CombResults[0][0].StrVerify.setIsExecute(false);
    EXPECT_EQ(fennic::envelopeExec(d, results), FENNIC_ERR_ENVELOPE);
    EXPECT_TRUE(results.Envelope.Stem.Abscissae.empty());

    mResults none;
    none.CombResults.resize(1);
    none.CombResults[0].resize(2);
    EXPECT_EQ(fennic::envelopeExec(d, none), FENNIC_ERR_ENVELOPE);
    EXPECT_FALSE(none.Envelope.getIsExecute());
    EXPECT_EQ(fennic::reinfDesignExec(d, none.Envelope, none.Reinforcements), FENNIC_ERR_ENVELOPE);
    EXPECT_FALSE(none.Reinforcements.getIsCdExecute());
    EXPECT_DOUBLE_EQ(none.Reinforcements.Stem.getIntbase(), 0.0);
}

TEST(RoundBarSpacing, TheLargestMultipleOfFiveNotAbove) {
    const double cases[][2] = {{23.7, 20.0},  {27.0, 25.0},  {25.0, 25.0},
                               {33.33, 30.0}, {16.67, 15.0}, {4.9, 0.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fennic::roundBarSpacing(c[0]), c[1]) << c[0];
    }
}

// A stem envelope of two stations with a root moment Mroot (no axial force), heel and toe
// envelopes with root moments Mheel and Mtoe.
mEnvelopeGroup handEnvelopes(double Mroot, double Mheel, double Mtoe) {
    mEnvelopeGroup env;
    auto fill = [](mEnvelopediagrams& e, double length, double M) {
        e.Abscissae = {0.0, length};
        e.NMax = {0.0, 0.0};
        e.NMin = {0.0, 0.0};
        e.MMax = {0.0, std::max(M, 0.0)};
        e.MMin = {0.0, std::min(M, 0.0)};
        e.VMax = {0.0, 0.0};
        e.VMin = {0.0, 0.0};
    };
    fill(env.Stem, 3.0 * std::hypot(0.05, 3.0) / 3.0, Mroot);
    fill(env.Heel, 1.6, Mheel);
    fill(env.Tip, 0.5, Mtoe);
    env.setIsExecute(true);
    return env;
}

TEST(ReinfDesignExec, TheTrialCountsRunFromThreeToSixInStepsOfStepArmatura) {
    // L = 1, IntMin 15, IntMax 40: counts ceil(100/40) = 3 … floor(100/15) = 6. A zero moment stops
    // at the first count (100/3 = 33.3 → 30); one no count can carry stops at the last, 6 with step
    // 1 (16.7 → 15), 5 with step 2 (3, 5: 20 → 20), 6 with step 3 (3, 6).
    struct Case {
        double M;
        int step;
        double spacing;
    };
    const Case cases[] = {{0.0, 1, 30.0}, {-1e9, 1, 15.0}, {-1e9, 2, 20.0}, {-1e9, 3, 15.0}};
    for (const Case& c : cases) {
        FennicData d = designData();
        d.Wall.StemCriterion.setStepArmatura(c.step);
        d.Wall.FoundationCriterion.setStepArmatura(c.step);
        mReinforcements r;
        ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(c.M, c.M, c.M), r), FENNIC_DONE)
            << c.M << " " << c.step;
        EXPECT_DOUBLE_EQ(r.Stem.getIntbase(), c.spacing) << c.M << " " << c.step;
        EXPECT_DOUBLE_EQ(r.Foundation.Heel.getInter(), c.spacing) << c.M << " " << c.step;
        EXPECT_DOUBLE_EQ(r.Foundation.Tip.getInter(), c.spacing) << c.M << " " << c.step;
        EXPECT_TRUE(r.getIsCdExecute());
    }
}

TEST(ReinfDesignExec, NoCountBelowTheTwoCornerBars) {
    // L = 0.3 with IntMax 40: ceil(30/40) = 1 bar, but every group has its two corner bars, so the
    // trials start at 2 (Nsup = Ninf = 0): a zero moment gives 30/2 = 15 cm, not 30/1 = 30.
    FennicData d = designData();
    d.Wall.setL(0.3);
    mReinforcements r;
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(0.0, 0.0, 0.0), r), FENNIC_DONE);
    EXPECT_DOUBLE_EQ(r.Stem.getIntbase(), 15.0);
    EXPECT_DOUBLE_EQ(r.Foundation.Heel.getInter(), 15.0);
}

TEST(ReinfDesignExec, TheDesignedCountIsTheLeastThatCarriesTheMomentForThreeStems) {
    // Three stems of the fixture: with Φ12 bars, with a surcharge three times as large, and with
    // Φ10 bars; each needs more than the least count.
    struct Case {
        const char* what;
        double surcharge;
        int phi;
    };
    const Case cases[] = {
        {"Φ12 bars", 1000.0, 12}, {"heavy surcharge", 3000.0, 16}, {"Φ10 bars", 1000.0, 10}};
    for (const Case& c : cases) {
        FennicData d = designData();
        d.Wall.StemCriterion.setFibaseMonte(c.phi);
        d.Wall.StemCriterion.setFibaseValle(c.phi);
        mCombFramework comb = oneCombination();
        comb.Conditions.front().UniformLoads.front().setQ(c.surcharge);
        const mResults results = enveloped(d, comb);
        mReinforcements r;
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(fennic::reinfDesignExec(d, results.Envelope, r), FENNIC_DONE) << c.what;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::cout << "design of the " << c.what << " stem and foundation: " << ms << " ms\n";

        // The design moment at the base: the envelope's root value of larger size.
        const mEnvelopediagrams& stem = results.Envelope.Stem;
        const double Md =
            std::fabs(stem.MMax.back()) > std::fabs(stem.MMin.back()) ? stem.MMax.back() : stem.MMin.back();
        const double Nd = stem.NMax.back() > 1e-6 ? stem.NMax.back() : stem.NMin.back();
        ASSERT_LT(Md, 0.0) << c.what; // the retained face in tension
        // Spacings 30, 25, 20, 15 belong to the counts 3, 4, 5, 6 (L = 1).
        const int designed = static_cast<int>(std::lround(100.0 / r.Stem.getIntbase() - 0.4));
        ASSERT_GE(designed, 3) << c.what;
        ASSERT_LE(designed, 6) << c.what;
        // The section at the base: 400 mm (the stem base 0.5 … 0.9), 1000 wide, cover 40.
        verSezRett s;
        const mCantElevCriterion& k = d.Wall.StemCriterion;
        s.setCfc(40.0);
        s.setRCK(30.0);
        s.setFYK(450.0);
        s.setEs(210000.0);
        s.setEC0(0.002);
        s.setECU(0.0035);
        s.setEYU(k.getEfu());
        s.setB(1000.0);
        s.setH(400.0);
        s.setN(Nd * 10.0);
        s.setFibreTeseInf(true);
        s.setFIsup(c.phi);
        s.setFIsupver(c.phi);
        s.setFIinf(c.phi);
        s.setFIinfver(c.phi);
        auto mu = [&](int n) {
            s.setNsup(n - 2);
            s.setNinf(n - 2);
            return fennic::MuSezRett(s);
        };
        EXPECT_GT(designed, 3) << c.what;
        if (designed < 6) {
            EXPECT_GE(mu(designed), std::fabs(Md)) << c.what;
            EXPECT_GE(stressBlockMu(1000.0, 400.0, 40.0, designed, c.phi, Nd * 10.0, k), 0.98 * std::fabs(Md))
                << c.what;
        }
        if (designed > 3) {
            EXPECT_LT(mu(designed - 1), std::fabs(Md)) << c.what;
            EXPECT_LT(stressBlockMu(1000.0, 400.0, 40.0, designed - 1, c.phi, Nd * 10.0, k),
                      1.02 * std::fabs(Md))
                << c.what;
        }
        EXPECT_NEAR(r.Stem.getSFjoint(), mu(designed) / std::fabs(Md), 1e-9) << c.what;
        std::cout << c.what << ": Md " << Md << " daN·m, " << designed << " bars, SF " << r.Stem.getSFjoint()
                  << ", spacing " << r.Stem.getIntbase() << " cm\n";
    }
}

TEST(ReinfDesignExec, ADesignAbscissaBeyondTheEnvelopeTakesItsLastValues) {
    // The stem envelope ends 0.01 short of the element's length: the base design reads the last
    // abscissa's moment, −5000, so its factor is that of the same section under −5000.
    mEnvelopeGroup shortEnv = handEnvelopes(-5000.0, 3000.0, -2000.0);
    shortEnv.Stem.Abscissae.back() -= 0.01;
    mReinforcements shorter, exact;
    ASSERT_EQ(fennic::reinfDesignExec(designData(), shortEnv, shorter), FENNIC_DONE);
    ASSERT_EQ(fennic::reinfDesignExec(designData(), handEnvelopes(-5000.0, 3000.0, -2000.0), exact),
              FENNIC_DONE);
    EXPECT_DOUBLE_EQ(shorter.Stem.getSFjoint(), exact.Stem.getSFjoint());
    EXPECT_DOUBLE_EQ(shorter.Stem.getIntbase(), exact.Stem.getIntbase());
}

TEST(ReinfDesignExec, WithoutStarterBarsTheirResultsStayZero) {
    FennicData d = designData();
    mReinforcements r;
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -2000.0), r), FENNIC_DONE);
    EXPECT_DOUBLE_EQ(r.Stem.getSFmiddle(), 0.0);
    EXPECT_DOUBLE_EQ(r.Stem.getLnMonc(), 0.0);
    EXPECT_DOUBLE_EQ(r.Stem.getIntmonc(), 0.0);
    EXPECT_EQ(r.Stem.getFibaseMonte(), 16);
    EXPECT_EQ(r.Foundation.getFiSup(), 14);

    // Starter bars 1.0 long: the base bars are designed 0.6 above the base and the starter bars
    // at the base.
    d.Wall.StemCriterion.setWithmonc(true);
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -2000.0), r), FENNIC_DONE);
    EXPECT_DOUBLE_EQ(r.Stem.getLnMonc(), 1.0);
    EXPECT_GT(r.Stem.getSFmiddle(), 0.0);
    EXPECT_GE(r.Stem.getIntmonc(), 15.0);
    EXPECT_LE(r.Stem.getIntmonc(), 40.0);
    // Starter bars longer than the stem: the design abscissa 3.0 − 4.6 lies below 0.41.
    d.Wall.StemCriterion.setLmonc(5.0);
    EXPECT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -2000.0), r),
              FENNIC_ERR_STARTER_BARS_LENGTH);
    EXPECT_FALSE(r.getIsCdExecute());
}

TEST(ReinfDesignExec, WithoutAHeelOnlyTheToeCountsAndEqualFactorsTakeTheHeel) {
    FennicData d = designData();
    d.Wall.setLheel(0.0);
    mReinforcements r;
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -3000.0), r), FENNIC_DONE);
    EXPECT_DOUBLE_EQ(r.Foundation.Heel.getSF(), 1000000.0);
    EXPECT_DOUBLE_EQ(r.Foundation.Heel.getInter(), 0.0);
    EXPECT_DOUBLE_EQ(r.Foundation.getSF(), r.Foundation.Tip.getSF());
    EXPECT_DOUBLE_EQ(r.Foundation.getInter(), r.Foundation.Tip.getInter());
    EXPECT_LT(r.Foundation.getSF(), 1000000.0);
    // The check then looks only at the toe.
    ASSERT_TRUE(r.getIsCdExecute());
    EXPECT_EQ(fennic::cantFondVerify(d, handEnvelopes(-5000.0, 3000.0, -3000.0), r.Foundation),
              FENNIC_STR_STEM_ONLY_NOT_SATISFIED); // 69: satisfied
    EXPECT_TRUE(r.Foundation.Heel.Sections.empty());
    EXPECT_EQ(r.Foundation.Tip.Sections.size(), 11u);

    // The same root moment on heel and toe of the same depth: equal factors, the heel's taken.
    d = designData();
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -3000.0), r), FENNIC_DONE);
    ASSERT_DOUBLE_EQ(r.Foundation.Heel.getSF(), r.Foundation.Tip.getSF());
    EXPECT_DOUBLE_EQ(r.Foundation.getInter(), r.Foundation.Heel.getInter());
    // A smaller heel moment: the toe governs.
    ASSERT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 1000.0, -3000.0), r), FENNIC_DONE);
    ASSERT_GT(r.Foundation.Heel.getSF(), r.Foundation.Tip.getSF());
    EXPECT_DOUBLE_EQ(r.Foundation.getSF(), r.Foundation.Tip.getSF());
}

// Reinforcement designed by hand: 20 cm everywhere (5 bars in 1 m).
mReinforcements handReinforcement() {
    mReinforcements r;
    r.Stem.setIntbase(20.0);
    r.Stem.setFibaseMonte(16);
    r.Stem.setFibaseValle(16);
    r.Foundation.setInter(20.0);
    r.Foundation.setFiSup(14);
    r.Foundation.setFiInf(14);
    r.setIsCdExecute(true);
    return r;
}

TEST(StrVerifyExec, ElevenSectionsPerElementCutJustInsideTheEnds) {
    const FennicData d = designData();
    mReinforcements r = handReinforcement();
    const mEnvelopeGroup env = handEnvelopes(-5000.0, 3000.0, -2000.0);
    fennic::strVerifyExec(d, env, r);
    ASSERT_EQ(r.Stem.Sections.size(), 11u);
    ASSERT_EQ(r.Foundation.Heel.Sections.size(), 11u);
    ASSERT_EQ(r.Foundation.Tip.Sections.size(), 11u);
    const double Lel = std::hypot(0.05, 3.0);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(r.Stem.Sections[i].getX(), Lel * i / 10.0, 1e-12) << i;
        EXPECT_NEAR(r.Foundation.Tip.Sections[i].getX(), 0.05 * i, 1e-12) << i;
        EXPECT_NEAR(r.Foundation.Tip.Sections[i].getAltezza(), 400.0, 1e-6) << i;
        EXPECT_DOUBLE_EQ(r.Foundation.Tip.Sections[i].getBase(), 1000.0);
        EXPECT_DOUBLE_EQ(r.Foundation.Tip.Sections[i].getCopriferro(), 4.0);
    }
    // The stem tapers from 0.3 at the head to 0.4 at the base (0.1 over 3 m): the head section is
    // cut 0.0001 along the element below the head, the root one 0.0001 above the root.
    const double dy = 0.0001 * 3.0 / Lel;
    EXPECT_NEAR(r.Stem.Sections.front().getAltezza(), (0.3 + 0.1 * dy / 3.0) * 1000.0, 1e-6);
    EXPECT_NEAR(r.Stem.Sections.back().getAltezza(), (0.4 - 0.1 * dy / 3.0) * 1000.0, 1e-6);
    // At the head no moment: both factors 1000.
    EXPECT_DOUBLE_EQ(r.Stem.Sections.front().getSfNeg(), 1000.0);
    EXPECT_DOUBLE_EQ(r.Stem.Sections.front().getSfPlus(), 1000.0);
    EXPECT_GT(r.Stem.Sections.back().getNAxisneg(), 0.0);
    EXPECT_TRUE(r.getIsVerExecute());
}

TEST(StrVerifyExec, TheCombinedVerdict) {
    // Small moments pass and huge ones fail, for the stem and for the foundation.
    struct Case {
        double stemM, fondM;
        FennicCode verdict;
    };
    const Case cases[] = {
        {-5000.0, -2000.0, FENNIC_STR_SATISFIED},             // 65
        {-5000.0, -1e8, FENNIC_STR_FOUNDATION_NOT_SATISFIED}, // 67: stem passes, foundation fails
        {-1e8, -2000.0, FENNIC_STR_STEM_ONLY_NOT_SATISFIED},  // 69: stem fails, foundation passes
        {-1e8, -1e8, FENNIC_STR_NOT_SATISFIED},               // 66
    };
    const FennicData d = designData();
    for (const Case& c : cases) {
        mReinforcements r = handReinforcement();
        EXPECT_EQ(fennic::strVerifyExec(d, handEnvelopes(c.stemM, c.fondM, c.fondM), r), c.verdict)
            << c.stemM << " " << c.fondM;
        EXPECT_TRUE(r.getIsVerExecute());
    }
}

TEST(ReinfDesignExec, EachFaultHasItsCode) {
    struct Case {
        const char* what;
        std::function<void(FennicData&)> change;
        FennicCode code;
    };
    const Case cases[] = {
        {"stem criteria not valid", [](FennicData& d) { d.Wall.StemCriterion.setRck(-1.0); },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"foundation criteria not valid", [](FennicData& d) { d.Wall.FoundationCriterion.setCF(-1.0); },
         FENNIC_ERR_INVALID_FOUNDATION_CRITERION},
        // A partial factor of 0 passes the criteria's own test but would divide the strength by 0.
        {"stem steel factor 0", [](FennicData& d) { d.Wall.StemCriterion.setGAMMAS(0.0); },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"stem concrete factor 0", [](FennicData& d) { d.Wall.StemCriterion.setGAMMAC(0.0); },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"foundation steel factor 0", [](FennicData& d) { d.Wall.FoundationCriterion.setGAMMAS(0.0); },
         FENNIC_ERR_INVALID_FOUNDATION_CRITERION},
        {"foundation concrete factor 0", [](FennicData& d) { d.Wall.FoundationCriterion.setGAMMAC(0.0); },
         FENNIC_ERR_INVALID_FOUNDATION_CRITERION},
        {"least stem spacing 4 cm", [](FennicData& d) { d.Wall.StemCriterion.setIntMin(4.0); },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"least starter-bar spacing 4 cm",
         [](FennicData& d) {
             d.Wall.StemCriterion.setWithmonc(true);
             d.Wall.StemCriterion.setIntMinmonc(4.0);
         },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"least foundation spacing 4 cm", [](FennicData& d) { d.Wall.FoundationCriterion.setIntMin(4.0); },
         FENNIC_ERR_INVALID_FOUNDATION_CRITERION},
        {"foundation count step 0", [](FennicData& d) { d.Wall.FoundationCriterion.setStepArmatura(0); },
         FENNIC_ERR_INVALID_FOUNDATION_CRITERION},
        {"greatest stem spacing 0", [](FennicData& d) { d.Wall.StemCriterion.setIntMax(0.0); },
         FENNIC_ERR_INVALID_STEM_CRITERION},
        {"no stem element", [](FennicData& d) { d.Wall.LineElements.erase(beamStem); },
         FENNIC_ERR_LINE_ELEMENT_MISSING},
        {"no stem outline", [](FennicData& d) { d.Wall.StemOutline.clear(); }, FENNIC_ERR_STEM_OUTLINE},
        {"stem element above the stem",
         [](FennicData& d) {
             mLineElement& e = d.Wall.LineElements[beamStem].back();
             e.Start = pt(0.75, 13.4);
             e.End = pt(0.7, 10.4);
         },
         FENNIC_ERR_RC_SECTION},
        {"stem spacings the wrong way",
         [](FennicData& d) {
             d.Wall.StemCriterion.setIntMin(30.0);
             d.Wall.StemCriterion.setIntMax(20.0);
         },
         FENNIC_ERR_STEM_BARS_SPACING},
        {"starter-bar spacings the wrong way",
         [](FennicData& d) {
             d.Wall.StemCriterion.setWithmonc(true);
             d.Wall.StemCriterion.setIntMinmonc(30.0);
             d.Wall.StemCriterion.setIntMaxmonc(20.0);
         },
         FENNIC_ERR_STARTER_BARS_SPACING},
        {"foundation spacings the wrong way",
         [](FennicData& d) {
             d.Wall.FoundationCriterion.setIntMin(30.0);
             d.Wall.FoundationCriterion.setIntMax(20.0);
         },
         FENNIC_ERR_FOUNDATION_BARS_SPACING},
    };
    for (const Case& c : cases) {
        FennicData d = designData();
        c.change(d);
        mReinforcements r;
        EXPECT_EQ(fennic::reinfDesignExec(d, handEnvelopes(-5000.0, 3000.0, -2000.0), r), c.code) << c.what;
        EXPECT_FALSE(r.getIsCdExecute()) << c.what;
    }
    // An envelope of one abscissa: 56.
    mEnvelopeGroup one = handEnvelopes(-5000.0, 3000.0, -2000.0);
    one.Stem.Abscissae.resize(1);
    mReinforcements r;
    EXPECT_EQ(fennic::reinfDesignExec(designData(), one, r), FENNIC_ERR_ENVELOPE);
}

TEST(ReinfDesignExec, ACountStepOfZeroIsRefusedInsteadOfLoopingForEver) {
    // A moment no count carries would keep a step of 0 on the same count for ever; the design
    // runs on its own thread, so that a hang ends the test program instead of the test run.
    FennicData d = designData();
    d.Wall.StemCriterion.setStepArmatura(0);
    auto run = std::async(std::launch::async, [d] {
        mReinforcements r;
        return fennic::reinfDesignExec(d, handEnvelopes(-1e9, -1e9, -1e9), r);
    });
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::cerr << "the design with a count step of 0 did not return\n";
        std::_Exit(1);
    }
    EXPECT_EQ(run.get(), FENNIC_ERR_INVALID_STEM_CRITERION);
}

TEST(CantVerify, OutlineCodesAndUndesignedSpacings) {
    FennicData d = designData();
    const mEnvelopeGroup env = handEnvelopes(-5000.0, 3000.0, -2000.0);
    mReinforcements r = handReinforcement();
    d.Wall.WallOutline.clear();
    EXPECT_EQ(fennic::cantFondVerify(d, env, r.Foundation), FENNIC_ERR_FOUNDATION_OUTLINE);
    d = designData();
    d.Wall.StemOutline.clear();
    EXPECT_EQ(fennic::cantFondVerify(d, env, r.Foundation), FENNIC_ERR_STEM_OUTLINE);
    EXPECT_EQ(fennic::cantStemVerify(d, env, r.Stem), FENNIC_ERR_STEM_OUTLINE);
    // Reinforcement that was never designed: no division by a zero spacing.
    mReinforcements none;
    EXPECT_EQ(fennic::cantStemVerify(designData(), env, none.Stem), FENNIC_ERR_STEM_BARS_SPACING);
    EXPECT_EQ(fennic::cantFondVerify(designData(), env, none.Foundation), FENNIC_ERR_FOUNDATION_BARS_SPACING);
    EXPECT_FALSE(none.Stem.getIsExecute());
    // A stem check with starter bars longer than the stem: 29.
    d = designData();
    d.Wall.StemCriterion.setWithmonc(true);
    mReinforcements withMonc = handReinforcement();
    withMonc.Stem.setLnMonc(4.0);
    withMonc.Stem.setIntmonc(20.0);
    EXPECT_EQ(fennic::cantStemVerify(d, env, withMonc.Stem), FENNIC_ERR_STARTER_BARS_LENGTH);
}

} // namespace
