// The rigid-body motion check: the rotation level, the actions and resistances of a
// hand-worked wall, the safety factors and messages, and the stream form.
//
// The worked wall (id 42) has one anchor row at level -2000 (node 2): a bar of diameter 20,
// fyk 1860 N/mm², γs 1.15, so its tendon resistance is
//   R = π·20²/4 · 1860 / 1.15 = 314.159265 · 1617.391304 = 508118.46397 N.
// The rotation level is the anchor level, zRot = -2000. Loads and springs of combination "A"
// (level z, arm z - zRot):
//   applied F 10000 at depth 0 (arm 2000), M 0:        forceAct += 10000, momentAct += -2.0e7
//   applied F 20000 at depth 1000 (arm 1000), M 5e6:   forceAct += 20000, momentAct += 5e6 - 2.0e7
//   spring z -4000, f -5000 (<= 0), Fl 80000, Ml 1e6:  forceAct += -5000,
//                                                      momentRes += (-2000)·80000 + 1e6 = -1.59e8
//   spring z -5000, f 8000 (> 0), Fl 120000, Ml -2e6:  forceRes += 120000,
//                                                      momentRes += -2e6 - (-3000)·120000 = 3.58e8
//   spring z -6000, f 0 (<= 0), Fl 150000, Ml 0:       momentRes += (-4000)·150000 = -6.0e8
//   anchor node ut +3 (flag false, it pulls):          forceRes += R, momentRes -= 0·R
// so forceAct 25000, forceRes 628118.46397, momentAct -3.5e7, momentRes -4.01e8:
// SFTrasl = 628118.46397 / 25000 = 25.1247386, SfRot = 4.01e8 / 3.5e7 = 11.4571429.

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/checks/xRigidBodyMotion.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using dastel_test::le32;
using dastel_test::leDouble;
using dastel_test::Reader;
using dastel_test::roundTrip;
using dastel_test::writeBytes;

constexpr double kR = 508118.4639719144; // tendon resistance of the worked anchor, N

xAnchor bar20() {
    xAnchor a;
    a.setcableDiam(20.0);
    a.settings.setFyk(1860.0);
    a.settings.setGammaS(1.15);
    return a;
}

info_Fem_anchor femAnchor(double y, int index, int node, bool flag = false) {
    info_Fem_anchor fa;
    fa.y = y;
    fa.index = index;
    fa.node = node;
    fa.anchorFlag = flag;
    return fa;
}

// Results of one combination: nodes every 1000 mm down to 6000, the anchor node (2) moving
// ut transversally, the applied loads {depth, F, M} and the springs of the worked wall.
xCombResults wallResult(int index, const std::string& name, double ut, double headForce) {
    xCombResults r;
    r.setcombIndex(index);
    r.setCombName(name);
    xFemResults& fem = r.femResults;
    for (int n = 0; n <= 6; ++n) {
        fem.axialDisp.points.emplace_back(n * 1000.0, 0.0);
        fem.transDisp.points.emplace_back(n * 1000.0, n == 2 ? ut : 0.0);
        fem.rotation.points.emplace_back(n * 1000.0, 0.0);
    }
    fem.appliedLoads = {xFemNodeData_pos(0.0, xFemNodeData(0.0, headForce, 0.0)),
                        xFemNodeData_pos(1000.0, xFemNodeData(-7.0, 20000.0, 5e6))};
    fem.springForces[4] = Fsoil(-4000.0, -5000.0, 80000.0, 1e6);
    fem.springForces[5] = Fsoil(-5000.0, 8000.0, 120000.0, -2e6);
    fem.springForces[6] = Fsoil(-6000.0, 0.0, 150000.0, 0.0);
    return r;
}

// Combinations "A" (index 3, enabled), "B" (4, not enabled) and "C" (5, enabled, a head
// force of 200000 and an anchor node moving away from the anchor).
struct WallFixture {
    WallFixture() {
        osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
        wall->setIdObj(42);
        data.wall = wall;
        data.anchors.push_back(bar20());
        model.femAnchors.push_back(femAnchor(-2000.0, 0, 2));
        const struct {
            int index;
            const char* name;
            bool active;
            double ut, headForce;
        } combs[] = {
            {3, "A", true, 3.0, 10000.0}, {4, "B", false, 3.0, 10000.0}, {5, "C", true, -1.0, 200000.0}};
        for (const auto& c : combs) {
            xLoadComb comb;
            comb.setcombIndex(c.index);
            comb.setCombName(c.name);
            xLoadComb::initChecks(comb.checks);
            comb.checks[CHECK_RIGID_BODY_MOTION] = c.active;
            data.loadCombs.push_back(comb);
            results.push_back(wallResult(c.index, c.name, c.ut, c.headForce));
        }
    }

    xSheetpilingData data;
    xSheetpilingModel model;
    std::vector<xCombResults> results;
};

rigidBodyMotionCheck record(double forceAct, double forceRes, double momentAct, double momentRes,
                            const std::string& name = "SLU 1") {
    rigidBodyMotionCheck r;
    r.setCheckID(42, 7, name);
    r.forceAct = forceAct;
    r.forceRes = forceRes;
    r.momentAct = momentAct;
    r.momentRes = momentRes;
    return r;
}

} // namespace

TEST(RigidBodyMotion, RotationLevel) {
    using Springs = std::map<int, Fsoil>;
    const struct Case {
        const char* what;
        std::vector<double> anchorLevels;
        Springs springs;
        bool found;
        double zRot;
    } cases[] = {
        {"two anchors 0.00005 apart are one level", {-2000.0, -2000.00005}, {}, true, -2000.0},
        {"anchors at two levels", {-2000.0, -4000.0}, {{1, Fsoil(-1000, -1, 0, 0)}}, false, 0.0},
        {"anchors win over springs",
         {-3000.0},
         {{1, Fsoil(-1000, -1, 0, 0)}, {2, Fsoil(-2000, 1, 0, 0)}},
         true,
         -3000.0},
        // -6000 - (-7000 + 6000)·(-1)/(2 + 1)
        {"sign change interpolated",
         {},
         {{1, Fsoil(-5000, -3, 0, 0)}, {2, Fsoil(-6000, -1, 0, 0)}, {3, Fsoil(-7000, 2, 0, 0)}},
         true,
         -6000.0 - 1000.0 / 3.0},
        {"no sign change: the deepest node, not the last",
         {},
         {{1, Fsoil(-1000, 2, 0, 0)}, {2, Fsoil(-3000, 1, 0, 0)}, {3, Fsoil(-2000, 4, 0, 0)}},
         true,
         -3000.0},
        // A force of 0 (or at most 1e-3 of the largest one) changes no side: no sign change,
        // the deepest node.
        {"first force 0", {}, {{1, Fsoil(-1000, 0, 0, 0)}, {2, Fsoil(-2000, 5, 0, 0)}}, true, -2000.0},
        // The excavation node carrying -0.6 N while the springs below push back with hundreds:
        // the wall turns where the reaction changes side further down,
        // -8000 - (-9000 + 8000)·400/(-600 - 400) = -8400.
        {"a negligible force at the excavation node",
         {},
         {{1, Fsoil(-4000, -0.6, 0, 0)},
          {2, Fsoil(-4250, 300, 0, 0)},
          {3, Fsoil(-4500, 500, 0, 0)},
          {4, Fsoil(-8000, 400, 0, 0)},
          {5, Fsoil(-9000, -600, 0, 0)},
          {6, Fsoil(-10000, -900, 0, 0)}},
         true,
         -8400.0},
        // A negligible force between the two sides is passed over: the change is interpolated
        // between its neighbours, -5000 - (-7000 + 5000)·10/(-10 - 10) = -6000.
        {"a negligible force inside the change",
         {},
         {{1, Fsoil(-5000, 10, 0, 0)}, {2, Fsoil(-6000, 1e-3, 0, 0)}, {3, Fsoil(-7000, -10, 0, 0)}},
         true,
         -6000.0},
        // 2e-3 of the largest force counts: -1000 - (-1000)·(-2)/(1000 + 2).
        {"a small force that counts",
         {},
         {{1, Fsoil(-1000, -2, 0, 0)}, {2, Fsoil(-2000, 1000, 0, 0)}},
         true,
         -1000.0 - 2000.0 / 1002.0},
        {"no spring force at all: the first node",
         {},
         {{1, Fsoil(-1000, 0, 0, 0)}, {2, Fsoil(-2000, 0, 0, 0)}},
         true,
         -1000.0},
        {"one spring", {}, {{4, Fsoil(-2500, 3, 0, 0)}}, true, -2500.0},
        {"no anchors, no springs", {}, {}, false, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<info_Fem_anchor> anchors;
        for (double y : c.anchorLevels)
            anchors.push_back(femAnchor(y, 0, 1));
        double zRot = 12345.0;
        EXPECT_EQ(dastel::rigidBodyRotationLevel(anchors, c.springs, zRot), c.found) << c.what;
        if (c.found) {
            EXPECT_NEAR(zRot, c.zRot, 1e-9) << c.what;
        }
    }
}

// The levels at which the model holds the wall: nodes every 1000 mm; an anchor at -2000.01
// sits on node 2 and counts at the node's level; an anchor without a node at its own level;
// an imposed transverse displacement and a transverse spring support at their nodes; the
// axial support, a spring of no stiffness and a rotational restraint hold nothing
// transversely.
TEST(RigidBodyMotion, SupportLevels) {
    xSheetpilingModel model;
    for (int n = 0; n <= 8; ++n)
        model.femData.nodes.push_back(xPoint2d(0.0, 1000.0 * n));
    auto levels = [&] { return dastel::supportLevels(model); };
    EXPECT_TRUE(levels().empty());
    model.femData.prescribedDisp[0][8] = 0.0;
    model.femData.addedSprings[1][3] = 0.0;
    model.femData.prescribedDisp[2][1] = 0.0;
    EXPECT_TRUE(levels().empty());

    model.femAnchors = {femAnchor(-2000.01, 0, 2), femAnchor(-1999.99, 1, 2)};
    EXPECT_EQ(levels(), (std::vector<double>{-2000.0}));
    model.femAnchors.push_back(femAnchor(-7500.0, 2, -1));
    EXPECT_EQ(levels(), (std::vector<double>{-2000.0, -7500.0}));
    model.femAnchors.clear();
    model.femData.prescribedDisp[1][4] = 0.0;
    EXPECT_EQ(levels(), (std::vector<double>{-4000.0}));
    model.femData.addedSprings[1][5] = 1e4;
    EXPECT_EQ(levels(), (std::vector<double>{-4000.0, -5000.0}));
    model.femData.prescribedDisp[1].clear();
    EXPECT_EQ(levels(), (std::vector<double>{-5000.0}));

    // The check turns the wall about the support's level, whatever the spring forces.
    double zRot = 0.0;
    const std::map<int, Fsoil> springs = {{6, Fsoil(-6000, 3, 0, 0)}, {7, Fsoil(-7000, -3, 0, 0)}};
    ASSERT_TRUE(dastel::rigidBodyRotationLevel(levels(), springs, zRot));
    EXPECT_EQ(zRot, -5000.0);
}

TEST(RigidBodyMotion, HandWorkedWall) {
    WallFixture f;
    xrigidBodyDesign design;
    ASSERT_EQ(design.check(f.model, f.data, f.results), DASTEL_OK);
    ASSERT_EQ(design.records.size(), 2u); // "B" does not enable the check
    const rigidBodyMotionCheck& a = design.records[0];
    EXPECT_EQ(a.getIdObj(), 42);
    EXPECT_EQ(a.getCombIndex(), 3);
    EXPECT_EQ(a.getCombName(), "A");
    EXPECT_DOUBLE_EQ(a.zRot, -2000.0);
    EXPECT_DOUBLE_EQ(a.forceAct, 25000.0);
    EXPECT_NEAR(a.forceRes, 120000.0 + kR, 1e-4);
    EXPECT_DOUBLE_EQ(a.momentAct, -3.5e7);
    EXPECT_DOUBLE_EQ(a.momentRes, -4.01e8);
    EXPECT_NEAR(a.SFTrasl(), 25.1247386, 1e-6);
    EXPECT_NEAR(a.SfRot(), 11.4571429, 1e-6);
    EXPECT_NEAR(a.getSf(), 11.4571429, 1e-6);

    // "C": the anchor node moves away (ut -1, flag false), so the anchor adds nothing.
    // forceAct = 200000 + 20000 - 5000 = 215000, forceRes = 120000: SFTrasl 0.558140;
    // momentAct = -2000·200000 + 5e6 - 2e7 = -4.15e8 against -4.01e8: SfRot 0.966265.
    const rigidBodyMotionCheck& c = design.records[1];
    EXPECT_EQ(c.getCombName(), "C");
    EXPECT_DOUBLE_EQ(c.forceAct, 215000.0);
    EXPECT_DOUBLE_EQ(c.forceRes, 120000.0);
    EXPECT_DOUBLE_EQ(c.momentAct, -4.15e8);
    EXPECT_DOUBLE_EQ(c.momentRes, -4.01e8);

    xCheckInfoList messages;
    EXPECT_NEAR(design.getSfMin(&messages), 120000.0 / 215000.0, 1e-12);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getIdObj(), 42);
    EXPECT_EQ(messages[0]->getCombIndex(), 5);
    EXPECT_EQ(messages[0]->getString(),
              "C: Verifica atto di moto rigido non soddisfatta, SF_Trasl. = 0.55814, SF_Rot. = 0.966265");

    // A second run appends.
    ASSERT_EQ(design.check(f.model, f.data, f.results), DASTEL_OK);
    EXPECT_EQ(design.records.size(), 4u);
}

TEST(RigidBodyMotion, AnchorResistanceAndArms) {
    // About zRot -3000 the anchors' arms are y + 3000. Springs and loads removed, so only the
    // anchors count. Node 2 moves ut +3, node 3 ut -2.
    xSheetpilingData data;
    data.anchors = {bar20(), bar20(), bar20()};
    data.anchors[2].settings.setGammaS(0.0); // no resistance can be computed: it counts as 0
    xCombResults r = wallResult(0, "A", 3.0, 0.0);
    r.femResults.transDisp.points[3].y = -2.0;
    r.femResults.appliedLoads.clear();
    r.femResults.springForces.clear();
    const std::vector<info_Fem_anchor> anchors = {
        femAnchor(-2000.0, 0, 2),       // pulls: forceRes += R, momentRes -= 1000 R
        femAnchor(-5000.0, 1, 3, true), // flag true and ut < 0: pulls, momentRes -= -2000 R
        femAnchor(-1000.0, 1, 3),       // ut < 0 with flag false: nothing
        femAnchor(-1500.0, 0, 2, true), // ut > 0 with flag true: nothing
        femAnchor(-2000.0, -1, 2),      // no input anchor
        femAnchor(-2000.0, 3, 2),       // index past the input anchors: nothing
        femAnchor(-2000.0, 0, -1),      // no FEM node
        femAnchor(-2000.0, 0, 99),      // node outside the results
        femAnchor(-5000.0, 2, 2),       // the tendon resistance fails: nothing
    };
    rigidBodyMotionCheck rec;
    rec.zRot = -3000.0;
    dastel::rigidBodyActions(anchors, data, r, rec);
    EXPECT_NEAR(rec.forceRes, 2 * kR, 1e-4);
    EXPECT_NEAR(rec.momentRes, -1000.0 * kR + 2000.0 * kR, 1e-3);
    EXPECT_EQ(rec.forceAct, 0.0);
    EXPECT_EQ(rec.momentAct, 0.0);

    // With the model's nodes (every 1000 mm) an anchor holds the wall at its node's level: the
    // anchor at -2000.6 on node 2 has the arm -2000 + 3000, not -2000.6 + 3000.
    xFemData fem;
    for (int n = 0; n <= 6; ++n)
        fem.nodes.push_back(xPoint2d(0.0, 1000.0 * n));
    rigidBodyMotionCheck onNode;
    onNode.zRot = -3000.0;
    dastel::rigidBodyActions({femAnchor(-2000.6, 0, 2)}, data, r, onNode, &fem);
    EXPECT_NEAR(onNode.momentRes, -1000.0 * kR, 1e-3);
    EXPECT_NEAR(onNode.forceRes, kR, 1e-6);
}

TEST(RigidBodyMotion, CombinationsWithoutRecord) {
    {
        WallFixture f;
        f.model.femAnchors.push_back(femAnchor(-4000.0, 0, 4)); // two anchor levels
        xrigidBodyDesign design;
        ASSERT_EQ(design.check(f.model, f.data, f.results), DASTEL_OK);
        EXPECT_TRUE(design.records.empty());
    }
    {
        WallFixture f;
        f.results.pop_back();
        xrigidBodyDesign design;
        design.records.push_back(record(1, 2, 3, 4));
        EXPECT_EQ(design.check(f.model, f.data, f.results), DASTEL_ERR_RESULT_COUNT);
        EXPECT_EQ(design.records.size(), 1u);
    }
}

TEST(RigidBodyMotion, FactorsAndMessages) {
    const struct Case {
        double forceAct, forceRes, momentAct, momentRes;
        double sfTrasl, sfRot;
        const char* text;
    } cases[] = {
        {10, 8, 10, 14, 0.8, 1.4, "SLU 1: Verifica atto di moto rigido non soddisfatta, SF_Trasl. = 0.8"},
        {-10, 14, 5, -4, 1.4, 0.8, "SLU 1: Verifica atto di moto rigido non soddisfatta, SF_Rot. = 0.8"},
        {0, 5, 3, 1, 1e10, 1.0 / 3.0,
         "SLU 1: Verifica atto di moto rigido non soddisfatta, SF_Rot. = 0.333333"},
        {4, 1, 8, 1, 0.25, 0.125,
         "SLU 1: Verifica atto di moto rigido non soddisfatta, SF_Trasl. = 0.25, SF_Rot. = 0.125"},
    };
    for (const Case& c : cases) {
        const rigidBodyMotionCheck r = record(c.forceAct, c.forceRes, c.momentAct, c.momentRes);
        EXPECT_DOUBLE_EQ(r.SFTrasl(), c.sfTrasl);
        EXPECT_DOUBLE_EQ(r.SfRot(), c.sfRot);
        EXPECT_DOUBLE_EQ(r.getSf(), std::min(c.sfTrasl, c.sfRot));
        osg::ref_ptr<xCheckInfo> info = r.getCheckInfo();
        EXPECT_DOUBLE_EQ(info->getSf(), c.sfTrasl);
        EXPECT_DOUBLE_EQ(dynamic_cast<const rigidBodyMotionCheckInfo&>(*info).SfRot, c.sfRot);
        EXPECT_EQ(info->getCombIndex(), 7);
        EXPECT_EQ(info->getString(), c.text);
        osg::ref_ptr<xCheckInfo> copy = info->clone();
        EXPECT_EQ(copy->getString(), c.text);
    }

    // Every failing record adds its message, not only those that lower the minimum.
    xrigidBodyDesign design;
    EXPECT_EQ(design.getSfMin(nullptr), 1e10);
    design.records = {record(10, 5, 0, 0, "a"), record(10, 20, 0, 0, "b"), record(10, 8, 0, 0, "c")};
    EXPECT_DOUBLE_EQ(design.getSfMin(nullptr), 0.5);
    xCheckInfoList messages;
    EXPECT_DOUBLE_EQ(design.getSfMin(&messages), 0.5);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->getCombName(), "a");
    EXPECT_EQ(messages[1]->getCombName(), "c");
}

TEST(RigidBodyMotion, Stream) {
    rigidBodyMotionCheck r = record(1.5, -2.5, 3.5, -4.5, "SLU 2");
    r.zRot = -6333.25;
    EXPECT_EQ(r.getIOClass(), "rigidBodyMotionCheck");
    EXPECT_EQ(ioClass(static_cast<const rigidBodyMotionCheck*>(nullptr)), "NullIoClass");

    // Frame, version 2, the identification's own frame, the four values, zRot last.
    xCheckCombID id;
    id.setCheckID(42, 7, "SLU 2");
    const std::string expected =
        le32(0x01010101) + le32(2) + writeBytes([&](outstream& os) { id.pub_write(os); }) + leDouble(1.5) +
        leDouble(-2.5) + leDouble(3.5) + leDouble(-4.5) + leDouble(-6333.25) + le32(0x02020202);
    EXPECT_EQ(writeBytes([&](outstream& os) { r.pub_write(os); }), expected);

    xrigidBodyDesign design;
    EXPECT_EQ(design.getIOClass(), "xrigidBodyDesign");
    design.records = {r, record(10, 8, 10, 14, "SLU 3")};
    const xrigidBodyDesign back = roundTrip(design);
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[0].getIdObj(), 42);
    EXPECT_EQ(back.records[0].getCombIndex(), 7);
    EXPECT_EQ(back.records[0].getCombName(), "SLU 2");
    EXPECT_EQ(back.records[0].forceAct, 1.5);
    EXPECT_EQ(back.records[0].forceRes, -2.5);
    EXPECT_EQ(back.records[0].momentAct, 3.5);
    EXPECT_EQ(back.records[0].momentRes, -4.5);
    EXPECT_EQ(back.records[0].zRot, -6333.25);
    EXPECT_EQ(back.records[1].getCombName(), "SLU 3");

    // Reading replaces the records held before.
    const std::string one = writeBytes([&](outstream& os) {
        xrigidBodyDesign d;
        d.records = {r};
        d.pub_write(os);
    });
    {
        Reader reader(one);
        xrigidBodyDesign d = design;
        d.pub_read(reader.is);
        EXPECT_EQ(d.records.size(), 1u);
    }

    // A record of version 1 is refused with its version.
    {
        std::string old = expected;
        old.replace(4, 4, le32(1));
        Reader reader(old);
        rigidBodyMotionCheck back1;
        try {
            back1.pub_read(reader.is);
            ADD_FAILURE() << "version 1 read";
        } catch (int version) {
            EXPECT_EQ(version, 1);
        }
    }

    // A damaged record count fails the read.
    {
        Reader reader(le32(0x01010101) + le32(1) + le32(-1) + le32(0x02020202));
        xrigidBodyDesign d;
        EXPECT_THROW(d.pub_read(reader.is), std::length_error);
    }
    {
        Reader reader(le32(0x01010101) + le32(1) + le32(100000000) + le32(0x02020202));
        xrigidBodyDesign d;
        EXPECT_THROW(d.pub_read(reader.is), dastel::StreamError);
    }
}
