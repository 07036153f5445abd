// Result extraction: the diagrams of the FEM solution, the anchor diagrams and the nodal
// resultants of the limit soil pressure.

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xResultExtraction.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A straight beam down the wall axis with nodes at the given depths.
xFemData beam(const std::vector<double>& depths, double E = 0, double A = 0, double J = 0) {
    xFemData fem;
    for (double y : depths)
        fem.nodes.push_back(xPoint2d(0.0, y));
    // Element i - 1 joins nodes i - 1 and i, so n depths give n - 1 elements and a single depth
    // gives nodes without elements, which the refusal test below relies on. Depths must increase,
    // or the element lengths turn zero or negative.
    for (std::size_t i = 1; i < depths.size(); ++i) {
        xElemData e;
        e.setStartNode(static_cast<int>(i - 1));
        e.setEndNode(static_cast<int>(i));
        e.setL(depths[i] - depths[i - 1]);
        e.setE(E);
        e.setArea(A);
        e.setJ(J);
        fem.elements.push_back(e);
    }
    return fem;
}

// Comparing the whole vector checks the number, the order and the position of the points in one
// expectation.
std::vector<double> abscissas(const xDiagram& d) {
    std::vector<double> x;
    for (const diag_Point& p : d.points)
        x.push_back(p.x);
    return x;
}

// Nodes lie at depths 0, 2 and 4. Nodal diagrams get one point per node, element diagrams two per
// element, so the inner depth appears twice: 0, 2, 2, 4. Diagram abscissas are positive depths,
// while start.y and end.y hold negated depths.
TEST(Extraction, DiagramLayoutAndValues) {
    xFemData fem = beam({0, 2, 4});
    // The soil starts at node 1, depth 2. The soil reaction diagram therefore has its origin
    // there: node 2 at depth 4 lands at abscissa 2.
    fem.setJtsoil(1);
    xCombRes out;
    out.displacements = {xFemNodeData(1, 2, 3), xFemNodeData(4, 5, 6), xFemNodeData(7, 8, 9)};
    out.soilReactions[2] = reacTerr(-11, -12); // none at node 1
    out.beamStress.resize(2);
    // Every value encodes its element and end, so a misplaced point shows up. The second argument
    // is the shear and the third the moment: points[2] is the start of element 1, shear 10 + 1 =
    // 11, and points[3] its end, moment 40 + 1 = 41.
    for (int e = 0; e < 2; ++e)
        out.beamStress[e].points = {xPointStress(e, 10 + e, 20 + e), xPointStress(e + 0.5, 30 + e, 40 + e)};
    // Node 2 is filled before node 1, yet the extracted list must begin with depth 2: its order
    // follows the nodes, not the insertion.
    out.appliedLoads[2] = xFemNodeData(0, 1, 0); // depth 4
    out.appliedLoads[1] = xFemNodeData(0, 2, 0); // depth 2
    out.reactions[0] = xFemNodeData(0, 5, 0);
    out.springForces[2] = Fsoil(-4, 3, 0, 0);

    xSheetpilingData data;
    xFemResults r;
    r.anchors.resize(3); // emptied by the reset
    ASSERT_EQ(r.getData(data, {}, fem, out), DASTEL_OK);
    for (const xDiagram* d : {&r.axialDisp, &r.transDisp, &r.rotation}) {
        EXPECT_EQ(abscissas(*d), (std::vector<double>{0, 2, 4}));
        EXPECT_EQ(d->start.y, 0.0);
        EXPECT_EQ(d->end.y, -4.0);
    }
    EXPECT_EQ(r.transDisp.points[1].y, 5.0);
    EXPECT_EQ(r.rotation.points[2].y, 9.0);
    EXPECT_EQ(abscissas(r.soilReaction), (std::vector<double>{0, 2}));
    EXPECT_EQ(r.soilReaction.start.y, -2.0);
    EXPECT_EQ(r.soilReaction.end.y, -4.0);
    EXPECT_EQ(r.soilReaction.points[0].y, 0.0); // no reaction at node 1
    EXPECT_EQ(r.soilReaction.points[1].y, -11.0);
    for (const xDiagram* d : {&r.axialForce, &r.shear, &r.moment})
        EXPECT_EQ(abscissas(*d), (std::vector<double>{0, 2, 2, 4}));
    EXPECT_EQ(r.shear.points[2].y, 11.0);
    EXPECT_EQ(r.moment.points[3].y, 41.0);
    ASSERT_EQ(r.appliedLoads.size(), 2u);
    EXPECT_EQ(r.appliedLoads[0].position, 2.0);
    EXPECT_EQ(r.appliedLoads[0].data[1], 2.0);
    EXPECT_EQ(r.reactions.size(), 1u);
    EXPECT_EQ(r.springForces.at(2)[1], 3.0);
    EXPECT_TRUE(r.anchors.empty());

    // Non-zero starting values, and then those left by the successful call, make it visible that a
    // refused node writes zeros. The numbers -1 and 3 lie just outside the valid range 0 to 2.
    double ua = 1, ut = 1, rot = 1;
    EXPECT_TRUE(r.getDispNode(1, ua, ut, rot));
    EXPECT_EQ(ut, 5.0);
    for (int n : {-1, 3}) {
        EXPECT_FALSE(r.getDispNode(n, ua, ut, rot));
        EXPECT_EQ(ua, 0.0);
        EXPECT_EQ(ut, 0.0);
        EXPECT_EQ(rot, 0.0);
    }
}

TEST(Extraction, ModelsWithoutNodesOrElements) {
    xSheetpilingData data;
    xCombRes out;
    xFemResults r;
    xFemData empty;
    EXPECT_EQ(r.getData(data, {}, empty, out), DASTEL_ERR_NO_FEM_NODES);
    xFemData single = beam({0});
    EXPECT_EQ(r.getData(data, {}, single, out), DASTEL_ERR_NO_FEM_ELEMENTS);
    // The displacement diagrams are filled before the missing elements are reported, so an error
    // code does not mean that the results are empty.
    EXPECT_EQ(r.axialDisp.points.size(), 1u);
}

TEST(Extraction, AnchorForceAlongItsFreeLength) {
    xSheetpilingData data;
    xAnchor anchor;
    anchor.setIdObj(77);
    anchor.setAngleRad(0.5);
    anchor.setFreeLength(10);
    anchor.setPreStress(100);
    data.anchors = {anchor};
    info_Fem_anchor fa;
    fa.index = 0;
    fa.node = 1;
    fa.y = -2;
    // The two stiffness terms enter as their sum, 3 + 1 = 4, and forceFactor then doubles the
    // force.
    fa.kxx = 3;
    fa.kyy = 1;
    fa.cosA = std::cos(0.5);
    fa.sinA = std::sin(0.5);
    fa.forceFactor = 2;
    xFemResults r;
    // Node 1 moves by 0.1 axially and -0.4 transversely. With sin 0.5 = 0.4794 and cos 0.5 =
    // 0.8776, F = 0.3031 × 4 × 2 = 2.425, so N is about 102.42 with the prestress.
    r.axialDisp.points = {diag_Point(0, 0), diag_Point(2, 0.1)};
    r.transDisp.points = {diag_Point(0, 0), diag_Point(2, -0.4)};
    AnchorSoll soll;
    r.getAnchorDiag(data, soll, fa);
    // Elongation along the anchor times k per pile times piles per anchor.
    const double F = -(0.1 * std::sin(0.5) - 0.4 * std::cos(0.5)) * 4 * 2;
    EXPECT_EQ(soll.anchorId, 77);
    ASSERT_EQ(soll.N.points.size(), 2u);
    EXPECT_DOUBLE_EQ(soll.N.points[0].y, F + 100);
    EXPECT_DOUBLE_EQ(soll.N.points[1].x, 10);
    EXPECT_DOUBLE_EQ(soll.N.points[1].y, F + 100);
    // T and M carry no points but still receive the start and end of the free length, which runs
    // downwards from depth 2.
    EXPECT_TRUE(soll.T.points.empty() && soll.M.points.empty());
    for (const xDiagram* d : {&soll.N, &soll.T, &soll.M}) {
        EXPECT_EQ(d->start.y, -2.0);
        EXPECT_DOUBLE_EQ(d->end.x, 10 * std::cos(0.5));
        EXPECT_DOUBLE_EQ(d->end.y, -2 - 10 * std::sin(0.5));
    }
    // Without a node in the results the displacements are 0: the prestress alone.
    fa.node = -1;
    // The same soll is passed again, so the call has to replace the earlier points: appended ones
    // would leave F + 100 in points[0].
    r.getAnchorDiag(data, soll, fa);
    EXPECT_DOUBLE_EQ(soll.N.points[0].y, 100);
}

TEST(Extraction, LimitSoilForcesAreTheConsistentLoadsOfTheLimitDiagram) {
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setSpacing(2);
    std::map<int, NodeModulus> springs;
    for (int n : {4, 5}) {
        NodeModulus& m = springs[n];
        m.node = n;
        m.position = n - 4; // depths 0 and 1
        m.rule = xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE;
        // Both limits are equal, so the expected forces do not depend on which of them the rule
        // picks.
        m.dyUlt = 1;
        m.ks = n == 4 ? 5 : 10; // limit reactions × s: 10 and 20
        m.dyPass = 1;
    }
    std::map<int, Fsoil> forces = {{4, Fsoil(0, 1, 0, 0)}, {5, Fsoil(-1, 1, 0, 0)}};
    addLimitSoilForces(xCombRes(), springs, *wall, forces);
    // Triangular parts of a linear load on a beam: 7/20 and 3/20 of qL at the ends, moments
    // qL²/20 and qL²/30.
    EXPECT_DOUBLE_EQ(forces[5][2], 8.5);
    EXPECT_DOUBLE_EQ(forces[5][3], -(20.0 / 20 + 10.0 / 30));
    EXPECT_DOUBLE_EQ(forces[4][2], 6.5);
    EXPECT_DOUBLE_EQ(forces[4][3], 10.0 / 20 + 20.0 / 30);
    EXPECT_EQ(forces[4][1], 1.0);

    // With a force entry at one node alone there is no stretch between two nodes to load, so its
    // limit force and moment stay 0.
    std::map<int, Fsoil> one = {{4, Fsoil()}};
    addLimitSoilForces(xCombRes(), springs, *wall, one);
    EXPECT_EQ(one[4][2], 0.0);
    EXPECT_EQ(one[4][3], 0.0);
}

TEST(Extraction, CantileverUnderATipLoad) {
    // Fixed at the head, a transverse force P at the tip: M(y) = P (L - y), V = P, tip
    // deflection P L³ / (3 E I) (Euler-Bernoulli cantilever).
    const double L = 4000, P = 1000, E = 30000, A = 1e5, J = 1e9;
    std::vector<double> depths;
    for (int i = 0; i <= 8; ++i)
        depths.push_back(L * i / 8);
    xFemData fem = beam(depths, E, A, J);
    // All three freedoms of node 0 are held. No springs are passed, so this clamp is the sole
    // support, and without it the stiffness matrix would be singular.
    for (int dof = 0; dof < 3; ++dof)
        fem.prescribedDisp[dof][0] = 0.0;
    xFemLoadCond load("tip");
    load.nodalLoads[8] = xFemNodeData(0, P, 0);
    xFemSolverOptions options;
    options.linearOnly = true;
    xCombRes out;
    ASSERT_EQ(xFemSolver().solve(options, {}, fem, {}, {load}, out, 1000), DASTEL_OK);
    xSheetpilingData data;
    xFemResults r;
    ASSERT_EQ(r.getData(data, {}, fem, out), DASTEL_OK);

    ASSERT_EQ(r.moment.points.size(), 16u);
    // The sign is read from the clamped end, where the moment P L = 4e6 is far from zero. The test
    // thus fixes the linear shape of the diagram without fixing its sign convention.
    const double sign = r.moment.points[0].y > 0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i < r.moment.points.size(); ++i) {
        const double y = r.moment.points[i].x;
        EXPECT_NEAR(r.moment.points[i].y, sign * P * (L - y), 1e-6 * P * L) << "y = " << y;
        EXPECT_NEAR(std::abs(r.shear.points[i].y), P, 1e-6 * P) << "y = " << y;
        EXPECT_NEAR(r.axialForce.points[i].y, 0.0, 1e-6 * P);
    }
    // P L³ / (3 E J) = 6.4e13 / 9e13 = 0.711. Cubic beam elements are exact at the nodes under
    // nodal loads, so the tolerance covers rounding and not the mesh.
    EXPECT_NEAR(r.transDisp.points.back().y, P * L * L * L / (3 * E * J), 1e-9);
    EXPECT_NEAR(r.transDisp.points.front().y, 0.0, 1e-12);
    EXPECT_EQ(r.appliedLoads.size(), 1u);
    EXPECT_EQ(r.appliedLoads[0].position, L);
}

} // namespace
