// The capping beam: its loads from the anchors or the applied loads, the design actions of a
// simply supported span, the designed bars against a hand stress-block calculation, the check
// messages and the stream form.

#include "engine/wall/checks/xCappingBeam.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


// Rck 30, αcc 0.85, γc 1.5: fcd = 0.83·30·0.85/1.5 = 14.11; Fyk 450, γs 1.15: fyd = 391.304;
// εc2 0.002, εcu 0.0035; K = 1: perfectly plastic bars.
xMaterialProps materials() {
    xMaterialProps m;
    m.concrete.setRck(30.0);
    m.concrete.setAlfaCC(0.85);
    m.concrete.setGammaC(1.5);
    m.steel.setFyk(450.0);
    m.steel.setGammaS(1.15);
    m.steel.setEs(210000.0);
    m.steel.setK(1.0);
    return m;
}

// Capping beam: cover 50, bars Ø20 one at a time, 0.6 % to 4 % of the section for both faces,
// stirrups 2Ø12 from 300 down to 100 by 25.
xReinforcement_SettingsTrave beamRules() {
    xReinforcement_SettingsTrave t;
    t.cover = 50.0;
    t.barsStep = 1;
    t.barDiameter = 20;
    t.minPercent = 0.6;
    t.maxPercent = 4.0;
    t.stirrups.bar.diameter = 12.0;
    t.stirrups.bar.nBars = 1;
    t.stirrups.setNArms(2);
    t.stirrups.setMinStep(100.0);
    t.stirrups.setMaxStep(300.0);
    t.stirrups.setStepIncr(25.0);
    return t;
}

// A wall of spacing 2000 with a beam 600 wide and 800 high, excavation 5000, extension 20000.
struct Beam {
    Beam() {
        wall = new xPile_Sheetpiling;
        wall->setIdObj(77);
        wall->setSpacing(2000.0);
        wall->setBtrave(600.0);
        wall->setHtrave(800.0);
        wall->setLength(12000.0);
        wall->setDepth(5000.0);
        wall->setExtension(20000.0);
        osg::ref_ptr<xRectReinfSettings> rules = new xRectReinfSettings;
        rules->materials = materials();
        rules->traveSettings = beamRules();
        wall->checkSettings.reinfSettings = rules;
        data.wall = wall;
    }

    // A combination with the beam check on or off, paired with its result.
    void addComb(const std::string& name, int index, bool beamCheck) {
        xLoadComb comb;
        xLoadComb::initChecks(comb.checks);
        comb.checks[CHECK_BEAM_STRUCTURAL] = beamCheck;
        comb.setCombName(name);
        comb.setcombIndex(index);
        data.loadCombs.push_back(comb);
        xCombResults r;
        r.setCombName(name);
        r.setcombIndex(index);
        results.push_back(r);
    }

    // An input anchor and its tendon result in combination combIndex.
    void addAnchor(std::int64_t id, double headDepth, int number, int combIndex, double Fd) {
        xAnchor a;
        a.setIdObj(id);
        a.headDepth = headDepth;
        a.setNumber(number);
        data.anchors.push_back(a);
        xStrAnchorCombRes res;
        res.setCheckID(id, combIndex, "");
        res.headDepth = headDepth;
        res.setFd(Fd);
        xStrAnchorResults list;
        list.combList.push_back(res);
        anchorResults.anchorList.push_back(list);
    }

    DastelErrorType design() { return designTrave(results, data.loadCombs, anchorResults, data, trave); }

    osg::ref_ptr<xPile_Sheetpiling> wall;
    xSheetpilingData data;
    std::vector<xCombResults> results;
    xStructuralAnchorDesign anchorResults;
    TraveResults trave;
};

// Resisting moment of a symmetrically reinforced rectangle under N = 0 by the parabola-
// rectangle stress block (EC2 3.1.7 with εc2 0.002, εcu 0.0035: α = 1 − εc2/(3 εcu) = 0.8095,
// centroid βx from the compressed edge, β = (6εcu² − 4εcu εc2 + εc2²)/(4εcu(3εcu − εc2)) =
// 0.4160), the concrete at εcu, bars elastic-perfectly plastic (Es 210000, fyd 391.304). The
// neutral-axis depth x balances the forces (bisection); the moment is taken about the
// centroid. Valid while the tension bars stay below εud (checked by the caller's numbers).
double handMresist(double b, double h, double c, double As) {
    const double fcd = 0.83 * 30.0 * 0.85 / 1.5, fyd = 450.0 / 1.15, Es = 210000.0;
    const double ecu = 0.0035, ec2 = 0.002;
    const double alpha = 1.0 - ec2 / (3.0 * ecu);
    const double beta = (6 * ecu * ecu - 4 * ecu * ec2 + ec2 * ec2) / (4 * ecu * (3 * ecu - ec2));
    const double d = h - c;
    auto stress = [&](double eps) { return std::clamp(Es * eps, -fyd, fyd); };
    auto balance = [&](double x) {
        return alpha * fcd * b * x + As * stress(ecu * (x - c) / x) - As * stress(ecu * (d - x) / x);
    };
    double lo = 1.0, hi = d;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (balance(mid) > 0.0 ? hi : lo) = mid;
    }
    const double x = 0.5 * (lo + hi);
    const double arm = h / 2.0 - c;
    return alpha * fcd * b * x * (h / 2.0 - beta * x) + As * stress(ecu * (x - c) / x) * arm +
           As * stress(ecu * (d - x) / x) * arm;
}

// Bar area of one face: its own bars and half of the four corner bars.
double faceArea(const xReinfRectSection& r, bool upstream) {
    const xReinforcementBar& face = upstream ? r.monte : r.valle;
    return face.area() + 0.5 * r.vertex.area();
}

} // namespace

// One anchor on the beam, Fd 100000, one anchor in a row, extension 20000: q = 100000 / 20000
// = 5 N/mm over the span 2 × 2000 = 4000, so M = 5 × 4000² / 8 = 1e7 and V = 5 × 4000 / 2 =
// 10000. A second anchor below the beam (head 1500 > 800) and a result of another combination
// load nothing.
TEST(CappingBeam, AnchorsOnTheBeamGiveAUniformLoad) {
    Beam f;
    f.addComb("C1", 4, true);
    f.addAnchor(10, 500.0, 1, 4, 100000.0);
    f.addAnchor(11, 1500.0, 1, 4, 900000.0);
    f.addAnchor(12, 300.0, 1, 9, 900000.0);
    ASSERT_EQ(f.design(), DASTEL_OK);

    ASSERT_EQ(f.trave.results.combResults.size(), 1u);
    const xBendShearCombResults& comb = f.trave.results.combResults[0];
    EXPECT_EQ(comb.getCombName(), "C1");
    EXPECT_EQ(comb.getCombIndex(), 4);
    EXPECT_EQ(comb.getIdObj(), 77);
    ASSERT_EQ(comb.sectionChecks.size(), 1u);
    const xSectionCheck& mid = comb.sectionChecks[0];
    EXPECT_DOUBLE_EQ(mid.flex.N, 0.0);
    EXPECT_DOUBLE_EQ(mid.flex.M, 1e7);
    EXPECT_DOUBLE_EQ(mid.shear.getVd(), 10000.0);
    EXPECT_DOUBLE_EQ(mid.z, 2000.0);
    EXPECT_TRUE(f.trave.checkDone);
    EXPECT_DOUBLE_EQ(f.trave.Btrave, 600.0);
    EXPECT_DOUBLE_EQ(f.trave.Htrave, 800.0);

    // Anchors of a row of 4 serve 20000 / 4 = 5000 each: q = 4 × 100000 / 20000 = 20.
    const std::vector<TraveLoad> loads = collectTraveLoads(f.results, f.data.loadCombs, f.anchorResults, {[] {
                                                               xAnchor a;
                                                               a.setIdObj(10);
                                                               a.setNumber(4);
                                                               return a;
                                                           }()},
                                                           800.0, 20000.0, 5000.0);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_DOUBLE_EQ(loads[0].q, 20.0);
    EXPECT_DOUBLE_EQ(loads[0].P, 0.0);
}

// Without anchors on the beam the head carries the share of the applied loads of a span from
// the head down to m = max(800, 5000) = 5000: 1000 at depth 0 gives 1000, 1000 at depth 2500
// gives 500, P = 1500; M = 1500 × 4000 / 4 = 1.5e6, V = 1500 / 2 = 750. The sign of the sum
// does not matter: loads of -1000 give the same P.
TEST(CappingBeam, WithoutAnchorsTheHeadCarriesItsShareOfTheAppliedLoads) {
    for (const double sign : {1.0, -1.0}) {
        Beam f;
        f.addComb("C1", 0, true);
        f.addComb("off", 1, false);
        for (xCombResults& r : f.results) {
            r.femResults.appliedLoads.push_back(xFemNodeData_pos(0.0, xFemNodeData(0.0, sign * 1000.0, 0.0)));
            r.femResults.appliedLoads.push_back(
                xFemNodeData_pos(2500.0, xFemNodeData(0.0, sign * 1000.0, 0.0)));
        }
        ASSERT_EQ(f.design(), DASTEL_OK);
        ASSERT_EQ(f.trave.results.combResults.size(), 1u) << "a combination with the check off has no record";
        const xSectionCheck& mid = f.trave.results.combResults[0].sectionChecks.at(0);
        EXPECT_DOUBLE_EQ(mid.flex.M, 1.5e6);
        EXPECT_DOUBLE_EQ(mid.shear.getVd(), 750.0);
    }
}

// The designed bars carry M at the smallest bar count: the hand stress block gives a
// resisting moment at least M with the designed bars and below M with one bar fewer on each
// face. Fd 9e6 with one anchor on 20000: q = 450, M = 450 × 4000² / 8 = 9e8. The beam bends in
// the horizontal plane: the section is Htrave = 800 wide and Btrave = 600 deep, the bars on the
// faces towards and away from the soil. The check's resisting moment agrees with the hand value
// within 0.2 %.
TEST(CappingBeam, DesignedBarsAgainstAHandStressBlock) {
    Beam f;
    f.addComb("C1", 0, true);
    f.addAnchor(10, 0.0, 1, 0, 9e6);
    ASSERT_EQ(f.design(), DASTEL_OK);
    ASSERT_TRUE(f.trave.designReinf);
    ASSERT_TRUE(f.trave.checkReinf);
    EXPECT_NE(f.trave.designReinf.get(), f.trave.checkReinf.get()) << "the check verifies its own copy";

    const xReinfRectSection& r = *f.trave.designReinf;
    EXPECT_EQ(r.vertex.nBars, 4u);
    EXPECT_EQ(r.monte.nBars, r.valle.nBars) << "the faces are kept equal";
    const double As = faceArea(r, true);
    const double bar = std::numbers::pi * 20.0 * 20.0 / 4.0;
    const double M = 9e8;
    const double hand = handMresist(800.0, 600.0, 50.0, As);
    EXPECT_GE(hand, M);
    EXPECT_LT(handMresist(800.0, 600.0, 50.0, As - bar), M);

    const xSectionCheck& mid = f.trave.results.combResults[0].sectionChecks.at(0);
    EXPECT_NEAR(mid.flex.Mres, hand, 0.002 * hand);
    EXPECT_GE(mid.flex.getSf(), 1.0);
    EXPECT_GE(f.trave.getSfMin(nullptr), 1.0);

    // Stirrups: the check's resistance carries V = 450 × 4000 / 2 = 900000 with 2Ø12.
    EXPECT_DOUBLE_EQ(mid.shear.getVd(), 900000.0);
    EXPECT_GE(mid.shear.getVRd(), 900000.0);
    EXPECT_DOUBLE_EQ(r.getBracket().getDiameter(), 12.0);
    EXPECT_EQ(r.getBracket().getNArms(), 2);
}

// No combination with the beam check: only the minimum reinforcement for zero actions. Each
// face needs 600 × 800 × 0.3 % = 1440 mm²; the four corner bars Ø20 credit 2 × 314.16 to each
// face, so ceil((1440 − 628.32) / 314.16) = 3 bars a face; stirrups 2Ø12 at the largest
// spacing 300.
TEST(CappingBeam, NoCombinationWithTheCheckGivesTheMinimumBars) {
    Beam f;
    f.addComb("C1", 0, false);
    ASSERT_EQ(f.design(), DASTEL_OK);
    EXPECT_TRUE(f.trave.results.combResults.empty());
    EXPECT_FALSE(f.trave.checkDone);
    ASSERT_TRUE(f.trave.designReinf);
    const xReinfRectSection& r = *f.trave.designReinf;
    EXPECT_EQ(r.vertex.nBars, 4u);
    EXPECT_EQ(r.monte.nBars, 3u);
    EXPECT_EQ(r.valle.nBars, 3u);
    EXPECT_DOUBLE_EQ(r.z, 2000.0);
    EXPECT_DOUBLE_EQ(r.getBracket().getStep(), 300.0);
    EXPECT_EQ(f.trave.getSfMin(nullptr), 1e10);
}

// No beam and no excavation: nothing is designed, only the sizes, materials and settings are
// copied.
TEST(CappingBeam, NoBeamAndNoExcavationDesignsNothing) {
    Beam f;
    f.wall->setHtrave(0.0);
    f.wall->setDepth(0.0);
    f.addComb("C1", 0, true);
    ASSERT_EQ(f.design(), DASTEL_OK);
    EXPECT_TRUE(f.trave.results.combResults.empty());
    EXPECT_FALSE(f.trave.designReinf);
    EXPECT_FALSE(f.trave.checkReinf);
    EXPECT_DOUBLE_EQ(f.trave.Btrave, 600.0);
    EXPECT_DOUBLE_EQ(f.trave.settings.minPercent, 0.6);
    EXPECT_EQ(f.trave.settings.barDiameter, 20);
    EXPECT_DOUBLE_EQ(f.trave.material.steel.getGammaS(), 1.15);
}

// Input the design cannot work on: no wall (5), no reinforcement settings (20), results that
// do not pair with the combinations (15).
TEST(CappingBeam, RefusedInput) {
    Beam none;
    none.data.wall = nullptr;
    EXPECT_EQ(none.design(), DASTEL_ERR_NO_PILE_WALL);

    Beam noSettings;
    noSettings.wall->checkSettings.reinfSettings = nullptr;
    EXPECT_EQ(noSettings.design(), DASTEL_ERR_REINF_SETTINGS_INVALID);

    Beam unpaired;
    unpaired.addComb("C1", 0, true);
    unpaired.results.clear();
    EXPECT_EQ(unpaired.design(), DASTEL_ERR_RESULT_COUNT);
}

// A beam that cannot carry its moment within the maximum ratio fails in bending; with the bars
// of checkReinf removed, check finds no bending resistance. The messages are the beam's own.
TEST(CappingBeam, FailingBendingGivesTheBeamMessage) {
    Beam f;
    f.wall->checkSettings.reinfSettings->traveSettings.maxPercent = 0.8;
    f.addComb("C1", 3, true);
    f.addAnchor(10, 0.0, 1, 3, 9e6);
    ASSERT_EQ(f.design(), DASTEL_OK);
    xCheckInfoList messages;
    const double sf = f.trave.getSfMin(&messages);
    EXPECT_LT(sf, 1.0);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(dynamic_cast<concreteTraveCheckInfo*>(messages[0].get()));
    std::ostringstream number;
    number << sf;
    EXPECT_EQ(messages[0]->getString(),
              "Verifica a pressoflessione della trave non soddisfatta: comb=C1, sf" + number.str());
    EXPECT_EQ(messages[0]->combIndex, 3);
    EXPECT_EQ(messages[0]->idObj, 77);

    // The design copy is untouched by an edit of the checked copy.
    f.trave.checkReinf->zeroAf();
    f.trave.check();
    EXPECT_GT(f.trave.designReinf->Atot(), 0.0);
    EXPECT_LT(f.trave.results.combResults[0].sectionChecks[0].flex.getSf(), sf);
}

// Message texts, untranslated: the shear one of combination A with sf 0.5, and a bending one.
// A passing combination adds nothing; the minimum is the same with and without a list.
TEST(CappingBeam, MessageTexts) {
    TraveResults t;
    auto comb = [](const std::string& name, double Vd, double VRd, double M, double Mres) {
        xBendShearCombResults c;
        c.setCheckID(5, 0, name);
        xSectionCheck p;
        p.shear.setVd(Vd);
        p.shear.setVRd(VRd);
        p.flex.M = M;
        p.flex.Mres = Mres;
        c.sectionChecks.push_back(p);
        return c;
    };
    t.results.combResults = {comb("A", 2.0, 1.0, 0.0, 0.0), comb("ok", 1.0, 2.0, 1.0, 3.0),
                             comb("B", 0.0, 0.0, 4.0, 3.0)};
    xCheckInfoList messages;
    EXPECT_DOUBLE_EQ(t.getSfMin(&messages), 0.5);
    EXPECT_DOUBLE_EQ(t.getSfMin(nullptr), 0.5);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->getString(), "Verifica a taglio della trave non soddisfatta: comb=A, sf0.5");
    EXPECT_EQ(messages[1]->getString(),
              "Verifica a pressoflessione della trave non soddisfatta: comb=B, sf0.75");
    osg::ref_ptr<xCheckInfo> copy = messages[0]->clone();
    EXPECT_EQ(copy->getString(), messages[0]->getString());
}

// Stream form: a designed beam read back keeps its sizes, flags, settings, materials, results
// and both reinforcements (as separate objects); null reinforcements read back null, and a
// circular section in the list is not taken.
TEST(CappingBeam, StreamRoundTrip) {
    Beam f;
    f.addComb("C1", 2, true);
    f.addAnchor(10, 0.0, 1, 2, 1.5e6);
    ASSERT_EQ(f.design(), DASTEL_OK);
    const TraveResults back = dastel_test::roundTrip(f.trave);
    EXPECT_TRUE(back.checkDone);
    EXPECT_DOUBLE_EQ(back.Btrave, 600.0);
    EXPECT_DOUBLE_EQ(back.Htrave, 800.0);
    EXPECT_DOUBLE_EQ(back.settings.stirrups.getMaxStep(), 300.0);
    EXPECT_DOUBLE_EQ(back.material.concrete.getRck(), 30.0);
    ASSERT_EQ(back.results.combResults.size(), 1u);
    const xSectionCheck& a = f.trave.results.combResults[0].sectionChecks[0];
    const xSectionCheck& b = back.results.combResults[0].sectionChecks.at(0);
    EXPECT_DOUBLE_EQ(b.flex.Mres, a.flex.Mres);
    EXPECT_DOUBLE_EQ(b.shear.getVRd(), a.shear.getVRd());
    EXPECT_EQ(back.results.combResults[0].getCombName(), "C1");
    ASSERT_TRUE(back.designReinf);
    ASSERT_TRUE(back.checkReinf);
    EXPECT_NE(back.designReinf.get(), back.checkReinf.get());
    EXPECT_EQ(back.designReinf->valle.nBars, f.trave.designReinf->valle.nBars);
    EXPECT_EQ(back.checkReinf->monte.nBars, f.trave.checkReinf->monte.nBars);
    EXPECT_DOUBLE_EQ(back.checkReinf->getBracket().getStep(), f.trave.checkReinf->getBracket().getStep());

    const TraveResults empty = dastel_test::roundTrip(TraveResults());
    EXPECT_FALSE(empty.designReinf);
    EXPECT_FALSE(empty.checkReinf);
    EXPECT_FALSE(empty.checkDone);

    // The same bytes with a circular section as the design reinforcement.
    TraveResults circ;
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) {
        dastel::writeFrameBegin(os, 1);
        os << 1.0 << 2.0 << false;
        circ.settings.pub_write(os);
        circ.material.pub_write(os);
        circ.results.pub_write(os);
        xReinforcement list;
        list.sections.emplace_back(new xReinfCircSection);
        list.pub_write(os);
        xReinforcement().pub_write(os);
        dastel::writeFrameEnd(os);
    });
    dastel_test::Reader r(bytes);
    circ.designReinf = new xReinfRectSection;
    circ.pub_read(r.is);
    EXPECT_FALSE(circ.designReinf);
    EXPECT_DOUBLE_EQ(circ.Htrave, 2.0);
}
