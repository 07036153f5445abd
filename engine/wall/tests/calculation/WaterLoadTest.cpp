// The water on the wall through the analysis: where the water load lands on the beam, the net
// pressure of the water on both sides below the excavation, the diagrams that start at the
// head keeping their elements, and two runs on one solver giving the same bytes.

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xStream.h"
#include "engine/wall/tests/StreamTestSupport.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double gammaW = 1e-5; // N/mm³

// The wall of the linear-springs reference: 1000 × 600 panels at s = 1000 in a weightless
// clay (φ = 0, c = 0.05 N/mm², γ = 0 and γsat = γw, so its buoyant weight is 0 too) whose
// earth pressures vanish, springs on the ultimate bearing pressure; the water table wUp below
// the head behind the wall and the level wDown in front (depths, mm). Only the water loads it.
xSolver clayWall(double L, double D, double wUp, double wDown) {
    xSolver solver = walltest::sandWall(L);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.setDepth(D);
    xSheetpilingData& data = solver.data;
    xBoundSoilLayer& clay = data.soilLayers[0];
    clay.soil.setUnitWeight(0.0);
    clay.soil.setSaturatedUnitWeight(gammaW);
    clay.soil.set_InternalFriction(0.0);
    clay.soil.setCohesion(0.05);
    data.springIntervals = {xSpringInterval(0.0, 1.0, xSpringInterval::QLIM_ULTIMATE, 1.0)};
    data.calcSettings.setDispLim(25.4);
    data.waterTable.setIsDefined(true);
    data.waterTable.setLivelloMonte(-wUp);
    data.waterTable.setLivelloValle(-wDown);
    data.loadCombs[0].actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
    return solver;
}

const xFemLoadCond* condNamed(const xCombResults& r, const std::string& name) {
    for (const xFemLoadCond& c : r.femLoadConds)
        if (c.getCondName() == name)
            return &c;
    return nullptr;
}

// The resultant of the element loads of a condition (the negated end values, linear along
// each element) and its moment about the head, from the model's node depths.
void resultantOf(const xFemData& fem, const xFemLoadCond& cond, double& R, double& M) {
    R = M = 0.0;
    for (const auto& [e, p] : cond.elementLoads) {
        const xElemData& el = fem.elements[static_cast<std::size_t>(e)];
        const double y1 = fem.nodes[static_cast<std::size_t>(el.getStartNode())].y;
        const double y2 = fem.nodes[static_cast<std::size_t>(el.getEndNode())].y;
        const double q1 = -p.transStart, q2 = -p.transEnd, len = y2 - y1;
        R += (q1 + q2) * len / 2;
        M += len / 6 * (q1 * (2 * y1 + y2) + q2 * (y1 + 2 * y2));
    }
}

} // namespace

// The water table 2 m below the head, no water in front of the wall (its level at the toe, or
// far below it): the water from 2 m down to the toe L = 10 m, h = 8 m, loads the wall with
// γw h² / 2 = 1e-5 · 8000² / 2 = 320 N/mm per mm of wall, times s = 1000: 320000 N, acting at
// 2000 + 2 h / 3 = 7333.33 mm, whether the excavation lies above the water table or below it.
TEST(WaterLoad, TheWaterLoadActsAtItsOwnDepth) {
    const double L = 10000, wUp = 2000, h = L - wUp, s = walltest::wallSpacing;
    const double Rhand = gammaW * h * h / 2 * s, zHand = wUp + 2 * h / 3;
    struct Case {
        const char* what;
        double D, wDown;
    };
    const Case cases[] = {{"excavation above the water, front level at the toe", 1000, L},
                          {"excavation below the water, no front level", 3000, 1e12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xSolver solver = clayWall(L, c.D, wUp, c.wDown);
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
            << (messages.empty() ? "" : messages[0].getText());
        ASSERT_EQ(results.combinations.size(), 1u);
        const xFemLoadCond* water = condNamed(results.combinations[0], "Spinta idrostatica");
        ASSERT_NE(water, nullptr);
        double R = 0.0, M = 0.0;
        resultantOf(solver.model.femData, *water, R, M);
        EXPECT_NEAR(R, Rhand, 1e-9 * Rhand);
        EXPECT_NEAR(M / R, zHand, 1e-9 * zHand);
        // Nothing above the water table.
        for (const auto& [e, p] : water->elementLoads) {
            const xElemData& el = solver.model.femData.elements[static_cast<std::size_t>(e)];
            if (solver.model.femData.nodes[static_cast<std::size_t>(el.getEndNode())].y <= wUp) {
                EXPECT_EQ(p.transStart, 0.0);
                EXPECT_EQ(p.transEnd, 0.0);
            }
        }
    }
}

// Water standing on the ground: the retained ground 1 m below the head, the water 0.5 m above
// it (500 mm below the head), no water in front. The wall has nodes at the water level and at
// the ground, so the water load is exact: over the whole height of water, h = 10000 - 500,
// γw h² / 2 = 1e-5 · 9500² / 2 = 451.25 N/mm, times s = 1000: 451250 N, at h/3 above the toe
// (500 + 2 h / 3 = 6833.33 mm below the head); above the ground the water's own triangle,
// γw · 500² / 2 · s = 1250 N at 500 + 2 · 500 / 3 = 833.33 mm; nothing above the water.
TEST(WaterLoad, WaterAboveTheGroundActsOverItsWholeHeight) {
    const double L = 10000, wUp = 500, ground = 1000, h = L - wUp, s = walltest::wallSpacing;
    const double Rhand = gammaW * h * h / 2 * s, zHand = wUp + 2 * h / 3;
    const double Rtop = gammaW * (ground - wUp) * (ground - wUp) / 2 * s, zTop = wUp + 2 * (ground - wUp) / 3;
    xSolver solver = clayWall(L, 3000, wUp, 1e12);
    solver.data.soilLayers[0].polygons = {
        {{-50000, -ground}, {50000, -ground}, {50000, -30000}, {-50000, -30000}, {-50000, -ground}}};
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    const xFemData& fem = solver.model.femData;
    ASSERT_GE(fem.nodes.size(), 3u);
    EXPECT_EQ(fem.nodes[1].y, wUp);
    EXPECT_EQ(fem.nodes[2].y, ground);
    const xFemLoadCond* water = condNamed(results.combinations[0], "Spinta idrostatica");
    ASSERT_NE(water, nullptr);
    double R = 0.0, M = 0.0;
    resultantOf(fem, *water, R, M);
    EXPECT_NEAR(R, Rhand, 1e-9 * Rhand);
    EXPECT_NEAR(M / R, zHand, 1e-9 * zHand);
    // Above the ground: the first two elements, head to water level to ground.
    xFemLoadCond above = *water;
    for (auto it = above.elementLoads.begin(); it != above.elementLoads.end();)
        it = it->first >= 2 ? above.elementLoads.erase(it) : std::next(it);
    resultantOf(fem, above, R, M);
    EXPECT_NEAR(R, Rtop, 1e-9 * Rtop);
    EXPECT_NEAR(M / R, zTop, 1e-9 * zTop);
    const auto first = water->elementLoads.find(0);
    if (first != water->elementLoads.end()) {
        EXPECT_EQ(first->second.transStart, 0.0);
        EXPECT_EQ(first->second.transEnd, 0.0);
    }
}

// The same wall excavated D = 5 m, toe at 10 m, behind it the water 2 m below the head. With
// the front water at the excavation bottom (dewatered excavation) the net pressure below the
// excavation is γw (5000 - 2000) s = 1e-5 · 3000 · 1000 = 30 N/mm all the way to the toe, and
// γw (z - 2000) s above it; with the same level on both sides nothing; with the front water at
// 2 m and the back water at 5 m the same diagram reversed. Element end values are the negated
// pressures.
TEST(WaterLoad, NetPressureOfTheWaterOnBothSides) {
    const double L = 10000, D = 5000, s = walltest::wallSpacing;
    struct Case {
        const char* what;
        double wUp, wDown, sign;
    };
    const Case cases[] = {{"front water at the excavation bottom", 2000, 5000, 1.0},
                          {"one level on both sides", 2000, 2000, 0.0},
                          {"front water above the back water", 5000, 2000, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xSolver solver = clayWall(L, D, c.wUp, c.wDown);
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
            << (messages.empty() ? "" : messages[0].getText());
        const xFemLoadCond* water = condNamed(results.combinations[0], "Spinta idrostatica");
        ASSERT_NE(water, nullptr);
        const xFemData& fem = solver.model.femData;
        auto hand = [&](double z) { return c.sign * gammaW * std::clamp(z - 2000.0, 0.0, 3000.0) * s; };
        int below = 0;
        for (std::size_t e = 0; e < fem.elements.size(); ++e) {
            const double y1 = fem.nodes[static_cast<std::size_t>(fem.elements[e].getStartNode())].y;
            const double y2 = fem.nodes[static_cast<std::size_t>(fem.elements[e].getEndNode())].y;
            const auto it = water->elementLoads.find(static_cast<int>(e));
            const double q1 = it == water->elementLoads.end() ? 0.0 : -it->second.transStart;
            const double q2 = it == water->elementLoads.end() ? 0.0 : -it->second.transEnd;
            EXPECT_NEAR(q1, hand(y1), 1e-12) << "element " << e << " at " << y1;
            EXPECT_NEAR(q2, hand(y2), 1e-12) << "element " << e << " at " << y2;
            if (y1 >= D - 1e-9) {
                ++below;
                EXPECT_NEAR(q1, c.sign * 30.0, 1e-12);
                EXPECT_NEAR(q2, c.sign * 30.0, 1e-12);
            }
        }
        EXPECT_EQ(below, 50); // 5 m below the excavation at 100 mm
    }
}

// The earth pressure and a surcharge start at the head and reach the toe: each element k
// carries the k-th pair of points of the diagrams taken in order, exactly as before the
// diagrams were placed by depth. Three layers: 0 to 1.5 m, 1.5 m to the excavation at 4 m,
// the excavation to the toe at 9 m.
TEST(WaterLoad, DiagramsFromTheHeadKeepTheirElements) {
    xSolver solver = walltest::sandWall(9000);
    xSheetpilingData& data = solver.data;
    // Two soils, the ground split at 1.5 m.
    xBoundSoilLayer lower = data.soilLayers[0];
    data.soilLayers[0].polygons = {{{-50000, 0}, {50000, 0}, {50000, -1500}, {-50000, -1500}, {-50000, 0}}};
    lower.polygons = {{{-50000, -1500}, {50000, -1500}, {50000, -30000}, {-50000, -30000}, {-50000, -1500}}};
    lower.soil.set_InternalFriction(walltest::sandPhi * 1.1);
    data.soilLayers.push_back(lower);
    xLoadCond cond;
    cond.setObjectID(5, "Sovraccarico");
    osg::ref_ptr<xUniformLoad> q = new xUniformLoad;
    q->setValue(0.01);
    cond.soilLoads.push_back(q);
    data.loadConds = {cond};
    data.loadCombs[0].actions.resize(4);
    data.loadCombs[0].actions[3].set("Sovraccarico", true, 1.0, 1.5);

    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE);
    const xCombResults& r = results.combinations[0];
    auto expectSequence = [](const std::vector<xLayerPress>& press, const xFemLoadCond& cond) {
        std::map<int, PressAtEnds> expected;
        int k = 0;
        for (const xLayerPress& layer : press)
            for (std::size_t i = 1; i < layer.points.size(); ++i, ++k) {
                expected[k].transStart -= layer.points[i - 1].y;
                expected[k].transEnd -= layer.points[i].y;
            }
        ASSERT_EQ(cond.elementLoads.size(), expected.size());
        for (const auto& [e, p] : expected) {
            EXPECT_EQ(cond.elementLoads.at(e).transStart, p.transStart) << e;
            EXPECT_EQ(cond.elementLoads.at(e).transEnd, p.transEnd) << e;
        }
    };
    const xFemLoadCond* earth = condNamed(r, "Permanenti geotecniche");
    const xFemLoadCond* surcharge = condNamed(r, "Sovraccarico");
    ASSERT_NE(earth, nullptr);
    ASSERT_NE(surcharge, nullptr);
    ASSERT_EQ(r.earthPress.layerPress.size(), 3u);
    expectSequence(r.earthPress.layerPress, *earth);
    ASSERT_EQ(r.loadCondPress.size(), 1u);
    expectSequence(r.loadCondPress[0].loadPress[0].layerPress, *surcharge);
}

// Two runs on one solver, with a seismic combination (its vertical coefficient reversed by the
// run) and an anchor: the input comes back as it was given and the second run writes the same
// bytes as the first.
TEST(WaterLoad, TwoRunsOnOneSolverGiveTheSameBytes) {
    xSolver solver = walltest::sandWall(9000, 2);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.checkSettings.reinfSettings = walltest::rcSettings();
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(1e6);
    xSheetpilingData& data = solver.data;
    data.soilLayers[0].soil.setSaturatedUnitWeight(2e-5);
    data.waterTable.setIsDefined(true);
    data.waterTable.setLivelloMonte(-2000);
    data.waterTable.setLivelloValle(-walltest::wallH);
    xAnchor anchor;
    anchor.headDepth = 1000;
    anchor.setFreeLength(8000);
    anchor.setcableDiam(40);
    anchor.setNumber(wall.getNumPiles());
    anchor.material.setElasticityModulus(200000);
    data.anchors = {anchor};
    xLoadComb& seismic = data.loadCombs[1];
    seismic.setCombType(COMB_SEISMIC);
    seismic.seismicAction.k = {0.1, 0.05};
    for (xLoadComb& comb : data.loadCombs) {
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        comb.actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
        xLoadComb::initChecks(comb.checks);
        for (pCheckTypes t : {CHECK_WALL_STRUCTURAL, CHECK_PIPING, CHECK_UPLIFT, CHECK_DISPLACEMENTS})
            comb.checks[t] = true;
    }
    wall.material.setUnitWeight(2.5e-5);

    auto run = [&] {
        xSheetpilingRes results;
        xUltimateLimitStates uls;
        xServiceabilityLimitStates sls;
        std::vector<xParaError> messages;
        const xParaErrorsType code = solver.solve(results, uls, sls, messages);
        EXPECT_EQ(code, PARAERR_NONE) << (messages.empty() ? "" : messages[0].getText());
        return dastel_test::writeBytes([&](outstream& os) {
            os << static_cast<int>(code);
            results.pub_write(os);
            uls.pub_write(os);
            sls.pub_write(os);
        });
    };
    const std::string first = run();
    EXPECT_TRUE(data.restriction.constraints.empty());
    EXPECT_EQ(data.loadCombs[1].seismicAction.k(1), 0.05);
    const std::string second = run();
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "the second run differs";
}
