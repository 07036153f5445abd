// The serviceability check of the wall displacements: records from the FEM results, their
// safety factors and messages, the codes of bad input, the stream form, and the check of a
// computed cantilever wall.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xServiceLimitDisplacements.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/tests/StreamTestSupport.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using dastel_test::le32;
using dastel_test::leDouble;
using dastel_test::Reader;
using dastel_test::roundTrip;
using dastel_test::writeBytes;

xServiceLimitDispCombRes record(double head, double jts, double headLim, double jtsLim,
                                const std::string& name = "C") {
    xServiceLimitDispCombRes r;
    r.setCheckID(3, 1, name);
    r.setHeadPos(0);
    r.setJtsPos(4000);
    r.setHeaddisp(head);
    r.setJtsdisp(jts);
    r.check(jtsLim, headLim);
    return r;
}

TEST(DisplacementCheck, RecordFactorsAndMessage) {
    // |limit / displacement|, 1e10 for no displacement; the record takes the smaller factor.
    const struct {
        double head, jts, headLim, jtsLim;
        double sfHead, sfJts;
        double position; // of the governing point
    } cases[] = {
        {-25, 3, 50, 0, 2, 0, 4000},     // no admissible displacement at the excavation level
        {0, 10, 5, 20, 1e10, 2, 4000},   // a head that does not move
        {40, 10, 20, 5, 0.5, 0.5, 4000}, // equal factors: the excavation level governs
        {40, 10, 10, 5, 0.25, 0.5, 0},
    };
    for (const auto& c : cases) {
        const xServiceLimitDispCombRes r = record(c.head, c.jts, c.headLim, c.jtsLim);
        EXPECT_DOUBLE_EQ(r.getSfHead(), c.sfHead);
        EXPECT_DOUBLE_EQ(r.getSfJts(), c.sfJts);
        EXPECT_DOUBLE_EQ(r.getSf(), std::min(c.sfHead, c.sfJts));
        osg::ref_ptr<xCheckInfo> info = r.getCheckInfo();
        EXPECT_DOUBLE_EQ(info->getSf(), std::min(c.sfHead, c.sfJts));
        EXPECT_EQ(dynamic_cast<const slsCheckInfo&>(*info).position, c.position);
        EXPECT_EQ(info->getIdObj(), 3);
        EXPECT_EQ(info->getCombIndex(), 1);
    }
    osg::ref_ptr<xCheckInfo> info = record(-25, 3, 50, 0, "SLE rara").getCheckInfo();
    EXPECT_EQ(info->getString(),
              "Verifica a degli spostamenti non soddisfatta: comb=SLE rara, sf=0, sezione=4000");
    osg::ref_ptr<xCheckInfo> copy = info->clone();
    EXPECT_EQ(copy->getString(), info->getString());
}

TEST(DisplacementCheck, MinimumAndMessages) {
    xServiceLimitDisplacements d;
    xCheckInfoList messages;
    EXPECT_EQ(d.getSfMin(&messages), 1e10);
    EXPECT_TRUE(messages.empty());
    // 0.5 then 0.8: the second does not lower the minimum, one message. 0.8 then 0.5: two.
    d.dispCombRes = {record(20, 0, 10, 1, "a"), record(10, 0, 8, 1, "b")};
    EXPECT_DOUBLE_EQ(d.getSfMin(&messages), 0.5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getCombName(), "a");
    EXPECT_EQ(d.getIndex(), 0);
    messages.clear();
    d.dispCombRes = {record(10, 0, 8, 1, "a"), record(20, 0, 10, 1, "b")};
    EXPECT_DOUBLE_EQ(d.getSfMin(&messages), 0.5);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1]->getString(),
              "Verifica a degli spostamenti non soddisfatta: comb=b, sf=0.5, sezione=0");
    EXPECT_EQ(d.getSf(), 0.5);
    EXPECT_EQ(d.getIndex(), 1);
    EXPECT_EQ(d.computeSfMin(), 0.5);
}

xCombResults femResult(std::size_t axialPoints, std::size_t transPoints) {
    xCombResults r;
    for (std::size_t i = 0; i < axialPoints; ++i)
        r.femResults.axialDisp.points.push_back(diag_Point(100.0 * i, 0));
    for (std::size_t i = 0; i < transPoints; ++i)
        r.femResults.transDisp.points.push_back(diag_Point(100.0 * i, 10.0 - i));
    return r;
}

xLoadComb withChecks(const std::string& name, int index, bool displacements) {
    xLoadComb c;
    c.setCombName(name);
    c.setcombIndex(index);
    xLoadComb::initChecks(c.checks);
    c.checks[CHECK_DISPLACEMENTS] = displacements;
    return c;
}

TEST(DisplacementCheck, CollectingTheDisplacements) {
    xServiceLimitDisplacements d;
    // Head at point 0, the excavation level at point jts of the transverse diagram; a
    // combination without the check adds nothing.
    ASSERT_EQ(d.collectDispl(8, 3,
                             {withChecks("A", 1, true), withChecks("B", 2, false), withChecks("C", 3, true)},
                             {femResult(5, 5), femResult(5, 5), femResult(4, 4)}),
              DASTEL_OK);
    ASSERT_EQ(d.dispCombRes.size(), 2u);
    const xServiceLimitDispCombRes& r = d.dispCombRes[1];
    EXPECT_EQ(r.getCombName(), "C");
    EXPECT_EQ(r.getCombIndex(), 3);
    EXPECT_EQ(r.getIdObj(), 8);
    EXPECT_EQ(r.getHeadPos(), 0);
    EXPECT_EQ(r.getHeaddisp(), 10);
    EXPECT_EQ(r.getJtsPos(), 300);
    EXPECT_EQ(r.getJtsdisp(), 7);
    EXPECT_EQ(r.getHeadLim(), 0);

    xLoadComb none = withChecks("N", 4, true);
    none.checks.clear();
    const struct {
        const char* what;
        std::vector<xLoadComb> combs;
        std::vector<xCombResults> results;
        DastelErrorType code;
        std::size_t records; // appended before the error
    } cases[] = {
        {"counts differ", {withChecks("A", 1, true)}, {}, DASTEL_ERR_RESULT_COUNT, 0},
        {"no check at all",
         {withChecks("A", 1, true), none},
         {femResult(4, 4), femResult(4, 4)},
         DASTEL_ERR_NO_CHECK_ENABLED,
         1},
        {"too few nodes", {withChecks("A", 1, false)}, {femResult(3, 3)}, DASTEL_ERR_NODE_COUNT_MISMATCH, 0},
        {"transverse diagram shorter",
         {withChecks("A", 1, true)},
         {femResult(4, 1)},
         DASTEL_ERR_NODE_COUNT_MISMATCH,
         0},
        {"no combinations", {}, {}, DASTEL_OK, 0},
    };
    for (const auto& c : cases) {
        xServiceLimitDisplacements e;
        EXPECT_EQ(e.collectDispl(8, 3, c.combs, c.results), c.code) << c.what;
        EXPECT_EQ(e.dispCombRes.size(), c.records) << c.what;
    }
    xServiceLimitDisplacements e;
    EXPECT_EQ(e.collectDispl(8, 3, {}, {}), DASTEL_OK);
    EXPECT_EQ(e.getSfMin(nullptr), 1e10);

    // check without a wall.
    xSheetpilingData data;
    EXPECT_EQ(e.check(0, data, {}), DASTEL_ERR_NO_PILE_WALL);
}

TEST(DisplacementCheck, StreamForm) {
    // The identification as a nested frame, then Jtsdisp, Headdisp, HeadPos, JtsPos, JtsLim,
    // HeadLim.
    xServiceLimitDispCombRes r = record(-2.5, 1.25, 30, 20, "R");
    r.setHeadPos(-1);
    const std::string bytes = writeBytes([&](outstream& os) { r.pub_write(os); });
    const std::string expected = le32(0x01010101) + le32(1) + le32(0x01010101) + le32(1) + le32(1) + le32(1) +
                                 "R" + std::string("\x03\0\0\0\0\0\0\0", 8) + le32(0x02020202) +
                                 leDouble(1.25) + leDouble(-2.5) + leDouble(-1) + leDouble(4000) +
                                 leDouble(20) + leDouble(30) + le32(0x02020202);
    EXPECT_EQ(bytes, expected);

    xServiceLimitDisplacements d;
    d.dispCombRes = {r, record(5, 6, 7, 8, "S")};
    d.setSf(0.1); // not stored
    const xServiceLimitDisplacements back = roundTrip(d);
    EXPECT_EQ(back.getSf(), 1e10);
    ASSERT_EQ(back.dispCombRes.size(), 2u);
    EXPECT_EQ(back.dispCombRes[0].getHeadPos(), -1);
    EXPECT_EQ(back.dispCombRes[0].getJtsLim(), 20);
    EXPECT_EQ(back.dispCombRes[0].getHeadLim(), 30);
    EXPECT_EQ(back.dispCombRes[1].getCombName(), "S");
    EXPECT_EQ(back.dispCombRes[1].getIdObj(), 3);

    // Every stored version is read; reading empties the list first; damaged counts throw.
    std::string other = writeBytes([&](outstream& os) { xServiceLimitDisplacements().pub_write(os); });
    other.replace(4, 4, le32(0));
    Reader rd(other);
    xServiceLimitDisplacements filled = d;
    EXPECT_NO_THROW(filled.pub_read(rd.is));
    EXPECT_TRUE(filled.dispCombRes.empty());
    Reader big(le32(0x01010101) + le32(1) + le32(50000000) + le32(0x02020202));
    EXPECT_THROW(filled.pub_read(big.is), dastel::StreamError);

    xServiceLimitDispCombRes defaults;
    EXPECT_EQ(defaults.getIdObj(), -1);
    r.reset();
    EXPECT_EQ(r.getIdObj(), -1);
    EXPECT_EQ(r.getJtsLim(), 0);
    EXPECT_EQ(r.getCombName(), "");
}

// A cantilever of 1000 × 600 panels (E 30000 N/mm²) retaining H = 4 m of dry sand (γ 1.8e-5,
// φ 30°, Rankine), embedded 6 m, springs limited by the passive pressure.
using std::numbers::pi;
constexpr double H = walltest::wallH, L = 10000, gammaSoil = walltest::sandGamma, phi = walltest::sandPhi,
                 E = walltest::wallE, s = walltest::wallSpacing;

xSolver sandWall() {
    xSolver solver = walltest::sandWall(L, 0);
    for (int c = 0; c < 2; ++c) {
        xLoadComb comb = withChecks(c == 0 ? "SLE" : "SLU", c + 1, c == 0);
        walltest::addSoilWeight(comb);
        solver.data.loadCombs.push_back(comb);
    }
    return solver;
}

TEST(DisplacementCheck, ComputedCantilever) {
    xSolver solver = sandWall();
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    const unsigned jts = static_cast<unsigned>(solver.model.femData.getJtsoil());
    xPile_Sheetpiling& wall = dynamic_cast<xPile_Sheetpiling&>(*solver.data.wall);

    // Pass: limits twice the displacements of the wall (the head moves more than the
    // excavation level, since the wall turns about a point in its embedment).
    xServiceLimitDisplacements probe;
    ASSERT_EQ(probe.check(jts, solver.data, results.combinations), DASTEL_OK);
    ASSERT_EQ(probe.dispCombRes.size(), 1u); // SLU does not ask for it
    const xServiceLimitDispCombRes& r = probe.dispCombRes[0];
    EXPECT_EQ(r.getIdObj(), 42);
    EXPECT_EQ(r.getCombName(), "SLE");
    EXPECT_EQ(r.getCombIndex(), 1);
    EXPECT_NEAR(r.getHeadPos(), 0, 1e-9);
    EXPECT_NEAR(r.getJtsPos(), H, 1e-6);
    EXPECT_GT(std::abs(r.getHeaddisp()), std::abs(r.getJtsdisp()));
    EXPECT_GT(std::abs(r.getJtsdisp()), 0.0);

    // The free height is a cantilever from the excavation level under the triangular Rankine
    // pressure q(z) = Ka γ z s, 0 at the head, q0 = Ka γ H s at the excavation: relative to
    // the tangent at its base the head deflects q0 H⁴ / (30 E I) and turns q0 H³ / (24 E I)
    // (beam tables, load largest at the fixed end). The tangent is the rotation θ = dv/dz at
    // the excavation node, so v(head) = v(H) - θ H - q0 H⁴ / (30 E I) in the sense of v.
    const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
    const double I = 1000.0 * 600 * 600 * 600 / 12;
    const double q0 = Ka * gammaSoil * H * s;
    const double bending = q0 * std::pow(H, 4) / (30 * E * I);
    const xFemResults& f = results.combinations[0].femResults;
    const double rotation = f.rotation.points[jts].y;
    const double relative = r.getHeaddisp() - r.getJtsdisp();
    EXPECT_NEAR(std::abs(relative + rotation * H), bending, 1e-3 * bending)
        << "rigid part " << rotation * H << ", relative " << relative;
    EXPECT_NEAR(std::abs(f.rotation.points[0].y - rotation), q0 * std::pow(H, 3) / (24 * E * I),
                1e-3 * q0 * std::pow(H, 3) / (24 * E * I));

    wall.checkSettings.setHeadDispLim(2 * std::abs(r.getHeaddisp()));
    wall.checkSettings.setJtsDispLim(2 * std::abs(r.getJtsdisp()));
    xServiceLimitDisplacements pass;
    ASSERT_EQ(pass.check(jts, solver.data, results.combinations), DASTEL_OK);
    xCheckInfoList list;
    EXPECT_DOUBLE_EQ(pass.getSfMin(&list), 2.0);
    EXPECT_TRUE(list.empty());

    // Fail at the head: half its displacement admitted.
    wall.checkSettings.setHeadDispLim(std::abs(r.getHeaddisp()) / 2);
    xServiceLimitDisplacements fail;
    ASSERT_EQ(fail.check(jts, solver.data, results.combinations), DASTEL_OK);
    EXPECT_DOUBLE_EQ(fail.getSfMin(&list), 0.5);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getIdObj(), 42);
    EXPECT_EQ(list[0]->getString(),
              "Verifica a degli spostamenti non soddisfatta: comb=SLE, sf=0.5, sezione=0");

    // Fail at the excavation level: its depth is named.
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(std::abs(r.getJtsdisp()) / 4);
    xServiceLimitDisplacements failJts;
    ASSERT_EQ(failJts.check(jts, solver.data, results.combinations), DASTEL_OK);
    list.clear();
    EXPECT_DOUBLE_EQ(failJts.getSfMin(&list), 0.25);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getString(),
              "Verifica a degli spostamenti non soddisfatta: comb=SLE, sf=0.25, sezione=4000");

    // One result fewer than the combinations.
    results.combinations.pop_back();
    xServiceLimitDisplacements shortList;
    EXPECT_EQ(shortList.check(jts, solver.data, results.combinations), DASTEL_ERR_RESULT_COUNT);
}

} // namespace
