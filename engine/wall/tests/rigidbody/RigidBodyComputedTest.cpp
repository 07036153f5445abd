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

namespace {

// The dry anchored wall of the reference tests (H = 5 m, L = 7.3 m, Rankine) held 1 m below
// the head, by one of four supports of the same wall: a row of horizontal anchors (one Ø40 bar
// per pile, Ea 200000 N/mm², free length 8 m: k = π·40²/4 · 200000 / 8000 = 31415.93 N/mm
// per pile), a spring support of that stiffness, the anchor a million times stiffer, or an
// imposed zero displacement.
enum class Support { anchor, spring, stiffAnchor, imposed };

xSolver heldWall(Support support, double depth = 1000) {
    xSolver solver = walltest::sandWall(7300);
    walltest::wallOf(solver).setDepth(5000);
    xSheetpilingData& data = solver.data;
    xLoadComb& comb = data.loadCombs[0];
    comb.setCombName("SLU");
    comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
    xLoadComb::initChecks(comb.checks);
    comb.checks[CHECK_RIGID_BODY_MOTION] = true;
    if (support == Support::anchor || support == Support::stiffAnchor) {
        xAnchor anchor;
        anchor.setIdObj(71);
        anchor.headDepth = depth;
        anchor.setFreeLength(8000);
        anchor.setcableDiam(40);
        anchor.setNumber(10);
        anchor.material.setElasticityModulus(support == Support::anchor ? 200000 : 2e11);
        anchor.settings.setFyk(1860);
        anchor.settings.setGammaS(1.15);
        data.anchors = {anchor};
        return solver;
    }
    xConstraint c;
    c.setPosition(depth);
    c.horizontal.setActive(true);
    c.horizontal.setValue(support == Support::spring ? pi * 40 * 40 / 4 * 200000 / 8000 : 0.0);
    (support == Support::spring ? data.restriction.springs : data.restriction.constraints).push_back(c);
    return solver;
}

struct Checked {
    xSheetpilingRes results;
    rigidBodyMotionCheck record;
};

Checked solveAndCheck(xSolver& solver) {
    Checked c;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(c.results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    xrigidBodyDesign design;
    EXPECT_EQ(design.check(solver.model, solver.data, c.results.combinations), DASTEL_OK);
    EXPECT_EQ(design.records.size(), 1u);
    if (!design.records.empty())
        c.record = design.records[0];
    return c;
}

} // namespace

// The wall turns about the level where it is held, whatever holds it: the anchor, a spring
// support of the anchor's stiffness, or an imposed displacement in place of a very stiff
// anchor give one solved wall, one rotation level (the support's, -1000) and one rotation
// factor: about the support's own level a tendon adds no moment. A cantilever held at its
// head is checked about its head, as with an anchor there.
TEST(RigidBodyMotion, EverySupportGivesTheRotationLevel) {
    const struct Pair {
        const char* what;
        Support a, b;
        double depth, tolerance;
    } pairs[] = {
        {"anchor against a spring support", Support::anchor, Support::spring, 1000, 1e-9},
        {"stiff anchor against an imposed displacement", Support::stiffAnchor, Support::imposed, 1000, 1e-5},
        {"held at the head", Support::stiffAnchor, Support::imposed, 0, 1e-5},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        xSolver sa = heldWall(p.a, p.depth), sb = heldWall(p.b, p.depth);
        const Checked a = solveAndCheck(sa), b = solveAndCheck(sb);
        ASSERT_EQ(a.results.combinations.size(), 1u);
        ASSERT_EQ(b.results.combinations.size(), 1u);
        const xFemResults &fa = a.results.combinations[0].femResults,
                          &fb = b.results.combinations[0].femResults;
        ASSERT_EQ(fa.transDisp.points.size(), fb.transDisp.points.size());
        double scale = 0;
        for (const diag_Point& q : fa.transDisp.points)
            scale = std::max(scale, std::fabs(q.y));
        for (std::size_t i = 0; i < fa.transDisp.points.size(); ++i)
            EXPECT_NEAR(fb.transDisp.points[i].y, fa.transDisp.points[i].y, p.tolerance * scale) << i;
        EXPECT_EQ(a.record.zRot, -p.depth);
        EXPECT_EQ(b.record.zRot, -p.depth);
        EXPECT_NEAR(b.record.SfRot(), a.record.SfRot(), p.tolerance * a.record.SfRot());
        EXPECT_NEAR(b.record.momentRes, a.record.momentRes, p.tolerance * std::fabs(a.record.momentRes));
        EXPECT_NEAR(b.record.momentAct, a.record.momentAct, p.tolerance * std::fabs(a.record.momentAct));
        EXPECT_NEAR(b.record.forceAct, a.record.forceAct, p.tolerance * std::fabs(a.record.forceAct));
    }
}
