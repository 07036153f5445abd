// The check executors of one combination run on the small fixture wall: the section paths and
// flags of the shared frame (driven with a check routine of the test's own where the factors
// must be chosen), the progress steps, the verdict codes, the pile shear and the search of the
// slip circles over the centre grid.

#include "engine/cantilever/executors/CheckExecutors.h"
#include "engine/cantilever/capacity/SectionCapacity.h"
#include "engine/cantilever/common/MessageTable.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/executors/CheckFrame.h"
#include "engine/cantilever/stability/SlopeStability.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

// The progress steps a run reports.
struct StepLog {
    std::vector<int> steps;
};

void logBegin(int, void*) {}
void logStep(int step, const std::string&, void* user) {
    static_cast<StepLog*>(user)->steps.push_back(step);
}
void logEnd(void*) {}

FennicData withLog(FennicData d, StepLog& log) {
    d.BeginCallback = logBegin;
    d.StepCallback = logStep;
    d.EndCallback = logEnd;
    d.ProgressUserData = &log;
    return d;
}

// A check routine of the test's own: the factors it gives, call by call, and the section
// inclination of the actions each call received.
struct FakeCheck {
    FakeCheck(std::vector<double> f, FennicCode fail = FENNIC_DONE) : factors(std::move(f)), failAt(fail) {}
    std::vector<double> factors;
    FennicCode failAt; // returned on the last call when set
    std::vector<double> thetas;
    std::function<FennicCode(mOverturnVerify&)> routine() {
        return [this](mOverturnVerify& r) {
            thetas.push_back(r.Actions.getTheta());
            const std::size_t i = thetas.size() - 1;
            if (failAt != FENNIC_DONE && i + 1 == factors.size()) {
                return failAt;
            }
            r.setSF(factors.at(i));
            r.setMr(static_cast<double>(i)); // which call the stored result came from
            r.setIsExecute(true);
            return FENNIC_DONE;
        };
    }
};

// The fixture wall in one soil region that covers the wall too: the section inclined from the
// profile origin down to the heel's bottom end crosses the concrete of the heel, where the
// fixture's own regions have no soil, so both sections need ground all the way.
FennicData frameData() {
    FennicData d = smallWallData();
    mBoundLayProperty ground;
    ground.Boundary = {pt(-20, -10), pt(20, -10), pt(20, 3.4), pt(-20, 3.4), pt(-20, -10)};
    ground.Polygons = {ground.Boundary};
    ground.Soil = fennic::fixtures::backfillSoil();
    d.Layers = {ground};
    return d;
}

FennicCode runFrame(const FennicData& data, int flag, FakeCheck& fake, mOverturnVerify& member) {
    return fennic::checkFrameRun<mOverturnVerify>(0, data, oneCombination(), flag, nullptr, fake.routine(),
                                                  member, FENNIC_OVERTURNING_SATISFIED,
                                                  FENNIC_OVERTURNING_NOT_SATISFIED);
}

TEST(CheckVerdicts, FactorAgainstOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Pair {
        FennicCode ok, notOk;
    };
    const Pair pairs[] = {{FENNIC_OVERTURNING_SATISFIED, FENNIC_OVERTURNING_NOT_SATISFIED},
                          {FENNIC_SLIDING_SATISFIED, FENNIC_SLIDING_NOT_SATISFIED},
                          {FENNIC_SHALLOW_CAPACITY_SATISFIED, FENNIC_SHALLOW_CAPACITY_NOT_SATISFIED},
                          {FENNIC_PILE_CAPACITY_SATISFIED, FENNIC_PILE_CAPACITY_NOT_SATISFIED},
                          {FENNIC_DISPLACEMENT_SATISFIED, FENNIC_DISPLACEMENT_NOT_SATISFIED},
                          {FENNIC_GLOBAL_STABILITY_SATISFIED, FENNIC_GLOBAL_STABILITY_NOT_SATISFIED}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(fennic::checkVerdict(1.0, p.ok, p.notOk), p.ok);
        EXPECT_EQ(fennic::checkVerdict(1000000.0, p.ok, p.notOk), p.ok);
        EXPECT_EQ(fennic::checkVerdict(0.999, p.ok, p.notOk), p.notOk);
        EXPECT_EQ(fennic::checkVerdict(nan, p.ok, p.notOk), p.notOk);
    }
    // Through the frame: a check that stores a factor that is not a number is not satisfied.
    FakeCheck fake{{nan}};
    mOverturnVerify member;
    StepLog log;
    EXPECT_EQ(runFrame(withLog(frameData(), log), 1, fake, member), FENNIC_OVERTURNING_NOT_SATISFIED);
    EXPECT_TRUE(std::isnan(member.getSF()));
}

TEST(CheckFrame, SectionFlags) {
    // The fixture's heel (2.5) lies beyond the profile origin (0.9): the flagged path. Section 0
    // is the vertical through the heel (θ 0), section 1 the line from the origin down to the
    // heel, inclined.
    struct Case {
        int flag;
        std::vector<double> factors;
        std::size_t calls;
        double storedSF;
        double storedCall;
        std::size_t steps;
        FennicCode code;
    };
    const Case cases[] = {
        {0, {1.8, 1.5}, 2, 1.5, 1.0, 3, FENNIC_OVERTURNING_SATISFIED},
        {0, {1.5, 1.8}, 2, 1.5, 0.0, 3, FENNIC_OVERTURNING_SATISFIED},
        {0, {1.5, 1.5}, 2, 1.5, 0.0, 3, FENNIC_OVERTURNING_SATISFIED}, // a tie keeps the first
        {0, {0.999, 1.0}, 2, 0.999, 0.0, 3, FENNIC_OVERTURNING_NOT_SATISFIED},
        {1, {2000000.0}, 1, 2000000.0, 0.0, 2, FENNIC_OVERTURNING_SATISFIED},
        {2, {1.0}, 1, 1.0, 0.0, 2, FENNIC_OVERTURNING_SATISFIED},
    };
    for (const Case& c : cases) {
        StepLog log;
        fennic::solverStepCounter() = 4;
        FakeCheck fake{c.factors};
        mOverturnVerify member;
        EXPECT_EQ(runFrame(withLog(frameData(), log), c.flag, fake, member), c.code) << c.flag;
        ASSERT_EQ(fake.thetas.size(), c.calls);
        EXPECT_EQ(member.getSF(), c.storedSF);
        EXPECT_EQ(member.getMr(), c.storedCall);
        ASSERT_EQ(log.steps.size(), c.steps);
        for (std::size_t i = 0; i < c.steps; ++i) {
            EXPECT_EQ(log.steps[i], 5 + static_cast<int>(i)); // advanced before each report
        }
        if (c.flag == 0) {
            EXPECT_EQ(fake.thetas[0], 0.0);
            EXPECT_NE(fake.thetas[1], 0.0);
        } else {
            EXPECT_EQ(fake.thetas[0] != 0.0, c.flag == 2);
        }
    }
}

TEST(CheckFrame, ErrorsKeepTheEntry) {
    struct Case {
        int flag;
        FakeCheck fake;
        FennicCode code;
        std::size_t steps;
    };
    const Case cases[] = {
        // The second section's check fails: both section steps reported, no closing step.
        {0, FakeCheck{{1.8, 0.0}, FENNIC_ERR_FOUNDATION_ECCENTRICITY}, FENNIC_ERR_FOUNDATION_ECCENTRICITY, 2},
        // A flag the section table does not know.
        {3, FakeCheck{{1.8}}, FENNIC_ERR_PUSH_SECTION, 0},
    };
    for (Case c : cases) {
        StepLog log;
        mOverturnVerify member;
        member.setSF(42.0);
        member.setMr(7.0);
        EXPECT_EQ(runFrame(withLog(frameData(), log), c.flag, c.fake, member), c.code);
        EXPECT_EQ(member.getSF(), 42.0);
        EXPECT_EQ(member.getMr(), 7.0);
        EXPECT_FALSE(member.getIsExecute());
        EXPECT_EQ(log.steps.size(), c.steps);
    }
}

TEST(CheckFrame, PathByTheRoundedHeel) {
    // Heel 2.004 and origin 2.0 are both 2.00 to the hundredth: one section, the vertical
    // through the heel up to the first ground line (key 2) with the fictitious soil taken out;
    // 2.006 rounds to 2.01: both flagged sections.
    struct Case {
        double heelX;
        std::size_t calls, steps;
    };
    const Case cases[] = {{2.004, 1, 2}, {2.006, 2, 3}};
    for (const Case& c : cases) {
        FennicData data = frameData();
        data.Wall.Heel = pt(c.heelX, 0.0);
        data.ProfileOrigin = pt(2.0, 3.4);
        StepLog log;
        FakeCheck fake{{1.5, 1.5}};
        mOverturnVerify member;
        EXPECT_EQ(runFrame(withLog(data, log), 0, fake, member), FENNIC_OVERTURNING_SATISFIED) << c.heelX;
        EXPECT_EQ(fake.thetas.size(), c.calls) << c.heelX;
        EXPECT_EQ(log.steps.size(), c.steps) << c.heelX;
        if (c.calls == 1) {
            // The stored actions are those of section 2 less the fictitious soil.
            const mCombFramework comb = oneCombination();
            mDataCalc calc;
            calc.Heel = data.Wall.Heel;
            calc.Profile = data.Profile;
            std::vector<mSoilLayProperty> layers;
            mResultsComm actions;
            ASSERT_EQ(fennic::pushSectionGet(2, data, comb, calc, layers), FENNIC_DONE);
            ASSERT_EQ(fennic::actionsGet(0, 0, data, calc, layers, comb, actions), FENNIC_DONE);
            const mResultsComm gathered = actions;
            ASSERT_EQ(fennic::soilLaySubtr(data, calc, 0.0, actions), FENNIC_DONE);
            ASSERT_FALSE(member.Actions.SoilPush.Layers.empty());
            const FennicPoint stored = member.Actions.SoilPush.Layers[0].Resultant;
            EXPECT_NEAR(stored[0], actions.SoilPush.Layers[0].Resultant[0], 1e-9);
            EXPECT_NEAR(stored[1], actions.SoilPush.Layers[0].Resultant[1], 1e-9);
            EXPECT_GT(std::abs(stored[1] - gathered.SoilPush.Layers[0].Resultant[1]), 1.0);
        }
    }
}

TEST(CheckFrame, SeismicRunsTakeTheFictitiousSoilWithTheirSign) {
    // The single-section path of a seismic combination: the "+kv" run takes the fictitious soil
    // out with +Kv·FS, the "-kv" run with −Kv·FS.
    FennicData data = frameData();
    data.Wall.Heel = pt(2.004, 0.0);
    data.ProfileOrigin = pt(2.0, 3.4);
    mCombFramework comb = oneCombination();
    comb.setTypeComb(1);
    comb.Spettro.setNameSpettro("spettro");
    comb.Spettro.setKv(0.05);
    comb.Spettro.setKh(0.1);
    comb.setFS(1.2);
    const int key = fennic::cond_ka(true, false);
    double verticals[2];
    for (int s : {0, 1}) {
        FakeCheck fake{{1.5}};
        mOverturnVerify member;
        ASSERT_EQ((fennic::checkFrameRun<mOverturnVerify>(s, data, comb, 0, nullptr, fake.routine(), member,
                                                          FENNIC_OVERTURNING_SATISFIED,
                                                          FENNIC_OVERTURNING_NOT_SATISFIED)),
                  FENNIC_OVERTURNING_SATISFIED);
        mDataCalc calc;
        calc.Heel = data.Wall.Heel;
        calc.Profile = data.Profile;
        std::vector<mSoilLayProperty> layers;
        mResultsComm actions;
        ASSERT_EQ(fennic::pushSectionGet(2, data, comb, calc, layers), FENNIC_DONE);
        ASSERT_EQ(fennic::actionsGet(s, key, data, calc, layers, comb, actions), FENNIC_DONE);
        ASSERT_EQ(fennic::soilLaySubtr(data, calc, (1 - 2 * s) * 0.05 * 1.2, actions), FENNIC_DONE);
        ASSERT_FALSE(member.Actions.SoilPush.Layers.empty());
        verticals[s] = member.Actions.SoilPush.Layers[0].Resultant[1];
        EXPECT_NEAR(verticals[s], actions.SoilPush.Layers[0].Resultant[1], 1e-9) << "run " << s;
    }
    EXPECT_GT(std::abs(verticals[0] - verticals[1]), 1.0);
}

TEST(CheckExecutors, PilesRefuseOverturningAndSliding) {
    FennicData data = smallWallData();
    data.Wall.Pile.setHASpile(true);
    data.Wall.Pile.Rows = {mFilePile()};
    StepLog log;
    data = withLog(data, log);
    mCombResults results;
    results.OverturnVerify.setSF(42.0);
    results.SlidingVerify.setSF(43.0);
    EXPECT_EQ(fennic::overCombExec(0, data, oneCombination(), results), FENNIC_ERR_PILES_PRESENT);
    EXPECT_EQ(fennic::slidCombExec(0, data, oneCombination(), results), FENNIC_ERR_PILES_PRESENT);
    EXPECT_EQ(results.OverturnVerify.getSF(), 42.0);
    EXPECT_EQ(results.SlidingVerify.getSF(), 43.0);
    EXPECT_TRUE(log.steps.empty());
}

TEST(CheckExecutors, FixtureVerdictsFollowTheStoredFactor) {
    struct Case {
        const char* name;
        FennicCode (*exec)(int, const FennicData&, const mCombFramework&, mCombResults&);
        FennicCode ok, notOk;
    };
    const Case cases[] = {
        {"overturning", fennic::overCombExec, FENNIC_OVERTURNING_SATISFIED, FENNIC_OVERTURNING_NOT_SATISFIED},
        {"sliding", fennic::slidCombExec, FENNIC_SLIDING_SATISFIED, FENNIC_SLIDING_NOT_SATISFIED},
        {"displacement", fennic::dispCombExec, FENNIC_DISPLACEMENT_SATISFIED,
         FENNIC_DISPLACEMENT_NOT_SATISFIED},
    };
    for (const Case& c : cases) {
        StepLog log;
        // Section 0 only (see frameData).
        FennicData data = withLog(smallWallData(), log);
        data.Options.setSecflagover(1);
        data.Options.setSecflagslid(1);
        data.Options.setSecflagDisp(1);
        mCombResults results;
        const FennicCode code = c.exec(0, data, oneCombination(), results);
        double sf = 0.0;
        bool executed = false;
        if (c.exec == fennic::overCombExec) {
            sf = results.OverturnVerify.getSF();
            executed = results.OverturnVerify.getIsExecute();
        } else if (c.exec == fennic::slidCombExec) {
            sf = results.SlidingVerify.getSF();
            executed = results.SlidingVerify.getIsExecute();
        } else {
            sf = results.DispVerify.getSF();
            executed = results.DispVerify.getIsExecute();
        }
        EXPECT_TRUE(executed) << c.name;
        EXPECT_LT(sf, 1000000.0) << c.name;
        EXPECT_EQ(code, sf >= 1.0 ? c.ok : c.notOk) << c.name << " SF " << sf;
        EXPECT_EQ(log.steps.size(), 2u) << c.name; // the section and the closing step
    }
}

TEST(CheckExecutors, DisplacementKeepsTheGlobalFrame) {
    // An inclined base: the check turns the foundation force into the base frame on its copy;
    // the stored actions are those of section 0 as actionsFondGet gives them.
    FennicData data = smallWallData();
    data.Wall.setGamma(0.1);
    data.Options.setSecflagDisp(1);
    const mCombFramework comb = oneCombination();
    mCombResults results;
    const FennicCode code = fennic::dispCombExec(0, data, comb, results);
    ASSERT_TRUE(code == FENNIC_DISPLACEMENT_SATISFIED || code == FENNIC_DISPLACEMENT_NOT_SATISFIED) << code;
    mDataCalc calc;
    calc.Heel = data.Wall.Heel;
    calc.Profile = data.Profile;
    std::vector<mSoilLayProperty> layers;
    mResultsComm actions;
    ASSERT_EQ(fennic::pushSectionGet(0, data, comb, calc, layers), FENNIC_DONE);
    ASSERT_EQ(fennic::actionsGet(0, 0, data, calc, layers, comb, actions), FENNIC_DONE);
    ASSERT_EQ(fennic::actionsFondGet(0, data, comb, actions), FENNIC_DONE);
    EXPECT_NEAR(results.DispVerify.Actions.Resultant[0], actions.Resultant[0], 1e-9);
    EXPECT_NEAR(results.DispVerify.Actions.Resultant[1], actions.Resultant[1], 1e-9);
}

FennicData piledWall() {
    FennicData d = smallWallData();
    mPile& p = d.Wall.Pile;
    p.setHASpile(true);
    p.setNpileFile(3);
    p.Material.Name = "Calcestruzzo pali";
    p.Material.setSweight(2500.0);
    mCriterionsPile& k = p.Criterion;
    k.Name = "Pali";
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
    k.setDsw(10);
    k.setS(20.0);
    k.setD(20);
    k.setRAmin(0.5);
    k.setRAmax(2.0);
    k.setTecPalo(0);
    k.setEtaV(1.0);
    k.setEtaH(1.0);
    k.setCsi3(1.5);
    k.setCsi4(1.5);
    mFilePile row;
    row.setDiam(0.6);
    row.setPos(1.0);
    row.setLength(4.0);
    p.Rows = {row};
    return d;
}

TEST(CheckExecutors, BearingCapacityVerdicts) {
    struct Case {
        const char* name;
        FennicCode (*exec)(int, const FennicData&, const mCombFramework&, mCombResults&);
        bool piles;
        FennicCode ok, notOk;
    };
    const Case cases[] = {
        {"shallow", fennic::limLoadSurfCombExec, false, FENNIC_SHALLOW_CAPACITY_SATISFIED,
         FENNIC_SHALLOW_CAPACITY_NOT_SATISFIED},
        {"piles, vertical", fennic::limLoadVPileCombExec, true, FENNIC_PILE_CAPACITY_SATISFIED,
         FENNIC_PILE_CAPACITY_NOT_SATISFIED},
        {"piles, transverse", fennic::limLoadHPileCombExec, true, FENNIC_PILE_CAPACITY_SATISFIED,
         FENNIC_PILE_CAPACITY_NOT_SATISFIED},
        // A wall on piles still runs the displacement check.
        {"piles, displacement", fennic::dispCombExec, true, FENNIC_DISPLACEMENT_SATISFIED,
         FENNIC_DISPLACEMENT_NOT_SATISFIED},
    };
    for (const Case& c : cases) {
        StepLog log;
        FennicData data = withLog(c.piles ? piledWall() : smallWallData(), log);
        data.Options.setSecflaglimload(1);
        data.Options.setSecflagDisp(1);
        mCombResults results;
        const FennicCode code = c.exec(0, data, oneCombination(), results);
        double sf = 0.0;
        bool executed = false;
        if (c.exec == fennic::limLoadSurfCombExec) {
            sf = results.QlimSurfVerify.getSF();
            executed = results.QlimSurfVerify.getIsExecute();
        } else if (c.exec == fennic::limLoadVPileCombExec) {
            sf = results.QlimVPileVerify.getSF();
            executed = results.QlimVPileVerify.getIsExecute();
            EXPECT_FALSE(results.QlimHPileVerify.getIsExecute());
        } else if (c.exec == fennic::limLoadHPileCombExec) {
            sf = results.QlimHPileVerify.getSF();
            executed = results.QlimHPileVerify.getIsExecute();
            EXPECT_FALSE(results.QlimVPileVerify.getIsExecute());
        } else {
            sf = results.DispVerify.getSF();
            executed = results.DispVerify.getIsExecute();
        }
        EXPECT_TRUE(executed) << c.name << ", code " << code;
        EXPECT_LT(sf, 1000000.0) << c.name;
        EXPECT_EQ(code, sf >= 1.0 ? c.ok : c.notOk) << c.name << " SF " << sf;
        EXPECT_EQ(log.steps.size(), 2u) << c.name;
    }
}

// The wall of heel_surcharge_bearing_references.py (beside this file): a stem 0.35 × 3.5 on a
// base 3.2 × 0.5 (toe 0.5, heel 2.35, from the stem face x = 0.85 to 3.2), the front ground 0.8
// above the base's underside, a level backfill (φ 32°, γ 1800) under a uniform surcharge Q with
// Fav 1 and UnFav 1, and under the base either a soft clay (cu 3000, undrained) or a sand
// (φ' 30°, γ 1900); Rankine's thrust on the vertical through the heel, the base a strip, EN 1997-1
// (design code 1), every factor 1.
FennicData bearingWall(bool clayUnder) {
    const double deg = std::acos(-1.0) / 180.0;
    FennicData d;
    mWallProperty& w = d.Wall;
    w.Name = "Muro su argilla";
    w.Material.Name = "Calcestruzzo";
    w.Material.setSweight(2500.0);
    w.Heel = pt(3.2, 0.0);
    // Stem 0.35 × 3.5 (A 1.225 at (0.675, 2.25)), base 3.2 × 0.5 (A 1.6 at (1.6, 0.25)).
    w.setArea(2.825);
    w.WeightPoint = pt((1.225 * 0.675 + 1.6 * 1.6) / 2.825, (1.225 * 2.25 + 1.6 * 0.25) / 2.825);
    w.WallOutline = {pt(0.0, 0.0), pt(3.2, 0.0), pt(3.2, 0.5), pt(0.85, 0.5), pt(0.85, 4.0),
                     pt(0.5, 4.0), pt(0.5, 0.5), pt(0.0, 0.5), pt(0.0, 0.0)};
    w.StemOutline = {pt(0.85, 0.5), pt(0.85, 4.0), pt(0.5, 4.0), pt(0.5, 0.5)};
    w.setL(1.0);
    w.setLheel(2.35);
    w.setLtip(0.5);
    d.ProfileOrigin = pt(0.85, 4.0);
    d.Profile = {pt(30.0, 0.0)};
    d.setHasFalda(false);
    d.setZFalda(1000000.0);
    mSoilProperty backfillSoil = fennic::fixtures::backfillSoil();
    backfillSoil.setFi(32.0 * deg);
    backfillSoil.setDelta(0.0);
    mBoundLayProperty backfill;
    backfill.Boundary = {pt(0.85, 4.0), pt(31.0, 4.0), pt(31.0, 0.0), pt(3.2, 0.0),
                         pt(3.2, 0.5),  pt(0.85, 0.5), pt(0.85, 4.0)};
    backfill.Polygons = {backfill.Boundary};
    backfill.Soil = backfillSoil;
    mSoilProperty under = fennic::fixtures::foundationSoil();
    if (clayUnder) {
        under.setFi(0.0);
        under.setC(3000.0);
        under.setDelta(0.0);
        under.setAdhesion(1500.0);
    } else {
        under.setFi(30.0 * deg);
        under.setC(0.0);
    }
    under.setGamma(1900.0);
    under.setGammaSat(2000.0);
    under.setG(1000.0); // daN/cm²: a rigidity index far above the critical one, no punching
    mBoundLayProperty foundation;
    foundation.Boundary = {pt(-30.0, 0.0), pt(31.0, 0.0), pt(31.0, -15.0), pt(-30.0, -15.0), pt(-30.0, 0.0)};
    foundation.Polygons = {foundation.Boundary};
    foundation.Soil = under;
    d.Layers = {backfill, foundation};
    // The fill in front, 0.8 above the base's underside, over the toe too.
    d.setHasFillValley(true);
    d.FillValley.Boundary = {pt(-30.0, 0.0), pt(0.0, 0.0),   pt(0.0, 0.5),  pt(0.5, 0.5),
                             pt(0.5, 0.8),   pt(-30.0, 0.8), pt(-30.0, 0.0)};
    d.FillValley.Polygons = {d.FillValley.Boundary};
    d.FillValley.Soil = under;
    d.FillValley.Soil.setGamma(1900.0);
    d.FillValley.setQuota(0.8);
    d.FillValley.setAngle(0.0);
    d.Options.DesignCode = 1;
    d.Options.setRankine(true);
    d.Options.setIndefinitefond(true);
    d.Options.setLoadinclination(true);
    d.Options.setSecflaglimload(1);
    return d;
}

mCombFramework bearingCombination(double Q) {
    mCombFramework c = oneCombination();
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(1.0);
        f->setUnFav(1.0);
    }
    c.setR0(1.0);
    mLoadCondition cond = fennic::fixtures::surchargeCondition();
    cond.UniformLoads.at(0).setX(0.85);
    cond.UniformLoads.at(0).setY(4.0);
    cond.UniformLoads.at(0).setQ(Q);
    cond.Coefficients.setFav(1.0);
    cond.Coefficients.setUnFav(1.0);
    c.Conditions = {cond};
    return c;
}

// The bearing factor of the strip in both arrangements of the surcharge's weight over the heel
// (Q · 2.35 at x = 2.025 in the resultant or not, the thrust Ka·Q·H kept in both), by hand
// (heel_surcharge_bearing_references.py): Ka = tan²(29°) = 0.307259, the thrust 0.5·Ka·1800·4²
// = 4424.92 at 4/3 and Ka·Q·4 at 2; V = 3062.5 + 4000 + 14805 (stem, base, backfill over the
// heel) = 21867.5 without the weight; Pmean = (3·p_toe + p_heel)/4 of V/B·(1 ± 6e/B).
//   clay, q = (π + 2)·cu·ic + 1900·0.8 with ic = ½(1 + √(1 − H/(B'·cu))):
//     Q 2000, out: H 6882.59, e 0.33640 to the toe, B' 2.52720, Pmean 8988.73, ic 0.65182,
//       q 11574.21, SF 1.28764; in: V 26567.50, e 0.20170, B' 2.79660, Pmean 9872.27 (p_toe
//       11442.20 against 11143.86), ic 0.71192, q 12501.27, SF 1.26630: the weight governs;
//     Q 1000, out: SF 1.64024; in: V 24217.50, e 0.16101, Pmean 8710.36, q 13763.65, SF 1.58015;
//   sand, q = 1900·0.8·Nq·iq + ½·1900·B'·Nγ·iγ, Nq 18.40112, Nγ 20.09309, iq = (1 − H/V)²,
//     iγ = (1 − H/V)³: Q 2000, out 3.18811, in 3.75492; Q 1000, out 4.44942, in 4.72765: leaving
//     the weight out governs, as before.
TEST(CheckExecutors, BearingTakesTheLowerOfBothArrangementsOfTheWeightOverTheHeel) {
    struct Case {
        const char* what;
        bool clay;
        double Q, sf, Pmean, V;
    };
    const Case cases[] = {
        {"clay, 20 kPa", true, 2000.0, 1.26630, 9872.27, 26567.50},
        {"clay, 10 kPa", true, 1000.0, 1.58015, 8710.36, 24217.50},
        {"sand, 20 kPa", false, 2000.0, 3.18811, 8988.73, 21867.50},
        {"sand, 10 kPa", false, 1000.0, 4.44942, 8268.59, 21867.50},
    };
    for (const Case& c : cases) {
        mCombResults results;
        const FennicCode code =
            fennic::limLoadSurfCombExec(0, bearingWall(c.clay), bearingCombination(c.Q), results);
        EXPECT_EQ(code, FENNIC_SHALLOW_CAPACITY_SATISFIED) << c.what;
        const mQlimSurfVerify& r = results.QlimSurfVerify;
        ASSERT_TRUE(r.getIsExecute()) << c.what;
        EXPECT_NEAR(r.getSF(), c.sf, 0.005 * c.sf) << c.what;
        // The pressures and the resultant are those of the governing arrangement.
        EXPECT_NEAR(r.PressFond.getPmean(), c.Pmean, 0.005 * c.Pmean) << c.what;
        EXPECT_NEAR(-r.Actions.Resultant[1], c.V, 0.005 * c.V) << c.what;
        EXPECT_NEAR(r.SurfData.getV(), c.V, 0.005 * c.V) << c.what;
    }
    // Without a surcharge there is one arrangement, the thrust of the soil alone.
    mCombFramework bare = bearingCombination(0.0);
    bare.Conditions.clear();
    mCombResults results;
    EXPECT_EQ(fennic::limLoadSurfCombExec(0, bearingWall(true), bare, results),
              FENNIC_SHALLOW_CAPACITY_SATISFIED);
    EXPECT_NEAR(-results.QlimSurfVerify.Actions.Resultant[1], 21867.50, 0.005 * 21867.50);
}

// A pile's axial capacity does not grow with the load on the cap: with the small wall's surcharge
// over the heel (1000 over 0.9 … 2.5, UnFav 1.5) the arrangement with its weight governs the
// vertical check. By hand its resultant carries 1.5·1000·1.6 = 2400 more downwards than the
// displacement check's (the same section, the thrust alone), the one row of three piles 800 more
// per pile (a row at one abscissa takes N/n whatever the moment), and the factor is the row's Rd
// over that force.
TEST(CheckExecutors, PileChecksTakeTheWeightOverTheHeelWhereItGoverns) {
    FennicData data = piledWall();
    data.Options.setSecflaglimload(1);
    data.Options.setSecflagDisp(1);
    mCombResults bearing, disp;
    static_cast<void>(fennic::limLoadVPileCombExec(0, data, oneCombination(), bearing));
    static_cast<void>(fennic::dispCombExec(0, data, oneCombination(), disp));
    const mQlimPileVerify& v = bearing.QlimVPileVerify;
    ASSERT_TRUE(v.getIsExecute());
    ASSERT_EQ(v.PileRows.size(), 1u);
    EXPECT_NEAR(v.Actions.Resultant[1], disp.DispVerify.Actions.Resultant[1] - 2400.0, 1e-6);
    const mFilePileVerify& row = v.PileRows[0];
    const double wpile = 1.3 * data.Wall.Pile.Rows[0].getWeightPalo(); // N' = N + UnFav·W of a pile
    EXPECT_NEAR(row.VData.getN(), -v.Actions.Resultant[1] / 3.0 + wpile, 1e-6);
    EXPECT_NEAR(row.VData.getN(), -disp.DispVerify.Actions.Resultant[1] / 3.0 + wpile + 800.0, 1e-6);
    EXPECT_NEAR(v.getSF(), row.getRd() / row.VData.getN(), 1e-9);
}

TEST(CheckExecutors, PileShearShare) {
    FennicData piled = piledWall();
    double strength = 0.0;
    ASSERT_EQ(fennic::getShearStrengthPile(piled, strength), FENNIC_DONE);
    ASSERT_GT(strength, 0.0);
    struct Case {
        bool count, piles;
        double percent;
        double expected;
    };
    const Case cases[] = {
        {false, true, 20.0, 0.0},
        {true, false, 20.0, 0.0},
        {true, true, 20.0, 0.2 * strength}, // the default share
        {true, true, 50.0, 0.5 * strength},
    };
    for (const Case& c : cases) {
        FennicData d = piled;
        d.Options.setShearStrengthPile(c.count);
        d.Wall.Pile.setHASpile(c.piles);
        if (c.percent != 20.0) {
            d.Options.setPercShearStrPile(c.percent);
        }
        double V = -1.0;
        EXPECT_EQ(fennic::pileShearPrepare(d, V), FENNIC_DONE);
        EXPECT_NEAR(V, c.expected, 1e-9 * strength);
    }
    EXPECT_EQ(mCalcoloProperty().getPercShearStrPile(), 20.0);
    // The shear strength's own error: no pile rows.
    FennicData noRows = piled;
    noRows.Wall.Pile.Rows.clear();
    double V = 5.0;
    EXPECT_EQ(fennic::pileShearPrepare(noRows, V), FENNIC_ERR_NO_PILES);
    EXPECT_EQ(V, 0.0);
}

mCombFramework stabilityCombination(double r3) {
    mCombFramework c = oneCombination();
    c.setStabilitaGlobale(true);
    c.setR3(r3);
    return c;
}

FennicData gridData(const FennicPolyline& centres, const std::vector<double>& rmin,
                    const std::vector<double>& rmax, double step, StepLog& log) {
    FennicData d = withLog(smallWallData(), log);
    d.Options.CentersGrid.Centres = centres;
    d.Options.CentersGrid.MinRadii = rmin;
    d.Options.CentersGrid.MaxRadii = rmax;
    d.Options.setStepradius(step);
    return d;
}

// The small wall's corner farthest from the centre (−1, 5) is the heel's bottom end (2.5, 0), at
// √(3.5² + 5²) = 6.103: a circle of that centre passes round the whole wall from a radius of
// 6.103 on, and below it (down to the toe-side corner of the stem's head, 2.263 away) it runs
// through the concrete.
TEST(GlobalStabilityExecutor, CirclesAndSteps) {
    // Radii 6.5 to 8.5 by 0.5: 6.5, 6.9, 7.3, 7.7, 8.1, one step each, the first at the index the
    // driver announced (7 here).
    StepLog log;
    const FennicData data = gridData({pt(-1.0, 5.0)}, {6.5}, {8.5}, 0.5, log);
    fennic::solverStepCounter() = 7;
    mCombResults results;
    const FennicCode code = fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.0), results);
    const mSlopeVerify& slope = results.SlopeVerify;
    EXPECT_EQ(code, slope.getSF() >= 1.0 ? FENNIC_GLOBAL_STABILITY_SATISFIED
                                         : FENNIC_GLOBAL_STABILITY_NOT_SATISFIED);
    EXPECT_EQ(log.steps, (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(fennic::solverStepCounter(), 12);
    ASSERT_EQ(slope.CentreSF.size(), 1u);
    const std::vector<double> radii = {6.5, 6.9, 7.3, 7.7, 8.1};
    bool found = false;
    for (double r : radii) {
        found = found || std::abs(slope.getRmin() - r) < 1e-9;
    }
    EXPECT_TRUE(found) << slope.getRmin();
    // The governing circle's factor is the least over those five, each by the slice method.
    double least = 1e300;
    for (double r : radii) {
        fennic::FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(0, r, data, stabilityCombination(1.0), slices, cut), FENNIC_DONE);
        double res = 0.0, drv = 0.0;
        least = std::min(
            least, fennic::gsFellenius(0, r, 0, data, 0.0, stabilityCombination(1.0), slices, res, drv));
    }
    EXPECT_DOUBLE_EQ(slope.getSF(), least);
    EXPECT_TRUE(slope.getIsExecute());
    EXPECT_FALSE(slope.Slices.empty());
    EXPECT_FALSE(slope.CirclePoints.empty());
    EXPECT_EQ(slope.Centre[0], -1.0);
}

TEST(GlobalStabilityExecutor, CirclesThroughTheWallAreLeftOut) {
    // Radii 5.0, 5.4, 5.8 run through the base (below 6.103), 6.2 and 6.6 pass round the wall:
    // every circle is announced, only the two in the soil are examined. Through the base the
    // slices of the concrete carried φ = c = 0 and the factor came out near 0.
    StepLog log;
    const FennicData data = gridData({pt(-1.0, 5.0)}, {5.0}, {7.0}, 0.5, log);
    for (const double r : {5.0, 5.4, 5.8}) {
        EXPECT_TRUE(fennic::circleCrossesWall(data, pt(-1.0, 5.0), r)) << r;
    }
    for (const double r : {6.2, 6.6, 2.0}) {
        EXPECT_FALSE(fennic::circleCrossesWall(data, pt(-1.0, 5.0), r)) << r;
    }
    fennic::solverStepCounter() = 0;
    mCombResults results;
    static_cast<void>(fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.0), results));
    const mSlopeVerify& slope = results.SlopeVerify;
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(slope.getIsExecute());
    EXPECT_TRUE(std::abs(slope.getRmin() - 6.2) < 1e-9 || std::abs(slope.getRmin() - 6.6) < 1e-9)
        << slope.getRmin();
    double least = 1e300;
    for (double r : {6.2, 6.6}) {
        fennic::FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(0, r, data, stabilityCombination(1.0), slices, cut), FENNIC_DONE);
        double res = 0.0, drv = 0.0;
        least = std::min(
            least, fennic::gsFellenius(0, r, 0, data, 0.0, stabilityCombination(1.0), slices, res, drv));
    }
    EXPECT_DOUBLE_EQ(slope.getSF(), least);
    EXPECT_GT(slope.getSF(), 0.5);
    // A grid all of whose circles run through the wall examines nothing: its own code, whose
    // message names the wall and not the soil's extent (27's).
    StepLog none;
    const FennicData through = gridData({pt(-1.0, 5.0)}, {5.0}, {5.9}, 0.5, none);
    mCombResults refused;
    const FennicCode code = fennic::globStabCombExec(0, through, 0.0, stabilityCombination(1.0), refused);
    EXPECT_EQ(code, FENNIC_ERR_SLIP_CIRCLES_THROUGH_WALL);
    EXPECT_EQ(none.steps.size(), 2u); // both circles announced, 5.0 and 5.45
    EXPECT_FALSE(refused.SlopeVerify.getIsExecute());
    mCodeDescription d;
    fennic::solverCodeDescription(code, d);
    EXPECT_EQ(d.Type, mStatusError);
    EXPECT_NE(d.Text.find("tutti i cerchi della griglia dei centri attraversano il muro"), std::string::npos)
        << d.Text;
    EXPECT_EQ(d.Text.find("estensione del terreno"), std::string::npos) << d.Text;
}

struct StatusLog {
    std::vector<mStatusMessage> messages;
};

void logStatus(mStatusMessage* m) {
    static_cast<StatusLog*>(m->UserData)->messages.push_back(*m);
}

// Two centres: (−1, 5.5) with the radii 5.0 and 5.45, all between the 2.64 of the stem head's
// toe-side corner (0.6, 3.4) and the 6.52 of the heel's bottom end, so that every circle crosses
// the wall; and (−1, 5) with the radii 6.5 … 8.1 of CirclesAndSteps, all round the wall. The first
// keeps the factor 1000 and radius 0 of a centre with no circle and is named in a message of its
// own (code 111, type 1); the grid's factor is the second's, its verdict follows it, and the
// grid-wide 110 is not given.
TEST(GlobalStabilityExecutor, ACentreWhoseCirclesAllCrossTheWallIsNamed) {
    StepLog steps;
    FennicData data = gridData({pt(-1.0, 5.5), pt(-1.0, 5.0)}, {5.0, 6.5}, {5.9, 8.5}, 0.5, steps);
    StatusLog log;
    data.StatusCallback = logStatus;
    data.StatusUserData = &log;
    for (const double r : {5.0, 5.45}) {
        EXPECT_TRUE(fennic::circleCrossesWall(data, pt(-1.0, 5.5), r)) << r;
    }
    mCombResults results;
    const FennicCode code = fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.0), results);
    const mSlopeVerify& slope = results.SlopeVerify;
    ASSERT_TRUE(slope.getIsExecute());
    ASSERT_EQ(slope.CentreSF.size(), 2u);
    EXPECT_EQ(slope.CentreSF[0], 1000.0);
    EXPECT_EQ(slope.CentreRadius[0], 0.0);
    EXPECT_EQ(slope.getNgmin(), 1);
    double least = 1e300;
    for (double r : {6.5, 6.9, 7.3, 7.7, 8.1}) {
        fennic::FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(1, r, data, stabilityCombination(1.0), slices, cut), FENNIC_DONE);
        double res = 0.0, drv = 0.0;
        least = std::min(
            least, fennic::gsFellenius(1, r, 0, data, 0.0, stabilityCombination(1.0), slices, res, drv));
    }
    EXPECT_DOUBLE_EQ(slope.getSF(), least);
    EXPECT_EQ(code, least >= 1.0 ? FENNIC_GLOBAL_STABILITY_SATISFIED : FENNIC_GLOBAL_STABILITY_NOT_SATISFIED);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].Type, mStatusNotSatisfied);
    EXPECT_FALSE(log.messages[0].Flag);
    EXPECT_EQ(log.messages[0].Message,
              "centro della griglia non esaminato: tutti i suoi cerchi attraversano il muro; modificare la "
              "posizione del centro o i raggi minimi e massimi (centro n. 1: x = -1 m, y = 5.5 m)");
    EXPECT_EQ(steps.steps.size(), 7u); // every circle announced, the two left out too
    // The centre's number counts from 1, its coordinates in the shortest exact form.
    EXPECT_EQ(fennic::slipCentreMessage("t", 11, pt(2.25, -0.125)),
              "t (centro n. 12: x = 2.25 m, y = -0.125 m)");
}

TEST(GlobalStabilityExecutor, Refusals) {
    struct Case {
        const char* name;
        FennicPolyline centres;
        std::vector<double> rmin, rmax;
        double step, r3;
        int formulation;
        FennicCode code;
        std::size_t steps;
    };
    const Case cases[] = {
        {"no centre", {}, {}, {}, 0.5, 1.0, 0, FENNIC_ERR_CENTRES_GRID, 0},
        {"radius lists too short", {pt(-1, 5)}, {}, {}, 0.5, 1.0, 0, FENNIC_ERR_CENTRES_GRID, 0},
        {"least radius above the limit", {pt(-1, 5)}, {7.0}, {5.0}, 0.5, 1.0, 0, FENNIC_ERR_SLIP_CIRCLES, 0},
        {"radius step 0", {pt(-1, 5)}, {5.0}, {7.0}, 0.0, 1.0, 0, FENNIC_ERR_SLIP_CIRCLES, 0},
        {"R3 zero", {pt(-1, 5)}, {6.5}, {8.5}, 0.5, 0.0, 0, FENNIC_ERR_FACTOR_GLOBAL_STABILITY, 1},
        {"no such slice method", {pt(-1, 5)}, {6.5}, {8.5}, 0.5, 1.0, 2, FENNIC_ERR_GLOBAL_STABILITY, 1},
    };
    for (const Case& c : cases) {
        StepLog log;
        FennicData data = gridData(c.centres, c.rmin, c.rmax, c.step, log);
        data.Options.setFormulation(c.formulation);
        mCombResults results;
        EXPECT_EQ(fennic::globStabCombExec(0, data, 0.0, stabilityCombination(c.r3), results), c.code)
            << c.name;
        EXPECT_EQ(log.steps.size(), c.steps) << c.name;
        EXPECT_FALSE(results.SlopeVerify.getIsExecute()) << c.name;
        EXPECT_EQ(results.SlopeVerify.getSF(), 1000000.0) << c.name;
        EXPECT_TRUE(results.SlopeVerify.CentreSF.empty()) << c.name;
    }
}

TEST(GlobalStabilityExecutor, PileTipInsideACircle) {
    // The pile row at Pos 1, Length 4 has its tip at (1, −4), 9.22 from the centre (−1, 5):
    // outside the circle of radius 6.2, inside that of 9.5 (both pass round the wall).
    StepLog log;
    FennicData data = gridData({pt(-1.0, 5.0), pt(-1.0, 5.0)}, {6.2, 9.5}, {6.2, 9.5}, 0.5, log);
    data.Wall.Pile = piledWall().Wall.Pile;
    mCombResults results;
    fennic::globStabCombExec(0, data, 500.0, stabilityCombination(1.0), results);
    EXPECT_EQ(results.SlopeVerify.CentreVrdPile, (std::vector<double>{500.0, 0.0}));
}

TEST(GlobalStabilityExecutor, GoverningCentreAndVerdict) {
    StepLog log;
    // Radius 6.5 passes round the wall from both centres (its farthest corner, the heel's bottom
    // end, lies 6.103 and 6.265 away).
    const FennicPoint a = pt(-1.0, 5.0), b = pt(-0.5, 5.5);
    FennicData data = gridData({a, b}, {6.5, 6.5}, {6.5, 6.5}, 0.5, log);
    mCombResults first;
    fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.0), first);
    ASSERT_EQ(first.SlopeVerify.CentreSF.size(), 2u);
    const bool aLower = first.SlopeVerify.CentreSF[0] < first.SlopeVerify.CentreSF[1];
    const FennicPoint lo = aLower ? a : b, hi = aLower ? b : a;
    const double f = std::min(first.SlopeVerify.CentreSF[0], first.SlopeVerify.CentreSF[1]);
    // The first of two centres holding the least factor governs.
    data.Options.CentersGrid.Centres = {hi, lo, lo};
    data.Options.CentersGrid.MinRadii = data.Options.CentersGrid.MaxRadii = {6.5, 6.5, 6.5};
    struct Case {
        double r3;
        FennicCode code;
        double sf;
    };
    const Case cases[] = {
        {f, FENNIC_GLOBAL_STABILITY_SATISFIED, 1.0},               // exactly 1
        {f / 0.999, FENNIC_GLOBAL_STABILITY_NOT_SATISFIED, 0.999}, // below 1
    };
    for (const Case& c : cases) {
        mCombResults results;
        EXPECT_EQ(fennic::globStabCombExec(0, data, 0.0, stabilityCombination(c.r3), results), c.code);
        const mSlopeVerify& s = results.SlopeVerify;
        EXPECT_EQ(s.getNgmin(), 1);
        EXPECT_NEAR(s.getSF(), c.sf, 1e-12);
        EXPECT_EQ(s.Centre[0], lo[0]);
        EXPECT_EQ(s.Centre[1], lo[1]);
        EXPECT_EQ(s.getRmin(), 6.5);
        EXPECT_NEAR(s.getMstab(), s.CentreMstab[1], 0.0);
        EXPECT_GT(s.getMdestab(), 0.0);
        // The stabilising moment is divided by R3, the destabilising one is not.
        EXPECT_NEAR(s.getSF(), s.getMstab() / s.getMdestab(), 1e-9);
    }
}

TEST(GlobalStabilityExecutor, NothingDrivesAnywhere) {
    // Centres high above everything: every centre keeps 1000 with radius 0 and zeros.
    StepLog log;
    const FennicData data = gridData({pt(5.0, 30.0), pt(6.0, 30.0)}, {2.0, 2.0}, {3.0, 3.0}, 0.5, log);
    mCombResults results;
    EXPECT_EQ(fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.0), results),
              FENNIC_GLOBAL_STABILITY_SATISFIED);
    const mSlopeVerify& s = results.SlopeVerify;
    EXPECT_EQ(s.getSF(), 1000.0);
    EXPECT_EQ(s.getNgmin(), 0);
    EXPECT_EQ(s.CentreRadius, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(s.CentreMstab, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(log.steps.size(), 6u); // three radii per centre: 2, 2.333, 2.667
}

TEST(GlobalStabilityExecutor, TenByTenGridTiming) {
    // 10 × 10 centres over the toe and the heel, 10 radii each, slices of 0.5: the run's time
    // goes to the test's output.
    FennicPolyline centres;
    std::vector<double> rmin, rmax;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            centres.push_back(pt(-3.0 + 0.5 * i, 4.0 + 0.5 * j));
            rmin.push_back(4.0 + 0.5 * j);
            rmax.push_back(8.5 + 0.5 * j); // trunc(4.5 / 0.5) + 1 = 10 radii
        }
    }
    StepLog log;
    const FennicData data = gridData(centres, rmin, rmax, 0.5, log);
    mCombResults results;
    const auto start = std::chrono::steady_clock::now();
    const FennicCode code = fennic::globStabCombExec(0, data, 0.0, stabilityCombination(1.1), results);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(code == FENNIC_GLOBAL_STABILITY_SATISFIED || code == FENNIC_GLOBAL_STABILITY_NOT_SATISFIED);
    EXPECT_EQ(log.steps.size(), 1000u);
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("1000 circles in %.3f s, least factor %.4f\n", seconds, results.SlopeVerify.getSF());
}

} // namespace
