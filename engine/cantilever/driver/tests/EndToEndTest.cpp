// End-to-end solves of the textbook cantilever wall (TextbookWall.h): the static run against a
// hand calculation of the thrust, the overturning and sliding factors, the base pressures, the
// bearing factor and the heel's moment; variants of it (a Coulomb backfill, the inclined thrust
// section, a c-φ foundation soil) against the same hand rules, the hand numbers coming from
// textbook_wall_references.py beside this file;
// the seismic run and the wall on two pile rows against partial hand checks (the wall's and the
// soil's inertia, the seismic thrust coefficient, the rigid-cap pile forces), their numbers and
// their whole callback traces frozen in golden files; and the time of the three runs.
//
// Golden files: engine/cantilever/driver/tests/golden/*.txt, numbers as text in the "C" form,
// compared with a relative tolerance; the trace lines are compared as they stand. Run with
// FENNIC_UPDATE_GOLDEN=1 to write them afresh (then review the difference by hand).

#include "engine/cantilever/driver/Solver.h"
#include "engine/cantilever/driver/tests/TextbookWall.h"
#include "engine/cantilever/structure/FoundationDiagrams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fennic::fixtures;

struct Trace {
    std::vector<std::string> lines;
};

void traceBegin(int count, void* user) {
    static_cast<Trace*>(user)->lines.push_back("begin " + std::to_string(count));
}
void traceStep(int step, const std::string& text, void* user) {
    static_cast<Trace*>(user)->lines.push_back("step " + std::to_string(step) + " | " + text);
}
void traceEnd(void* user) {
    static_cast<Trace*>(user)->lines.push_back("end");
}
void traceStatus(mStatusMessage* m) {
    static_cast<Trace*>(m->UserData)->lines.push_back("status " + std::to_string(m->Type) + " | " + m->Title +
                                                      " | " + m->Message);
}

void attach(FennicData& d, Trace& t) {
    d.BeginCallback = traceBegin;
    d.StepCallback = traceStep;
    d.EndCallback = traceEnd;
    d.ProgressUserData = &t;
    d.StatusCallback = traceStatus;
    d.StatusUserData = &t;
}

std::vector<mCombFramework> serviceAnd(const mCombFramework& ultimate) {
    return {ultimate, textbookServiceCombination(4), textbookServiceCombination(2)};
}

// ---- The static run against the hand calculation ------------------------------------------------

// Hand values (kN and m; the solver's daN are ten times these):
//   Ka = (1 − sin 30°)/(1 + sin 30°) = 1/3; Pa = ½ Ka γ H² = ½ · 1/3 · 18 · 5.0² = 75.0 kN/m,
//   horizontal (Rankine, level backfill) at H/3 = 1.667 m above the base;
//   overturning moment about the toe Mr = 75.0 · 1.667 = 125.0 kN·m/m;
//   stabilising: stem 0.4 · 4.4 · 25 = 44.0 kN at 0.9 m, base 3.0 · 0.6 · 25 = 45.0 kN at 1.5 m,
//   soil over the heel 1.9 · 4.4 · 18 = 150.48 kN at 2.05 m: Ms = 415.58 kN·m/m;
//   overturning SF = 415.58/125.0 = 3.325;
//   sliding SF = V tan δ / H = 239.48 · tan 30°/75.0 = 1.844 (friction only, no passive thrust);
//   e = B/2 − (Ms − Mr)/V = 1.5 − 290.58/239.48 = 0.287 m < B/6 = 0.5 m;
//   base pressures V/B (1 ± 6e/B) = 79.83 (1 ± 0.573) = 125.6 kPa at the toe, 34.1 kPa at the heel.
// The wall is drawn as an engineer draws it: the backfill against the stem's back face and on
// the heel, the concrete in no region.
TEST(EndToEnd, TextbookWallStatic) {
    FennicData d = textbookWallData();
    Trace t;
    attach(d, t);
    mResults r;
    fennic::solve(d, serviceAnd(textbookCombination()), r);
    ASSERT_EQ(r.CombResults.size(), 3u);
    ASSERT_EQ(r.CombResults[0].size(), 1u);
    const mCombResults& e = r.CombResults[0][0];

    const mOverturnVerify& over = e.OverturnVerify;
    ASSERT_TRUE(over.getIsExecute());
    ASSERT_EQ(over.Actions.SoilPush.Layers.size(), 1u);
    EXPECT_NEAR(over.Actions.SoilPush.Layers[0].Resultant[0], -7500.0, 75.0);
    EXPECT_NEAR(over.Actions.SoilPush.Layers[0].Resultant[1], 0.0, 1e-6);
    EXPECT_NEAR(over.Actions.SoilPush.Layers[0].ApplPoint[1], 5.0 / 3.0, 0.0167);
    EXPECT_NEAR(over.getMr(), 12500.0, 125.0);
    EXPECT_NEAR(over.getMs(), 41558.4, 415.6);
    EXPECT_NEAR(over.getSF(), 3.325, 0.033);

    const mSlidingVerify& slid = e.SlidingVerify;
    ASSERT_TRUE(slid.getIsExecute());
    EXPECT_NEAR(slid.getSF(), 1.844, 0.018);

    const mPressFond& p = e.QlimSurfVerify.PressFond;
    ASSERT_TRUE(e.QlimSurfVerify.getIsExecute());
    EXPECT_NEAR(p.getPvalle(), 12560.0, 125.6); // daN/m², toe
    EXPECT_NEAR(p.getPmonte(), 3410.0, 34.1);   // daN/m², heel

    // The rest of the solve ran through: design, structural check, the two service combinations.
    EXPECT_TRUE(r.Reinforcements.getIsCdExecute());
    EXPECT_TRUE(r.getIsExecute(mVerifyStem));
    EXPECT_TRUE(r.getIsExecute(mVerifyFoundation));
    EXPECT_TRUE(r.getIsExecute(mVerifyStemStress, 1));
    EXPECT_TRUE(r.getIsExecute(mVerifyFoundationStress, 2));
    EXPECT_TRUE(r.getIsExecute(mVerifyStemCrack, 1));
    EXPECT_FALSE(r.getIsExecute(mVerifyStemCrack, 2)); // a rare combination has no crack limit
    EXPECT_TRUE(r.getIsExecute(mVerifyGlobalStability, 0));
    EXPECT_TRUE(r.getIsExecute(mVerifyDisplacement, 0));
    // The foundation's diagrams (taken on the inclined section from the top of the stem's back to
    // the heel's bottom end, whose stretch inside the heel carries no soil pressure), the envelope
    // and the structural verdict, with no error reported anywhere.
    EXPECT_TRUE(e.StrVerify.FondDiagrams.getIsExecute());
    EXPECT_TRUE(r.Envelope.getIsExecute());
    for (const std::string& line : t.lines) {
        EXPECT_EQ(line.rfind("status 2", 0), std::string::npos) << line;
    }
    // The heel's moment at the stem face (its root, the last station): the soil over the heel
    // 4.4 · 1800 and its own weight 0.6 · 2500 down, the base pressure of the same actions up,
    // 13492.80 at the toe and 1787.48 at the heel end (V 22920.42, e 0.38302 towards the toe):
    // 9316.32 daN·m of net downward load's moment about the root, tension on top. The heel runs
    // from its tip towards the stem, so in its frame that moment is positive (the toe's, running
    // the other way, is negative for a downward load).
    const mCantFondDiagrams& heel = e.StrVerify.FondDiagrams.Heel;
    ASSERT_FALSE(heel.M.empty());
    EXPECT_NEAR(heel.M.back(), 9316.32, 0.005 * 9316.32);
    const mPressFond& fp = e.StrVerify.FondDiagrams.PressFond;
    EXPECT_NEAR(fp.getPvalle(), 13492.80, 1.0);
    EXPECT_NEAR(fp.getPmonte(), 1787.48, 1.0);

    // Bearing with the default options (the wall analysed per metre, L = 1, not a strip): the
    // base is a footing B' = 1 by L' = Br = 2.42679 m, EN 1997-1 Annex D without depth factors:
    // q = ½ · 1800 · 1 · Nγ 20.093 · sγ (1 − 0.3/2.42679) · iγ (1 − 7500/23948)^(mL + 1),
    // mL = (2 + 2.42679)/(1 + 2.42679): 6699.73, below the strip's 14218.48, so the footing's
    // governs; Pmean = (3 · 12558.40 + 3406.93)/4 = 10270.53 (the toe the more loaded edge).
    EXPECT_NEAR(p.getPmean(), 10270.53, 0.5);
    EXPECT_NEAR(e.QlimSurfVerify.getSF(), 0.65233, 0.005 * 0.65233);
}

// The heel under a uniform surcharge Q = 1000 daN/m² (10 kPa) on the whole backfill, its
// condition's factors Fav 1.0 and UnFav 1.5, in the foundation's diagrams (the inclined section
// from the top of the stem's back to the heel's bottom end; textbook_wall_references.py, 4b):
//   the surcharge's thrust K·Q along the soil's stretch 4.4/cos θ, K 0.51220: 1.5 · 2410.92 =
//   3616.38 at mid-depth (1.9360, 2.8000), inclined θ + δ = 50.81° like the soil's;
//   its vertical load stays out of the resultant (the bearing and sliding checks leave it out):
//   V 25723.18, e 0.54254 towards the toe, beyond B/6, so the contact is a triangle from the toe
//   over Br = 3·(1.5 − 0.54254) = 2.87238, peak 2V/Br = 17910.74, 11051.67 under the stem face
//   (x = 1.1) and 0 from x = 2.87238 to the heel's end;
//   on the heel's top face (1.1 ≤ x ≤ 3.0, ℓ 1.9) the soil 4.4 · 1800, the slab 0.6 · 2500 and
//   the surcharge 1.5 · 1000 per metre: 10920 · 1.9²/2 = 19710.60 about the stem face;
//   the base pressure under it: 11051.67 · (2.87238 − 1.1)²/6 = 5786.13;
//   the heel's moment at the stem face 19710.60 − 5786.13 = 13924.47 daN·m, tension on top.
// Without the surcharge: 9316.32 (TextbookWallStatic), the same as before the surcharge counted.
TEST(EndToEnd, TextbookWallHeelUnderASurcharge) {
    struct Case {
        const char* what;
        double Q;
        double moment, Br, toe;
    };
    const Case cases[] = {
        {"10 kPa on the backfill", 1000.0, 13924.47, 2.87238, 17910.74},
        {"no surcharge", 0.0, 9316.32, 3.0, 13492.80},
    };
    for (const Case& c : cases) {
        mCombFramework comb = textbookCombination();
        if (c.Q > 0.0) {
            mLoadCondition cond;
            cond.Name = "Sovraccarico";
            cond.Coefficients.setFav(1.0);
            cond.Coefficients.setUnFav(1.5);
            uLoadProperty q;
            q.Name = "q";
            q.setQ(c.Q);
            cond.UniformLoads = {q};
            comb.Conditions = {cond};
        }
        mFondDiagrams fond;
        ASSERT_EQ(fennic::fondSollDiagGet(0, textbookWallData(), comb, fond), FENNIC_DONE) << c.what;
        ASSERT_FALSE(fond.Heel.M.empty()) << c.what;
        EXPECT_NEAR(fond.Heel.M.back(), c.moment, 0.005 * c.moment) << c.what;
        EXPECT_NEAR(fond.PressFond.getBr(), c.Br, 1e-4) << c.what;
        EXPECT_NEAR(fond.PressFond.getPvalle(), c.toe, 1.0) << c.what;
        if (c.Q > 0.0) {
            ASSERT_EQ(fond.Actions.CondResults.size(), 1u);
            const std::vector<pushResultsLay>& lays = fond.Actions.CondResults[0].UniformResults.at(0).Layers;
            FennicPoint F{0.0, 0.0};
            for (const pushResultsLay& lay : lays) {
                F += lay.Resultant;
            }
            EXPECT_NEAR(arma::norm(F), 2410.92, 0.005 * 2410.92);
        }
    }
}

// The heel under a line load Qy = 5000 daN/m (50 kN/m) standing on the backfill 1.0 m behind the
// stem face (x = 2.1), and under a point load Fy = 5000 daN there, each alone, Fav 1.0 and UnFav
// 1.5 (textbook_wall_references.py, 4c and 4d), in the foundation's diagrams (the inclined section
// from (1.1, 5.0) to the heel's bottom end, θ 20.81°, δ 30°):
//   the load's thrust by NAVFAC DM-7.02 for m = d/H = 1.0/5.0 ≤ 0.4 over the soil's stretch
//   z = 0 … 4.4, along the section, inclined θ + δ: line 2812.14 at (1.8038, 3.1480), point
//   (spread along the 1 m wall by cos²(1.1ζ), mean 0.91284) 743.31 at (1.8501, 3.0261), × 1.5;
//   its weight stays out of the resultant: line V 26189.62, e 0.61770 towards the toe, a triangle
//   over Br 2.64691 from 19788.81 at the toe, 11565.00 under the stem face; point V 23784.54,
//   e 0.44603, full contact from 15000.59 at the toe, 9814.16 under the stem face;
//   on the heel's top face (1.1 … 3.0) the soil and slab 9420 per metre and the load 1.5 · 5000 =
//   7500 at 1.0 m from the stem face: moment 9420 · 1.9²/2 + 7500 = 24503.10, shear 25398.00;
//   the base pressure under the heel: line 4612.39 and 8945.02, point 6934.62 and 10136.43;
//   the heel's moment and shear at the stem face: line 19890.71 and 16452.98, point 17568.48 and
//   15261.57. Leaving the load off the heel (the earlier rule) took 7500 off both: 38 % and 46 %
//   of the line load's, 43 % and 49 % of the point load's.
TEST(EndToEnd, TextbookWallHeelUnderALineOrAPointLoad) {
    struct Case {
        const char* what;
        bool line;
        double moment, shear;
    };
    for (const Case& c :
         {Case{"line load", true, 19890.71, 16452.98}, Case{"point load", false, 17568.48, 15261.57}}) {
        mLoadCondition cond;
        cond.Name = "Carico sul terrapieno";
        cond.Coefficients.setFav(1.0);
        cond.Coefficients.setUnFav(1.5);
        if (c.line) {
            linLoadProperty l;
            l.Name = "recinzione";
            l.setX(2.1);
            l.setQy(5000.0);
            cond.LineLoads = {l};
        } else {
            pLoadProperty p;
            p.Name = "plinto";
            p.setX(2.1);
            p.setFy(5000.0);
            cond.PointLoads = {p};
        }
        mCombFramework comb = textbookCombination();
        comb.Conditions = {cond};
        mFondDiagrams fond;
        ASSERT_EQ(fennic::fondSollDiagGet(0, textbookWallData(), comb, fond), FENNIC_DONE) << c.what;
        ASSERT_FALSE(fond.Heel.M.empty()) << c.what;
        EXPECT_NEAR(fond.Heel.M.back(), c.moment, 0.005 * c.moment) << c.what;
        EXPECT_NEAR(fond.Heel.V.back(), c.shear, 0.005 * c.shear) << c.what;
    }
}

// Variants of the textbook wall: one input change each.
FennicData textbookVariant(const char* which) {
    FennicData d = textbookWallData();
    const std::string w = which;
    const double deg = std::acos(-1.0) / 180.0;
    if (w == "strip") {
        d.Options.setIndefinitefond(true);
    } else if (w == "c-phi") {
        mSoilProperty& s = d.Layers[1].Soil; // the soil under the base
        s.setFi(20.0 * deg);
        s.setC(4000.0);
        s.setGamma(1900.0);
        s.setGammaSat(2100.0);
    } else if (w == "coulomb20") {
        d.Options.setRankine(false);
        d.Layers[0].Soil.setDelta(20.0 * deg);
    } else if (w == "coulomb30") {
        d.Options.setRankine(false); // the backfill's own δ 30°
    } else if (w == "inclined") {
        d.Options.setSecflagover(2); // the inclined section, δ 30°
    }
    return d;
}

const mCombResults& textbookRun(const char* which, mResults& r) {
    fennic::solve(textbookVariant(which), {textbookCombination()}, r);
    return r.CombResults.at(0).at(0);
}

// The bearing factor of the strip (EN 1997-1 D.4, c' 0, no embedment): q = ½ γ Br Nγ iγ with
// iγ = (1 − H/V)³ = 14218.48 over Pmean 10270.53: 1.38440. On a c-φ soil under the base
// (φ' 20°, c' 4000, γ 1900) the strip gives c Nc ic + ½ γ Br Nγ iγ = 45642.80, SF 4.44405, and
// the footing 1 × 2.42679 more (56158.97): with the default options the strip's factor holds.
TEST(EndToEnd, TextbookWallBearingAsAStrip) {
    mResults strip, cphi;
    EXPECT_NEAR(textbookRun("strip", strip).QlimSurfVerify.getSF(), 1.38440, 0.005 * 1.38440);
    EXPECT_NEAR(textbookRun("c-phi", cphi).QlimSurfVerify.getSF(), 4.44405, 0.005 * 4.44405);
}

// Overturning by the classical split (ΣM_stabilising/ΣM_overturning about the toe, each force's
// horizontal and vertical components on their own):
//   Rankine (static run above): 41558.40/12500.00 = 3.32467;
//   Coulomb δ 20° on the vertical through the heel: Ka 0.29731, P 6689.56 at 20° below the
//   horizontal, Pv · 3.0 stabilising: 48422.29/10476.89 = 4.62182;
//   the inclined section (θ 20.807°, δ 30°, the soil down to the heel's top): K 0.51220,
//   F = K γ 4.4²/2/cos θ = 9547.24 at (2.2147, 2.0667), the wedge on the heel 6621.12 at
//   (1.6573, 2.0667): 38070.38/12468.74 = 3.05327.
// And with the backfill's δ 30° the resultant falls 0.03665 behind the midpoint: the heel is the
// more loaded edge, 9763.88 against 8430.25 at the toe, and Pmean = (3 · 9763.88 + 8430.25)/4
// = 9430.47.
TEST(EndToEnd, TextbookWallOverturningSplitAndPmean) {
    struct Case {
        const char* which;
        double sf;
    };
    for (const Case& c : {Case{"coulomb20", 4.62182}, Case{"inclined", 3.05327}}) {
        mResults r;
        const mCombResults& e = textbookRun(c.which, r);
        ASSERT_TRUE(e.OverturnVerify.getIsExecute()) << c.which;
        EXPECT_NEAR(e.OverturnVerify.getSF(), c.sf, 0.005 * c.sf) << c.which;
    }
    mResults r;
    const mPressFond& p = textbookRun("coulomb30", r).QlimSurfVerify.PressFond;
    EXPECT_NEAR(p.getPmonte(), 9763.88, 1.0);
    EXPECT_NEAR(p.getPvalle(), 8430.25, 1.0);
    EXPECT_NEAR(p.getPmean(), 9430.47, 1.0);
}

// The text of a solve (its numbers and its trace), to compare solves byte for byte.
std::string solveText(const FennicData& input, const std::vector<mCombFramework>& combinations);

// What a solve leaves in the library (the step counter, the progress text, the tables) does not
// change the next one: two different walls solved in either order give the same bytes.
TEST(EndToEnd, SolvesDoNotDependOnTheSolveBefore) {
    const std::vector<mCombFramework> seismic = serviceAnd(textbookSeismicCombination());
    const std::vector<mCombFramework> piled = serviceAnd(textbookCombination());
    const std::string a1 = solveText(textbookWallData(), seismic);
    const std::string b1 = solveText(textbookPiledWallData(), piled);
    const std::string b2 = solveText(textbookPiledWallData(), piled);
    const std::string a2 = solveText(textbookWallData(), seismic);
    EXPECT_FALSE(a1.empty());
    EXPECT_NE(a1, b1);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
}

// ---- Golden runs ------------------------------------------------------------------------------

std::string goldenNumber(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(10);
    s << v;
    return s.str();
}

// The numbers of a solve, one "name value" line each.
std::vector<std::pair<std::string, double>> goldenNumbers(const mResults& r) {
    std::vector<std::pair<std::string, double>> out;
    auto add = [&](const std::string& name, double v) { out.emplace_back(name, v); };
    for (std::size_t c = 0; c < r.CombResults.size(); ++c) {
        for (std::size_t k = 0; k < r.CombResults[c].size(); ++k) {
            const mCombResults& e = r.CombResults[c][k];
            const std::string p = "comb" + std::to_string(c + 1) + ".run" + std::to_string(k) + ".";
            if (e.OverturnVerify.getIsExecute()) {
                add(p + "overturning.SF", e.OverturnVerify.getSF());
                add(p + "overturning.Mr", e.OverturnVerify.getMr());
                add(p + "overturning.Ms", e.OverturnVerify.getMs());
            }
            if (e.SlidingVerify.getIsExecute()) {
                add(p + "sliding.SF", e.SlidingVerify.getSF());
            }
            if (e.QlimSurfVerify.getIsExecute()) {
                add(p + "shallow.SF", e.QlimSurfVerify.getSF());
                add(p + "shallow.Pvalle", e.QlimSurfVerify.PressFond.getPvalle());
                add(p + "shallow.Pmonte", e.QlimSurfVerify.PressFond.getPmonte());
            }
            for (const mQlimPileVerify* piles : {&e.QlimVPileVerify, &e.QlimHPileVerify}) {
                if (!piles->getIsExecute()) {
                    continue;
                }
                const std::string q = p + (piles == &e.QlimVPileVerify ? "pilesV." : "pilesH.");
                add(q + "SF", piles->getSF());
                for (std::size_t i = 0; i < piles->PileRows.size(); ++i) {
                    add(q + "row" + std::to_string(i) + ".SF", piles->PileRows[i].getSF());
                    add(q + "row" + std::to_string(i) + ".Rd", piles->PileRows[i].getRd());
                }
            }
            if (e.SlopeVerify.getIsExecute()) {
                add(p + "slope.SF", e.SlopeVerify.getSF());
                add(p + "slope.Rmin", e.SlopeVerify.getRmin());
                add(p + "slope.Ngmin", e.SlopeVerify.getNgmin());
            }
            if (e.DispVerify.getIsExecute()) {
                add(p + "displacement.SF", e.DispVerify.getSF());
            }
            for (const auto* list : {&e.StressLimVerify.Stem.Sections, &e.StressLimVerify.Fond.HeelSections,
                                     &e.StressLimVerify.Fond.TipSections}) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    add(p + "stress." + std::to_string(i) + ".Sf", (*list)[i].getSf());
                }
            }
            for (const auto* list : {&e.CrackVerify.Stem.Sections, &e.CrackVerify.Fond.HeelSections,
                                     &e.CrackVerify.Fond.TipSections}) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    add(p + "crack." + std::to_string(i) + ".Wk", (*list)[i].Control.getWk());
                }
            }
        }
    }
    add("stem.Intbase", r.Reinforcements.Stem.getIntbase());
    add("stem.SFjoint", r.Reinforcements.Stem.getSFjoint());
    add("foundation.Inter", r.Reinforcements.Foundation.getInter());
    add("foundation.SF", r.Reinforcements.Foundation.getSF());
    return out;
}

std::string goldenPath(const std::string& name) {
    const char* root = std::getenv("VESK_SOURCE_DIR");
    return std::string(root ? root : ".") + "/engine/cantilever/driver/tests/golden/" + name;
}

std::string solveText(const FennicData& input, const std::vector<mCombFramework>& combinations) {
    FennicData d = input;
    Trace t;
    attach(d, t);
    mResults r;
    fennic::solve(d, combinations, r);
    std::string text;
    for (const auto& [key, value] : goldenNumbers(r)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %.17g\n", value);
        text += key + buffer;
    }
    for (const std::string& line : t.lines) {
        text += line + "\n";
    }
    return text;
}

// Writes the golden file when asked, otherwise compares with it.
void checkGolden(const std::string& name, const mResults& r, const Trace& t) {
    const std::vector<std::pair<std::string, double>> numbers = goldenNumbers(r);
    const std::string path = goldenPath(name);
    if (std::getenv("FENNIC_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path);
        for (const auto& [key, value] : numbers) {
            out << "number " << key << " " << goldenNumber(value) << "\n";
        }
        for (const std::string& line : t.lines) {
            out << "trace " << line << "\n";
        }
        ASSERT_TRUE(out.good()) << path;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::vector<std::pair<std::string, double>> expectedNumbers;
    std::vector<std::string> expectedTrace;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("number ", 0) == 0) {
            std::istringstream s(line.substr(7));
            s.imbue(std::locale::classic());
            std::string key;
            double value = 0.0;
            s >> key >> value;
            expectedNumbers.emplace_back(key, value);
        } else if (line.rfind("trace ", 0) == 0) {
            expectedTrace.push_back(line.substr(6));
        }
    }
    ASSERT_EQ(numbers.size(), expectedNumbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i].first, expectedNumbers[i].first);
        const double want = expectedNumbers[i].second;
        EXPECT_NEAR(numbers[i].second, want, 1e-6 * std::max(1.0, std::abs(want))) << numbers[i].first;
    }
    EXPECT_EQ(t.lines, expectedTrace);
}

// The seismic run, kh 0.1 and kv 0.05, by hand:
//   the wall's inertia kh W = 0.1 · 8900 = 890 daN horizontal, (1 ∓ kv) W = 8455 / 9345 daN
//   vertical in the +kv / −kv runs; the soil over the heel 0.1 · 15048 = 1504.8 daN;
//   the seismic thrust by Mononobe–Okabe with consistent pairs, δ not counted (Rankine's
//   horizontal thrust), K = cos²(φ − ψ)/(cos² ψ (1 + √(sin φ sin(φ − ψ)/cos ψ))²):
//   +kv: ψ = atan(0.1/0.95) = 6.009°, K = 0.40022, P = ½ · 1800 · 5² · 0.95 · K = 8554.67 daN;
//   −kv: ψ = atan(0.1/1.05) = 5.440°, K = 0.39327, P = ½ · 1800 · 5² · 1.05 · K = 9291.05 daN;
//   overturning by the classical split, the inertia of every weight overturning:
//   +kv 39480.48/19838.22 = 1.99012, −kv 43636.32/21065.52 = 2.07146.
TEST(EndToEnd, TextbookWallSeismic) {
    FennicData d = textbookWallData();
    Trace t;
    attach(d, t);
    mResults r;
    fennic::solve(d, serviceAnd(textbookSeismicCombination()), r);
    ASSERT_EQ(r.CombResults[0].size(), 2u);
    const double thrust[2] = {8554.67, 9291.05};
    const double weight[2] = {8455.0, 9345.0};
    const double overturning[2] = {1.99012, 2.07146};
    for (int run = 0; run < 2; ++run) {
        const mResultsComm& a = r.CombResults[0][static_cast<std::size_t>(run)].OverturnVerify.Actions;
        EXPECT_NEAR(a.Weight[0], -890.0, 1e-6) << run;
        EXPECT_NEAR(a.Weight[1], -weight[run], 1e-6) << run;
        ASSERT_FALSE(a.SoilWeights.empty());
        EXPECT_NEAR(a.SoilWeights[0][0], -0.1 * 15048.0, 0.1) << run;
        ASSERT_EQ(a.SoilPush.Layers.size(), 1u);
        EXPECT_NEAR(-a.SoilPush.Layers[0].Resultant[0], thrust[run], 0.1) << run;
        EXPECT_NEAR(r.CombResults[0][static_cast<std::size_t>(run)].OverturnVerify.getSF(), overturning[run],
                    0.005 * overturning[run])
            << run;
    }
    checkGolden("textbook_seismic.txt", r, t);
}

// The wall on two pile rows at 0.5 and 2.5 m (e = B/2 − Pos = ±1.0 m, one pile per row): no
// overturning or sliding check (18), the rigid-cap pile forces N = V/2 ± M e/Σe² with
// V = 8900 + 15048 = 23948 daN and M = V (B/2 − (Ms − Mr)/V) = 23948 · 0.286600 = 6863.6
// daN·m about the base midpoint: 15405.8 daN in the front row, 8542.2 daN in the back row.
TEST(EndToEnd, TextbookWallOnPiles) {
    FennicData d = textbookPiledWallData();
    Trace t;
    attach(d, t);
    mResults r;
    fennic::solve(d, serviceAnd(textbookCombination()), r);
    const mCombResults& e = r.CombResults[0][0];
    EXPECT_FALSE(e.OverturnVerify.getIsExecute());
    EXPECT_FALSE(e.SlidingVerify.getIsExecute());
    EXPECT_FALSE(e.QlimSurfVerify.getIsExecute());
    ASSERT_TRUE(e.QlimVPileVerify.getIsExecute());
    ASSERT_EQ(e.QlimVPileVerify.PileRows.size(), 2u);
    const double forces[2] = {15405.8, 8542.2};
    for (std::size_t i = 0; i < 2; ++i) {
        const mFilePileVerify& row = e.QlimVPileVerify.PileRows[i];
        EXPECT_NEAR(row.getRd() / row.getSF(), forces[i], 0.5) << i;
    }
    checkGolden("textbook_piles.txt", r, t);
}

// The three runs with the 10 × 10 centre grid take well under 10 s of processor time (in an
// optimised build; the sanitizer and fuzz builds run several times slower and only report it).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool endToEndInstrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool endToEndInstrumented = true;
#else
constexpr bool endToEndInstrumented = false;
#endif
#else
constexpr bool endToEndInstrumented = false;
#endif
TEST(EndToEnd, ThreeRunsTime) {
    const std::clock_t start = std::clock();
    for (int k = 0; k < 3; ++k) {
        FennicData d = k == 2 ? textbookPiledWallData() : textbookWallData();
        mResults r;
        fennic::solve(d, serviceAnd(k == 1 ? textbookSeismicCombination() : textbookCombination()), r);
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    RecordProperty("cpu_seconds", goldenNumber(seconds));
    std::printf("three textbook runs: %.2f s of processor time\n", seconds);
    if (!endToEndInstrumented) {
        EXPECT_LT(seconds, 10.0);
    }
}

} // namespace
