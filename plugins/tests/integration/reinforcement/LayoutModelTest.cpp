// The reinforcement layout of a calculation in a document: a wall of piles with its drawing
// parameters and criterion, and a calculation whose display data and designed reinforcement
// are filled by hand in the engine's units (mm); and one calculation computed by the real
// engine (a cantilever of Ø600 piles retaining 4 m of dry sand). Covers the messages of the
// build, the shape of the section, the update cycle, the write-back into the placed
// reinforcement, the capping beam, and a calculation deleted while its layout lives.

#include "LayoutDocument.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xSheetpiling.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "framework/wirecanvas/iDxfWireCanvas.h"
#include "platform/os/tests/TestPaths.h"
#include "plugins/Virrel/reinforcement/CanvasEngine.h"
#include "plugins/Virrel/reinforcement/tests/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <map>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace virrel_layout_model_test {

namespace {

using layout_test::circle;
using layout_test::LayoutDocument;
using layout_test::rectangle;

// A section kind the layout does not know.
class OtherSection : public xCrossSecProp {
public:
    xCrossSecProp* clone() const override { return new OtherSection(*this); }
};

void expectPolylineNear(const CarpFerro& bar, const std::vector<Point2d>& expected) {
    ASSERT_EQ(bar.polyline.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(bar.polyline[k].x, expected[k].x, 1e-12) << "point " << k;
        EXPECT_NEAR(bar.polyline[k].y, expected[k].y, 1e-12) << "point " << k;
    }
}

struct FreshDocument : LayoutDocument {
    void TestBody() override {}
};

// ---- building ---------------------------------------------------------------------------------

TEST(LayoutBuild, EachFailureIsOneMessage) {
    struct Case {
        const char* name;
        std::function<void(FreshDocument&)> spoil;
        bool noCalculation;
        const char* message;
    } cases[] = {
        {"no calculation", [](FreshDocument&) {}, true, "Calcolo non assegnato"},
        {"not calculated", [](FreshDocument& d) { d.calculation->set_isValid(false); }, false,
         "Calcolo non eseguito, eseguire e riprovare"},
        {"no display data", [](FreshDocument& d) { d.calculation->getDispData() = nullptr; }, false,
         "Dati della paratia non assegnati,eseguire il calcolo e riprovare"},
        {"no solver wall", [](FreshDocument& d) { d.calculation->getDispData()->wall = nullptr; }, false,
         "Dati della paratia non assegnati,eseguire il calcolo e riprovare"},
        {"the document wall is not found", [](FreshDocument& d) { d.engineWall()->setIdObj(-5); }, false,
         "Parametri di disegno non assegnati oppure di tipologia non corretta"},
        // Reported before the criterion, which is spoiled too.
        {"drawing parameters of another class",
         [](FreshDocument& d) {
             auto* other = d.add<mReinforcementSetBaseGroup>(d.drawingLayer(), "other");
             d.wall->set_paramDis(osg::observer_ptr<mReinforcementSetBaseGroup>(other));
             d.wall->set_criterion(pCriterionObserver());
         },
         false, "Parametri di disegno non assegnati oppure di tipologia non corretta"},
        {"no drawing parameters",
         [](FreshDocument& d) { d.wall->set_paramDis(osg::observer_ptr<mReinforcementSetBaseGroup>()); },
         false, "Parametri di disegno non assegnati oppure di tipologia non corretta"},
        {"a criterion of another class",
         [](FreshDocument& d) {
             auto* other = d.add<mCriterionGroup>(d.criteria, "plain");
             d.wall->set_criterion(pCriterionObserver(other));
         },
         false, "Criterio non assegnato oppure di tipologia non corretta"},
        {"no criterion", [](FreshDocument& d) { d.wall->set_criterion(pCriterionObserver()); }, false,
         "Criterio non assegnato oppure di tipologia non corretta"},
        {"no section", [](FreshDocument& d) { d.engineWall()->section = nullptr; }, false,
         "Errore: sezione paratia non definita, ricalcolare e riprovare"},
        {"a section of another kind", [](FreshDocument& d) { d.engineWall()->section = new OtherSection; },
         false, "Errore: sezione paratia non riconosciuta, ricalcolare e riprovare"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FreshDocument d;
        test.spoil(d);
        CarpParatia layout;
        std::vector<std::string> messages;
        EXPECT_FALSE(layout.build(test.noCalculation ? nullptr : d.calculation, messages));
        EXPECT_EQ(messages, std::vector<std::string>{test.message});
        EXPECT_EQ(layout.getCalculation(), nullptr);
        EXPECT_EQ(layout.getPile(), nullptr);
        EXPECT_FALSE(layout.needsUpdate());
    }

    std::vector<std::string> messages;
    EXPECT_FALSE(CarpParatia::readSection(nullptr, false, *std::make_unique<CarpForma>(), messages));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Errore: dati solutore paratia non assegnati, ricalcolare e riprovare"});
}

TEST(LayoutBuild, ABuiltLayoutIsStaleUntilUpdatedAndAfterEachInvalidation) {
    FreshDocument d;
    d.addRect(0, {4, 20}, {}, {}, xBracket(10, 2, 200));
    d.addRect(10000, {4, 20}, {}, {}, xBracket(10, 2, 200));
    d.addBeam({4, 16});
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(layout.getCalculation(), d.calculation);
    EXPECT_EQ(layout.getCalculationUid(), d.calculation->getUniqueId());
    EXPECT_EQ(layout.getDrawingParameters().get(), d.drawing);
    EXPECT_EQ(layout.getCriterion().get(), d.criterion);
    ASSERT_NE(layout.getPile(), nullptr);
    ASSERT_NE(layout.getBeam(), nullptr);
    EXPECT_EQ(layout.getPile()->state, 0u);
    EXPECT_EQ(layout.getBeam()->state, 0u);
    // Beam 0.8 m high: 10 m of wall, 9.2 m of pile below the beam.
    EXPECT_DOUBLE_EQ(layout.getPile()->beamHeight, 0.8);
    EXPECT_DOUBLE_EQ(layout.getPile()->beamWidth, 0.6);
    EXPECT_DOUBLE_EQ(layout.getPile()->pileLength, 9.2);
    EXPECT_TRUE(layout.needsUpdate());

    layout.update();
    EXPECT_FALSE(layout.needsUpdate());
    EXPECT_EQ(layout.getBeam()->lines, (std::vector<std::string>{"Vertici: 4\xC3\x98"
                                                                 "16",
                                                                 "Valle: 3\xC3\x98"
                                                                 "20",
                                                                 "Monte: 3\xC3\x98"
                                                                 "20"}));
    layout.invalidate(3, 0);
    EXPECT_TRUE(layout.needsUpdate());
    EXPECT_EQ(layout.getPile()->state, 0u);
    layout.update();
    EXPECT_FALSE(layout.needsUpdate());
    layout.invalidate(1, 0);
    EXPECT_TRUE(layout.needsUpdate()) << "the pile alone is stale";
    EXPECT_EQ(layout.getBeam()->state, CarpTrave::validBit);

    layout.clear();
    EXPECT_EQ(layout.getPile(), nullptr);
    EXPECT_EQ(layout.getCalculation(), nullptr);
    EXPECT_FALSE(layout.getDrawingParameters().valid());
}

TEST(LayoutBuild, ABeamWithoutReinforcementHasNoBeamLayout) {
    FreshDocument d;
    d.engineWall()->setHtrave(800.0);
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    EXPECT_NE(layout.getPile(), nullptr);
    EXPECT_EQ(layout.getBeam(), nullptr);
}

TEST(LayoutShape, TheSectionGivesTheKindAndTheDimensions) {
    struct Case {
        const char* name;
        osg::ref_ptr<xCrossSecProp> section;
        double spacing;
        int kind;
        double first, second;
    } cases[] = {
        {"circular Ø600", circle(300.0), 1000.0, 0, 0.6, 0.0},
        // Width 0.8 along the wall, depth 0.6 across it: the faces are the depth apart.
        {"rectangular piles", rectangle(800.0, 600.0), 1000.0, 1, 0.6, 0.8},
        {"a continuous panel: width at least the spacing", rectangle(800.0, 600.0), 800.0, 2, 0.6, 0.8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FreshDocument d;
        d.describe(test.section, test.spacing, 10000.0);
        CarpParatia layout;
        std::vector<std::string> messages;
        ASSERT_TRUE(layout.build(d.calculation, messages));
        EXPECT_EQ(layout.getPile()->shape.kind, test.kind);
        EXPECT_DOUBLE_EQ(layout.getPile()->shape.first, test.first);
        EXPECT_DOUBLE_EQ(layout.getPile()->shape.second, test.second);
    }
}

// ---- the update and the write-back ------------------------------------------------------------

TEST(LayoutUpdate, ThePlacedReinforcementCarriesTheDrawnBarsAndZones) {
    // 10 m of 0.8 x 0.6 piles, sections every 2 m, lminferro 3 m: span 10, trunc(10 / 3) = 3,
    // |10 - 9| = 1 > tolerance, so 4 windows of 2.5 m from the bottom: (7.5, 10] = {8, 10},
    // (5, 7.5] = {6}, (2.5, 5] = {4}, [0, 2.5] = {0, 2}.
    FreshDocument d;
    const xReinforcementBar corner(4, 20);
    d.addRect(0, corner, {2, 16}, {}, xBracket(10, 2, 250));
    d.addRect(2000, corner, {4, 16}, {}, xBracket(10, 2, 200));
    d.addRect(4000, corner, {5, 16}, {2, 20}, xBracket(12, 2, 150));
    d.addRect(6000, corner, {3, 16}, {2, 20}, xBracket(12, 2, 150));
    d.addRect(8000, corner, {2, 16}, {}, xBracket(10, 2, 200));
    d.addRect(10000, corner, {}, {}, xBracket(10, 2, 200));
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    layout.update();
    const CarpPalo& pile = *layout.getPile();

    // Unified valle bars: {0, 2}: 4Ø16; {4}: 5Ø16; {6}: 3Ø16; {8, 10}: 2Ø16. Monte: {4}, {6}
    // 2Ø20 each. Extraction, thinnest first:
    //  corners 4Ø20 everywhere: one run head to base, 2 left + 2 right (bars 0, 1);
    //  valle 2Ø16 from 0 to 10 m (bar 2), leaving 2, 2, 3, 1, 0, 0;
    //  valle 1Ø16 at 6 m: up to 0 m (2 - 1 > -0.1), not below (0): bar 3 from 0 to -6, leaving
    //  1, 1, 2, 0; valle 1Ø16 from 0 to -4 (bar 4), leaving 0, 0, 1: 1Ø16 at 4 m alone, which
    //  stands for the stretch from the midpoint -3 to the midpoint -5 (bar 5);
    //  monte 2Ø20 from -4 to -6 (bar 6).
    ASSERT_EQ(pile.bars.size(), 7u);
    const int counts[] = {2, 2, 2, 1, 1, 1, 2};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(pile.bars[i].count, counts[i]) << i;
    // The lone section's bar: 40 · 16 mm = 0.64 m of anchorage on both sides.
    ASSERT_EQ(pile.bars[5].polyline.size(), 4u);
    EXPECT_DOUBLE_EQ(pile.bars[5].polyline[1].y, -5.0);
    EXPECT_DOUBLE_EQ(pile.bars[5].polyline[2].y, -3.0);
    EXPECT_DOUBLE_EQ(pile.bars[5].bottomAnchorage, 0.64);
    EXPECT_FALSE(pile.bars[6].left);

    // Stirrups unified with the corners: {0, 2}: Ø10/200 (Asw/s 0.785 over 0.628), {4}, {6}:
    // Ø12/150, {8, 10}: Ø10/200. Zones: Ø10/20 from -c to -3 (midpoint of 2 and 4 m), Ø12/15
    // from -3 to -7, Ø10/20 from -7 to max(-10, c - 10) = -9.965; deepest first.
    ASSERT_EQ(pile.zones.size(), 3u);
    EXPECT_DOUBLE_EQ(pile.zones[0].zLower, -9.965);
    EXPECT_DOUBLE_EQ(pile.zones[0].zUpper, -7.0);
    EXPECT_EQ(pile.zones[1].diameter, 12);
    EXPECT_DOUBLE_EQ(pile.zones[1].spacing, 15.0);
    EXPECT_DOUBLE_EQ(pile.zones[2].zUpper, -0.035);

    // Write-back, one section per bar position, counted by hand from the bars above (anchorages
    // left out): every section gets back its unified design.
    const auto& sections = d.placed().sections;
    ASSERT_EQ(sections.size(), 6u);
    struct Expected {
        std::size_t section;
        unsigned vertex, valle, monte;
        double stirrup, step;
    } expected[] = {
        {0, 4, 2 + 1 + 1, 0, 10, 200},     // z = 0 taken at -1.001 c: valle bars 2, 3, 4
        {1, 4, 2 + 1 + 1, 0, 10, 200},     // -2: bars 2, 3, 4
        {2, 4, 2 + 1 + 1 + 1, 2, 12, 150}, // -4: bars 2, 3, 4 (its lower end), 5; monte bar 6 (its top)
        {3, 4, 2 + 1, 2, 12, 150},         // -6: bars 2, 3 (its lower end); monte bar 6 (its lower end)
        {4, 4, 2, 0, 10, 200},             // -8: bar 2
        {5, 4, 2, 0, 10, 200},             // -10 taken at 1.001 c - 10: bar 2
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.section);
        const auto* s = dynamic_cast<const xReinfRectSection*>(sections[e.section].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->vertex.nBars, e.vertex);
        EXPECT_EQ(s->valle.nBars, e.valle);
        EXPECT_EQ(s->monte.nBars, e.monte);
        EXPECT_EQ(s->getBracket().getDiameter(), e.stirrup);
        EXPECT_EQ(s->getBracket().getStep(), e.step);
    }

    // The designed reinforcement is left as it was.
    const auto* first = dynamic_cast<const xReinfRectSection*>(d.designed().sections[0].get());
    EXPECT_EQ(first->valle.nBars, 2u);
    EXPECT_EQ(first->getBracket().getStep(), 250.0);
    EXPECT_NE(d.designed().sections[0].get(), sections[0].get());

    // A second update starts again from the designed reinforcement: the same result.
    layout.invalidate(3, 0);
    layout.update();
    EXPECT_EQ(dynamic_cast<const xReinfRectSection*>(d.placed().sections[0].get())->valle.nBars, 4u);
    EXPECT_EQ(layout.getPile()->bars.size(), 7u);
}

TEST(LayoutUpdate, NothingIsRebuiltOnceTheDrawingParametersAreGone) {
    FreshDocument d;
    d.addRect(0, {4, 20}, {}, {}, xBracket(10, 2, 200));
    d.addRect(10000, {4, 20}, {}, {}, xBracket(10, 2, 200));
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    EXPECT_TRUE(layout.linksAlive());
    d.drawingLayer()->removeObject(d.drawing, true);
    EXPECT_FALSE(layout.linksAlive());
    layout.update();
    EXPECT_TRUE(layout.needsUpdate());
    EXPECT_TRUE(layout.getPile()->bars.empty());
    EXPECT_TRUE(d.placed().sections.empty()) << "nothing was written";
}

TEST(LayoutUpdate, ADeletedCalculationCountsAsGoneAndIsNotTouched) {
    FreshDocument d;
    d.addRect(0, {4, 20}, {}, {}, xBracket(10, 2, 200));
    d.addRect(10000, {4, 20}, {}, {}, xBracket(10, 2, 200));
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    const std::int32_t uid = d.calculation->getUniqueId();
    EXPECT_FALSE(layout.calculationGone());
    d.calculations->removeObject(d.calculation, true); // the layer held the only reference
    d.calculation = nullptr;
    EXPECT_TRUE(layout.calculationGone());
    EXPECT_EQ(layout.getCalculation(), nullptr);
    EXPECT_EQ(layout.getCalculationUid(), uid);
    layout.update(); // reads nothing of the freed calculation
    EXPECT_TRUE(layout.needsUpdate());
    EXPECT_TRUE(layout.getPile()->bars.empty());
}

// ---- a calculation of the real engine ---------------------------------------------------------

osg::ref_ptr<osg::Vec3dArray> band(double x0, double y0, double x1, double y1) {
    osg::ref_ptr<osg::Vec3dArray> p = new osg::Vec3dArray;
    for (const osg::Vec3d& v : {osg::Vec3d(x0, y1, 0), osg::Vec3d(x1, y1, 0), osg::Vec3d(x1, y0, 0),
                                osg::Vec3d(x0, y0, 0), osg::Vec3d(x0, y1, 0)})
        p->push_back(v);
    return p;
}

// The cantilever of the calculation-run tests: 9 m Ø600 piles 0.8 m apart retaining 4 m of dry
// sand (φ 30°, Rankine), with the wall's structural design switched on.
class RunDocument : public tolvar_test::CheckDocument {
public:
    RunDocument() {
        round = add<mCircularSectionGroup>(sections, "pile");
        round->set_radius(0.3);
        wall->set_pilesection(mSectionObserver(round));
        circular = add<pVeskCriterionClsCircularGroup>(criteria, "circcrit");
        circular->set_headDispLim(100.0);
        circular->set_jtsDispLim(100.0);
        wall->set_criterion(pCriterionObserver(circular));
        material->set_youngmod(3e9);
        material->set_specweight(2500.0);
        wall->set_depth(4.0);
        wall->set_pileslength(9.0);
        wall->set_pilesdistance(0.8);
        wall->set_numpiles(10);
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});

        soils = Document::layer("mTerreniLayer");
        sand = add<mTerrenoGroup>(soils, "sabbia");
        sand->set_specweight(1800.0);
        sand->set_phi(30.0);
        sand->set_phisoilwall(0.0);
        sand->set_cohesion(0.0);
        osg::ref_ptr<mStratigrafiaMonteGroup> s = new mStratigrafiaMonteGroup;
        layer->addObject(s.get(), false);
        osg::ref_ptr<mStratoTerrenoGroup> top = new mStratoTerrenoGroup;
        layer->addChildObject(s.get(), top.get(), false);
        top->set_terreno(mTerrenoObserver(sand));
        top->setProfile({osg::Vec2d(-50.0, 0.0)});
        top->getClippedBoundary() = {band(-50.0, -30.0, 50.0, 0.0)};
        s->setListaStrati({mStratoObserver(top.get())});

        calculation->set_nonseismcond(
            iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_RANKINE));
        calculation->set_stepMolle(0.1);
        calculation->set_maxiter(200);
        calculation->set_centergrid(mCenterGridObserver());
        pCombination a;
        a.name = "A";
        a.setCheckOn(CHECK_WALL_STRUCTURAL, true);
        pCombinationSet set;
        set.setCombinations({a});
        scenario->set_combinations(set);
    }

    const std::vector<iExceptionItem>& run() {
        block = std::make_unique<pPileSPCalcExceptionBlock>();
        block->handleExceptions();
        return block->getItems();
    }

    iNodeLayer* soils = nullptr;
    mCircularSectionGroup* round = nullptr;
    pVeskCriterionClsCircularGroup* circular = nullptr;
    mTerrenoGroup* sand = nullptr;
    std::unique_ptr<pPileSPCalcExceptionBlock> block;
};

struct FreshRun : RunDocument {
    void TestBody() override {}
};

TEST(LayoutOfARun, TheDesignedCantileverBecomesBarsAndZones) {
    FreshRun d;
    for (const iExceptionItem& item : d.run())
        if (item.getType() == iExceptionItem::Error)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(d.calculation->get_isValid());
    // What the design of this run found, the precondition of the values below: a section every
    // 100 mm from 0 to 9000 mm, each with 15Ø16 and stirrups Ø12/200 of 2 legs.
    const xReinforcement& designed = d.calculation->getUlsCheckRes().structural.designReinf;
    ASSERT_EQ(designed.sections.size(), 91u);
    for (const auto& s : designed.sections) {
        ASSERT_EQ(s->getAf(FERRO_VERTICE).nBars, 15u) << s->z;
        ASSERT_EQ(s->getAf(FERRO_VERTICE).diameter, 16.0) << s->z;
        ASSERT_EQ(s->getBracket().getDiameter(), 12.0) << s->z;
        ASSERT_EQ(s->getBracket().getStep(), 200.0) << s->z;
    }

    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages)) << (messages.empty() ? "" : messages[0]);
    layout.update();
    const CarpPalo& pile = *layout.getPile();
    // The wall's 0.6 x 0.8 capping beam: 9 m of wall, 8.2 m of pile below the beam.
    EXPECT_EQ(pile.shape.kind, 0);
    EXPECT_DOUBLE_EQ(pile.shape.first, 0.6);
    EXPECT_DOUBLE_EQ(pile.totalLength(), 9.0);
    EXPECT_NEAR(pile.pileLength, 8.2, 1e-12);

    // The bars stand where the section design put them: c, the criterion's cover to the bar
    // centres (5 cm), from the faces and the ends, whatever the drawing parameters' own cover.
    const double c = d.circular->get_copriFerroCalcolo() / 100.0; // cm -> m
    ASSERT_DOUBLE_EQ(c, 0.05);
    EXPECT_NE(d.drawing->get_copriferro_cm() / 100.0, c);
    EXPECT_DOUBLE_EQ(pile.barAxis, c);
    // One run from head to base, 15 bars: 15 / 2 = 7 on the left, 8 on the right, at
    // x = ±(0.3 - c), from c above the base (-8.95) to c below the head, hooked 0.15 m inward at
    // both ends; 9 - 2c + 0.30 = 9.20 m long, below 12 m: not split.
    ASSERT_EQ(pile.bars.size(), 2u);
    const std::pair<int, double> sides[] = {{7, -(0.3 - c)}, {8, 0.3 - c}};
    for (std::size_t i = 0; i < 2; ++i) {
        const CarpFerro& bar = pile.bars[i];
        EXPECT_EQ(bar.count, sides[i].first);
        EXPECT_EQ(bar.diameter, 16);
        EXPECT_TRUE(bar.corner);
        const double x = sides[i].second, in = x < 0 ? 0.15 : -0.15;
        expectPolylineNear(bar, {{x + in, c - 9.0}, {x, c - 9.0}, {x, -c}, {x + in, -c}});
        EXPECT_NEAR(bar.length(), 9.0 - 2.0 * c + 0.30, 1e-9);
    }

    // One zone from min(0, -c) to max(-9, c - 9), Ø12 at 20 cm with 2 legs; one cut "A".
    ASSERT_EQ(pile.zones.size(), 1u);
    EXPECT_NEAR(pile.zones[0].zUpper, -c, 1e-12);
    EXPECT_NEAR(pile.zones[0].zLower, c - 9.0, 1e-12);
    EXPECT_EQ(pile.zones[0].diameter, 12);
    EXPECT_DOUBLE_EQ(pile.zones[0].spacing, 20.0);
    EXPECT_EQ(pile.zones[0].legs, 2);
    ASSERT_EQ(pile.cuts.size(), 1u);
    const CarpSezione& cut = pile.cuts[0];
    EXPECT_EQ(cut.name, "A");
    // 15 bars: the outline has 45 points (3 · 15 >= 32); the bars at 0.3 - c = 0.25 from the
    // centre, inside the Ø12 hoop whose outer face is 0.008 + 0.012 further out.
    EXPECT_EQ(cut.outline.size(), 45u);
    ASSERT_EQ(cut.bars.size(), 15u);
    for (const CarpBarCircle& bar : cut.bars)
        EXPECT_NEAR(std::hypot(bar.x, bar.y), 0.3 - c, 1e-12);
    ASSERT_EQ(cut.stirrups.size(), 1u);
    EXPECT_NEAR(cut.stirrups[0][1].length(), 0.3 - c + 0.020, 1e-12);

    // The placed reinforcement: every section 7 + 8 = 15Ø16 and Ø12/200 with 2 legs.
    const xReinforcement& placed = d.calculation->getUlsCheckRes().structural.checkReinf;
    ASSERT_EQ(placed.sections.size(), 91u);
    for (const auto& s : placed.sections) {
        EXPECT_EQ(s->getAf(FERRO_VERTICE).nBars, 15u) << s->z;
        EXPECT_EQ(s->getAf(FERRO_VERTICE).diameter, 16.0) << s->z;
        EXPECT_EQ(s->getBracket().getStep(), 200.0) << s->z;
    }

    // The capping beam's cut: 0.8 m high, 0.6 m wide.
    ASSERT_NE(layout.getBeam(), nullptr);
    EXPECT_EQ(layout.getBeam()->cut.name, "Trave");
    EXPECT_DOUBLE_EQ(layout.getBeam()->cut.shape.first, 0.8);
    EXPECT_DOUBLE_EQ(layout.getBeam()->cut.shape.second, 0.6);
}


// The drawing parameters' own cover (to the stirrups) is no position of any bar: where it differs
// from what the design's bars leave, c less the Ø12 hoop and half the Ø16 bar (5 - 1.2 - 0.8 =
// 3.0 cm), the sheet says so above the legend; set to that, it says nothing.
TEST(LayoutOfARun, ADrawingCoverOtherThanTheDesignsIsNamedOnTheSheet) {
    FreshRun d;
    for (const iExceptionItem& item : d.run())
        if (item.getType() == iExceptionItem::Error)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(d.calculation->get_isValid());
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages)) << (messages.empty() ? "" : messages[0]);
    auto texts = [&]() {
        if (layout.needsUpdate())
            layout.update();
        RecordingCanvas canvas;
        CanvasEngine engine(&canvas);
        layout.draw(nullptr, 0.0, 0.0, engine);
        std::vector<std::string> found;
        for (const CanvasCall& call : canvas.of(CanvasCall::Text))
            found.push_back(call.text);
        return found;
    };
    const std::string warning = "Attenzione: copriferro di disegno dei pali 3.5 cm, dal calcolo 3.0 cm "
                                "(al filo staffe): armature disegnate secondo il calcolo";
    ASSERT_DOUBLE_EQ(d.drawing->get_copriferro_cm(), 3.5);
    std::vector<std::string> before = texts();
    EXPECT_NE(std::find(before.begin(), before.end(), warning), before.end());
    d.drawing->set_copriferro_cm(3.0);
    layout.invalidate(CarpPalo::validBit | CarpTrave::validBit, 0);
    std::vector<std::string> after = texts();
    for (const std::string& t : after)
        EXPECT_EQ(t.find("copriferro di disegno dei pali"), std::string::npos) << t;
}

// The sheet of the run written as DXF by the real drawing code and read back by ezdxf
// (reinforcement_cover_check.py): the cut's bars and the elevation's bar runs stand the section
// design's cover c inside the faces, the runs are the wall's 9 m less 2c long, and the texts count
// the stirrups drawn. The Ø12/20 cm zone runs from -c to c - 9: 8.90 m with the criterion's
// 5 cm (44.5 spacings: 46 stirrups), 8.80 m with 10 cm (44 spacings: 45).
TEST(LayoutOfARun, TheDxfSheetDrawsTheDesignsCoverAndCountsTheStirrupsItDraws) {
    const QString python = QString::fromLocal8Bit(qgetenv("VESK_PYTHON"));
    ASSERT_FALSE(python.isEmpty()) << "VESK_PYTHON is not set: the check needs Debian's python3 with ezdxf";
    const QString exports = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/exports";
    ASSERT_TRUE(QDir().mkpath(exports));
    struct Case {
        double coverCm;
        int stirrups;
    };
    for (const Case& test : {Case{5.0, 46}, Case{10.0, 45}}) {
        SCOPED_TRACE(test.coverCm);
        FreshRun d;
        d.circular->set_copriFerroCalcolo(test.coverCm);
        for (const iExceptionItem& item : d.run())
            if (item.getType() == iExceptionItem::Error)
                ADD_FAILURE() << item.getId() << " " << item.getDescription();
        ASSERT_TRUE(d.calculation->get_isValid());
        CarpParatia layout;
        std::vector<std::string> messages;
        ASSERT_TRUE(layout.build(d.calculation, messages)) << (messages.empty() ? "" : messages[0]);
        layout.update();
        // One zone over the cage, however deep the cover reaches into the first and last
        // sections' stretches (sections every 100 mm here).
        ASSERT_EQ(layout.getPile()->zones.size(), 1u);
        const CarpStaffa& zone = layout.getPile()->zones[0];
        EXPECT_NEAR(zone.zUpper, -test.coverCm / 100.0, 1e-12);
        EXPECT_NEAR(zone.zLower, test.coverCm / 100.0 - 9.0, 1e-12);
        EXPECT_EQ(virrel::stirrupCount(zone), test.stirrups);

        const QString path = exports + QString("/reinforcement-cover-%1.dxf").arg(test.coverCm);
        std::map<std::string, int> layers;
        {
            iDxfWireCanvas dxf(path.toStdString());
            dxf.begin();
            CanvasEngine engine(&dxf);
            layout.draw(nullptr, 0.0, 0.0, engine);
            layers = engine.layers();
            dxf.end();
        }
        QStringList args{QString::fromStdString(vesk_test::sourcePath(
                             "plugins/Virrel/reinforcement/tests/reinforcement_cover_check.py")),
                         path, "0.6", "9.0", QString::number(test.coverCm / 100.0, 'g', 12)};
        for (const char* layer : {"ferriparatia", "staffeparatia", "ferrisez", "geometria"})
            args << QString::number(layers.at(layer));
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(python, args);
        ASSERT_TRUE(check.waitForStarted(10000)) << python.toStdString() << " did not start";
        ASSERT_TRUE(check.waitForFinished(120000));
        const std::string output = check.readAll().toStdString();
        EXPECT_EQ(check.exitCode(), 0) << output;
    }
}

} // namespace

} // namespace virrel_layout_model_test
