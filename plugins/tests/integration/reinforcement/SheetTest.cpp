// The reinforcement sheet of a calculation drawn on a recording canvas: the legend's texts, the
// stirrup texts, the stirrup column and its lines in the elevation, the switches for dimensions
// and bars, the capping beam's text lines, a circular cut's dimensions, and the sheet of a
// continuous panel. Default drawing parameters (cover 3.5 cm, text heights as set when new).

#include "LayoutDocument.h"
#include "plugins/Virrel/reinforcement/tests/RecordingCanvas.h"

#include "plugins/Virrel/reinforcement/CanvasEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace virrel_sheet_test {

namespace {

using layout_test::circle;
using layout_test::LayoutDocument;
using layout_test::rectangle;

struct FreshDocument : LayoutDocument {
    void TestBody() override {}
};

// The sheet of a built and updated layout, recorded.
struct Sheet {
    RecordingCanvas canvas;
    CanvasEngine engine{&canvas};
    Box2d box;

    explicit Sheet(CarpParatia& layout) {
        if (layout.needsUpdate())
            layout.update();
        layout.draw(&box, 0.0, 0.0, engine);
    }
    std::vector<CanvasCall> on(const char* layer, CanvasCall::Kind kind) const {
        std::vector<CanvasCall> found;
        auto index = engine.layers().find(layer);
        if (index == engine.layers().end())
            return found;
        for (const CanvasCall& call : canvas.of(kind))
            if (call.layer == index->second)
                found.push_back(call);
        return found;
    }
    const CanvasCall* text(const std::string& t) const {
        for (const CanvasCall& call : canvas.calls)
            if (call.kind == CanvasCall::Text && call.text == t)
                return &call;
        return nullptr;
    }
};

// Six sections 2 m apart on 10 m of piles, no unification (lminferro 1 m): valle 4Ø20 and
// corners 4Ø20 everywhere; stirrups Ø10/250, Ø12/200, Ø10/250, Ø12/150, Ø10/250, Ø10/250.
// Zones: Ø10/25 from -c to -1, Ø12/20 from -1 to -3 (2.00 m), Ø10/25 from -3 to -5, Ø12/15
// from -5 to -7, Ø10/25 from -7 to -9.965 (two sections merged).
void fill(LayoutDocument& d) {
    d.drawing->set_lminferro_m(1.0);
    const xBracket stirrups[] = {{10, 2, 250}, {12, 2, 200}, {10, 2, 250},
                                 {12, 2, 150}, {10, 2, 250}, {10, 2, 250}};
    for (int i = 0; i < 6; ++i)
        d.addRect(2000.0 * i, {4, 20}, {4, 20}, {}, stirrups[i]);
}

CarpParatia& built(CarpParatia& layout, LayoutDocument& d) {
    std::vector<std::string> messages;
    EXPECT_TRUE(layout.build(d.calculation, messages)) << (messages.empty() ? "" : messages[0]);
    return layout;
}

// ---- texts ------------------------------------------------------------------------------------

TEST(SheetTexts, TheLegendNamesTheStrengthClassAndTheSteel) {
    const std::pair<double, const char*> concrete[] = {
        {300, "Calcestruzzo: C25/30"},     {299.9, "Calcestruzzo: C20/25"}, {1050, "Calcestruzzo: C90/105"},
        {90, "Calcestruzzo: Rck90Kg/cmq"}, {350, "Calcestruzzo: C28/35"},   {1000, "Calcestruzzo: C80/95"}};
    const std::pair<double, const char*> steel[] = {{4520, "Acciaio: B450C"},
                                                    {3800, "Acciaio: (fyk=3800Kg/cmq)"}};
    const CarpStaffa zone{-1, 0, 10, 15.0, 4};
    // A locale with a decimal comma: installed, or compiled from the system's locale sources.
    QTemporaryDir folder;
    bool comma = std::setlocale(LC_ALL, "it_IT.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!comma) {
        QProcess localedef;
        localedef.start("localedef",
                        {"-i", "it_IT", "-f", "UTF-8", QDir(folder.path()).filePath("it_IT.UTF-8")});
        if (localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit) {
            setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
            comma = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
        }
    }
    if (comma) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 2.5);
        EXPECT_STREQ(probe, "2,5") << "the process locale writes a comma";
    } else {
        std::printf(
            "no locale with a decimal comma on this machine: the texts are checked in the C locale\n");
    }
    for (const auto& [rck, text] : concrete)
        EXPECT_EQ(virrel::concreteText(rck), text) << rck;
    for (const auto& [fyk, text] : steel)
        EXPECT_EQ(virrel::steelText(fyk), text) << fyk;
    // Two decimals keep the point: 2 · 1.26 m of stirrup in metres.
    EXPECT_EQ(virrel::stirrupText(2.52, 1.0, "%.2lf", zone, true), "1\xC3\x98"
                                                                   "10/15 4 braccia, L=2.52");
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

TEST(SheetTexts, TheStirrupTextGivesTheSpacingTheLegsAndTheLength) {
    struct Case {
        CarpStaffa zone;
        bool nonCircular;
        const char* text;
    } cases[] = {
        {{-1, 0, 10, 20.0, 2},
         false,
         "1\xC3\x98"
         "10/20, L=166"}, // 1.66 m in cm, no decimals
        {{-1, 0, 12, 15.0, 4},
         false,
         "1\xC3\x98"
         "12/15, L=166"}, // a circle has no leg count
        {{-1, 0, 12, 15.0, 4},
         true,
         "1\xC3\x98"
         "12/15 4 braccia, L=166"},
        {{-1, 0, 12, 15.0, 2},
         true,
         "1\xC3\x98"
         "12/15, L=166"},
        {{-1, 0, 8, 12.3456, 2},
         true,
         "1\xC3\x98"
         "8/12.34, L=166"}, // rounded down to two decimals
    };
    for (const Case& test : cases)
        EXPECT_EQ(virrel::stirrupText(1.66, 100.0, "%.0lf", test.zone, test.nonCircular), test.text);
}

// ---- the sheet --------------------------------------------------------------------------------

TEST(SheetDrawing, TheStirrupColumnCountsTheStirrupsAndTheElevationSpacesThem) {
    FreshDocument d;
    fill(d);
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    // N counts both ends and never spaces the stirrups wider than designed: 1 + ceil(L / s).
    // The 2.00 m zone at 20 cm: 1 + 10 = 11; at 15 cm 1 + ceil(13.33) = 15; the top zone
    // 1 + ceil(96.5 / 25) = 5, the deepest 1 + ceil(296.5 / 25) = 13.
    for (const char* text : {"12/20(N=11)", "12/15(N=15)", "10/25(N=5)", "10/25(N=13)"})
        EXPECT_NE(sheet.text("1\xC3\x98" + std::string(text)), nullptr) << text;

    // Stirrup lines: in the 2 m zone N = 11 lines every 2.00 / 10 from -3 to -1; the line at the
    // base limit c - 10 = -9.965 is drawn at -9.945, the one at -c = -0.035 at -0.055. Each zone
    // draws as many lines as its text counts: 5 + 11 + 9 + 15 + 13.
    std::vector<double> levels;
    for (const CanvasCall& line : sheet.on("staffeparatia", CanvasCall::Line)) {
        EXPECT_DOUBLE_EQ(line.ys[0], line.ys[1]) << "horizontal";
        // Across the hoop's outer face: the design's cover c = 0.035 to the Ø20 bars' centres
        // less their radius and the stirrup, 0.6 - 2 (0.035 - 0.010 - ds).
        const double w = line.xs[1] - line.xs[0];
        EXPECT_TRUE(std::fabs(w - 0.57) < 1e-12 || std::fabs(w - 0.574) < 1e-12) << w;
        levels.push_back(line.ys[0]);
    }
    EXPECT_EQ(levels.size(), 5u + 11u + 9u + 15u + 13u);
    auto has = [&](double z) {
        for (double v : levels)
            if (std::fabs(v - z) < 1e-9)
                return true;
        return false;
    };
    for (int k = 0; k <= 10; ++k)
        EXPECT_TRUE(has(-3.0 + k * 2.0 / 10.0)) << k;
    EXPECT_TRUE(has(-9.945));
    EXPECT_TRUE(has(-0.055));
    EXPECT_FALSE(has(-9.965));
    EXPECT_FALSE(has(-0.035));
}

TEST(SheetDrawing, TheSwitchesLeaveOutDimensionsOrBarsOnly) {
    int elevationBars = 0, circles = 0;
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        FreshDocument d;
        fill(d);
        d.addBeam({4, 16});
        d.drawing->set_disegnoquote(variant != 1);
        d.drawing->set_disferripalo(variant != 2);
        CarpParatia layout;
        Sheet sheet(built(layout, d));
        const std::size_t linear = sheet.on("quote", CanvasCall::Text).size();
        EXPECT_EQ(linear == 0, variant == 1) << "front view and outline dimensions";
        EXPECT_FALSE(sheet.on("quotesezione", CanvasCall::Text).empty()) << "the cut dimensions stay";
        EXPECT_FALSE(sheet.on("distintastaffe", CanvasCall::Text).empty()) << "the stirrup column stays";
        EXPECT_EQ(sheet.on("staffeparatia", CanvasCall::Line).empty(), variant == 2);
        const int bars = static_cast<int>(sheet.on("ferriparatia", CanvasCall::Polyline).size());
        const int barCircles = static_cast<int>(sheet.on("ferrisez", CanvasCall::Circle).size());
        if (variant == 0) {
            elevationBars = bars;
            circles = barCircles;
        }
        if (variant == 2) {
            // Only the elevation's bar lines go: the schedule is drawn regardless. Bars: 2 + 2
            // corner, 4 valle: 3 records.
            EXPECT_EQ(elevationBars - bars, static_cast<int>(layout.getPile()->bars.size()));
            EXPECT_GT(bars, 0);
            // The beam over the elevation goes too: its 4 + 3 + 3 bar circles.
            EXPECT_EQ(circles - barCircles, 10);
        }
    }
}

TEST(SheetDrawing, TheLegendAndTheBeamLinesStandInOrder) {
    FreshDocument d;
    fill(d);
    d.addBeam({4, 16});
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    // The rectangular criterion's defaults: Rck 300 and fyk 4500 kg/cm².
    const CanvasCall* steel = sheet.text("Acciaio: B450C");
    const CanvasCall* concrete = sheet.text("Calcestruzzo: C25/30");
    const CanvasCall* title = sheet.text("Materiali:");
    ASSERT_TRUE(steel && concrete && title);
    const double h = 0.3; // hnomesez_m
    EXPECT_NEAR(concrete->ys[0] - steel->ys[0], 1.15 * h, 1e-12);
    EXPECT_NEAR(title->ys[0] - steel->ys[0], 2.3 * h, 1e-12);
    EXPECT_NEAR(title->xs[0], -2.0 * h, 1e-12);
    EXPECT_NEAR(steel->xs[0], 0.0, 1e-12);

    // The beam block's lines: vertex, valle, monte, each 1.15 · 0.15 lower.
    const CanvasCall* lines[] = {sheet.text("Vertici: 4\xC3\x98"
                                            "16"),
                                 sheet.text("Valle: 3\xC3\x98"
                                            "20"),
                                 sheet.text("Monte: 3\xC3\x98"
                                            "20")};
    ASSERT_TRUE(lines[0] && lines[1] && lines[2]);
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(lines[k - 1]->ys[0] - lines[k]->ys[0], 1.15 * 0.15, 1e-12);
        EXPECT_DOUBLE_EQ(lines[k]->xs[0], lines[0]->xs[0]);
    }
    EXPECT_NE(sheet.text("Sezione Trave"), nullptr);
}

TEST(SheetDrawing, ACircularCutHasOneDimensionAndNoLegCount) {
    FreshDocument d;
    d.describe(circle(300.0), 1000.0, 10000.0);
    for (double z : {0.0, 10000.0}) {
        osg::ref_ptr<xReinfCircSection> s = new xReinfCircSection;
        s->z = z;
        s->bars = {8, 20};
        s->setBracket(xBracket(10, 2, 200));
        d.designed().sections.push_back(s);
    }
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    ASSERT_EQ(layout.getPile()->cuts.size(), 1u);
    const std::vector<CanvasCall> dimensions = sheet.on("quotesezione", CanvasCall::Text);
    ASSERT_EQ(dimensions.size(), 1u) << "the diameter only";
    EXPECT_EQ(dimensions[0].text, "0.60");
    bool stirrupText = false;
    for (const CanvasCall& t : sheet.on("staffesez", CanvasCall::Text))
        if (t.text.rfind("1\xC3\x98"
                         "10/20, L=",
                         0) == 0)
            stirrupText = true;
    EXPECT_TRUE(stirrupText);
}

TEST(SheetDrawing, AContinuousPanelIsDrawnFromTheOrigin) {
    FreshDocument d;
    d.describe(rectangle(800.0, 600.0), 800.0, 10000.0); // width 0.8 = spacing: a panel
    fill(d);
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    ASSERT_EQ(layout.getPile()->shape.kind, 2);
    ASSERT_FALSE(sheet.box.isEmpty());
    EXPECT_GT(sheet.box.xmin, -100.0);
    EXPECT_LT(sheet.box.xmax, 100.0);
    EXPECT_GT(sheet.box.ymin, -100.0);
    EXPECT_LT(sheet.box.ymax, 100.0);
    // The stirrup column starts at the origin plus distquoteoggetto_m + dtestoquotapalo_m +
    // htestoquotapalo_m + max(distquoteoggetto_m, no beam) = 0.1 + 0.05 + 0.1 + 0.1 = 0.35.
    double xmin = 1e300;
    for (const CanvasCall& t : sheet.on("distintastaffe", CanvasCall::Line))
        xmin = std::min({xmin, t.xs[0], t.xs[1]});
    EXPECT_GT(xmin, 0.35 - 0.2);
    EXPECT_LT(xmin, 0.35 + 0.5);
    EXPECT_NE(sheet.text("Materiali:"), nullptr);
}

TEST(SheetDrawing, TheFrontViewOfTenPilesDimensionsTheFirstTwoIntervals) {
    // 10 piles 1 m apart, 0.8 wide, 10 m long, no beam. Below the piles (at -10 - 0.1, texts on
    // the far side): edge to the first centre 0.50, first to second centre 1.00, and the width of
    // the last pile 0.80; above, the row's length 10.00.
    FreshDocument d;
    fill(d);
    d.engineWall()->set_NumPiles(10);
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    std::vector<std::string> below, above;
    for (const CanvasCall& t : sheet.on("quote", CanvasCall::Text)) {
        if (t.xs[0] > 10.0)
            continue; // the elevation's dimensions
        if (t.ys[0] < -10.0)
            below.push_back(t.text);
        else if (t.ys[0] > 0.0)
            above.push_back(t.text);
    }
    EXPECT_EQ(below, (std::vector<std::string>{"0.50", "1.00", "0.80"}));
    EXPECT_EQ(above, (std::vector<std::string>{"10.00"}));
}

TEST(SheetDrawing, TheScheduleTakesTheGroupsInOrderAndAlternatesThePiecesOfABar) {
    // Corners 5Ø20 (2 left, 3 right), valle 3Ø16, monte 1Ø25, all from head to base; bars of at
    // most 4 m without halving. Every run is 9.93 m between the covers plus two 0.15 m hooks
    // (10.23 m) and is cut every 4 m less the lap: Ø20 (lap 0.8) at 3.2 m, leaving 7.03, 3.83: 3
    // pieces; Ø16 (0.64) at 3.36: 6.87, 3.51: 3 pieces; Ø25 (1.0) at 3: 7.23, 4.23, 1.23: 4
    // pieces. The main labels of the schedule: left corner, valle, monte, right corner; the
    // pieces of one mark alternately at x and x + 2 · 0.1 · 1.3 = x + 0.26.
    FreshDocument d;
    d.drawing->set_lmaxbarrepalo(4.0);
    d.drawing->set_spezzaferripalo(false);
    d.addRect(0, {5, 20}, {3, 16}, {1, 25}, xBracket(10, 2, 200));
    d.addRect(10000, {5, 20}, {3, 16}, {1, 25}, xBracket(10, 2, 200));
    CarpParatia layout;
    Sheet sheet(built(layout, d));
    const char* const groups[] = {"2\xC3\x98"
                                  "20 L=",
                                  "3\xC3\x98"
                                  "16 L=",
                                  "1\xC3\x98"
                                  "25 L=",
                                  "3\xC3\x98"
                                  "20 L="};
    std::vector<std::vector<double>> xs(4);
    for (const CanvasCall& t : sheet.on("testiferiparatiaP", CanvasCall::Text))
        for (int g = 0; g < 4; ++g)
            if (t.text.rfind(groups[g], 0) == 0)
                xs[g].push_back(t.xs[0]);
    const std::size_t pieces[] = {3, 3, 4, 3};
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(groups[g]);
        ASSERT_EQ(xs[g].size(), pieces[g]);
        for (std::size_t k = 1; k < xs[g].size(); ++k)
            EXPECT_NEAR(xs[g][k] - xs[g][0], k % 2 == 1 ? 0.26 : 0.0, 1e-9) << k;
        if (g > 0) {
            EXPECT_GT(xs[g][0], xs[g - 1][0]);
        }
    }
}

TEST(SheetDrawing, ACutAtAScaleShowsTheRealSizes) {
    // A 0.6 x 0.8 rectangular cut drawn at 0.1: its sides are drawn 0.06 and 0.08 long and
    // dimensioned 0.60 and 0.80.
    const osg::ref_ptr<pVeskReinforcementSetBaseGroup> params = new pVeskReinforcementSetBaseGroup;
    CarpSezione cut;
    cut.name = "A";
    cut.shape = {1, 0.6, 0.8};
    ASSERT_TRUE(virrel::buildRectangular(cut, 0.6, 0.8, 0.045, *params, {}, CarpStaffa{-1, 0, 10, 15.0, 4}));
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    Box2d box;
    virrel::drawSection(&box, cut, 0.0, 0.0, 0.1, *params, engine);
    std::vector<std::string> sizes;
    const int layer = engine.layers().at("quotesezione");
    for (const CanvasCall& t : canvas.of(CanvasCall::Text))
        if (t.layer == layer)
            sizes.push_back(t.text);
    EXPECT_EQ(sizes, (std::vector<std::string>{"0.60", "0.80"}));
    const CanvasCall outline = canvas.of(CanvasCall::Polyline).at(0);
    EXPECT_NEAR(*std::max_element(outline.xs.begin(), outline.xs.end()) -
                    *std::min_element(outline.xs.begin(), outline.xs.end()),
                0.08, 1e-12);
    // Its stirrup text: two stirrups of 4 legs at 15 cm, L = their developed length in cm.
    bool text = false;
    for (const CanvasCall& t : canvas.of(CanvasCall::Text))
        text = text || t.text.rfind("1\xC3\x98"
                                    "10/15 4 braccia, L=",
                                    0) == 0;
    EXPECT_TRUE(text);
}

} // namespace

} // namespace virrel_sheet_test
