// The diagrams tool off any viewer: its nine properties and their setter protocol, the numeric-
// values button, and the records and scene of every kind over a calculation whose results are
// written by hand in the engine's units (DiagramsFixture.h).

#include "DiagramsFixture.h"

#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/results/pDiagramBuilders.h"

#include "framework/gui/shell/iTextEditor.h"
#include "framework/scene/document/iTransformGroup.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace virrel;
using virrel_test::DiagramsDocument;

namespace {

std::unique_ptr<pDiagrammiIA> newTool() {
    return std::make_unique<pDiagrammiIA>();
}

// Every vertex under a node, in traversal order: what the scene draws.
void collectVertices(osg::Node* node, std::vector<float>& out) {
    // A null node adds nothing, so a missing group gives an empty list; the tests that compare two
    // lists therefore also check that one of them is not empty.
    if (!node)
        return;
    if (osg::Geode* geode = node->asGeode()) {
        // Vertices count when the drawable is a geometry with a float Vec3 array; other drawables
        // and other array types are passed over without an error.
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (osg::Geometry* geometry = geode->getDrawable(i)->asGeometry())
                if (auto* vertices = dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()))
                    for (const osg::Vec3f& v : *vertices)
                        out.insert(out.end(), {v.x(), v.y(), v.z()});
        return;
    }
    // Children are walked depth first and no transform on the way is applied: the floats are in
    // each geometry's own coordinates, so a moved or turned overlay gives the same list.
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            collectVertices(group->getChild(i), out);
}

// What one call of collectDiagrams hands back: its return value in made and the two lists it
// fills. The lists start empty for each call, so counts from an earlier collection cannot leak
// into a later check.
struct Collected {
    bool made = false;
    std::vector<DiagramRecord> records;
    std::vector<ResultantRecord> resultants;
};

Collected collect(pDiagrammiIA& tool) {
    Collected c;
    c.made = collectDiagrams(tool, c.records, c.resultants);
    return c;
}

// The tool's scene: the outline group first, then what the kind adds.
unsigned int sceneChildren(pDiagrammiIA& tool) {
    return tool.overlayGroup->getNumChildren();
}

} // namespace

TEST(DiagramsTool, TheNinePropertiesAreRegisteredOnceInOrderWithTheirTypesCategoriesAndDefaults) {
    std::unique_ptr<pDiagrammiIA> first = newTool();
    // The second tool is there for the word "once": if each construction registered the properties
    // again, the class would list more than the nine rows.
    std::unique_ptr<pDiagrammiIA> second = newTool();
    struct Row {
        const char* name;
        const char* type;
        const char* category;
    };
    const Row rows[] = {
        {"combinazione", "int", "None"},
        {"tipodiagramma", "pDiagrammiIA::pTipoDiagramma", "None"},
        {"condCarico", "osg::observer_ptr<mLoadConditionGroup>", "SpinteCarichi"},
        {"carico", "osg::observer_ptr<mCaricoGroup>", "SpinteCarichi"},
        {"tipocarico", "SupportedSoilLoadItem::TypeGroup", "SpinteCarichi"},
        {"tipo_diag_pila", "pDiagrammiIA::tipo_soll_disp", "Paratia"},
        {"valorinumerici", "bool", "None"},
        {"charsize", "double", "None"},
        {"visualizzaetichetteconci", "bool", "None"},
    };
    const std::vector<iProperty*> properties = pDiagrammiIA::staticClass()->getProperties();
    // This must stop the test on a mismatch, because the loop below indexes rows by the position
    // of the property and would otherwise read past the table.
    ASSERT_EQ(properties.size(), std::size(rows));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(properties[i]->getName(), rows[i].name);
        EXPECT_EQ(properties[i]->getType(), rows[i].type);
        EXPECT_EQ(properties[i]->getCategory(), rows[i].category);
    }
    for (pDiagrammiIA* tool : {first.get(), second.get()}) {
        EXPECT_EQ(tool->get_combinazione(), -1);
        EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::NessunDiagramma);
        EXPECT_EQ(tool->get_condCarico().get(), nullptr);
        EXPECT_EQ(tool->get_carico().get(), nullptr);
        EXPECT_EQ(tool->get_tipocarico(), SupportedSoilLoadItem::GROUP_NONE);
        EXPECT_EQ(tool->get_tipo_diag_pila(), pDiagrammiIA::Trasversale);
        EXPECT_FALSE(tool->get_valorinumerici());
        EXPECT_DOUBLE_EQ(tool->get_charsize(), 12.0);
        EXPECT_TRUE(tool->get_visualizzaetichetteconci());
        // Construction draws nothing.
        EXPECT_EQ(tool->getRedrawCount(), 0);
        EXPECT_EQ(tool->overlayGroup->getNumChildren(), 0u);
        EXPECT_EQ(tool->legendCamera.get(), nullptr);
        // Fatal as well, since the next line reads the third colour.
        ASSERT_EQ(tool->diagramColors.size(), 3u);
        EXPECT_EQ(tool->diagramColors[2], osg::Vec4f(0.9f, 0.37f, 0.21f, 1.0f));
        ASSERT_NE(tool->numericValuesWindow, nullptr);
        EXPECT_FALSE(tool->numericValuesWindow->isVisible());
        EXPECT_EQ(tool->numericValuesWindow->size(), QSize(640, 480));
        EXPECT_TRUE(tool->numericValuesWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    }
    EXPECT_EQ(pDiagrammiIA::staticClass()->getProperties().size(), std::size(rows));
    EXPECT_EQ(pDiagrammiIA::diagramTypeLabel(0), "Spinta del terreno");
    EXPECT_EQ(pDiagrammiIA::diagramTypeLabel(6), "Mappa dei coefficienti di sicurezza");
    // Labels exist for the kinds 0 to 6; an index past either end gives an empty string instead of
    // reading outside the labels.
    EXPECT_EQ(pDiagrammiIA::diagramTypeLabel(7), "");
    EXPECT_EQ(pDiagrammiIA::diagramTypeLabel(-3), "");
}

// Each setter is called twice with the value the tool already holds. The first call must be
// silent; the second, with the force flag of the property raised, must send one signal and cause
// one redraw.
TEST(DiagramsTool, AnEqualValueEmitsNothingUnlessItsPropertyIsForceSet) {
    std::unique_ptr<pDiagrammiIA> tool = newTool();
    struct Row {
        const char* name;
        std::function<void(pDiagrammiIA&)> setCurrent;
    };
    // The setters take different types, so each row wraps its own getter and setter pair in a
    // function that writes the current value back. The numeric-values property is left to the next
    // test because it resets itself.
    const Row rows[] = {
        {"combinazione", [](pDiagrammiIA& t) { t.set_combinazione(t.get_combinazione()); }},
        {"tipodiagramma", [](pDiagrammiIA& t) { t.set_tipodiagramma(t.get_tipodiagramma()); }},
        {"condCarico", [](pDiagrammiIA& t) { t.set_condCarico(t.get_condCarico()); }},
        {"tipocarico", [](pDiagrammiIA& t) { t.set_tipocarico(t.get_tipocarico()); }},
        {"tipo_diag_pila", [](pDiagrammiIA& t) { t.set_tipo_diag_pila(t.get_tipo_diag_pila()); }},
        {"charsize", [](pDiagrammiIA& t) { t.set_charsize(t.get_charsize()); }},
        {"visualizzaetichetteconci",
         [](pDiagrammiIA& t) { t.set_visualizzaetichetteconci(t.get_visualizzaetichetteconci()); }},
    };
    // The slot object is declared after the tool and so destroyed before it; the has_slots base
    // disconnects on destruction, which leaves the tool no connection to a dead counter.
    struct Counter : sigslot::has_slots<sigslot::multi_threaded_local> {
        std::vector<std::string> names;
        void changed(Kestrum*, const char* name) { names.push_back(name); }
    } counter;
    tool->sigPropertyChanged.connect(&counter, &Counter::changed);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        counter.names.clear();
        // Compared as a difference, because the forced calls of earlier rows have already raised
        // the count: the second row starts from 1, not from 0.
        const int redraws = tool->getRedrawCount();
        row.setCurrent(*tool);
        EXPECT_TRUE(counter.names.empty());
        EXPECT_EQ(tool->getRedrawCount(), redraws);
        iProperty* property = pDiagrammiIA::staticClass()->getProperty(row.name);
        ASSERT_NE(property, nullptr);
        // The flag sits on the property of the class, not on this tool, so it would affect every
        // pDiagrammiIA in the process. It is lowered right after the call, before any assertion
        // can leave the test.
        property->setForceSet(true);
        row.setCurrent(*tool);
        property->setForceSet(false);
        // Comparing the whole list checks two things at once: that there was exactly one signal,
        // and that it carried the registered name of the property.
        EXPECT_EQ(counter.names, std::vector<std::string>{row.name});
        EXPECT_EQ(tool->getRedrawCount(), redraws + 1);
    }
}

TEST(DiagramsTool, NumericValuesIsAPushButtonThatOpensTheWindow) {
    std::unique_ptr<pDiagrammiIA> tool = newTool();
    std::vector<bool> seen;
    struct Watch : sigslot::has_slots<sigslot::multi_threaded_local> {
        std::vector<bool>* seen;
        void changed(Kestrum*, bool v) { seen->push_back(v); }
    } watch;
    // The pointer has no initial value, so it must be set before the signal is connected and can
    // be delivered.
    watch.seen = &seen;
    tool->valorinumericiChanged.connect(&watch, &Watch::changed);

    tool->set_valorinumerici(false); // the current value: nothing
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(tool->numericValuesWindow->isVisible());
    EXPECT_EQ(tool->getRedrawCount(), 0);

    tool->set_valorinumerici(true);
    EXPECT_TRUE(tool->numericValuesWindow->isVisible());
    // The value is back to false as soon as the setter returns, so the next set to true is again a
    // change and can reopen the window.
    EXPECT_FALSE(tool->get_valorinumerici());
    // true, and false set back from inside its delivery (in either order for a later slot).
    ASSERT_EQ(seen.size(), 2u);
    // Only the difference is checked. The reset is sent while the first delivery is still running,
    // so a slot connected after the one that resets may see false before true.
    EXPECT_NE(seen[0], seen[1]);
    tool->numericValuesWindow->hide();
}

class DiagramsRecords : public ::testing::Test {
protected:
    // The document is declared before the tool: it exists when the tool is built and is destroyed
    // after it, so the tool does not outlive the calculation it draws.
    DiagramsDocument d;
    std::unique_ptr<pDiagrammiIA> tool = newTool();

    // Brings the tool to a kind and a wall component of combination 0. Each setter that changes
    // something redraws by itself, and the kind comes last, so a change of kind is drawn with the
    // combination and component already in place. The plain int parameters let tests pass values
    // outside the enumerations, such as component 3 or -1.
    void show(int kind, int component = pDiagrammiIA::Trasversale) {
        tool->set_combinazione(0);
        tool->set_tipo_diag_pila(pDiagrammiIA::tipo_soll_disp(component));
        tool->set_tipodiagramma(pDiagrammiIA::pTipoDiagramma(kind));
    }
};

TEST_F(DiagramsRecords, ANewToolDrawsTheOutlinesAloneWithoutLegend) {
    // Construction draws nothing, so even the outlines need this first redraw.
    redraw(*tool);
    ASSERT_EQ(sceneChildren(*tool), 1u);
    std::vector<float> expected, drawn;
    // The temporary that holds the outline group lives until the end of the statement, long enough
    // for the walk; the raw pointer must not be kept beyond it.
    collectVertices(buildOutlineGroup().get(), expected);
    collectVertices(tool->overlayGroup->getChild(0), drawn);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(tool->legendCamera.get(), nullptr);
    EXPECT_FALSE(collect(*tool).made);
}

TEST_F(DiagramsRecords, EarthPressureGivesOneRecordAndOneResultantPerLayer) {
    show(pDiagrammiIA::SpintaTerreno);
    const Collected c = collect(*tool);
    ASSERT_TRUE(c.made);
    ASSERT_EQ(c.records.size(), 3u);
    // The third layer has its record here although its force is too small for an arrow: the tiny
    // resultant is dropped when the scene is drawn, not when it is collected.
    ASSERT_EQ(c.resultants.size(), 3u);
    const DiagramRecord& r = c.records[1];
    EXPECT_EQ(r.start, osg::Vec3f(0, -2.0f, 0));
    EXPECT_EQ(r.end, osg::Vec3f(0, -4.0f, 0));
    // Positions are measured in metres from the top of the layer, not from the wall head: 0 to 2
    // here, while the layer itself lies from 2 m to 4 m down.
    EXPECT_EQ(r.positions, (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(r.values, (std::vector<double>{1200.0, 2000.0})); // N/mm × 100 = daN/m
    for (const DiagramRecord& record : c.records) {
        EXPECT_EQ(record.xLabel, "x [m]");
        EXPECT_EQ(record.yLabel, "y [m]");
        EXPECT_EQ(record.valueLabel, "p [Kg/m]");
        EXPECT_EQ(record.title, "Spinta del terreno");
        EXPECT_FALSE(record.flipped);
        EXPECT_TRUE(record.mainTable);
    }
    // Layer 2: R = (12 + 20)/2 · 2000 = 32000 N, at M/R = 2000·(2·20 + 12)/(3·32) = 1083.3 mm below
    // its top; the arrow point is on the axis there, the force -R along x, × 0.1 (daN).
    const ResultantRecord& resultant = c.resultants[1];
    EXPECT_NEAR(resultant.point.x(), 0.0, 1e-12);
    // The layer starts 2000 mm down and the resultant acts 1083.3 mm below that, so the expected
    // ordinate is -3083.3 mm × 0.001 = -3.0833 m.
    EXPECT_NEAR(resultant.point.y(), -(2000.0 + 2000.0 * 52.0 / 96.0) * 0.001, 1e-9);
    EXPECT_NEAR(resultant.force.x(), -3200.0, 1e-6);
    EXPECT_NEAR(resultant.force.y(), 0.0, 1e-9);

    // The third layer's resultant (2e-4 N · 0.1) draws no arrow, its diagram is drawn: outlines,
    // the three diagrams, two arrows.
    redraw(*tool);
    ASSERT_EQ(sceneChildren(*tool), 4u);
    // The diagrams share one group with one child per record, so the third layer counts here even
    // without its arrow.
    EXPECT_EQ(tool->overlayGroup->getChild(1)->asGroup()->getNumChildren(), 3u);
}

TEST_F(DiagramsRecords, TheSixWallComponentsOfDisplacementsAndInternalForces) {
    struct Row {
        int kind, component;
        double firstValue; // the head value of the fixture × the display scale
        const char* valueLabel;
        const char* title;
        bool flipped;
    };
    // The factors turn engine units into those of the label. A rotation of 0.004 rad becomes 4
    // mrad, a normal force of 40000 N becomes 4000, and a moment of 5.12e7 N·mm becomes 5120. The
    // flip belongs to the single component: within kind 4 only the axial displacement is flipped,
    // within kind 5 the shear and the moment.
    const Row rows[] = {
        {4, 0, -0.5 * 1.0, "v [mm]", "Spostamenti assiali", true},
        {4, 1, 12.0 * 1.0, "u [mm]", "Spostamenti ortogonali", false},
        {4, 2, 0.004 * 1000.0, "Rz [mrad]", "Rotazioni", false},
        {5, 0, -40000.0 * 0.1, "N [Kg]", "Sforzo normale", false},
        {5, 1, 38400.0 * 0.1, "T [Kg]", "Taglio", true},
        {5, 2, 5.12e7 * 0.0001, "M [Kg*m]", "Momento", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        show(row.kind, row.component);
        const Collected c = collect(*tool);
        ASSERT_TRUE(c.made);
        // Internal forces add one record for each of the two anchors after that of the wall, for
        // all three components; displacements have the wall alone. The wall is first in both
        // cases.
        ASSERT_EQ(c.records.size(), row.kind == 5 ? 3u : 1u);
        const DiagramRecord& wall = c.records[0];
        EXPECT_TRUE(wall.mainTable);
        EXPECT_EQ(wall.valueLabel, row.valueLabel);
        EXPECT_EQ(wall.title, row.title);
        EXPECT_EQ(wall.flipped, row.flipped);
        EXPECT_EQ(wall.xLabel, "x [m]");
        EXPECT_EQ(wall.yLabel, "y [m]");
        EXPECT_EQ(wall.start, osg::Vec3f(0, 0, 0));
        EXPECT_EQ(wall.end, osg::Vec3f(0, -9.0f, 0));
        // The largest absolute value (at the head for displacements, at 4 m or the toe for forces).
        double largest = 0.0;
        for (double v : wall.values)
            largest = std::max(largest, std::fabs(v));
        // Magnitudes are compared, so the sign of the value is not covered here. The tolerance is
        // relative because the expected values run from 0.5 to 5120.
        EXPECT_NEAR(largest, std::fabs(row.firstValue), 1e-9 * std::fabs(row.firstValue));
        EXPECT_TRUE(c.resultants.empty());
    }
    // Another component: no record at all, for the wall nor for the anchors.
    show(pDiagrammiIA::Sollecitazioni, 3);
    EXPECT_FALSE(collect(*tool).made);
    show(pDiagrammiIA::Spostamenti, -1);
    EXPECT_FALSE(collect(*tool).made);
}

TEST_F(DiagramsRecords, ShearOfAWallWithTwoAnchorsGivesOneRecordEachTitledByTheAnchor) {
    show(pDiagrammiIA::Sollecitazioni, pDiagrammiIA::Trasversale);
    Collected c = collect(*tool);
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_TRUE(c.records[0].mainTable);
    EXPECT_EQ(c.records[0].title, "Taglio");
    for (int i : {1, 2}) {
        const DiagramRecord& anchor = c.records[std::size_t(i)];
        EXPECT_FALSE(anchor.mainTable);
        EXPECT_TRUE(anchor.flipped);
        EXPECT_EQ(anchor.valueLabel, "T [Kg]");
        EXPECT_EQ(anchor.start, osg::Vec3f(0, -1.0f, 0));
        // The anchor leaves the wall 1 m below the head and ends 5.196 m out and 3 m lower, a
        // length of 6 m at 30° below the horizontal.
        EXPECT_EQ(anchor.end, osg::Vec3f(5.196f, -4.0f, 0));
        EXPECT_EQ(anchor.values, (std::vector<double>{1.0, 2.0}));
    }
    EXPECT_EQ(c.records[1].title, "Sollecitazione di Taglio-A1");
    EXPECT_EQ(c.records[2].title, "Sollecitazione di Taglio-A2");

    // An anchor whose object is gone keeps its record, titled without a name.
    d.layer->removeObject(d.anchor2, true);
    // The records are collected anew from the document on each call, so the removal shows here
    // without a redraw; the scene needs the redraw further down.
    c = collect(*tool);
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[2].title, "Sollecitazione di Taglio-");
    redraw(*tool);
    EXPECT_EQ(tool->overlayGroup->getChild(1)->asGroup()->getNumChildren(), 3u);
}

TEST_F(DiagramsRecords, LoadPressuresNeedTheConditionAndALoadOfIt) {
    struct Row {
        const char* name;
        mLoadConditionGroup* condition;
        mCaricoGroup* load;
        std::size_t layers;
    };
    // Each row changes at least one of the two links against the row before it, and the first
    // against the empty links of a new tool. The setters therefore redraw by themselves and the
    // loop needs no explicit redraw.
    const Row rows[] = {
        {"no load", d.condition, nullptr, 0},
        {"no condition", nullptr, d.load1, 0},
        {"a load of another condition", d.condition, d.otherLoad, 0},
        {"the first load", d.condition, d.load1, 2},
        {"the second load", d.condition, d.load2, 1},
    };
    show(pDiagrammiIA::SpinteCarichi);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tool->set_condCarico(pDiagrammiIA::LoadConditionLink(row.condition));
        tool->set_carico(pDiagrammiIA::LoadLink(row.load));
        const Collected c = collect(*tool);
        EXPECT_EQ(c.records.size(), row.layers);
        EXPECT_EQ(c.resultants.size(), row.layers);
        EXPECT_EQ(c.made, row.layers > 0);
        // Outlines, the group of diagrams and one arrow per layer: 4 children for the first load,
        // 3 for the second, and the outlines alone when nothing was collected.
        EXPECT_EQ(sceneChildren(*tool), row.layers ? 2u + row.layers : 1u);
        for (const DiagramRecord& record : c.records)
            EXPECT_EQ(record.title, "Spinte dei carichi");
    }
    // The tool still holds the links of the last row, so this is the single layer of the second
    // load.
    EXPECT_EQ(collect(*tool).records[0].values, (std::vector<double>{700.0, 700.0}));
}

TEST_F(DiagramsRecords, WaterAndSoilReaction) {
    show(pDiagrammiIA::SpintaIdrostatica);
    Collected c = collect(*tool);
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].title, "Spinta idrostatica");
    EXPECT_EQ(c.records[0].values.back(), 2400.0);
    show(pDiagrammiIA::ReazioneTerreno);
    c = collect(*tool);
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].valueLabel, "R [Kg/cmq]");
    EXPECT_EQ(c.records[0].title, "Reazione del terreno");
    EXPECT_TRUE(c.records[0].flipped);
    // 1 N/mm² is 100 N/cm² or 10 daN/cm², so the -0.8 expected here stands for -0.08 N/mm² in the
    // results.
    EXPECT_NEAR(c.records[0].values[1], -0.8, 1e-12); // N/mm² × 10 = daN/cm²
    EXPECT_EQ(c.records[0].start, osg::Vec3f(0, -4.0f, 0));
}

TEST_F(DiagramsRecords, TheSafetyMapNeedsTheCheckOfItsCombination) {
    show(pDiagrammiIA::MappaSicurezza);
    // Map and slip surfaces over the outlines.
    EXPECT_EQ(sceneChildren(*tool), 2u);
    // The bounds start far outside the expected range and the wrong way round, so a call that left
    // them untouched would fail both checks below.
    double low = 1e99, high = -1e99;
    ASSERT_NE(buildSafetyFactorScene(*tool, low, high), nullptr);
    EXPECT_NEAR(low, 1.2, 1e-12);
    EXPECT_NEAR(high, 2.0, 1e-12);
    // A combination whose check did not run: the outlines alone.
    d.calculation->getUlsCheckRes().slope.results[0].setCombIndex(3);
    // Changing the character size from its default of 12 makes the tool redraw, which is what
    // picks up the edited result; setting 12 again would have done nothing.
    tool->set_charsize(10.0);
    EXPECT_EQ(sceneChildren(*tool), 1u);
    EXPECT_EQ(tool->legendCamera.get(), nullptr);
}

TEST_F(DiagramsRecords, AllZeroValuesDrawWithTheOrdinateScaleThreeAndARangeFromZeroToZero) {
    // A reference into the results of the document, not a copy: the edits below are what the tool
    // reads at its next collection.
    xFemResults& f = d.calculation->getCalcResults().combinations[0].femResults;
    for (diag_Point& p : f.transDisp.points)
        p.y = 0.0;
    show(pDiagrammiIA::Spostamenti, pDiagrammiIA::Trasversale);
    const Collected c = collect(*tool);
    ASSERT_TRUE(c.made);
    // Start values that differ from the expected zeros, so the checks show that the function
    // writes both bounds.
    double low = 1.0, high = -1.0;
    // With a largest value of 0 the usual quotient 3.0 / largest would divide by zero; the scale
    // is then 3.0 and the flat diagram is still drawn.
    EXPECT_DOUBLE_EQ(diagramOrdinateScale(c.records, low, high), 3.0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 0.0);
    EXPECT_EQ(sceneChildren(*tool), 2u);
    // With values the largest absolute value is drawn 3.0 long: 12 mm at the head.
    f.transDisp.points[0].y = -12.0;
    // The scale follows the magnitude, 3.0 / 12 = 0.25, while the range keeps the sign: it runs
    // from -12 to the 0 of the other points.
    EXPECT_DOUBLE_EQ(diagramOrdinateScale(collect(*tool).records, low, high), 0.25);
    EXPECT_EQ(low, -12.0);
    EXPECT_EQ(high, 0.0);
}

TEST(DiagramsRecordsFailures, WithoutAValidCalculationOrCombinationTheOutlinesStandAlone) {
    struct Row {
        const char* name;
        std::function<void(DiagramsDocument&, pDiagrammiIA&)> spoil;
    };
    const Row rows[] = {
        {"combination -1", [](DiagramsDocument&, pDiagrammiIA& t) { t.set_combinazione(-1); }},
        {"an index past the results", [](DiagramsDocument&, pDiagrammiIA& t) { t.set_combinazione(1); }},
        {"a calculation that is not valid",
         [](DiagramsDocument& doc, pDiagrammiIA&) { doc.calculation->set_isValid(false); }},
        {"no calculation selected",
         [](DiagramsDocument& doc, pDiagrammiIA&) { doc.calculations->clearObjectSelection(); }},
        {"two calculations selected, the first of them never calculated",
         [](DiagramsDocument& doc, pDiagrammiIA&) {
             // The uncalculated one is selected ahead of the valid one. The tool must not pass
             // over it to the calculation that does have results.
             pCalculationGroup* second = doc.addCalculation("second");
             doc.calculations->clearObjectSelection();
             doc.calculations->addObjectSelection(second);
             doc.calculations->addObjectSelection(doc.calculation);
         }},
        {"a kind that does not exist",
         [](DiagramsDocument&, pDiagrammiIA& t) { t.set_tipodiagramma(pDiagrammiIA::pTipoDiagramma(42)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row may change the calculation or the selection for good, so each gets a fresh
        // document and tool instead of a shared fixture.
        DiagramsDocument doc;
        std::unique_ptr<pDiagrammiIA> t = newTool();
        t->set_combinazione(0);
        t->set_tipodiagramma(pDiagrammiIA::SpintaTerreno);
        // Shows that the diagrams were there before the row spoils something; without it a tool
        // that draws no diagrams at all would pass.
        ASSERT_EQ(sceneChildren(*t), 4u);
        row.spoil(doc, *t);
        // Some rows touch the document alone and call no setter of the tool, so the redraw is
        // asked for here.
        redraw(*t);
        EXPECT_FALSE(collect(*t).made);
        EXPECT_EQ(sceneChildren(*t), 1u);
    }
}

TEST_F(DiagramsRecords, TheLoadTypeAloneChangesNothingInTheScene) {
    show(pDiagrammiIA::SpintaTerreno);
    std::vector<float> before, after;
    collectVertices(tool->overlayGroup.get(), before);
    const int redraws = tool->getRedrawCount();
    tool->set_tipocarico(SupportedSoilLoadItem::GROUP_STRIP);
    collectVertices(tool->overlayGroup.get(), after);
    // The setter did redraw, so the equal vertices below come from a rebuilt scene and not from
    // one left untouched.
    EXPECT_EQ(tool->getRedrawCount(), redraws + 1);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(DiagramsRecords, TheOverlayStandsWhereTheWallStands) {
    // The wall turned by 90° about x and moved to (5, 0, 2): its axis, from the head (0, 0, 0)
    // down to (0, -9, 0) in its own frame, runs in world coordinates from (5, 0, 2) to
    // (5, 0, 2 - 9) (a turn of +90° about x takes y to z).
    d.wall->setWorldMatrix(osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(1, 0, 0)) *
                           osg::Matrixd::translate(5, 0, 2));
    show(pDiagrammiIA::Sollecitazioni, pDiagrammiIA::Flessione);
    const Collected c = collect(*tool);
    ASSERT_TRUE(c.made);
    const osg::Matrixd world = tool->overlayGroup->getWorldMatrix();
    // Records are kept in the frame of the wall; the matrix of the overlay alone carries them into
    // the world.
    const osg::Vec3d head = osg::Vec3d(c.records[0].start) * world;
    const osg::Vec3d toe = osg::Vec3d(c.records[0].end) * world;
    EXPECT_NEAR((head - osg::Vec3d(5, 0, 2)).length(), 0.0, 1e-6);
    EXPECT_NEAR((toe - osg::Vec3d(5, 0, -7)).length(), 0.0, 1e-6);

    // Without a wall the overlay stands at the origin.
    d.layer->removeObject(d.wall, true);
    redraw(*tool);
    // The results outlive the wall object, so diagrams are still drawn, now without a frame to
    // follow. The single child counted below is thus the diagram group, not the outlines as in the
    // other tests.
    EXPECT_TRUE(tool->overlayGroup->getWorldMatrix().isIdentity());
    EXPECT_EQ(sceneChildren(*tool), 1u); // no outlines: the diagrams alone
}

TEST_F(DiagramsRecords, ARedrawOfATwentyMetreWallAtFiftyMillimetreNodesTakesWellUnderATenthOfASecond) {
    // 401 nodes down 20 m; the actions with two points per element; three soil layers.
    xCombResults& c = d.calculation->getCalcResults().combinations[0];
    // 401 nodes make 400 elements of 50 mm, which is the 20000 mm of the wall.
    const int nodes = 401;
    const double step = 50.0;
    virrel_test::Points displacement, actions;
    for (int i = 0; i < nodes; ++i)
        displacement.emplace_back(i * step, 10.0 * std::cos(i * 0.01));
    // Each element gives its two ends, 800 points in all, so inner nodes appear twice at the same
    // position. The bound i + 1 < nodes keeps the last element from reaching past the toe.
    for (int i = 0; i + 1 < nodes; ++i) {
        actions.emplace_back(i * step, 1e6 * std::sin(i * 0.02));
        actions.emplace_back((i + 1) * step, 1e6 * std::sin((i + 1) * 0.02));
    }
    const xPoint2d head(0, 0), toe(0, -20000);
    c.femResults.transDisp = virrel_test::diagram(head, toe, displacement);
    c.femResults.moment = virrel_test::diagram(head, toe, actions);
    // The layers of the fixture must go first, or the new ones would be added to them and the test
    // would time more than three.
    c.earthPress.layerPress.clear();
    for (int layer = 0; layer < 3; ++layer) {
        virrel_test::Points p;
        // 133 steps of 50 mm make 6650 mm, so both ends of the layer are included with 134 points;
        // the three layers together reach 19950 mm.
        for (int i = 0; i <= 133; ++i)
            p.emplace_back(i * step, 1.0 + layer + i * 0.01);
        c.earthPress.layerPress.push_back(virrel_test::layerPress(layer * 6650.0, 6650.0, p));
    }
    struct Row {
        int kind, component;
    };
    for (const Row row : {Row{pDiagrammiIA::SpintaTerreno, 1}, Row{pDiagrammiIA::Spostamenti, 1},
                          Row{pDiagrammiIA::Sollecitazioni, 2}}) {
        show(row.kind, row.component);
        // Without diagrams in the scene the loop would time the outlines alone and pass for the
        // wrong reason.
        ASSERT_EQ(sceneChildren(*tool) > 1, true);
        std::vector<double> times;
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            redraw(*tool);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // After sorting, the third of the five times is the median, so one or two runs slowed by a
        // busy machine do not fail the test.
        std::sort(times.begin(), times.end());
        std::cout << "redraw of kind " << row.kind << ": " << times[2] << " ms (median of 5)\n";
        EXPECT_LT(times[2], 100.0);
    }
}

TEST(ResultsToolClasses, TheToolsAreRegisteredByNameWithTheirParents) {
    struct Row {
        const char* name;
        const char* parent;
    };
    for (const Row& row : {Row{"pDiagrammiIA", "pRisultatiBaseIA"}, Row{"pRisultatiBaseIA", "iInteractor"},
                           Row{"pRisultatiVerificheIA", "iInteractor"},
                           Row{"pRisultatiVerificheIACBItem", "iOCControlBarItem"}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Kestrum::findClass(row.name));
        std::string parent;
        ASSERT_TRUE(Kestrum::getParentClassName(row.name, parent));
        EXPECT_EQ(parent, row.parent);
        // The object made by name belongs to the caller, and the unique pointer deletes it at the
        // end of each round.
        std::unique_ptr<Kestrum> made(Kestrum::newClass(row.name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), row.name);
        EXPECT_EQ(made->getClassVersion(), 1);
    }
    // The check-results tool is a plain tool, not a results tool.
    std::unique_ptr<Kestrum> made(Kestrum::newClass("pRisultatiVerificheIA"));
    auto* tool = dynamic_cast<iInteractor*>(made.get());
    ASSERT_NE(tool, nullptr);
    // The loop checked the registered parent name; this checks the real C++ inheritance, which a
    // registration by name does not prove.
    EXPECT_EQ(dynamic_cast<pRisultatiBaseIA*>(tool), nullptr);
    // Starting and cancelling must work on a tool that was never attached to a viewer, and each
    // call must leave its own state behind.
    tool->start();
    EXPECT_EQ(tool->getState(), iInteractor::StateStarted);
    tool->cancel();
    EXPECT_EQ(tool->getState(), iInteractor::StateCanceled);
}
