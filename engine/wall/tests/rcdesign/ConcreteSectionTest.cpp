// The reinforced-concrete design section: construction, minimum bars, bar placement, design
// increments, resisting moments against hand calculations, and the shear of its stirrups.
//
// Hand calculations of the bending resistance use the parabola-rectangle concrete of
// EN 1992-1-1 3.1.7 (εc2 0.002, εcu 0.0035) at the ultimate strain εcu of the compressed edge:
// its resultant is α·b·x·fcd with α = 17/21 at β·x = (99/238)·x from that edge. The
// rectangular stress block (λ = 0.8, η = 1) is within 0.5 % of it. Bars yield (fyd 391.304).

#include "RcDesignSupport.h"

#include "engine/sections/BaseDomain.h"
#include "engine/sections/MarvishGeometry.h"
#include "engine/sections/Section.h"
#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/checks/xConcreteSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace rcdesign_test;

namespace {

constexpr double kFcd = 0.83 * 30.0 * 0.85 / 1.5; // 14.11
constexpr double kFyd = 450.0 / 1.15;             // 391.304
constexpr double kAlpha = 17.0 / 21.0;
constexpr double kBeta = 99.0 / 238.0;

struct Bar {
    double x, y, d;
};

// Reads the bars of the library section and reaches the protected parts.
class ProbeRect : public rect_ConcreteSection {
public:
    using rect_ConcreteSection::rect_ConcreteSection;
    std::vector<Bar> bars() const {
        std::vector<Bar> out;
        int n = 0;
        marvish::SteelBar* b = nullptr;
        libSection->getComponent(0)->getSteelBars(n, &b);
        for (int i = 0; i < n; ++i)
            out.push_back({b[i].getX(), b[i].getY(), 2.0 * b[i].getR()});
        return out;
    }
    bool hasLibrary() const { return libSection != nullptr; }
    void place() { setReinfBars(); }
    void increment(double e0, double curvature) {
        Incrementa(marvish::Deform(e0, curvature, 0.0), *getSettings());
    }
    void useSettings(xReinforcement_Settings* s) { settings = s; }
    xReinfRectSection& working() { return *reinforcement; }
};

class ProbeCirc : public circ_ConcreteSection {
public:
    using circ_ConcreteSection::circ_ConcreteSection;
    int barCount() const {
        int n = 0;
        marvish::SteelBar* b = nullptr;
        libSection->getComponent(0)->getSteelBars(n, &b);
        return n;
    }
    void place() { setReinfBars(); }
};

osg::ref_ptr<xRectSecProp> rectProp(double width, double depth) {
    osg::ref_ptr<xRectSecProp> p = new xRectSecProp;
    p->setWidth(width);
    p->setDepth(depth);
    p->computeProp();
    return p;
}

osg::ref_ptr<xCircSecProp> circProp(double radius) {
    osg::ref_ptr<xCircSecProp> p = new xCircSecProp;
    p->setRadius(radius);
    p->computeProp();
    return p;
}

// The width 1000 along the wall, the depth 600 across it.
osg::ref_ptr<ProbeRect> panel(xRectReinfSettings* settings) {
    osg::ref_ptr<ProbeRect> s = new ProbeRect(1000.0, 600.0, settings);
    s->build();
    return s;
}

osg::ref_ptr<xReinfRectSection> layout(unsigned valle, unsigned monte, double d = 20.0) {
    osg::ref_ptr<xReinfRectSection> r = new xReinfRectSection;
    r->cornerBars = false;
    r->valle = xReinforcementBar(valle, d);
    r->monte = xReinforcementBar(monte, d);
    return r;
}

// Resisting moment of a b × h rectangle with As in tension c from its edge, for the axial force
// N (negative in compression), about the centroid; parabola-rectangle concrete.
double handMoment(double b, double h, double c, double As, double N, double alpha = kAlpha,
                  double beta = kBeta) {
    const double x = (As * kFyd - N) / (alpha * b * kFcd);
    const double steelStrain = 0.0035 * (h - c - x) / x;
    EXPECT_GT(steelStrain, kFyd / 210000.0) << "the bars must yield for this formula";
    return alpha * b * x * kFcd * (h / 2.0 - beta * x) + As * kFyd * (h / 2.0 - c);
}

} // namespace

TEST(RcSection, CreatedForTheMatchingShapeAndSettings) {
    osg::ref_ptr<xReinforcement_Settings> rect = rectSettings().get();
    osg::ref_ptr<xReinforcement_Settings> circ = circSettings().get();
    osg::ref_ptr<xReinforcement_Settings> none;

    EXPECT_EQ(ConcreteSection::createClsSection(circProp(300).get(), rect), nullptr);
    EXPECT_EQ(ConcreteSection::createClsSection(rectProp(1000, 600).get(), circ), nullptr);
    EXPECT_EQ(ConcreteSection::createClsSection(rectProp(1000, 600).get(), none), nullptr);
    EXPECT_EQ(ConcreteSection::createClsSection(nullptr, rect), nullptr);

    osg::ref_ptr<ConcreteSection> s = ConcreteSection::createClsSection(rectProp(1000, 600).get(), rect);
    auto* r = dynamic_cast<rect_ConcreteSection*>(s.get());
    ASSERT_NE(r, nullptr);
    // The wall bends across its thickness: the rows of bars run along the width.
    EXPECT_EQ(r->getB(), 1000.0);
    EXPECT_EQ(r->getH(), 600.0);
    EXPECT_EQ(r->getSettings(), rect.get()) << "the settings are shared";

    osg::ref_ptr<ConcreteSection> c = ConcreteSection::createClsSection(circProp(300).get(), circ);
    auto* circle = dynamic_cast<circ_ConcreteSection*>(c.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getD(), 600.0);
}

TEST(RcSection, MinimumBarsAndInitialStirrups) {
    osg::ref_ptr<xRectReinfSettings> settings = rectSettings();
    osg::ref_ptr<ProbeRect> s = panel(settings.get());

    // 0.1 % of 1000 × 600 = 600 mm² per face: ceil(600 / 314.16) = 2 Ø20.
    s->beginDesign(-2.5);
    osg::ref_ptr<xReinfCrossSection> r = s->getReinforcement();
    EXPECT_EQ(r->z, -2.5);
    EXPECT_EQ(r->AValleEff().nBars, 2u);
    EXPECT_EQ(r->AMonteEff().nBars, 2u);
    EXPECT_EQ(r->AVerticeEff().nBars, 0u);
    EXPECT_EQ(r->getBracket().getDiameter(), 8.0);
    EXPECT_EQ(r->getBracket().getNArms(), 2);
    EXPECT_EQ(r->getBracket().getStep(), 300.0);

    // With corner bars each face is credited with half of them, 2 × 314.16 > 600: no face bar.
    settings->cornerBars = true;
    s->beginDesign(0.0);
    r = s->getReinforcement();
    EXPECT_EQ(r->AVerticeEff().nBars, 4u);
    EXPECT_EQ(r->AVerticeEff().diameter, 20.0);
    EXPECT_EQ(r->AValleEff().nBars, 0u);
    EXPECT_EQ(r->AMonteEff().nBars, 0u);

    // A minimum of exactly two bars' area, 628.32 mm²: 2 bars, not 3.
    settings->cornerBars = false;
    settings->percMinValle = 2.0 * (std::numbers::pi * 100.0) / (1000.0 * 600.0) * 100.0;
    s->beginDesign(0.0);
    EXPECT_EQ(s->getReinforcement()->AValleEff().nBars, 2u);

    // The settings of the other kind leave an empty reinforcement at z.
    s->useSettings(circSettings().get());
    s->beginDesign(4.0);
    EXPECT_EQ(s->getReinforcement()->z, 4.0);
    EXPECT_EQ(s->getReinforcement()->Atot(), 0.0);
    EXPECT_FALSE(s->AxialDesign(0.0, 1e8));
    EXPECT_FALSE(s->ShearDesign(1e5));
    xShear shear;
    EXPECT_FALSE(s->ShearChek(1e5, shear));
}

TEST(RcSection, BarPositions) {
    osg::ref_ptr<ProbeRect> s = panel(rectSettings().get());
    osg::ref_ptr<xReinfRectSection> r = layout(3, 1, 20.0);
    r->cornerBars = true;
    r->vertex = xReinforcementBar(4, 16.0);
    ASSERT_TRUE(s->setReinforcement(r));
    const std::vector<Bar> bars = s->bars();
    // hx = (1000 - 80)/2 = 460, hy = (600 - 80)/2 = 260.
    const std::vector<Bar> expected = {
        {-460, -260, 16}, {460, -260, 16}, {460, 260, 16}, {-460, 260, 16}, // corners
        {-230, 260, 20},  {0, 260, 20},    {230, 260, 20},                  // downstream, quarters
        {0, -260, 20},                                                      // upstream, half
    };
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_NEAR(bars[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(bars[i].y, expected[i].y, 1e-9) << i;
        EXPECT_NEAR(bars[i].d, expected[i].d, 1e-9) << i;
    }

    // A corner group that is switched off places no corner bar.
    r->cornerBars = false;
    ASSERT_TRUE(s->setReinforcement(r));
    EXPECT_EQ(s->bars().size(), 4u);
}

TEST(RcSection, IncrementBalancesTheFaces) {
    osg::ref_ptr<xRectReinfSettings> settings = rectSettings();
    settings->setStep(2);
    osg::ref_ptr<ProbeRect> s = panel(settings.get());
    s->setReinforcement(layout(5, 3));

    // Equal strains of the faces: the downstream face gets the step, then both match.
    s->increment(0.0, 1e-5);
    EXPECT_EQ(s->working().valle.nBars, 7u);
    EXPECT_EQ(s->working().monte.nBars, 7u);

    // percCompTesa 50: the upstream face keeps at least half of the downstream area.
    settings->percCompTesa = 50.0;
    s->setReinforcement(layout(5, 1));
    s->increment(0.0, 1e-5); // downstream: 7, upstream ceil(3.5) = 4
    EXPECT_EQ(s->working().valle.nBars, 7u);
    EXPECT_EQ(s->working().monte.nBars, 4u);
    // With corner bars the half share of each face counts: (monte + 2) ≥ (9 + 2)/2.
    osg::ref_ptr<xReinfRectSection> withCorners = layout(7, 1);
    withCorners->cornerBars = true;
    withCorners->vertex = xReinforcementBar(4, 20.0);
    s->setReinforcement(withCorners);
    s->increment(0.0, 1e-5);
    EXPECT_EQ(s->working().valle.nBars, 9u);
    EXPECT_EQ(s->working().monte.nBars, 4u); // ceil(5.5 - 2)

    // The more strained upstream face (at y = -h/2) gets the step.
    s->setReinforcement(layout(5, 1));
    s->increment(-0.001, 1e-5); // |-0.001 - 0.003| > |-0.001 + 0.003|
    EXPECT_EQ(s->working().monte.nBars, 3u);
    EXPECT_EQ(s->working().valle.nBars, 5u);

    // Empty corners enabled: the first increment adds the four corner bars alone.
    osg::ref_ptr<xReinfRectSection> noCorners = layout(2, 2);
    noCorners->cornerBars = true;
    noCorners->vertex = xReinforcementBar(0, 20.0);
    s->setReinforcement(noCorners);
    s->increment(0.0, 1e-5);
    EXPECT_EQ(s->working().vertex.nBars, 4u);
    EXPECT_EQ(s->working().valle.nBars, 2u);
}

TEST(RcSection, ResistingMomentAgainstHandCalculation) {
    osg::ref_ptr<ProbeRect> s = panel(rectSettings().get());
    const double As = 5 * std::numbers::pi * 100.0; // 5Ø20 = 1570.8 mm²

    // 5Ø20 downstream (+y, in tension for M > 0): x = As fyd / (α b fcd) = 53.81, εs = 0.0329;
    // M = As fyd (d - β x) = 330.45 kN·m (the stress block gives 330.82).
    ASSERT_TRUE(s->setReinforcement(layout(5, 0)));
    const double M0 = handMoment(1000, 600, 40, As, 0.0);
    EXPECT_NEAR(M0, 330.45e6, 0.01e6);
    EXPECT_NEAR(M0, handMoment(1000, 600, 40, As, 0.0, 0.8, 0.4), 0.005 * M0);
    EXPECT_NEAR(s->getAbsMresist(0.0, true), M0, 0.002 * M0);
    // With N = -1000 kN: x = 141.36, εs = 0.0104, M = 549.27 kN·m about the centroid.
    const double M1 = handMoment(1000, 600, 40, As, -1e6);
    EXPECT_NEAR(M1, 549.27e6, 0.01e6);
    EXPECT_NEAR(s->getAbsMresist(-1e6, true), M1, 0.002 * M1);

    // The same bars upstream resist the moment of the other sign.
    ASSERT_TRUE(s->setReinforcement(layout(0, 5)));
    EXPECT_NEAR(s->getAbsMresist(0.0, false), M0, 0.002 * M0);
    EXPECT_NEAR(s->getsf(0.0, -M0 / 2.0), 2.0, 0.004);
    EXPECT_EQ(s->getsf(-1e6, 0.0), 1e10);
    // A tension beyond the bars' 5·314.16·391.3 = 614.7 kN has no resisting moment: the check fails.
    EXPECT_EQ(s->getAbsMresist(7e5, false), 0.0);
    EXPECT_EQ(s->getsf(7e5, -1e6), 0.0);

    // Without a library section nothing resists.
    osg::ref_ptr<ProbeRect> bare = new ProbeRect(1000.0, 600.0, rectSettings().get());
    EXPECT_FALSE(bare->hasLibrary());
    EXPECT_EQ(bare->getAbsMresist(0.0, true), 0.0);
    EXPECT_EQ(bare->getsf(0.0, 1e6), 0.0);
    EXPECT_FALSE(bare->setReinforcement(layout(5, 0)));
}

// A hardening steel (K = 1.2) may not make the section stronger than bars at K·fyd would.
TEST(RcSection, HardeningSteelStaysWithinItsStrength) {
    osg::ref_ptr<xRectReinfSettings> plastic = rectSettings();
    osg::ref_ptr<xRectReinfSettings> hardening = rectSettings();
    hardening->materials.steel.setK(1.2);
    hardening->materials.steel.setEuk(0.075);
    ASSERT_GT(hardening->materials.steel.getEpostYeld(), 1.0);
    osg::ref_ptr<ProbeRect> a = panel(plastic.get());
    osg::ref_ptr<ProbeRect> b = panel(hardening.get());
    a->setReinforcement(layout(5, 0));
    b->setReinforcement(layout(5, 0));
    const double Mp = a->getAbsMresist(0.0, true);
    const double Mh = b->getAbsMresist(0.0, true);
    // Upper bound: every bar at 1.2 fyd with the lever arm of the hand calculation.
    const double As = 5 * std::numbers::pi * 100.0;
    const double x = 1.2 * As * kFyd / (kAlpha * 1000.0 * kFcd);
    const double upper = 1.2 * As * kFyd * (560.0 - kBeta * x);
    EXPECT_GE(Mh, Mp * 0.999);
    EXPECT_LE(Mh, upper);
}

TEST(RcSection, DesignGrowsTheBarsUntilTheMomentIsCarried) {
    osg::ref_ptr<xRectReinfSettings> settings = rectSettings();
    osg::ref_ptr<ProbeRect> s = panel(settings.get());

    // No load is carried at once: the minimum bars stay.
    s->beginDesign(0.0);
    ASSERT_TRUE(s->AxialDesign(0.0, 0.0));
    EXPECT_EQ(s->working().valle.nBars, 2u);
    EXPECT_EQ(s->working().monte.nBars, 2u);

    // M = 600 kN·m. Singly reinforced by hand: As fyd (560 - β As fyd/(α b fcd)) = M gives
    // As = 2917 mm², 9.3 Ø20, so 10 Ø20; the compressed bars of the symmetric layout help a
    // little, so 9 or 10.
    const double M = 600e6;
    s->beginDesign(0.0);
    ASSERT_TRUE(s->AxialDesign(0.0, M));
    const unsigned n = s->working().valle.nBars;
    EXPECT_EQ(s->working().monte.nBars, n) << "percCompTesa 100 keeps the faces equal";
    EXPECT_GE(n, 9u);
    EXPECT_LE(n, 10u);
    EXPECT_GE(s->getsf(0.0, M), 1.0);
    // One bar fewer on each face does not carry it.
    osg::ref_ptr<xReinfRectSection> fewer = layout(n - 1, n - 1);
    s->setReinforcement(fewer);
    EXPECT_LT(s->getsf(0.0, M), 1.0);

    // The maximum ratio stops the design of a moment the section cannot carry.
    settings->percMaxValle = settings->percMaxMonte = 0.5; // 3000 mm², 9.5 Ø20 per face
    s->beginDesign(0.0);
    ASSERT_TRUE(s->AxialDesign(0.0, 5e9));
    EXPECT_EQ(s->working().valle.nBars, 10u);
    EXPECT_LT(s->getsf(0.0, 5e9), 1.0);

    // A bar step of 0 cannot enlarge anything: the design ends.
    settings->setStep(0);
    s->beginDesign(0.0);
    ASSERT_TRUE(s->AxialDesign(0.0, 5e9));
    EXPECT_EQ(s->working().valle.nBars, 2u);
}

TEST(RcSection, StirrupsOnlyGrow) {
    osg::ref_ptr<ProbeRect> s = panel(rectSettings().get());
    s->beginDesign(0.0);
    // bw = 1000, h = 600, 2Ø8 with cotθ = 2.5: VRd,s = 100.53/s·504·391.3·2.5 is 165 221 at
    // 300 and 198 265 at 250.
    ASSERT_TRUE(s->ShearDesign(180000.0));
    const double step = s->getReinforcement()->getBracket().getStep();
    EXPECT_EQ(step, 250.0);
    // The texts of the designed section, spacings in cm: 2Ø20 per face and 1Ø8/25/2.
    std::string upstream, downstream;
    s->getReinforcement()->getBarString("\u00D8", upstream, downstream);
    EXPECT_EQ(upstream, "2\u00D820");
    EXPECT_EQ(downstream, "2\u00D820");
    EXPECT_EQ(s->getReinforcement()->getBracketString("\u00D8", 0.1), "1\u00D88/25/2");
    ASSERT_TRUE(s->ShearDesign(1000.0));
    EXPECT_EQ(s->getReinforcement()->getBracket().getStep(), step);
    ASSERT_TRUE(s->ShearDesign(300000.0));
    EXPECT_LT(s->getReinforcement()->getBracket().getStep(), step);
}

TEST(RcSection, ShearCheckUsesTheWidthAsWeb) {
    // The wall section 300 wide and 500 thick with 2Ø8 at 200 is the web bw 300, h 500:
    // VRd = 203 575.2 (see the shear tests).
    osg::ref_ptr<xReinforcement_Settings> settings = rectSettings().get();
    osg::ref_ptr<ConcreteSection> s = ConcreteSection::createClsSection(rectProp(300, 500).get(), settings);
    ASSERT_TRUE(s);
    osg::ref_ptr<xReinfRectSection> r = layout(2, 2);
    r->setBracket(xBracket(8.0, 2, 200.0));
    ASSERT_TRUE(s->setReinforcement(r));
    xShear shear;
    ASSERT_TRUE(s->ShearChek(150000.0, shear));
    EXPECT_EQ(shear.getVd(), 150000.0);
    EXPECT_NEAR(shear.getVRd(), 203575.2, 0.5);

    // A circle checks the equivalent rectangle of its diameter.
    osg::ref_ptr<xReinforcement_Settings> circ = circSettings().get();
    osg::ref_ptr<ConcreteSection> c = ConcreteSection::createClsSection(circProp(300).get(), circ);
    osg::ref_ptr<xReinfCircSection> cr = new xReinfCircSection;
    cr->bars = xReinforcementBar(10, 20.0);
    cr->setBracket(xBracket(8.0, 4, 200.0));
    ASSERT_TRUE(c->setReinforcement(cr));
    EXPECT_FALSE(c->setReinforcement(r)) << "a rectangular layout does not fit a circle";
    xCircShear expected;
    expected.check(1.0, 600.0, 50.0, materials(), xBracket(8.0, 2, 200.0));
    xShear got;
    ASSERT_TRUE(c->ShearChek(1.0, got));
    EXPECT_DOUBLE_EQ(got.getVRd(), expected.getVRd());
}

TEST(RcSection, CircularDesign) {
    osg::ref_ptr<xCircularReinfSettings> settings = circSettings();
    settings->percMinArmCls = 0.0;
    osg::ref_ptr<ProbeCirc> c = new ProbeCirc(600.0, settings.get());
    c->build();
    c->beginDesign(0.0);
    EXPECT_EQ(c->getReinforcement()->Atot(), 0.0);
    c->place();
    EXPECT_EQ(c->barCount(), 0);

    // 0.3 % of π·600²/4 = 848.2 mm²: ceil(2.7) = 3 Ø20, stirrups of 2 legs.
    settings->percMinArmCls = 0.3;
    c->beginDesign(1.0);
    EXPECT_EQ(c->getReinforcement()->AValleEff().nBars, 3u);
    EXPECT_EQ(c->getReinforcement()->getBracket().getNArms(), 2);

    ASSERT_TRUE(c->AxialDesign(0.0, 300e6));
    const unsigned n = c->getReinforcement()->AValleEff().nBars;
    EXPECT_GT(n, 3u);
    EXPECT_EQ(c->barCount(), static_cast<int>(n));
    EXPECT_GE(c->getsf(0.0, 300e6), 1.0);
    EXPECT_GE(c->getsf(0.0, -300e6), 1.0) << "the ring resists both signs alike";

    // Stirrups for 150 kN: the equivalent web 456 × 509.15 (c 50) with 2Ø8 resists
    // 100.53/s·413.24·391.3·2.5, 135 467 at 300 and 162 561 at 250: 1Ø8/25 in cm.
    ASSERT_TRUE(c->ShearDesign(150000.0));
    EXPECT_EQ(c->getReinforcement()->getBracketString("\u00D8", 0.1), "1\u00D88/25");
}

TEST(RcSection, CopiesAreIndependent) {
    osg::ref_ptr<ProbeRect> s = panel(rectSettings().get());
    s->setReinforcement(layout(5, 0));
    osg::ref_ptr<designSection> copy = s->clone();
    auto* r = dynamic_cast<rect_ConcreteSection*>(copy.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->getReinforcement().get(), s->getReinforcement().get());
    EXPECT_DOUBLE_EQ(r->getAbsMresist(0.0, true), s->getAbsMresist(0.0, true));
    const double before = s->getAbsMresist(0.0, true);
    r->setReinforcement(layout(10, 0));
    EXPECT_DOUBLE_EQ(s->getAbsMresist(0.0, true), before) << "the library section is not shared";
    EXPECT_GT(r->getAbsMresist(0.0, true), before);
}

// A cross-section without size has no shear resistance, and designing it ends.
TEST(RcSection, SectionWithoutSizeResistsNothing) {
    osg::ref_ptr<xReinforcement_Settings> rect = rectSettings().get();
    osg::ref_ptr<xReinforcement_Settings> circ = circSettings().get();
    osg::ref_ptr<ConcreteSection> sections[] = {
        ConcreteSection::createClsSection(rectProp(0, 0).get(), rect),
        ConcreteSection::createClsSection(rectProp(1000, 0).get(), rect),
        ConcreteSection::createClsSection(circProp(0).get(), circ),
    };
    for (osg::ref_ptr<ConcreteSection>& s : sections) {
        ASSERT_TRUE(s);
        s->beginDesign(0.0);
        EXPECT_TRUE(s->AxialDesign(-1e5, 1e6));
        EXPECT_TRUE(s->ShearDesign(1e4));
        xShear shear;
        EXPECT_TRUE(s->ShearChek(1e4, shear));
        EXPECT_EQ(shear.getVRd(), 0.0);
        EXPECT_EQ(shear.getSf(), 0.0);
    }
}
