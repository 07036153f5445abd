// Pile bearing capacity against hand calculations, and the stream form of its results.
//
// The worked pile: a circular pile of diameter 800 (A = π 400², P = π 800), 12000 mm long
// below the wall top, excavation 4000 deep, so 8000 mm embedded in one layer; concrete
// 25 kN/m³. Correlation factor ξ3 1.7, γb 1.35, γs 1.15, γst 1.25. The FEM gives an axial
// reaction of -500000 N at the toe (node at depth 12000), i.e. a compression load of 500 kN;
// Fd = 500000 + 25e-6 · 12000 = 500000.3.

#include "../StreamTestSupport.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xBearCapacityPile.h"
#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace dastel_test;

namespace {


xSoilLayer modelLayer(double depth, double thickness, const xSoilProps& soil) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(2000.0);
    l.soil = soil;
    l.discretize();
    return l;
}

xSoilProps sand() {
    xSoilProps s;
    s.setUnitWeight(19e-6);
    s.setSaturatedUnitWeight(20e-6);
    s.set_InternalFriction(32.0 * (std::numbers::pi / 180.0));
    return s;
}

xSoilProps clay(double cu) {
    xSoilProps s;
    s.setUnitWeight(18e-6);
    s.setSaturatedUnitWeight(19e-6);
    s.setCohesion(cu);
    return s;
}

struct PileFixture {
    explicit PileFixture(const xSoilProps& embedded, xtechPiles technology = TECH_PILES_1) {
        osg::ref_ptr<xPile_Sheetpiling> w = new xPile_Sheetpiling;
        w->setLength(12000.0);
        w->setDepth(4000.0);
        w->setIdObj(5);
        w->material.setUnitWeight(25e-6);
        osg::ref_ptr<xCircSecProp> circle = new xCircSecProp;
        circle->setRadius(400.0);
        w->section = circle;
        xBearCapacityPileSettings& s = w->checkSettings.pileSettings;
        s.setTechnologyType(technology);
        s.setCsi3(1.7);
        s.setCsi4(1.6);
        wall = w;
        data.wall = w;

        layers = {modelLayer(0.0, 4000.0, sand()), modelLayer(4000.0, 8000.0, embedded),
                  modelLayer(12000.0, 8000.0, sand())};
        for (int n = 0; n <= 6; ++n)
            nodes.emplace_back(0.0, 2000.0 * n);
        addCombination("A", -500000.0);
    }

    void addCombination(const std::string& name, double toeReaction) {
        xLoadComb comb;
        comb.setcombIndex(static_cast<int>(data.loadCombs.size()));
        comb.setCombName(name);
        xLoadComb::initChecks(comb.checks);
        comb.checks[CHECK_PILE_BEARING] = true;
        // The wall's self weight loads the beam model, so the toe reaction carries it.
        comb.actions.resize(3);
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        comb.ulsFactors[ULS_PILE_BASE] = 1.35;
        comb.ulsFactors[ULS_PILE_SHAFT_COMPRESSION] = 1.15;
        comb.ulsFactors[ULS_PILE_SHAFT_TENSION] = 1.25;
        data.loadCombs.push_back(comb);
        xCombResults res;
        res.femResults.reactions[2] = xFemNodeData(-1000.0, 3.0, 0.0); // a shallower support
        res.femResults.reactions[6] = xFemNodeData(toeReaction, 0.0, 0.0);
        results.push_back(res);
    }

    DastelErrorType run() { return design.check(nodes, data, layers, results); }

    osg::ref_ptr<xPile_Sheetpiling> wall;
    xSheetpilingData data;
    std::vector<xSoilLayer> layers;
    std::vector<xPoint2d> nodes;
    std::vector<xCombResults> results;
    xGeotechnicalPileDesign design;
};

// Exposes the bearing factors.
struct PileProbe : xBearCapacityPile {
    using xBearCapacityPile::computeNc;
    using xBearCapacityPile::computeNq;
};

xBearCapacityPileData circlePile(double diameter, double length) {
    xBearCapacityPileData d;
    d.setSectionCirc(diameter);
    d.setLength(length);
    return d;
}

} // namespace

// Sand, φ 32°, γ 19 kN/m³, loose, technology 1 (K 0.5), no soil factors.
// Base: σ'v = 8000 · 19e-6 = 0.152 N/mm²; D ≥ 600 and r = L/D = 10:
//   Nq = 1.038462·10 + 51.4769 - (0.056078·10 + 4.233764)·32 + (0.0006525·10 + 0.094698)·32²
//      = 12.088464, Nc = (Nq - 1) / tan 32° = 17.745252; Plim = 0.152 · Nq · π 400² = 923601.36 N.
// Shaft: σ'v linear from 0 to 0.152, Slim = P K tan φ · σ'v,toe L / 2 = 477422.26 N.
// Rd = 477422.26 / (1.15 · 1.7) + 923601.36 / (1.35 · 1.7) = 646646.44 N; the toe reaction
// carries the self weight, so Fd = 500000 N and sf = 1.2932929.
TEST(PileBearing, PileInSand) {
    PileFixture f(sand());
    ASSERT_EQ(f.run(), DASTEL_OK);
    ASSERT_EQ(f.design.combList.size(), 1u);
    const xBearCapacityPile& r = f.design.combList[0];
    EXPECT_EQ(r.getIdObj(), 5);
    EXPECT_EQ(r.getCombName(), "A");
    EXPECT_NEAR(r.getNq(), 12.088464, 1e-9);
    EXPECT_NEAR(r.getNc(), 17.7452518, 1e-6);
    EXPECT_NEAR(r.getPlim(), 923601.3622, 1e-3);
    EXPECT_NEAR(r.getSlim(), 477422.2636, 1e-3);
    EXPECT_NEAR(r.getDepthStress(), 0.152, 1e-12); // the running stress at the toe
    EXPECT_DOUBLE_EQ(r.getFd(), 500000.0);
    EXPECT_NEAR(r.getRd(), 646646.4421, 1e-3);
    EXPECT_NEAR(r.getSf(), 1.29329288, 1e-8);
    EXPECT_NEAR(f.design.getSf(), 1.29329288, 1e-8);

    // Tension: reaction +800000, Fd = -800000; the shaft takes γst:
    // Rd = 477422.26 / (1.25 · 1.7) + 923601.36 / (1.35 · 1.7) = 627109.98, sf = |Rd / Fd| = 0.783887.
    PileFixture t(sand());
    t.results[0].femResults.reactions[6] = xFemNodeData(800000.0, 0.0, 0.0);
    ASSERT_EQ(t.run(), DASTEL_OK);
    EXPECT_NEAR(t.design.combList[0].getRd(), 627109.9812, 1e-3);
    EXPECT_NEAR(t.design.combList[0].getSf(), 0.78388748, 1e-8);
}

// Clay, cu 50 kPa divided by the undrained factor 1.4: cu = 35.714 kPa; technology 0:
// α = 1 - 0.011 (35.714 - 25) = 0.882143. Base: φ 0 gives Nq 1, Nc 9, σ'v = 8000 · 18e-6:
// Plim = (0.035714 · 9 + 0.144) π 400² = 233949.92 N. Shaft: Slim = P L α cu = 633447.66 N.
// Rd = 633447.66 / (1.15 · 1.7) + 233949.92 / (1.35 · 1.7) = 425953.11 N, sf = Rd / 500000 = 0.851906.
// Correlation factors left at their default 0 are refused (38), whichever one the settings
// select; an infinite resistance would otherwise read as a pass.
TEST(PileBearing, UnsetCorrelationFactorIsAnInputError) {
    for (const int valueType : {0, 1}) {
        PileFixture f(sand());
        xBearCapacityPileSettings& s = f.wall->checkSettings.pileSettings;
        s.setValueType(valueType);
        (valueType == 0 ? s.setCsi3(0.0) : s.setCsi4(0.0));
        EXPECT_EQ(f.run(), DASTEL_ERR_CORRELATION_FACTOR_ZERO) << "value type " << valueType;
    }
}

TEST(PileBearing, PileInClay) {
    PileFixture f(clay(0.05), TECH_PILES_0);
    f.data.loadCombs[0].geoFactors = {GeoCombFactor(),         GeoCombFactor(), GeoCombFactor(),
                                      GeoCombFactor(1.0, 1.4), GeoCombFactor(), GeoCombFactor()};
    ASSERT_EQ(f.run(), DASTEL_OK);
    const xBearCapacityPile& r = f.design.combList[0];
    EXPECT_DOUBLE_EQ(r.getNq(), 1.0);
    EXPECT_DOUBLE_EQ(r.getNc(), 9.0);
    EXPECT_NEAR(r.getPlim(), 233949.9169, 1e-3);
    EXPECT_NEAR(r.getSlim(), 633447.6616, 1e-3);
    EXPECT_NEAR(r.getRd(), 425953.1108, 1e-3);
    EXPECT_NEAR(r.getSf(), 0.85190622, 1e-8);
    xCheckInfoList messages;
    f.design.getSfMin(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->getString(), "Verifica a carico limite non soddisfatta: comb=A, sf=0.851906");
    EXPECT_EQ(messages[0]->getIdObj(), 5);
}

// Adhesion factor at the ends of its ranges: Slim / (P L cu) of a clay pile.
TEST(PileBearing, AdhesionTable) {
    struct Case {
        xtechPiles technology;
        double cuKPa, alpha;
    };
    const Case cases[] = {{TECH_PILES_0, 25.0, 1.0},  {TECH_PILES_0, 70.0, 0.505},
                          {TECH_PILES_0, 100.0, 0.5}, {TECH_PILES_1, 25.0, 0.7},
                          {TECH_PILES_2, 70.0, 0.34}, {TECH_PILES_2, 100.0, 0.35}};
    for (const Case& c : cases) {
        PileFixture f(clay(c.cuKPa / 1000.0), c.technology);
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getSlim() / (std::numbers::pi * 800.0 * 8000.0 * c.cuKPa / 1000.0), c.alpha,
                    1e-12)
            << c.technology << " " << c.cuKPa;
    }
    // A friction angle below the tolerance and no cohesion: a cohesive layer adding nothing.
    xSoilProps s = clay(0.0);
    s.set_InternalFriction(1e-7);
    PileFixture f(s);
    ASSERT_EQ(f.run(), DASTEL_OK);
    EXPECT_EQ(f.design.combList[0].getSlim(), 0.0);
}

// Shaft coefficient K by technology and density: Slim / (P tan φ σ'v,toe L / 2).
TEST(PileBearing, ShaftCoefficientTable) {
    struct Case {
        xtechPiles technology;
        bool dense;
        double K;
    };
    const Case cases[] = {{TECH_PILES_0, false, 1.0}, {TECH_PILES_0, true, 3.0},  {TECH_PILES_1, false, 0.5},
                          {TECH_PILES_1, true, 0.4},  {TECH_PILES_2, false, 0.7}, {TECH_PILES_2, true, 0.9}};
    for (const Case& c : cases) {
        xSoilProps s = sand();
        s.setIsDense(c.dense);
        PileFixture f(s, c.technology);
        ASSERT_EQ(f.run(), DASTEL_OK);
        const double reference = std::numbers::pi * 800.0 * std::tan(32.0 * (std::numbers::pi / 180.0)) * 0.152 * 8000.0 / 2.0;
        EXPECT_NEAR(f.design.combList[0].getSlim() / reference, c.K, 1e-12) << c.technology << " " << c.dense;
    }
}

// Bearing factors, φ in degrees (values evaluated from the two fits by hand).
TEST(PileBearing, BearingFactors) {
    PileProbe p;
    // D 800, L 8000 (r 10): Nq(20) = 6.45984, so φ 10 is the midpoint 3.72992; φ 0 gives 1 and 9;
    // Nc(20) = (6.45984 - 1) / tan 20° = 15.000787.
    const xBearCapacityPileData d800 = circlePile(800.0, 8000.0);
    EXPECT_NEAR(p.computeNq(d800, 20.0), 6.45984, 1e-9);
    EXPECT_NEAR(p.computeNq(d800, 10.0), 3.72992, 1e-9);
    EXPECT_DOUBLE_EQ(p.computeNq(d800, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(p.computeNc(d800, 0.0), 9.0);
    EXPECT_NEAR(p.computeNc(d800, 20.0), 15.0007871, 1e-6);
    EXPECT_NEAR(p.computeNc(d800, 10.0), (15.0007871 + 9.0) / 2.0, 1e-6);
    // Diameter 600 takes the polynomial (r 13.333: 11.795551), 599.9 the exponential
    // exp(0.14506501·32 - 0.30822131 - 0.81038184 ln r + 0.016107·32 ln r) with r 13.3356: 35.509144.
    EXPECT_NEAR(p.computeNq(circlePile(600.0, 8000.0), 32.0), 11.7955507, 1e-6);
    EXPECT_NEAR(p.computeNq(circlePile(599.9, 8000.0), 32.0), 35.5091439, 1e-6);
    // D 500, r 16: 33.651655.
    EXPECT_NEAR(p.computeNq(circlePile(500.0, 8000.0), 32.0), 33.6516547, 1e-6);
    // Length / D below 4 uses r = 4: 12.615708.
    EXPECT_NEAR(p.computeNq(circlePile(800.0, 1000.0), 32.0), 12.615708, 1e-9);

    // Kishida at the tip: φ 30° becomes 35° for technology 0 and 27° for the others.
    for (xtechPiles t : {TECH_PILES_0, TECH_PILES_1, TECH_PILES_2}) {
        xSoilProps s = sand();
        s.set_InternalFriction(30.0 * (std::numbers::pi / 180.0));
        PileFixture f(s, t);
        f.wall->checkSettings.pileSettings.setApplyKishida(true);
        ASSERT_EQ(f.run(), DASTEL_OK);
        const double phi = t == TECH_PILES_0 ? 35.0 : 27.0;
        EXPECT_NEAR(f.design.combList[0].getNq(), p.computeNq(circlePile(800.0, 8000.0), phi), 1e-12);
    }
}

TEST(PileBearing, CombinationsAndFailures) {
    // The minimum keeps the first of two failing combinations and makes one message.
    {
        PileFixture f(sand());
        // Fd for sf 0.9 and 0.95 with Rd 646646.44: Fd = Rd / sf (the reaction carries the weight).
        f.results[0].femResults.reactions[6] = xFemNodeData(-(646646.4421218532 / 0.9), 0.0, 0.0);
        f.addCombination("B", -(646646.4421218532 / 0.95));
        ASSERT_EQ(f.run(), DASTEL_OK);
        ASSERT_EQ(f.design.combList.size(), 2u);
        xCheckInfoList messages;
        EXPECT_NEAR(f.design.getSfMin(&messages), 0.9, 1e-9);
        EXPECT_EQ(f.design.getIndex(), 0.0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]->getCombName(), "A");
    }
    // Without factors for groups 2 to 4 all three are 1.0: Rd = (Slim + Plim) / 1.7.
    {
        PileFixture f(sand());
        f.data.loadCombs[0].ulsFactors.clear();
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getRd(), (477422.2636 + 923601.3622) / 1.7, 1e-3);
    }
    // Minimum values: ξ4.
    {
        PileFixture f(sand());
        f.wall->checkSettings.pileSettings.setValueType(1);
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getRd(), 646646.4421 * 1.7 / 1.6, 1e-3);
    }
    // No reaction below the wall top, and a combination that does not load the beam model with
    // the self weight: the pile's weight is the whole action, a force: 25 kN/m³ · π 0.4² m² ·
    // 12 m = 150.796447 kN.
    {
        PileFixture f(sand());
        f.results[0].femResults.reactions.clear();
        f.data.loadCombs[0].actions[0].setIsActive(false);
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getFd(), 150796.447, 1e-3);
    }
    // The same with the toe reaction: it and the weight, counted once.
    {
        PileFixture f(sand());
        f.data.loadCombs[0].actions[0].setIsActive(false);
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getFd(), 500000.0 + 150796.447, 1e-3);
    }
    {
        PileFixture f(sand());
        f.data.wall = nullptr;
        EXPECT_EQ(f.run(), DASTEL_ERR_NO_PILE_WALL);
    }
    {
        PileFixture f(sand());
        f.wall->section = nullptr;
        EXPECT_EQ(f.run(), DASTEL_ERR_SECTION_INVALID);
    }
    // Toe at the excavation level: no layer, 3 at the first combination that enables the check.
    {
        PileFixture f(sand());
        f.wall->setLength(4000.0);
        EXPECT_EQ(f.run(), DASTEL_ERR_STRATIGRAPHY_INVALID);
        EXPECT_TRUE(f.design.combList.empty());
        xLoadComb::initChecks(f.data.loadCombs[0].checks);
        EXPECT_EQ(f.run(), DASTEL_OK);
    }
    // A layer bottom that overshoots the toe by a rounding error still belongs to the pile.
    {
        PileFixture f(sand());
        f.layers[1].setThickness(std::nextafter(8000.0, 9000.0));
        ASSERT_EQ(f.run(), DASTEL_OK);
        EXPECT_NEAR(f.design.combList[0].getRd(), 646646.4421, 1e-3);
    }
    // A combination without a result is not read.
    {
        PileFixture f(sand());
        f.results.clear();
        EXPECT_EQ(f.run(), DASTEL_ERR_RESULT_COUNT);
    }
}

// A rectangle 600 × 400 gets width and depth of the wall section and the settings' method.
TEST(PileBearing, RectangularSection) {
    PileFixture f(sand());
    osg::ref_ptr<xRectSecProp> rect = new xRectSecProp;
    rect->setWidth(600.0);
    rect->setDepth(400.0);
    f.wall->section = rect;
    f.wall->checkSettings.pileSettings.setDiamMethod(bearSecPile::DIAM_MIN_SIDE);
    ASSERT_EQ(f.run(), DASTEL_OK);
    // D = 400 < 600 and r = 20: the exponential Nq; Plim = 0.152 Nq · 600 · 400.
    const double lnr = std::log(20.0);
    const double Nq = std::exp(0.14506501 * 32.0 - 0.30822131 - 0.81038184 * lnr + 0.016107 * 32.0 * lnr);
    EXPECT_NEAR(f.design.combList[0].getPlim(), 0.152 * Nq * 240000.0, 1e-6);
    EXPECT_NEAR(f.design.combList[0].getSlim(), 2000.0 * 0.5 * std::tan(32.0 * (std::numbers::pi / 180.0)) * 0.152 * 4000.0, 1e-6);
}

TEST(PileBearingStream, PayloadsAndRoundTrip) {
    xBearCapacityPile r;
    r.setCheckID(5, 2, "C2");
    r.setDepthStress(0.1);
    r.setNq(12.0);
    r.setNc(17.0);
    r.setPlim(9e5);
    r.setSlim(4e5);
    r.setFd(5e5);
    r.setRd(6e5);
    const std::string bytes = writeBytes([&](outstream& os) { r.pub_write(os); });
    const std::string id =
        writeBytes([&](outstream& os) { static_cast<const xCheckCombID&>(r).xCheckCombID::pub_write(os); });
    const std::string expected = le32(dastel::kBeginMarker) + le32(1) + id + leDouble(0.1) + leDouble(12.0) +
                                 leDouble(17.0) + leDouble(9e5) + leDouble(4e5) + leDouble(5e5) +
                                 leDouble(6e5) + le32(dastel::kEndMarker);
    EXPECT_EQ(bytes, expected);

    xGeotechnicalPileDesign design;
    design.combList = {r, xBearCapacityPile()};
    design.computeSfMin();
    const xGeotechnicalPileDesign back = roundTrip(design);
    EXPECT_EQ(back.getSf(), 1.2);
    ASSERT_EQ(back.combList.size(), 2u);
    const xBearCapacityPile& c = back.combList[0];
    EXPECT_EQ(c.getIdObj(), 5);
    EXPECT_EQ(c.getCombIndex(), 2);
    EXPECT_EQ(c.getCombName(), "C2");
    EXPECT_EQ(c.getDepthStress(), 0.1);
    EXPECT_EQ(c.getNq(), 12.0);
    EXPECT_EQ(c.getNc(), 17.0);
    EXPECT_EQ(c.getPlim(), 9e5);
    EXPECT_EQ(c.getSlim(), 4e5);
    EXPECT_EQ(c.getFd(), 5e5);
    EXPECT_EQ(c.getRd(), 6e5);
    EXPECT_EQ(back.combList[1].getSf(), 1e10);

    // Reading replaces the list; reset empties it.
    xGeotechnicalPileDesign other;
    other.combList.resize(3);
    Reader reader(writeBytes([&](outstream& os) { design.pub_write(os); }));
    other.pub_read(reader.is);
    EXPECT_EQ(other.combList.size(), 2u);
    other.reset();
    EXPECT_TRUE(other.combList.empty());
    EXPECT_EQ(other.getSf(), 1e10);
    xBearCapacityPile cleared = c;
    cleared.reset();
    EXPECT_EQ(cleared.getIdObj(), -1);
    EXPECT_EQ(cleared.getRd(), 0.0);
    EXPECT_EQ(cleared.getNq(), 0.0);

    // A damaged count is a read failure, not an allocation.
    std::string damaged = writeBytes([&](outstream& os) { design.pub_write(os); });
    const std::string base = writeBytes([&](outstream& os) { design.xBaseResults::pub_write(os); });
    damaged.replace(8 + base.size(), 4, le32(1 << 29));
    Reader bad(damaged);
    xGeotechnicalPileDesign victim;
    EXPECT_THROW(victim.pub_read(bad.is), dastel::StreamError);
}
