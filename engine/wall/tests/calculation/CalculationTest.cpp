// The complete calculation: analysis, the limit-state checks in their order, the shared
// message list of the minimum safety factors, and the stream form of the result containers.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xStream.h"
#include "engine/wall/model/xTolerances.h"
#include "engine/wall/tests/StreamTestSupport.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

using std::numbers::pi;
constexpr double gammaSoil = walltest::sandGamma; // N/mm³, dry sand
constexpr double phi = walltest::sandPhi;
constexpr double H = walltest::wallH, s = walltest::wallSpacing; // retained height, pile spacing (mm)

// A cantilevered wall of 1000 × 600 panels in dry sand, ground at the wall head, Rankine
// pressures, springs limited by the passive pressure. Checks 5 (wall), 7 and 8 (hydraulic) and
// 9 (displacements) are enabled.
xSolver sandWall(double length, int combinations = 1) {
    xSolver solver = walltest::sandWall(length, combinations);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.material.setUnitWeight(2.5e-5);
    wall.checkSettings.reinfSettings = walltest::rcSettings();
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(1e6);
    for (xLoadComb& comb : solver.data.loadCombs) {
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        xLoadComb::initChecks(comb.checks);
        for (int t : {5, 7, 8, 9})
            comb.checks[static_cast<pCheckTypes>(t)] = true;
    }
    return solver;
}

} // namespace

TEST(CalculationRun, CantileverRunsEveryEnabledCheck) {
    xSolver solver = sandWall(10000);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(results.combinations.size(), 1u);

    // The internal forces: two points per element, the depth of each element end.
    const xFemData& fem = solver.model.femData;
    ASSERT_EQ(uls.structural.combStress.size(), 1u);
    const xStructCombRes& forces = uls.structural.combStress[0];
    EXPECT_EQ(forces.getIdObj(), 42);
    EXPECT_EQ(forces.getCombName(), "A");
    ASSERT_EQ(forces.stressPoints.size(), 2 * fem.elements.size());
    EXPECT_NEAR(forces.stressPoints.front().z(), 0.0, 1e-9);
    EXPECT_NEAR(forces.stressPoints.back().z(), 10000.0, 1e-9);
    // Tension-positive axial force: the wall hanging from nothing and standing on its toe
    // support is compressed by its own weight, 1000 × 600 × 2.5e-5 N/mm³ per mm of depth, so at
    // the excavation level N = -15 N/mm × 4000 mm = -60000 N (no wall friction is taken).
    const int k0 = fem.getJtsoil();
    const xSollVector& atExcavation = forces.stressPoints[2 * static_cast<std::size_t>(k0) - 1];
    EXPECT_NEAR(atExcavation.z(), H, 1e-6);
    EXPECT_NEAR(atExcavation.N(), -1000 * 600 * 2.5e-5 * H, 1e-6 * 60000);
    // Moment there: Rankine's thrust Ka γ H² s / 2 at H / 3 above it.
    const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
    const double Pa = Ka * gammaSoil * H * H / 2 * s;
    EXPECT_NEAR(std::abs(atExcavation.M()), Pa * H / 3, 1e-6 * Pa * H);

    // One reinforcement section per distinct position: every node of the wall.
    EXPECT_EQ(uls.structural.designReinf.sections.size(), fem.nodes.size());
    EXPECT_EQ(uls.structural.checkReinf.sections.size(), fem.nodes.size());
    ASSERT_EQ(uls.structural.bendShearRes.combResults.size(), 1u);
    EXPECT_EQ(uls.structural.bendShearRes.combResults[0].sectionChecks.size(), forces.stressPoints.size());
    // The designed reinforcement carries the forces it was designed for.
    EXPECT_GE(uls.structural.bendShearRes.computeSfMin(), 1.0 - 1e-6);
    // Hydraulic records need a water table; none is defined, so the check makes none. The
    // displacement check made one record for the combination.
    EXPECT_TRUE(uls.hydraulic.pipingChecks.empty());
    EXPECT_EQ(sls.displacements.dispCombRes.size(), 1u);
    // Nothing failed, so the shared list stays empty.
    xCheckInfoList list;
    EXPECT_GE(uls.getSfMin(&list), 1.0 - 1e-6);
    EXPECT_GT(sls.getSfMin(&list), 1.0);
    EXPECT_TRUE(list.empty());

    // The product removes the reinforcement section at the toe and checks again: 22, and
    // bendShearRes holds only the combinations finished before (none here).
    auto* wall = dynamic_cast<xPile_Sheetpiling*>(solver.data.wall.get());
    osg::ref_ptr<xReinforcement_Settings> reinf = wall->checkSettings.reinfSettings;
    uls.structural.checkReinf.sections.pop_back();
    EXPECT_EQ(uls.structural.check(wall->section.get(), reinf), DASTEL_ERR_NO_REINF_AT_ABSCISSA);
    EXPECT_TRUE(uls.structural.bendShearRes.combResults.empty());
    // Circular reinforcement for the rectangular wall cannot be built: 23.
    osg::ref_ptr<xReinforcement_Settings> circ = new xCircularReinfSettings;
    EXPECT_EQ(uls.structural.check(wall->section.get(), circ), DASTEL_ERR_SECTION_INVALID);
}

TEST(LimitStateContainers, EmptyContainersHaveNoMinimumAndNoMessage) {
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    xCheckInfoList list;
    EXPECT_EQ(uls.getSfMin(&list), 1e10);
    EXPECT_EQ(sls.getSfMin(&list), 1e10);
    EXPECT_TRUE(list.empty());
}

TEST(CalculationRun, FailedChecksGiveOneMessageEachInGroupOrder) {
    // Admissible displacements far below what the wall does, and the checked reinforcement
    // made weaker than the design: the concrete messages, then the displacement ones.
    xSolver solver = sandWall(10000);
    auto* wall = dynamic_cast<xPile_Sheetpiling*>(solver.data.wall.get());
    wall->checkSettings.setHeadDispLim(1e-3);
    wall->checkSettings.setJtsDispLim(1e-3);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE);

    // The product edits the reinforcement to check: without stirrups the section resists no
    // shear (no concrete contribution is taken), so every point carrying shear fails.
    osg::ref_ptr<xReinforcement_Settings> reinf = wall->checkSettings.reinfSettings;
    for (auto& section : uls.structural.checkReinf.sections)
        section->setBracket(xBracket(0.0, 2, 0.0));
    ASSERT_EQ(uls.structural.check(wall->section.get(), reinf), DASTEL_OK);

    xCheckInfoList list;
    const double ulsSf = uls.getSfMin(&list);
    const std::size_t ulsCount = list.size();
    const double slsSf = sls.getSfMin(&list);
    EXPECT_LT(ulsSf, 1.0);
    EXPECT_LT(slsSf, 1.0);
    ASSERT_GE(ulsCount, 1u);
    ASSERT_GT(list.size(), ulsCount);
    EXPECT_NE(dynamic_cast<concreteCheckInfo*>(list[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<slsCheckInfo*>(list[ulsCount].get()), nullptr);
    // Without a list the minima are the same.
    EXPECT_EQ(uls.getSfMin(nullptr), ulsSf);
    EXPECT_EQ(sls.getSfMin(nullptr), slsSf);
}

TEST(CalculationRun, FailingCombinationRunsNoCheck) {
    xSolver solver = sandWall(10000, 2);
    xLoadCond cond;
    cond.setObjectID(5, "Sovraccarico");
    cond.soilLoads.push_back(new xLocalizedLoad); // no pressure calculator: code 14
    solver.data.loadConds = {cond};
    for (xLoadComb& comb : solver.data.loadCombs) {
        comb.actions.resize(4);
        comb.actions[3].set("Sovraccarico", comb.getCombName() == "B", 1.0, 1.5);
    }
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solve(results, uls, sls, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getText(), "Combinazione 'B': Carico non definito");
    EXPECT_EQ(results.combinations.size(), 1u);
    EXPECT_TRUE(uls.structural.combStress.empty());
    EXPECT_TRUE(uls.structural.designReinf.sections.empty());
    EXPECT_TRUE(sls.displacements.dispCombRes.empty());
}

TEST(CalculationRun, FailingCheckStopsTheLaterOnes) {
    // A combination without any check flag: the structural step refuses it with 19.
    xSolver solver = sandWall(10000);
    solver.data.loadCombs[0].checks.clear();
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solve(results, uls, sls, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NO_CHECK_ENABLED);
    EXPECT_EQ(messages[0].getIdObj(), 42);
    EXPECT_EQ(results.combinations.size(), 1u);
    EXPECT_TRUE(sls.displacements.dispCombRes.empty());
    // No wall: 5 before anything else.
    solver.data.wall = nullptr;
    EXPECT_EQ(solver.checkULS(results, uls, messages), DASTEL_ERR_NO_PILE_WALL);
}

TEST(CalculationRun, AnchoredWallFillsTheAnchorGroupsAndOrdersTheMessages) {
    // One tendon of Ø4 (A = 12.57 mm², Rd = 12.57 · 1860 / 1.15 = 20325 N) 1 m below the head:
    // far too weak for the thrust it takes, so its structural check fails. Rigid-body motion,
    // tendon and pull-out checks are enabled besides the wall check.
    xSolver solver = sandWall(9000);
    xAnchor a;
    a.setIdObj(71);
    a.headDepth = 1000.0;
    a.setAngleRad(20.0 * pi / 180);
    a.setFreeLength(6000.0);
    a.setBulbLength(8000.0);
    a.setbulbDiam(150.0);
    a.setAlphaD(1.2);
    a.setcableDiam(4.0);
    a.setNumber(1);
    a.material.setElasticityModulus(200000);
    a.settings.setFyk(1860.0);
    a.settings.setGammaS(1.15);
    a.settings.setCsi3(1.8);
    a.settings.setCsi4(1.75);
    a.settings.set_ValueType(CSI_MEAN);
    a.settings.setSoilCoeffType(SOILK_K0);
    solver.data.anchors = {a};
    for (int t : {0, 2, 4})
        solver.data.loadCombs[0].checks[static_cast<pCheckTypes>(t)] = true;
    auto* wall = dynamic_cast<xPile_Sheetpiling*>(solver.data.wall.get());

    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(uls.structAnchor.anchorList.size(), 1u);
    ASSERT_EQ(uls.structAnchor.anchorList[0].combList.size(), 1u);
    ASSERT_EQ(uls.geoAnchor.anchorList.size(), 1u);
    ASSERT_EQ(uls.geoAnchor.anchorList[0].combList.size(), 1u);
    EXPECT_NEAR(uls.structAnchor.anchorList[0].combList[0].getRd(), 4.0 * 4.0 * pi / 4 * 1860 / 1.15, 1e-6);
    EXPECT_FALSE(uls.rigidBody.records.empty());
    std::vector<std::int64_t> ids = {90, 71};
    uls.getAnchorsID(true, ids);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{71, 90}));

    // Remove the stirrups of the reinforcement to check, as the product may, and check again:
    // the concrete messages come before the anchor's.
    osg::ref_ptr<xReinforcement_Settings> reinf = wall->checkSettings.reinfSettings;
    for (auto& section : uls.structural.checkReinf.sections)
        section->setBracket(xBracket(0.0, 2, 0.0));
    ASSERT_EQ(uls.structural.check(wall->section.get(), reinf), DASTEL_OK);
    xCheckInfoList list;
    const double sf = uls.getSfMin(&list);
    std::size_t lastConcrete = 0, firstAnchor = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (dynamic_cast<concreteCheckInfo*>(list[i].get()))
            lastConcrete = i;
        if (dynamic_cast<anchorCheckInfo*>(list[i].get()) && firstAnchor == list.size())
            firstAnchor = i;
    }
    ASSERT_LT(firstAnchor, list.size()) << "the tendon check failed to report";
    EXPECT_NE(dynamic_cast<concreteCheckInfo*>(list[0].get()), nullptr);
    EXPECT_LT(lastConcrete, firstAnchor);
    EXPECT_LE(sf, uls.structAnchor.getSfMin(nullptr));
    EXPECT_LE(sf, uls.structural.getSfMin(nullptr));
}

TEST(LimitStateStreams, ContainersRoundTripAndRefuseOldVersions) {
    xSolver solver = sandWall(10000);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE);

    const std::string ulsBytes = dastel_test::writeBytes([&](outstream& os) { uls.pub_write(os); });
    EXPECT_EQ(ulsBytes.substr(0, 8), dastel_test::le32(0x01010101) + dastel_test::le32(4));
    const xUltimateLimitStates ulsBack = dastel_test::roundTrip(uls);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { ulsBack.pub_write(os); }), ulsBytes);
    ASSERT_EQ(ulsBack.structural.combStress.size(), 1u);
    EXPECT_EQ(ulsBack.structural.combStress[0].stressPoints.size(),
              uls.structural.combStress[0].stressPoints.size());
    EXPECT_EQ(ulsBack.structural.checkReinf.sections.size(), uls.structural.checkReinf.sections.size());
    EXPECT_EQ(ulsBack.getIOClass(), "xUltimateLimitStates");

    const std::string slsBytes = dastel_test::writeBytes([&](outstream& os) { sls.pub_write(os); });
    EXPECT_EQ(slsBytes.substr(0, 8), dastel_test::le32(0x01010101) + dastel_test::le32(1));
    const xServiceabilityLimitStates slsBack = dastel_test::roundTrip(sls);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { slsBack.pub_write(os); }), slsBytes);
    EXPECT_EQ(slsBack.displacements.dispCombRes.size(), 1u);

    // A stored version 3 is refused before any member is read.
    std::string old = ulsBytes;
    old.replace(4, 4, dastel_test::le32(3));
    dastel_test::Reader r(old);
    xUltimateLimitStates target;
    try {
        target.pub_read(r.is);
        FAIL() << "version 3 was accepted";
    } catch (int version) {
        EXPECT_EQ(version, 3);
    }
    EXPECT_TRUE(target.structural.combStress.empty());

    // A damaged count of combinations is refused before anything is allocated.
    std::string damaged = dastel_test::writeBytes([&](outstream& os) { uls.structural.pub_write(os); });
    damaged.replace(8, 4, dastel_test::le32(1000000));
    dastel_test::Reader dr(damaged);
    xStructuralDesign design;
    EXPECT_THROW(design.pub_read(dr.is), dastel::StreamError);

    // A stored xStructCombRes carries the identity of its combination (version 6); one of
    // version 5, without it, still reads, its identity unknown.
    const xStructCombRes& forces = uls.structural.combStress[0];
    const xStructCombRes back = dastel_test::roundTrip(forces);
    EXPECT_EQ(back.getIdObj(), 42);
    EXPECT_EQ(back.getCombName(), "A");
    EXPECT_EQ(back.getCombIndex(), forces.getCombIndex());
    const std::string points = dastel_test::writeBytes([&](outstream& os) { forces.pub_write(os); });
    EXPECT_EQ(points.substr(4, 4), dastel_test::le32(6));
    // Version 5: the frame, the points, the end marker (the identity's frame left out).
    const std::string identity = dastel_test::writeBytes([&](outstream& os) { forces.xCheckCombID::pub_write(os); });
    std::string v5 = points;
    v5.replace(4, 4, dastel_test::le32(5));
    v5.erase(v5.size() - 4 - identity.size(), identity.size());
    xStructCombRes kept;
    kept.setCheckID(7, 3, "keep");
    dastel_test::Reader pr(v5);
    kept.pub_read(pr.is);
    EXPECT_EQ(pr.left(), 0);
    EXPECT_EQ(kept.getIdObj(), -1);
    EXPECT_EQ(kept.getCombName(), "");
    EXPECT_EQ(kept.stressPoints.size(), forces.stressPoints.size());
}

TEST(StructuralDesign, CollectStressRefusesInconsistentResults) {
    xStructuralDesign design;
    std::vector<xLoadComb> combs(2);
    for (xLoadComb& c : combs)
        xLoadComb::initChecks(c.checks);
    std::vector<xCombResults> one(1);
    EXPECT_EQ(design.collectStress(1, combs, one), DASTEL_ERR_RESULT_COUNT);
    std::vector<xCombResults> two(2);
    two[0].femResults.axialForce.points.resize(40);
    two[0].femResults.shear.points.resize(40);
    two[0].femResults.moment.points.resize(38);
    EXPECT_EQ(design.collectStress(1, combs, two), DASTEL_ERR_RESULT_COUNT);
    combs[1].checks.clear();
    two[0].femResults.moment.points.resize(40);
    EXPECT_EQ(design.collectStress(1, combs, two), DASTEL_ERR_NO_CHECK_ENABLED);
    EXPECT_TRUE(design.combStress.empty()); // check 5 is off in the first combination
    // Out-of-range points are the zero vector; a spare component reads 0 and leaves the point.
    EXPECT_EQ(design.getSoll(0, 5)->N(), 0.0);
    EXPECT_EQ(design.getNumSez(3), 1u);
    xSollVector v(1, 2, 3, 4);
    v[7] = 9.0;
    EXPECT_EQ(v[7], 0.0);
    EXPECT_EQ(v[3], 4.0);
}

TEST(StructuralDesign, SectionAtAConcentratedForceCarriesBothSidesOfTheNode) {
    // A 100 kN horizontal force on the wall at the node 2 m deep: the shear jumps by 100 kN
    // across the node, so the two result points there carry different shears. The section
    // designed at that position must pass its own shear and bending checks for both.
    xSolver solver = sandWall(12000);
    xLoadCond cond;
    osg::ref_ptr<xConcenterdLoad> force = new xConcenterdLoad;
    force->setPosition(2000);
    force->force = {0.0, -100000.0};
    cond.wallLoads.push_back(force);
    solver.data.loadConds.push_back(cond);
    xAction a;
    a.set("Forza in testa", true, 1.0, 1.0);
    solver.data.loadCombs[0].actions.push_back(a);

    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    const std::vector<xSollVector>& points = uls.structural.combStress[0].stressPoints;
    double below = 0.0, above = 0.0;
    for (const xSollVector& p : points)
        if (std::fabs(p.z() - 2000) < 1e-6) {
            (above == 0.0 ? above : below) = p.T();
        }
    EXPECT_NEAR(std::fabs(below - above), 100000.0, 1.0) << "the force makes the shear jump at the node";
    ASSERT_EQ(uls.structural.bendShearRes.combResults.size(), 1u);
    for (const xSectionCheck& c : uls.structural.bendShearRes.combResults[0].sectionChecks) {
        SCOPED_TRACE(c.z);
        EXPECT_GE(c.shear.getSf(), 1.0 - 1e-9);
        EXPECT_GE(CalculateSF(std::fabs(c.flex.M), c.flex.Mres), 1.0 - 1e-9);
    }
    EXPECT_GE(uls.structural.bendShearRes.computeSfMin(), 1.0 - 1e-9);
}

TEST(CalculationRun, RigidBodyMotionWithTwoAnchorLevelsIsReportedNotRun) {
    // Two anchor rows, 1 m and 2.5 m below the head: the wall has no single rotation level,
    // so the check is not run, and the run says so once, as information.
    xSolver solver = sandWall(9000, 2);
    std::vector<xAnchor> anchors;
    for (double depth : {1000.0, 2500.0}) {
        xAnchor a;
        a.headDepth = depth;
        a.setAngleRad(20.0 * pi / 180);
        a.setFreeLength(6000.0);
        a.setcableDiam(40.0);
        a.setNumber(5);
        a.material.setElasticityModulus(200000);
        anchors.push_back(a);
    }
    solver.data.anchors = anchors;
    for (xLoadComb& comb : solver.data.loadCombs)
        comb.checks[CHECK_RIGID_BODY_MOTION] = true;
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(uls.rigidBody.records.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getType(), xParaError::TYPE_INFO);
    EXPECT_EQ(messages[0].getText(),
              "Informazione: verifica di moto rigido non eseguita: più livelli di ancoraggio");

    // One anchor level: the check runs and nothing is said.
    solver = sandWall(9000, 2);
    solver.data.anchors = {anchors[0]};
    for (xLoadComb& comb : solver.data.loadCombs)
        comb.checks[CHECK_RIGID_BODY_MOTION] = true;
    xSheetpilingRes results1;
    xUltimateLimitStates uls1;
    xServiceabilityLimitStates sls1;
    messages.clear();
    ASSERT_EQ(solver.solve(results1, uls1, sls1, messages), PARAERR_NONE);
    EXPECT_EQ(uls1.rigidBody.records.size(), 2u);
    EXPECT_TRUE(messages.empty());
}

TEST(LimitStateStreams, ThreeContainersWithTheFirstDamagedStillReadTheOtherTwo) {
    xSolver solver = sandWall(10000);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE);

    // The analysis results, written, read back and written again, give the same bytes.
    const std::string resBytes = dastel_test::writeBytes([&](outstream& os) { results.pub_write(os); });
    const xSheetpilingRes resBack = dastel_test::roundTrip(results);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { resBack.pub_write(os); }), resBytes);
    const std::string ulsBytes = dastel_test::writeBytes([&](outstream& os) { uls.pub_write(os); });
    const std::string slsBytes = dastel_test::writeBytes([&](outstream& os) { sls.pub_write(os); });

    // The three containers one after the other, each behind its byte count.
    const std::string stream = dastel_test::writeBytes([&](outstream& os) {
        write_embedded(results, os);
        write_embedded(uls, os);
        write_embedded(sls, os);
    });
    ASSERT_EQ(stream.size(), 12 + resBytes.size() + ulsBytes.size() + slsBytes.size());
    ASSERT_EQ(stream.substr(4, resBytes.size()), resBytes);

    // Damage inside the first container's frame (offsets past its byte count): its begin
    // marker, its count of combinations (one combination, written after marker and version),
    // its end marker.
    ASSERT_EQ(resBytes.substr(8, 4), dastel_test::le32(1));
    struct Damage {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    const Damage damages[] = {
        {"begin marker", 4, dastel_test::le32(0x7A7A7A7A)},
        {"combination count", 4 + 8, dastel_test::le32(1 << 29)},
        {"end marker", 4 + resBytes.size() - 4, dastel_test::le32(0x7A7A7A7A)},
    };
    for (const Damage& d : damages) {
        std::string damaged = stream;
        damaged.replace(d.offset, d.bytes.size(), d.bytes);
        dastel_test::Reader r(damaged);
        xSheetpilingRes resRead;
        xUltimateLimitStates ulsRead;
        xServiceabilityLimitStates slsRead;
        EXPECT_FALSE(read_embedded(resRead, r.is)) << d.what;
        EXPECT_TRUE(resRead.combinations.empty()) << d.what;
        ASSERT_TRUE(read_embedded(ulsRead, r.is)) << d.what;
        ASSERT_TRUE(read_embedded(slsRead, r.is)) << d.what;
        EXPECT_EQ(r.left(), 0) << d.what;
        // The two intact containers are the ones written, byte for byte.
        EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { ulsRead.pub_write(os); }), ulsBytes) << d.what;
        EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { slsRead.pub_write(os); }), slsBytes) << d.what;
        EXPECT_EQ(ulsRead.structural.combStress.size(), 1u) << d.what;
        EXPECT_EQ(slsRead.displacements.dispCombRes.size(), 1u) << d.what;
    }
}

TEST(StructuralDesign, SectionsWithoutForcesKeepTheMinimumReinforcement) {
    // A little cohesion (5 kPa) takes the active pressure away down to 2c / (γ √Ka) = 962 mm,
    // so the forces there vanish (to rounding) and the sections near the head need no more
    // than the minimum: 0.1 % of 1000 × 600 per face, two Ø20 on each face. A section solved
    // for forces of a few N·mm must not grow bars because the solution of so small a load
    // does not converge.
    xSolver solver = sandWall(10000);
    solver.data.soilLayers[0].soil.setCohesion(0.005);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solve(results, uls, sls, messages), PARAERR_NONE);
    const double minimum = 4 * pi * 20 * 20 / 4;
    const std::vector<xSollVector>& points = uls.structural.combStress[0].stressPoints;
    const auto& sections = uls.structural.designReinf.sections;
    ASSERT_GE(sections.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(sections[k]->z);
        EXPECT_LT(std::fabs(points[2 * k].M()), 1.0) << "no moment near the head";
        EXPECT_NEAR(sections[k]->Atot(), minimum, 1e-6);
    }
}
