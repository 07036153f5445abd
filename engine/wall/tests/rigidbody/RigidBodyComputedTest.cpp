// The rigid-body check on a computed cantilever wall: the check reads the FEM results with
// the conventions the solver writes them in, so the solved beam's equilibrium shows in the
// record.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xRigidBodyMotion.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A cantilever of 1000 × 600 panels (E 30000 N/mm²) retaining H = 4 m of dry sand (γ 1.8e-5,
// φ 30°, Rankine), embedded 6 m, springs limited by the passive pressure; no anchors.
using std::numbers::pi;
constexpr double H = walltest::wallH, L = 10000, gammaSoil = walltest::sandGamma, phi = walltest::sandPhi,
                 E = walltest::wallE, s = walltest::wallSpacing;

xSolver sandWall() {
    xSolver solver = walltest::sandWall(L);
    xLoadComb& comb = solver.data.loadCombs[0];
    comb.setCombName("SLU");
    xLoadComb::initChecks(comb.checks);
    comb.checks[CHECK_RIGID_BODY_MOTION] = true;
    return solver;
}

} // namespace

TEST(RigidBodyMotion, ComputedCantilever) {
    xSolver solver = sandWall();
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    xrigidBodyDesign design;
    ASSERT_EQ(design.check(solver.model, solver.data, results.combinations), DASTEL_OK);
    ASSERT_EQ(design.records.size(), 1u);
    const rigidBodyMotionCheck& r = design.records[0];
    EXPECT_EQ(r.getIdObj(), 42);
    EXPECT_EQ(r.getCombName(), "SLU");
    // Without anchors the wall turns about a level in its embedment.
    EXPECT_LT(r.zRot, -H);
    EXPECT_GT(r.zRot, -L);

    // The only applied loads are the Rankine pressure of the retained soil from the head down
    // to the toe, Ka γ z s towards the excavation (negative): resultant Ka γ L² s / 2 =
    // 1/3 · 1.8e-5 · 10000² · 1000 / 2 = 300000 N at depth 2L/3, of which only
    // Ka γ H² s / 2 = 48000 N act above the excavation. Its moment about zRot is
    // -(level - zRot)·F with level -2L/3. The driving actions hold all of it.
    const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
    const double P = Ka * gammaSoil * L * L * s / 2;
    EXPECT_NEAR(P, 300000, 1e-6);
    const xFemResults& fem = results.combinations[0].femResults;
    double applied = 0;
    for (const xFemNodeData_pos& l : fem.appliedLoads)
        applied += l.data[1];
    EXPECT_NEAR(applied, -P, 1e-6 * P);
    EXPECT_NEAR(r.momentAct, (-2 * L / 3 - r.zRot) * P, 1e-6 * P * H);

    // The beam is in equilibrium with its springs alone (the toe support is vertical): the
    // driving force is what the pushing springs take, and the driving moment is the springs'
    // moment about zRot.
    double pushing = 0, springMoment = 0;
    for (const auto& [n, f] : fem.springForces) {
        if (f[1] > 0)
            pushing += f[1];
        springMoment += (f[0] - r.zRot) * f[1];
    }
    EXPECT_GT(pushing, P);
    EXPECT_NEAR(r.forceAct, -pushing, 1e-6 * P);
    EXPECT_NEAR(r.momentAct, springMoment, 1e-6 * P * H);
    // The passive limit in front resists, so the wall is safe against both motions.
    EXPECT_GT(r.forceRes, 0);
    EXPECT_GT(r.getSf(), 1);
}
