// The driver: load application onto the beam model and the analysis of whole calculations.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

xFemData beam(const std::vector<double>& depths, double area = 0.1) {
    xFemData fem;
    for (double y : depths)
        fem.nodes.push_back(xPoint2d(0.0, y));
    for (std::size_t i = 1; i < depths.size(); ++i) {
        xElemData e;
        e.setStartNode(static_cast<int>(i - 1));
        e.setEndNode(static_cast<int>(i));
        e.setL(depths[i] - depths[i - 1]);
        e.setArea(area);
        fem.elements.push_back(e);
    }
    return fem;
}

xLayerPress diagram(const std::vector<double>& values) {
    xLayerPress p;
    for (std::size_t i = 0; i < values.size(); ++i)
        p.points.push_back(diag_Point(static_cast<double>(i), values[i]));
    return p;
}

xAction action(double fav, double unfav) {
    xAction a;
    a.set("c", true, fav, unfav);
    return a;
}

TEST(LoadApplication, DeadLoadOfWallAndCappingBeam) {
    const struct {
        double Btrave;
        double headForce;
    } cases[] = {{1.0, (2 * 1.0 - 0.1) * 0.8 * 25}, {0.0, 0.0}};
    for (const auto& c : cases) {
        xSolver solver;
        osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
        wall->setBtrave(c.Btrave);
        wall->setHtrave(0.8);
        solver.data.wall = wall;
        xFemData fem = beam({0, 1, 2});
        std::map<int, PressAtEnds> elementLoads = {{5, PressAtEnds(1, 1)}};
        std::map<int, xFemNodeData> nodalLoads = {{2, xFemNodeData(1, 1, 1)}};
        double w = 25;
        ASSERT_EQ(solver.applyDeadLoad_new(&fem, w, 2, elementLoads, nodalLoads), DASTEL_OK);
        ASSERT_EQ(elementLoads.size(), 2u);
        for (const auto& [e, p] : elementLoads) {
            EXPECT_DOUBLE_EQ(p.axialStart, 2.5);
            EXPECT_DOUBLE_EQ(p.axialEnd, 2.5);
            EXPECT_EQ(p.transStart, 0.0);
        }
        ASSERT_EQ(nodalLoads.size(), 1u);
        EXPECT_DOUBLE_EQ(nodalLoads.at(0)[0], c.headForce);
        EXPECT_EQ(nodalLoads.at(0)[1], 0.0);
    }
    // Without a wall the element loads are written, then code 5.
    xSolver solver;
    xFemData fem = beam({0, 1, 2});
    std::map<int, PressAtEnds> elementLoads;
    std::map<int, xFemNodeData> nodalLoads;
    double w = 25;
    EXPECT_EQ(solver.applyDeadLoad_new(&fem, w, 2, elementLoads, nodalLoads), DASTEL_ERR_NO_PILE_WALL);
    EXPECT_EQ(elementLoads.size(), 2u);
    EXPECT_TRUE(nodalLoads.empty());
}

// A diagram of the given values one unit apart, its layer starting at depth top.
xLayerPress diagramAt(double top, const std::vector<double>& values) {
    xLayerPress p = diagram(values);
    p.startPoint = xPoint2d(0.0, -top);
    p.endPoint = xPoint2d(0.0, -(top + static_cast<double>(values.size()) - 1.0));
    return p;
}

TEST(LoadApplication, PressuresMapOntoTheElementsAtTheirDepthsAndAddUp) {
    xSolver solver;
    solver.model.femData = beam({0, 1, 2, 3, 4});
    std::map<int, PressAtEnds> loads;
    EXPECT_EQ(solver.applyPress({diagramAt(0, {10, 20, 30})}, loads), DASTEL_OK);
    EXPECT_EQ(loads.at(0).transStart, -10.0);
    EXPECT_EQ(loads.at(0).transEnd, -20.0);
    EXPECT_EQ(loads.at(1).transStart, -20.0);
    EXPECT_EQ(loads.at(1).transEnd, -30.0);
    EXPECT_EQ(solver.applyPress({diagramAt(0, {5, 5})}, loads), DASTEL_OK);
    EXPECT_EQ(loads.at(0).transEnd, -25.0);

    // Layers in sequence: a one-point layer adds nothing, the next one lands at its depth.
    std::map<int, PressAtEnds> layered;
    EXPECT_EQ(solver.applyPress({diagramAt(0, {1, 2, 3}), diagramAt(2, {7}), diagramAt(2, {4, 5})}, layered),
              DASTEL_OK);
    ASSERT_EQ(layered.size(), 3u);
    EXPECT_EQ(layered.at(2).transStart, -4.0);
    EXPECT_EQ(layered.at(2).transEnd, -5.0);

    // A diagram that starts below the head (water from its table down) goes to the elements at
    // its depths, not to the first ones.
    std::map<int, PressAtEnds> deep;
    EXPECT_EQ(solver.applyPress({diagramAt(3, {6, 8})}, deep), DASTEL_OK);
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep.at(3).transStart, -6.0);
    EXPECT_EQ(deep.at(3).transEnd, -8.0);

    // Ground starting below the head: the first element reaches up to the head and takes the
    // diagram's top value at its start.
    std::map<int, PressAtEnds> ground;
    xLayerPress half = diagramAt(0.5, {1, 3});
    half.points[1].x = 0.5;
    EXPECT_EQ(solver.applyPress({half}, ground), DASTEL_OK);
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground.at(0).transStart, -1.0);
    EXPECT_EQ(ground.at(0).transEnd, -3.0);

    // Below the toe: nothing.
    std::map<int, PressAtEnds> below;
    EXPECT_EQ(solver.applyPress({diagramAt(4, {1, 2})}, below), DASTEL_OK);
    EXPECT_TRUE(below.empty());
}

TEST(LoadApplication, WallLoadsAreFixedEndForces) {
    xSolver solver;
    xFemData fem = beam({0, 2, 4});
    xAction unit = action(1, 1);

    // A transverse force at mid-span of an element of length 2: half to each end, moments
    // P L / 8 = 2.5 of opposite signs.
    osg::ref_ptr<xConcenterdLoad> force = new xConcenterdLoad;
    force->force = {0.0, 10.0};
    force->setPosition(3);
    std::map<int, xFemNodeData> nodal;
    ASSERT_EQ(solver.applyShpileLoads(2, unit, &fem, force.get(), nodal), DASTEL_OK);
    EXPECT_DOUBLE_EQ(nodal.at(1)[1], 5);
    EXPECT_DOUBLE_EQ(nodal.at(2)[1], 5);
    EXPECT_DOUBLE_EQ(nodal.at(1)[2], 2.5);
    EXPECT_DOUBLE_EQ(nodal.at(2)[2], -2.5);

    // Per unit width of wall: times the spacing; the axial component by the lever rule.
    osg::ref_ptr<xDistribuitedLoad> distributed = new xDistribuitedLoad;
    distributed->force = {6.0, 10.0};
    distributed->setPosition(0.5);
    std::map<int, xFemNodeData> nodal2;
    ASSERT_EQ(solver.applyShpileLoads(2, unit, &fem, distributed.get(), nodal2), DASTEL_OK);
    EXPECT_DOUBLE_EQ(nodal2.at(0)[1] + nodal2.at(1)[1], 20);
    EXPECT_DOUBLE_EQ(nodal2.at(0)[0], 12 * 1.5 / 2);
    EXPECT_DOUBLE_EQ(nodal2.at(1)[0], 12 * 0.5 / 2);
    // Statics of the fixed-end forces about node 0: P a = T1 L + M0 + M1.
    EXPECT_NEAR(nodal2.at(1)[1] * 2 + nodal2.at(0)[2] + nodal2.at(1)[2], 20 * 0.5, 1e-12);

    // A moment M at a from the start: end shears ±6Mab/L³. The nodal set is statically
    // equivalent to the moment -M in the sense of the force's set above (P a = T1 L + M0 + M1):
    // a positive moment value turns the other way from a positive transverse force below a point.
    osg::ref_ptr<xTorqueLoad> torque = new xTorqueLoad;
    torque->setValue(8);
    torque->setPosition(2.5);
    std::map<int, xFemNodeData> nodal3;
    xAction factored = action(1, 1.5);
    ASSERT_EQ(solver.applyShpileLoads(2, factored, &fem, torque.get(), nodal3), DASTEL_OK);
    EXPECT_DOUBLE_EQ(nodal3.at(1)[1], 6 * 12 * 0.5 * 1.5 / 8);
    EXPECT_DOUBLE_EQ(nodal3.at(2)[1], -6 * 12 * 0.5 * 1.5 / 8);
    EXPECT_NEAR(nodal3.at(1)[2] + nodal3.at(2)[2] + nodal3.at(2)[1] * 2, -12, 1e-12);

    // Below the last element, a moment and a force both end with 14; so does no load.
    torque->setPosition(4.5);
    force->setPosition(4.5);
    std::map<int, xFemNodeData> none;
    EXPECT_EQ(solver.applyShpileLoads(2, unit, &fem, torque.get(), none), DASTEL_ERR_LOAD_UNDEFINED);
    EXPECT_EQ(solver.applyShpileLoads(2, unit, &fem, force.get(), none), DASTEL_ERR_LOAD_UNDEFINED);
    EXPECT_EQ(solver.applyShpileLoads(2, unit, &fem, nullptr, none), DASTEL_ERR_LOAD_UNDEFINED);
}

TEST(LoadApplication, SurchargeCalculatorByClass) {
    xSolver solver;
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setDepth(4000);
    solver.data.wall = wall;
    xSoilLayer l;
    l.setThickness(6000);
    l.setStepSize(1000);
    l.soil.set_InternalFriction(0.5);
    l.discretize();
    solver.model.layers = {l};
    xLoadComb comb;
    comb.geoFactors.resize(6);
    xAction a = action(1, 1);
    osg::ref_ptr<xLocalizedLoad> plain = new xLocalizedLoad;
    plain->setPosition(1000);
    plain->setValue(5);
    EXPECT_TRUE(solver.computeLoadPress(a, &comb, plain.get(), 1000).layerPress.empty());
    osg::ref_ptr<xLinearLoad> line = new xLinearLoad;
    line->setPosition(1000);
    line->setValue(5);
    EXPECT_EQ(solver.computeLoadPress(a, &comb, line.get(), 1000).layerPress.size(), 1u);
    EXPECT_TRUE(solver.computeLoadPress(a, &comb, nullptr, 1000).layerPress.empty());
}

// A cantilevered wall in dry sand: 1000 × 600 panels at spacing 1000, retained height H,
// ground at the wall head, one soil, Rankine pressures both sides (no wall friction), springs
// limited by the passive pressure.
struct SandWall {
    static constexpr double gamma = walltest::sandGamma; // N/mm³
    static constexpr double phi = walltest::sandPhi;
    static constexpr double H = walltest::wallH, s = walltest::wallSpacing;

    static xSolver make(double length, int combinations = 1) {
        return walltest::sandWall(length, combinations);
    }
};

// The rigid-plastic limit of the cantilever by the full method (the textbook limit analysis of
// an embedded cantilever): the active pressure Ka γ z of the retained soil from the head down,
// the wall rotating about a point z0 below the excavation, with the passive pressure in front
// above z0 and behind below it and the active pressure on the other side. With z below the
// excavation the net pressure towards the excavation is γ (Ka H - (Kp - Ka) z) above z0 and
// γ (Kp H + (Kp - Ka) z) below it. Horizontal equilibrium fixes z0 for an embedment d
// (a quadratic), the moments about the toe then fix the least embedment: 3.926 m for
// φ 30° (Ka 1/3, Kp 3) and H 4 m, z0 = 3.511 m (the same by scipy's fsolve on both equations).
double limitEmbedment(double Ka, double Kp, double gamma, double H, double* pivot = nullptr) {
    const double A = Ka * H, B = Kp - Ka, C = Kp * H, Pa = Ka * H * H / 2; // all over γ
    auto z0Of = [&](double d) {
        const double K = Pa + C * d + B * d * d / 2;
        return (-(C - A) + std::sqrt((C - A) * (C - A) + 4 * B * K)) / (2 * B);
    };
    auto moment = [&](double d) {
        const double z0 = z0Of(d);
        const double upper = A * (d * z0 - z0 * z0 / 2) - B * (d * z0 * z0 / 2 - z0 * z0 * z0 / 3);
        const double lower =
            C * (d - z0) * (d - z0) / 2 + B * (d * (d * d - z0 * z0) / 2 - (d * d * d - z0 * z0 * z0) / 3);
        return Pa * (d + H / 3) + upper + lower;
    };
    (void)gamma;                     // the unit weight cancels out
    double lo = 0.1 * H, hi = 5 * H; // moment(lo) > 0 (the thrust wins), moment(hi) < 0
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (moment(mid) > 0 ? lo : hi) = mid;
    }
    if (pivot)
        *pivot = z0Of(lo);
    return lo;
}

TEST(Calculation, CantileverInDrySandIsInEquilibrium) {
    const double Ka = std::pow(std::tan(pi / 4 - SandWall::phi / 2), 2);
    const double Kp = 1 / Ka;
    const double H = SandWall::H, gamma = SandWall::gamma, s = SandWall::s;
    double z0 = 0.0;
    const double dMin = limitEmbedment(Ka, Kp, gamma, H, &z0);
    EXPECT_NEAR(dMin, 3925.72, 0.01);
    EXPECT_NEAR(z0, 3511.02, 0.01);
    // Blum's simplified method with the full net pressure (no counter-pressure below the
    // pivot, the thrust of the retained soil down to it): the moments about the pivot d0
    // balance, Ka (H + d0)³ = Kp d0³, and the embedment is 1.2 d0.
    const double d0 = H / (std::cbrt(Kp / Ka) - 1);
    EXPECT_GT(1.2 * d0, dMin); // the textbook embedment is on the safe side of the limit
    EXPECT_LT(1.2 * d0, 1.5 * dMin);

    const double L = H + std::round(1.5 * dMin / 100) * 100;
    xSolver solver = SandWall::make(L);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(results.combinations.size(), 1u);
    const xCombResults& r = results.combinations[0];
    EXPECT_EQ(r.getCombName(), "A");
    EXPECT_EQ(r.getcombIndex(), 1);
    ASSERT_EQ(r.femLoadConds.size(), 1u);
    EXPECT_EQ(r.femLoadConds[0].getCondName(), "Permanenti geotecniche");

    // The earth pressure: Rankine's thrust per pile down to the toe, Ka γ L² s / 2, at 2L/3
    // below the head; Ka γ H² s / 2 of it above the excavation.
    const double Pa = Ka * gamma * H * H / 2 * s, PaL = Ka * gamma * L * L / 2 * s;
    double thrust = 0.0, thrustMoment = 0.0; // moment about the toe
    for (const xLayerPress& p : r.earthPress.layerPress)
        for (std::size_t i = 1; i < p.points.size(); ++i) {
            const double y0 = -p.startPoint.y + p.points[i - 1].x, y1 = -p.startPoint.y + p.points[i].x;
            const double q0 = p.points[i - 1].y, q1 = p.points[i].y, h = y1 - y0;
            thrust += (q0 + q1) / 2 * h;
            thrustMoment += q0 * h / 2 * (L - y0 - h / 3) + q1 * h / 2 * (L - y0 - 2 * h / 3);
        }
    EXPECT_NEAR(thrust, PaL, 1e-9 * PaL);
    EXPECT_NEAR(thrustMoment, PaL * L / 3, 1e-9 * PaL * L);

    // The soil springs balance the thrust: forces and moments about the toe.
    const xFemResults& f = r.femResults;
    double springSum = 0.0, springMoment = 0.0;
    for (const auto& [n, fs] : f.springForces) {
        springSum += fs[1];
        springMoment += fs[1] * (L + fs[0]); // fs[0] is the negated depth
    }
    EXPECT_NEAR(springSum, PaL, 1e-3 * PaL);
    EXPECT_NEAR(springMoment, PaL * L / 3, 1e-3 * PaL * L);
    // No other support takes a transverse force: the toe support is axial only.
    for (const auto& [n, reaction] : f.reactions)
        EXPECT_NEAR(reaction[2], 0.0, 1e-3 * Pa * L) << "node " << n;

    // Internal actions: the shear at the excavation level is the thrust, the moment there
    // its moment Pa H/3; free head.
    const int k0 = solver.model.femData.getJtsoil();
    EXPECT_NEAR(solver.model.femData.nodes[k0].y, H, 1e-6);
    const std::size_t atExcavation = 2 * static_cast<std::size_t>(k0) - 1; // end of element k0 - 1
    EXPECT_NEAR(std::abs(f.shear.points[atExcavation].y), Pa, 1e-6 * Pa);
    EXPECT_NEAR(std::abs(f.moment.points[atExcavation].y), Pa * H / 3, 1e-6 * Pa * H);
    EXPECT_NEAR(f.moment.points.front().y, 0.0, 1e-6 * Pa * H);

    // The wall turns about a point inside its embedment, in the order of the limit analysis'
    // pivot, and the largest soil reaction stays within the passive pressure.
    int pivot = -1;
    for (std::size_t i = static_cast<std::size_t>(k0) + 1; i < f.transDisp.points.size(); ++i)
        if ((f.transDisp.points[i].y > 0) != (f.transDisp.points[i - 1].y > 0)) {
            pivot = static_cast<int>(i);
            break;
        }
    ASSERT_GT(pivot, k0);
    const double pivotDepth = f.transDisp.points[static_cast<std::size_t>(pivot)].x - H;
    EXPECT_GT(pivotDepth, 0.5 * z0);
    EXPECT_LT(pivotDepth, L - H);
    for (const diag_Point& p : f.soilReaction.points)
        EXPECT_LE(std::abs(p.y), Kp * gamma * p.x * (1 + 1e-9) + 1e-12) << "z = " << p.x;

    // The limit soil forces added to the spring forces carry the passive diagram down to the
    // toe: Kp γ d² s / 2 in all.
    double limitSum = 0.0;
    for (const auto& [n, fs] : f.springForces)
        limitSum += fs[2];
    EXPECT_NEAR(limitSum, Kp * gamma * (L - H) * (L - H) * s / 2, 1e-6 * limitSum);
}

TEST(Calculation, AFailingCombinationIsReportedAndDropped) {
    xSolver solver = SandWall::make(9000, 3);
    xSheetpilingData& data = solver.data;
    // A load condition whose soil load has no pressure calculator, active in B only.
    xLoadCond cond;
    cond.setObjectID(5, "Sovraccarico");
    cond.soilLoads.push_back(new xLocalizedLoad);
    data.loadConds = {cond};
    for (xLoadComb& comb : data.loadCombs) {
        comb.actions.resize(4);
        comb.actions[3].set("Sovraccarico", comb.getCombName() == "B", 1.0, 1.5);
    }
    // A: the self weight with kv = 0.1, which the run reverses.
    data.wall->material.setUnitWeight(2.5e-5);
    data.loadCombs[0].actions[0].set("Permanente strutturali", true, 1.0, 1.3);
    data.loadCombs[0].seismicAction.k = {0.0, 0.1};

    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_LOAD_UNDEFINED);
    EXPECT_EQ(messages[0].getIdObj(), 42);
    EXPECT_EQ(messages[0].getText(), "Combinazione 'B': Carico non definito");
    ASSERT_EQ(results.combinations.size(), 2u);
    EXPECT_EQ(results.combinations[0].getCombName(), "A");
    EXPECT_EQ(results.combinations[1].getCombName(), "C");

    // The run adds its toe support and reverses the vertical coefficient on its own copy of
    // the input: the dead load takes (1 - (-0.1)), and the input is as it was given.
    EXPECT_TRUE(data.restriction.constraints.empty());
    EXPECT_EQ(data.loadCombs[0].seismicAction.k(1), 0.1);
    ASSERT_FALSE(solver.model.femData.prescribedDisp[0].empty());
    EXPECT_EQ(solver.model.femData.prescribedDisp[0].rbegin()->first,
              static_cast<int>(solver.model.femData.nodes.size()) - 1); // the axial support at the toe
    const xCombResults& a = results.combinations[0];
    ASSERT_EQ(a.femLoadConds.size(), 2u);
    EXPECT_EQ(a.femLoadConds[0].getCondName(), "Permanente strutturali");
    EXPECT_NEAR(a.femLoadConds[0].elementLoads.at(3).axialStart, 1000 * 600 * 2.5e-5 * 1.1, 1e-12);
    // The inactive load condition gives no pressure list entry; C has none either.
    EXPECT_TRUE(a.loadCondPress.empty());
}

TEST(Calculation, ActionCountMismatchStopsTheRun) {
    xSolver solver = SandWall::make(9000, 3);
    solver.data.loadCombs[1].actions.resize(2);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_CONDITION_LIST_COUNT);
    EXPECT_EQ(messages[0].getIdObj(), -1);
    ASSERT_EQ(results.combinations.size(), 1u); // A only; C is not analysed
    EXPECT_EQ(results.combinations[0].getCombName(), "A");
}

TEST(Calculation, WithoutAWallNothingIsBuilt) {
    xSolver solver = SandWall::make(9000);
    solver.data.wall = nullptr;
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NO_PILE_WALL);
    EXPECT_EQ(messages[0].getIdObj(), -1);
    EXPECT_TRUE(solver.data.restriction.constraints.empty());
    // Called directly, one combination reports the same code.
    xCombResults r;
    EXPECT_EQ(solver.solveForCombination(&solver.data.loadCombs[0], r), DASTEL_ERR_NO_PILE_WALL);
}

TEST(Calculation, UniformSurchargeAddsItsRankineThrust) {
    // q on the ground behind the wall adds Ka q L s to the thrust (the surcharge pushes down to
    // the toe L, as the soil's own weight does, Ka γ L² s / 2); the springs take both:
    // 1/3 · 1.8e-5 · 10000² / 2 · 1000 + 1.5 · 1/3 · 0.01 · 10000 · 1000 = 300000 + 50000 N.
    const double Ka = std::pow(std::tan(pi / 4 - SandWall::phi / 2), 2);
    const double s = SandWall::s, q = 0.01;
    xSolver solver = SandWall::make(10000);
    xLoadCond cond;
    cond.setObjectID(8, "Sovraccarico");
    osg::ref_ptr<xUniformLoad> load = new xUniformLoad;
    load->setValue(q);
    load->setObjectID(9, "q");
    cond.soilLoads.push_back(load);
    solver.data.loadConds = {cond};
    solver.data.loadCombs[0].actions.resize(4);
    solver.data.loadCombs[0].actions[3].set("Sovraccarico", true, 1.0, 1.5);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    const xCombResults& r = results.combinations[0];
    ASSERT_EQ(r.loadCondPress.size(), 1u);
    EXPECT_EQ(r.loadCondPress[0].getName(), "Sovraccarico");
    ASSERT_EQ(r.loadCondPress[0].loadPress.size(), 1u);
    EXPECT_EQ(r.loadCondPress[0].loadPress[0].getName(), "q");
    ASSERT_EQ(r.femLoadConds.size(), 2u);
    EXPECT_EQ(r.femLoadConds[1].getCondName(), "Sovraccarico");
    const double L = 10000;
    const double thrust = Ka * SandWall::gamma * L * L / 2 * s + 1.5 * Ka * q * L * s;
    EXPECT_NEAR(thrust, 350000, 1e-6);
    double springSum = 0.0;
    for (const auto& [n, fs] : r.femResults.springForces)
        springSum += fs[1];
    EXPECT_NEAR(springSum, thrust, 1e-3 * thrust);
}

TEST(Calculation, SeismicCombinationsTakeTheSeismicFormulation) {
    // Wall friction 20°: Coulomb's Ka = cos²phi / (cos delta (1 + sqrt(sin(phi + delta) sin phi /
    // cos delta))²) for a vertical wall and level ground, Rankine's tan²(45° - phi/2).
    const double phi = SandWall::phi, delta = 20 * pi / 180;
    const double KaCoulomb =
        std::pow(std::cos(phi), 2) /
        (std::cos(delta) *
         std::pow(1 + std::sqrt(std::sin(phi + delta) * std::sin(phi) / std::cos(delta)), 2));
    const double KaRankine = std::pow(std::tan(pi / 4 - phi / 2), 2);
    xSolver solver = SandWall::make(10000, 2);
    solver.data.calcSettings.setEpFormuls(true, FORMUL_COULOMB);
    for (xBoundSoilLayer& l : solver.data.soilLayers)
        l.soil.setInterfaceFriction(delta);
    solver.data.loadCombs[1].setCombType(COMB_SEISMIC);
    xLoadCond cond;
    osg::ref_ptr<xUniformLoad> load = new xUniformLoad;
    load->setValue(0.01);
    cond.soilLoads.push_back(load);
    solver.data.loadConds = {cond};
    for (xLoadComb& comb : solver.data.loadCombs) {
        comb.actions.resize(4);
        comb.actions[3].set("q", true, 1.0, 1.0);
    }
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    ASSERT_EQ(results.combinations.size(), 2u);
    const double K[] = {KaRankine, KaCoulomb};
    for (std::size_t c = 0; c < 2; ++c) {
        const xCombResults& r = results.combinations[c];
        const diag_Point& last = r.earthPress.layerPress.back().points.back();
        // The last point of the earth pressure lies at the toe, 10 m down.
        EXPECT_NEAR(last.y, K[c] * SandWall::gamma * 10000 * SandWall::s, 1e-9) << "combination " << c;
        const diag_Point& surcharge = r.loadCondPress[0].loadPress[0].layerPress[0].points[0];
        EXPECT_NEAR(surcharge.y, K[c] * 0.01 * SandWall::s, 1e-12) << "combination " << c;
    }
}

// The passive pressure the springs of one combination stop at, per node below the
// excavation: ks × dyPass against Kp γ' (depth below the excavation).
void expectSpringPassiveLimit(const xCombResults& r, double Kp) {
    ASSERT_FALSE(r.springs.moduli.empty());
    for (const auto& [node, m] : r.springs.moduli) {
        const double depth = m.position - SandWall::H;
        EXPECT_NEAR(m.ks * m.dyPass, Kp * SandWall::gamma * depth, 1e-9 * SandWall::gamma * 1e4)
            << "node " << node << " at " << m.position;
    }
}

// The rule "Ultima" on the sand cantilever: the ultimate bearing pressure of a strip of the pile
// spacing, q_ult = σ'v Nq + γ s Nγ / 2 (φ 30°: Nq 18.40, Nγ 22.40), is far above the passive
// pressure Kp σ'v (Kp 3) at every node, 6.8 times at the toe (5.9 m below the excavation:
// q_ult = 0.1062·18.40 + 0.2016 = 2.156 N/mm², Kp σ'v = 0.3186 N/mm²). The springs stop at the
// passive pressure all the same: no spring carries more than Kp σ'v s, the limit forces carry
// the passive diagram Kp γ d² s / 2, and the wall is the one the rule "Passiva" gives, node by
// node.
TEST(Calculation, UltimateRuleStopsAtThePassivePressure) {
    const double Kp = 3.0, H = SandWall::H, s = SandWall::s, gamma = SandWall::gamma, L = 9900;
    auto run = [&](xSpringInterval::QlimSpring rule, xSheetpilingRes& results) {
        xSolver solver = SandWall::make(L);
        solver.data.springIntervals = {xSpringInterval(0.0, 1.0, rule, 1.0)};
        std::vector<xParaError> messages;
        ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
            << (messages.empty() ? "" : messages[0].getText());
        ASSERT_EQ(results.combinations.size(), 1u);
    };
    xSheetpilingRes ultimate, passive;
    run(xSpringInterval::QLIM_ULTIMATE, ultimate);
    run(xSpringInterval::QLIM_PASSIVE, passive);
    if (HasFatalFailure())
        return;
    const xCombResults& u = ultimate.combinations[0];
    const NodeModulus& toe = u.springs.moduli.rbegin()->second;
    const double sigmaToe = gamma * (L - H);
    EXPECT_NEAR(toe.position, L, 1e-9);
    EXPECT_NEAR(toe.ks * toe.dyUlt, sigmaToe * 18.401 + 0.5 * gamma * s * 22.402, 2e-3);
    EXPECT_NEAR(toe.ks * toe.dyPass, Kp * sigmaToe, 1e-12);
    EXPECT_GT(toe.ks * toe.dyUlt, 5 * Kp * sigmaToe);
    for (const auto& [node, m] : u.springs.moduli)
        EXPECT_NEAR(m.ks * dastel::getDyLim(m), Kp * gamma * (m.position - H), 1e-12) << m.position;
    // The soil reactions (pressures) stay within Kp σ'v, and reach it near the excavation.
    int atLimit = 0;
    for (const diag_Point& p : u.femResults.soilReaction.points) {
        EXPECT_LE(std::fabs(p.y), Kp * gamma * p.x * (1 + 1e-9) + 1e-12) << "z = " << p.x;
        if (p.x > 0 && std::fabs(p.y) >= Kp * gamma * p.x * (1 - 1e-9))
            ++atLimit;
    }
    EXPECT_GT(atLimit, 3);
    double limitSum = 0.0;
    for (const auto& [n, fs] : u.femResults.springForces)
        limitSum += fs[2];
    EXPECT_NEAR(limitSum, Kp * gamma * (L - H) * (L - H) * s / 2, 1e-6 * limitSum);
    const auto& a = u.femResults.springForces;
    const auto& b = passive.combinations[0].femResults.springForces;
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [n, fs] : a)
        EXPECT_DOUBLE_EQ(fs[1], b.at(n)[1]) << "node " << n;
}

TEST(Calculation, SpringsStopAtThePassivePressureOfTheDiagrams) {
    const double phi = SandWall::phi;
    // Coulomb's passive coefficient for a vertical wall without friction and level ground.
    const double KpCoulomb = (1 + std::sin(phi)) / (1 - std::sin(phi));
    // The pseudo-static (Mononobe-Okabe) passive coefficient for kh 0.2, kv 0, the same wall:
    // cos²(phi - psi) / (cos² psi (1 - sqrt(sin phi sin(phi - psi) / cos psi))²), psi = atan kh.
    const double psi = std::atan(0.2);
    const double KpSeismic =
        std::pow(std::cos(phi - psi), 2) /
        (std::pow(std::cos(psi), 2) *
         std::pow(1 - std::sqrt(std::sin(phi) * std::sin(phi - psi) / std::cos(psi)), 2));
    EXPECT_NEAR(KpSeismic, 2.63, 0.005);

    // At rest (OCR 1) the downhill soil still resists with its passive pressure: the wall
    // converges, and its springs stop at Coulomb's passive pressure, not at K0 σ'v.
    {
        xSolver solver = SandWall::make(10000);
        solver.data.calcSettings.setEpFormuls(false, FORMUL_AT_REST);
        solver.data.soilLayers[0].soil.setOCR(1.0);
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
            << (messages.empty() ? "" : messages[0].getText());
        ASSERT_EQ(results.combinations.size(), 1u);
        expectSpringPassiveLimit(results.combinations[0], KpCoulomb);
    }
    // A seismic combination: the springs take the pseudo-static passive coefficient of its
    // seismic coefficients; the static combination beside it keeps Coulomb's.
    {
        xSolver solver = SandWall::make(12000, 2);
        solver.data.calcSettings.setEpFormuls(true, FORMUL_MONONOBE_OKABE);
        xLoadComb& seismic = solver.data.loadCombs[1];
        seismic.setCombType(COMB_SEISMIC);
        seismic.seismicAction.k = {0.2, 0.0};
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
            << (messages.empty() ? "" : messages[0].getText());
        ASSERT_EQ(results.combinations.size(), 2u);
        expectSpringPassiveLimit(results.combinations[0], KpCoulomb);
        expectSpringPassiveLimit(results.combinations[1], KpSeismic);
    }
}

TEST(Calculation, AtRestWithoutAValidOcrIsAnInputError) {
    // The soil's OCR defaults to 0: at rest that would give no thrust at all.
    for (double ocr : {0.0, -1.0}) {
        xSolver solver = SandWall::make(10000);
        solver.data.calcSettings.setEpFormuls(false, FORMUL_AT_REST);
        solver.data.soilLayers[0].soil.setOCR(ocr);
        solver.data.soilLayers[0].soil.setName("Sabbia");
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR) << "OCR " << ocr;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].getID(), DASTEL_ERR_SOIL_OCR);
        EXPECT_EQ(messages[0].getText(), "Combinazione 'A': Errore: OCR del terreno non valido (Sabbia)");
        EXPECT_TRUE(results.combinations.empty());
    }
    // Under Rankine's formulation the OCR is not read.
    xSolver solver = SandWall::make(10000);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE);
}

// Two spring iterations with a tolerance no solution meets: the spring state has not settled,
// which is no result. Each combination ends with an error naming the iterations made, none is
// kept, and the run fails.
TEST(Calculation, IterationLimitIsAnErrorWithoutResult) {
    xSolver solver = SandWall::make(10000, 2);
    solver.options.maxIterations = 2;
    solver.options.tolerance = 1e-12;
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    EXPECT_TRUE(results.combinations.empty());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].getType(), xParaError::TYPE_ERROR);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NONLINEAR_NOT_SETTLED);
    EXPECT_EQ(messages[0].getText(),
              "Combinazione 'A': calcolo non lineare non convergente dopo 2 iterazioni: nessun risultato, "
              "aumentare il numero massimo di iterazioni del solutore non lineare (\"Iterazioni max\" "
              "nel gruppo \"Solutore\" del calcolo)");
    EXPECT_EQ(messages[1].getText(),
              "Combinazione 'B': calcolo non lineare non convergente dopo 2 iterazioni: nessun risultato, "
              "aumentare il numero massimo di iterazioni del solutore non lineare (\"Iterazioni max\" "
              "nel gruppo \"Solutore\" del calcolo)");
    // With the iterations it needs, no message.
    xSolver enough = SandWall::make(10000);
    messages.clear();
    xSheetpilingRes again;
    ASSERT_EQ(enough.solveCombinations(again, messages), PARAERR_NONE);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(again.combinations.size(), 1u);
}

TEST(Calculation, NoCombinationIsNoCalculation) {
    xSolver solver = SandWall::make(10000);
    solver.data.loadCombs.clear();
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NO_COMBINATIONS);
    EXPECT_EQ(messages[0].getType(), xParaError::TYPE_ERROR);
    EXPECT_EQ(messages[0].getText(), "Nessuna combinazione di carico da calcolare");
    EXPECT_TRUE(results.combinations.empty());
}

} // namespace
