// Bar groups, stirrups, the reinforcement of the wall sections and its settings. Expected bar
// counts are hand calculations with the bar area π d²/4 (Ø12 113.10, Ø16 201.06, Ø20 314.16).

#include "DesignTestSupport.h"

#include "engine/wall/model/xReinforcement.h"
#include "engine/wall/model/xReinforcementSettings.h"

#include <cmath>
#include <numbers>

using namespace dastel_test;

namespace {

// Checks bar groups, stirrups, wall sections and their settings, first by arithmetic and text,
// then on the stream. A rectangular section holds corner bars and one group per face, a circular
// one a single ring, and a list finds its sections by their position z. The stream tests build
// frames of begin marker, version, payload and end marker, and compare bytes or read them into
// another object. A refused version is thrown as an int, and fields that are not stored keep what
// the target held before.
constexpr const char* kPhi = "\u00D8"; // "Ø" as UTF-8

// Each row builds a fresh group, applies one operation and compares count and diameter. Adding
// converts the new bars to the present diameter and rounds down; erasing and sizing from an area
// round up.
TEST(DesignBars, AddEraseAndCountFromArea) {
    enum Op { Add, Erase, FromArea };
    struct Case {
        unsigned startBars;
        double startDiam;
        Op op;
        int n;
        int d;
        double area;
        unsigned bars;
        double diam;
        const char* why;
    };
    // π/4 cancels in a quotient of areas, so the counts follow from squared diameters: adding 1Ø21
    // to 3Ø7 gives 441 / 49 = 9 more, 12 in all. Rows with a whole quotient catch a rounding error
    // that would push ceil one bar too high.
    const Case cases[] = {
        {4, 20, Add, 2, 16, 0, 5, 20, "floor(2 x 16² / 20²) = floor(1.28) = 1 more bar of 20: never more than placed"},
        {6, 16, Add, 1, 20, 0, 7, 16, "6Ø16 + 1Ø20: floor(400 / 256) = 1 -> 7Ø16 = 1407 mm² <= 1206 + 314"},
        {1, 20, Add, 1, 16, 0, 1, 20, "one Ø16 is less than a Ø20: nothing credited"},
        {4, 20, Add, 3, 20, 0, 7, 20, "same diameter: counts add"},
        {0, 0, Add, 3, 20, 0, 3, 20, "empty group takes the bars"},
        {5, 0, Add, 3, 20, 0, 3, 20, "a group without diameter takes the bars"},
        {0, 16, Add, 3, 20, 0, 3, 20, "a group without bars takes the new diameter"},
        {3, 7, Add, 1, 21, 0, 12, 7, "21²/7² = 9 bars exactly (not ceil(9 + rounding) = 10)"},
        {1, 20, Erase, 1, 20, 0, 0, 20, "nothing left"},
        {3, 20, Erase, 1, 12, 0, 3, 20, "ceil((942.48 - 113.10) / 314.16) = ceil(2.64) = 3"},
        {3, 20, Erase, 1, 20, 0, 2, 20, "one of three equal bars: exactly 2 left"},
        {7, 16, Erase, 3, 16, 0, 4, 16, "exactly 4 left"},
        {4, 6, Erase, 3, 6, 0, 1, 6, "exactly 1 left (not ceil(1 + rounding) = 2)"},
        {2, 20, Erase, 3, 20, 0, 0, 20, "more removed than present: none, never negative"},
        {3, 20, Erase, 1, 30, 0, 1, 20, "942.48 - 706.86 = 235.62 -> ceil(0.75) = 1"},
        {3, 0, Erase, 1, 20, 0, 0, 0, "without diameter: 0"},
        {0, 20, FromArea, 0, 0, 628.4, 3, 20, "628.4 / 314.16 = 2.0003 -> 3"},
        {0, 20, FromArea, 0, 0, 628.3, 2, 20, "628.3 / 314.16 = 1.99995 -> 2"},
        {9, 20, FromArea, 0, 0, 0.0, 0, 20, "no area"},
        {9, 20, FromArea, 0, 0, -5.0, 0, 20, "negative area"},
        {9, 0, FromArea, 0, 0, 100.0, 0, 0, "no bar area"},
    };
    for (const Case& c : cases) {
        xReinforcementBar g(c.startBars, c.startDiam);
        if (c.op == Add)
            g.addArm(c.n, c.d);
        else if (c.op == Erase)
            g.eraseArm(c.n, c.d);
        else
            g.calcBarNumFromArea(c.area);
        EXPECT_EQ(g.nBars, c.bars) << c.why;
        EXPECT_EQ(g.diameter, c.diam) << c.why;
    }

    xReinforcementBar g(3, 20);
    EXPECT_NEAR(g.barArea(), 314.159265, 1e-6);
    EXPECT_NEAR(g.area(), 942.477796, 1e-6);
    g.addBars(2);
    EXPECT_EQ(g.nBars, 5u);
    // nBars is unsigned: 5 - 7 without a lower bound would wrap to a huge count.
    g.addBars(-7);
    EXPECT_EQ(g.nBars, 0u) << "removing more bars than the group has leaves none";
}

// The area of all legs is divided by the larger of step and bar diameter, so a step of 0 causes no
// division by zero: two legs of Ø8 with step 5 give 100.53 / 8 = 12.57 mm² per mm. When both are
// below 0.001 the result is 0.
TEST(DesignBars, StirrupAreaPerLength) {
    struct Case {
        double diameter;
        int arms;
        double step;
        double expected;
        const char* why;
    };
    const double asw8 = 2 * std::numbers::pi * 64 / 4; // 100.53 mm²
    const Case cases[] = {
        {8, 2, 200, asw8 / 200, "Asw / step"},
        {8, 2, 0, asw8 / 8, "step 0: the bar diameter counts"},
        {8, 2, 5, asw8 / 8, "step below the diameter: the diameter counts"},
        {0, 2, 0.0005, 0.0, "both below 0.001"},
        {10, 4, 150, 4 * std::numbers::pi * 100 / 4 / 150, "four legs"},
    };
    for (const Case& c : cases) {
        const xBracket b(c.diameter, c.arms, c.step);
        EXPECT_NEAR(b.AswForStep(), c.expected, 1e-12) << c.why;
    }
    xBracket b(10, 4, 100);
    b.Default();
    EXPECT_EQ(b.getNArms(), 2);
    EXPECT_EQ(b.getDiameter(), 0.0);
    EXPECT_EQ(b.getStep(), 0.0);
}

// Puts up into monte and down into valle. The corner bars take their own diameter, so their share
// can be told apart in texts and areas.
osg::ref_ptr<xReinfRectSection> rectSection(unsigned corners, double cornerDiam, unsigned up, unsigned down,
                                            double diam) {
    osg::ref_ptr<xReinfRectSection> s = new xReinfRectSection;
    s->SetAfVertex(xReinforcementBar(corners, cornerDiam));
    s->SetAfMonte(xReinforcementBar(up, diam));
    s->SetAfValle(xReinforcementBar(down, diam));
    return s;
}

// Each face text starts with half the corner bars, followed by the bars of that face, and a part
// without bars drops out together with the plus sign. The first text is monte, the second valle.
TEST(DesignReinfSection, BarTexts) {
    struct Case {
        unsigned corners, up, down;
        const char* symbol;
        const char* first;
        const char* second;
    };
    // Without a symbol, count and diameter run together: 216 means 2 bars of 16.
    const Case cases[] = {
        {4, 3, 2, kPhi, "2\u00D816+3\u00D820", "2\u00D816+2\u00D820"},
        {0, 3, 2, kPhi, "3\u00D820", "2\u00D820"},
        {0, 0, 0, kPhi, "", ""},
        {4, 0, 2, kPhi, "2\u00D816", "2\u00D816+2\u00D820"},
        {4, 3, 2, nullptr, "216+320", "216+220"},
        {1, 3, 2, kPhi, "3\u00D820", "2\u00D820"}, // half of one corner bar is no bar
    };
    for (const Case& c : cases) {
        const auto s = rectSection(c.corners, 16, c.up, c.down, 20);
        // Filled beforehand, so the row without bars shows that the call overwrites both strings.
        std::string first = "x", second = "x";
        s->getBarString(c.symbol, first, second);
        EXPECT_EQ(first, c.first) << c.corners << "/" << c.up << "/" << c.down;
        EXPECT_EQ(second, c.second) << c.corners << "/" << c.up << "/" << c.down;
    }

    // A diameter stored as 19.9995 is written 20 (0.001 is added before truncation).
    const auto s = rectSection(0, 0, 5, 0, 19.9995);
    std::string first, second;
    s->getBarString(kPhi, first, second);
    EXPECT_EQ(first, "5\u00D820");

    osg::ref_ptr<xReinfCircSection> c = new xReinfCircSection;
    c->SetAfValle(xReinforcementBar(12, 24));
    c->getBarString(kPhi, first, second);
    EXPECT_EQ(first, "12\u00D824");
    EXPECT_EQ(second, "--");
}

// The text is a leading 1, the symbol, the diameter, the spacing and, for a rectangle, the leg
// count. The factor 0.1 applies to the spacing alone: 200 mm is written 20, while the diameter
// stays 10.
TEST(DesignReinfSection, StirrupTexts) {
    osg::ref_ptr<xReinfRectSection> r = new xReinfRectSection;
    osg::ref_ptr<xReinfCircSection> c = new xReinfCircSection;
    r->setBracket(xBracket(10, 2, 200));
    // A circle's setBracket replaces the 4 legs given here with 2, so its text can leave the count
    // out.
    c->setBracket(xBracket(10, 4, 200));
    EXPECT_EQ(c->getBracket().getNArms(), 2) << "a circle's stirrups always have 2 legs";
    EXPECT_EQ(r->getBracketString(kPhi, 0.1), "1\u00D810/20/2");
    EXPECT_EQ(c->getBracketString(kPhi, 0.1), "1\u00D810/20");
    // Spacing 125 mm in cm: 12.5; 333.337 mm truncated to two decimals of cm: 33.33.
    r->setBracket(xBracket(8.9, 3, 125));
    // Reads as 1, 8, 12.5 and 3: there is no symbol, and the diameter 8.9 is cut to 8, not rounded
    // to 9.
    EXPECT_EQ(r->getBracketString(nullptr, 0.1), "18/12.5/3");
    r->setBracket(xBracket(12, 2, 333.337));
    EXPECT_EQ(r->getBracketString(kPhi, 0.1), "1\u00D812/33.33/2");
}

TEST(DesignReinfSection, AreasGroupsAndReset) {
    const auto s = rectSection(4, 16, 3, 2, 20);
    const double a16 = std::numbers::pi * 256 / 4, a20 = std::numbers::pi * 400 / 4;
    // Corner bars count in full towards the total but by half for each face: monte has 942.48 +
    // 402.12 = 1344.60 mm².
    EXPECT_NEAR(s->Atot(), 4 * a16 + 5 * a20, 1e-9);
    EXPECT_NEAR(s->AMonte(), 3 * a20 + 2 * a16, 1e-9);
    EXPECT_NEAR(s->AValle(), 2 * a20 + 2 * a16, 1e-9);
    EXPECT_TRUE(s->hasAfVertex());
    s->cornerBars = false;
    EXPECT_FALSE(s->hasAfVertex());

    // getAf returns a reference to the member itself, so addresses are compared. A value that is
    // neither face, such as 7, selects the corner bars.
    EXPECT_EQ(&s->getAf(FERRO_VALLE), &s->valle);
    EXPECT_EQ(&s->getAf(FERRO_MONTE), &s->monte);
    EXPECT_EQ(&s->getAf(TipoFerro2d(7)), &s->vertex);

    osg::ref_ptr<xReinfCircSection> c = new xReinfCircSection;
    // A circle leads both faces to the same ring, so bars set as monte also count as valle.
    c->SetAfMonte(xReinforcementBar(10, 20));
    EXPECT_EQ(&c->getAf(FERRO_VALLE), &c->bars);
    EXPECT_EQ(&c->getAf(TipoFerro2d(7)), &c->bars);
    EXPECT_NEAR(c->Atot(), 10 * a20, 1e-9);

    // zeroAf clears the corner diameter along with the bars; reset below also restores z, the
    // stirrups and the corner flag.
    s->zeroAf();
    EXPECT_EQ(s->Atot(), 0.0);
    EXPECT_EQ(s->vertex.diameter, 0.0);

    s->z = 7.0;
    s->setBracket(xBracket(10, 4, 100));
    s->SetAfValle(xReinforcementBar(2, 20));
    s->reset();
    // Switched off above and turned on again by reset, unlike in xRectReinfSettings, where the
    // default is off.
    EXPECT_TRUE(s->cornerBars);
    EXPECT_EQ(s->z, 0.0);
    EXPECT_EQ(s->getBracket().getNArms(), 2);
    EXPECT_EQ(s->getBracket().getDiameter(), 0.0);
    EXPECT_EQ(s->valle.nBars, 0u);
}

TEST(DesignReinforcement, PositionLookupAndDeepCopy) {
    xReinforcement list;
    for (double z : {0.0, 5.0, 10.0}) {
        auto s = rectSection(0, 0, 2, 2, 20);
        s->z = z;
        list.sections.push_back(s);
    }
    // A position matches within the tolerance: 5.00001 is 1e-5 away, ten times the 1e-6 allowed,
    // and gives a null pointer that the caller has to check.
    EXPECT_EQ(list.getAt(5.0, 1e-6), list.sections[1]);
    EXPECT_FALSE(list.getAt(5.00001, 1e-6).valid());

    xReinforcement copy(list);
    ASSERT_EQ(copy.sections.size(), 3u);
    EXPECT_NE(copy.sections[1], list.sections[1]) << "a copy holds clones";
    // Changing the clone to 9 bars must leave the original at 2; copying only the pointers would
    // change both.
    copy.sections[1]->SetAfValle(xReinforcementBar(9, 9));
    EXPECT_EQ(list.sections[1]->AValleEff().nBars, 2u);
    EXPECT_EQ(copy.sections[2]->z, 10.0);
    // Self-assignment must not clear the list before copying from it, which would leave 0
    // sections.
    copy = copy;
    EXPECT_EQ(copy.sections.size(), 3u);
    list.reset();
    EXPECT_TRUE(list.sections.empty());
}

TEST(DesignReinforcementStream, BarBytesAndSectionsRoundTrip) {
    const xReinforcementBar bar(3, 20);
    const std::string bytes = writeBytes([&](outstream& os) { bar.pub_write(os); });
    EXPECT_EQ(bytes,
              le32(dastel::kBeginMarker) + le32(1) + le32(3) + leDouble(20.0) + le32(dastel::kEndMarker));

    xReinforcement list;
    auto r = rectSection(4, 16, 3, 2, 20);
    r->z = 1250.0;
    // Off is not the section's default, so finding it off after reading shows that the flag is
    // stored.
    r->cornerBars = false;
    r->setBracket(xBracket(10, 3, 200));
    osg::ref_ptr<xReinfCircSection> c = new xReinfCircSection;
    c->z = 2500.0;
    c->SetAfValle(xReinforcementBar(12, 24));
    c->setBracket(xBracket(8, 2, 150));
    list.sections = {r, c};

    const xReinforcement back = roundTrip(list);
    ASSERT_EQ(back.sections.size(), 2u);
    auto* r2 = dynamic_cast<xReinfRectSection*>(back.sections[0].get());
    auto* c2 = dynamic_cast<xReinfCircSection*>(back.sections[1].get());
    ASSERT_TRUE(r2 && c2);
    EXPECT_EQ(r2->z, 1250.0);
    EXPECT_FALSE(r2->cornerBars);
    EXPECT_EQ(r2->vertex.nBars, 4u);
    EXPECT_EQ(r2->vertex.diameter, 16.0);
    EXPECT_EQ(r2->monte.nBars, 3u);
    EXPECT_EQ(r2->valle.nBars, 2u);
    EXPECT_EQ(r2->getBracket().getNArms(), 3);
    EXPECT_EQ(r2->getBracket().getStep(), 200.0);
    EXPECT_EQ(c2->z, 2500.0);
    EXPECT_EQ(c2->bars.nBars, 12u);
    EXPECT_EQ(c2->bars.diameter, 24.0);
    EXPECT_EQ(c2->getBracket().getDiameter(), 8.0);
}

TEST(DesignReinforcementStream, UnknownSectionClassAndRefusedVersions) {
    auto first = rectSection(0, 0, 2, 2, 20);
    // The count 2 is followed by one complete section and then by a class name the reader cannot
    // create. The failure comes after the first section was added, so a caller that catches it
    // holds a partly filled list.
    const std::string bytes = framed(2, [&](outstream& os) {
        os << 2 << std::string("xReinfRectSection");
        first->pub_write(os);
        os << std::string("xReinfTriangle");
    });
    xReinforcement list;
    Reader r(bytes);
    try {
        list.pub_read(r.is);
        FAIL() << "an unknown section class must be refused";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "classe armatura sconosciuta");
    }
    ASSERT_EQ(list.sections.size(), 1u) << "the sections read before stay";
    EXPECT_EQ(list.sections[0]->AMonteEff().nBars, 2u);

    // Old versions are refused before any field is read.
    xReinforcement l;
    // The refused version arrives as an int, not as a std::exception, so callers need a separate
    // handler for it.
    EXPECT_EQ(refusedVersion(framed(1, [](outstream& os) { os << 0; }), l), 1);
    xBracket b;
    EXPECT_EQ(refusedVersion(framed(1, [](outstream& os) { os << 2 << 10.0 << 200.0; }), b), 1);
    osg::ref_ptr<xReinfRectSection> s = new xReinfRectSection;
    EXPECT_EQ(refusedVersion(framed(1, [](outstream&) {}), *s), 1);

    // A section whose count claims more than the stream holds is a read failure, not a
    // huge allocation.
    xReinforcement big;
    // The frame ends right after the count, so there is no section name to read.
    Reader rb(framed(2, [](outstream& os) { os << 100000000; }));
    EXPECT_THROW(big.pub_read(rb.is), dastel::StreamError);
}

TEST(DesignReinforcementStream, BracketSettingsKeepTheirLegCount) {
    xBracketSettings s;
    s.setMinStep(100);
    s.setMaxStep(300);
    s.setStepIncr(25);
    s.setNArms(4);
    s.bar = xReinforcementBar(1, 10);
    const std::string bytes = writeBytes([&](outstream& os) { s.pub_write(os); });
    xBracketSettings back;
    // 6 differs from the written 4 and from the default 2, so the value after reading shows where
    // it came from.
    back.setNArms(6);
    Reader r(bytes);
    back.pub_read(r.is);
    EXPECT_EQ(back.getNArms(), 6) << "NArms is not stored";
    EXPECT_EQ(back.getMinStep(), 100.0);
    EXPECT_EQ(back.getMaxStep(), 300.0);
    EXPECT_EQ(back._getStepIncr(), 25.0);
    EXPECT_EQ(back.bar.diameter, 10.0);
    EXPECT_EQ(back.bar.nBars, 1u);
    back.reset();
    EXPECT_EQ(back.getNArms(), 2);
    EXPECT_EQ(back.bar.diameter, 0.0);
}

TEST(DesignReinforcementSettings, FactoryAndRectRoundTrip) {
    // newSett creates settings by class name. The base class and NullIoClass give null, so a
    // caller has to test the result.
    EXPECT_EQ(xReinforcement_Settings::newSett("xReinforcement_Settings"), nullptr);
    EXPECT_EQ(xReinforcement_Settings::newSett("NullIoClass"), nullptr);
    osg::ref_ptr<xReinforcement_Settings> rect = xReinforcement_Settings::newSett("xRectReinfSettings");
    osg::ref_ptr<xReinforcement_Settings> circ = xReinforcement_Settings::newSett("xCircularReinfSettings");
    ASSERT_TRUE(rect.valid() && circ.valid());
    EXPECT_EQ(rect->getIOClass(), "xRectReinfSettings");
    EXPECT_EQ(circ->getIOClass(), "xCircularReinfSettings");

    osg::ref_ptr<xRectReinfSettings> s = new xRectReinfSettings;
    EXPECT_EQ(s->percCompTesa, 100.0);
    EXPECT_FALSE(s->cornerBars);
    s->percMinValle = 0.1;
    s->percMaxValle = 2.0;
    s->percMinMonte = 0.2;
    s->percMaxMonte = 3.0;
    s->percCompTesa = 50.0;
    // On in the writer and off in the reader: if the flag were stored, it would come back on.
    s->cornerBars = true;
    s->setBarDiam(20);
    s->setCover(50);
    s->setStep(2);
    s->materials.concrete.setRck(35);
    s->materials.steel.setGammaS(1.15);
    s->bracketSettings.setMaxStep(300);
    s->traveSettings.cover = 40;
    s->traveSettings.barDiameter = 16;
    s->traveSettings.stirrups.bar.diameter = 8;

    const std::string bytes = writeBytes([&](outstream& os) { s->pub_write(os); });
    // The payload starts with the base as a complete frame of version 4.
    EXPECT_EQ(bytes.substr(8, 8), le32(dastel::kBeginMarker) + le32(4));
    osg::ref_ptr<xRectReinfSettings> back = new xRectReinfSettings;
    back->cornerBars = false;
    Reader r(bytes);
    back->pub_read(r.is);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(back->percMinValle, 0.1);
    EXPECT_EQ(back->percMaxValle, 2.0);
    EXPECT_EQ(back->percMinMonte, 0.2);
    EXPECT_EQ(back->percMaxMonte, 3.0);
    EXPECT_EQ(back->percCompTesa, 50.0);
    EXPECT_FALSE(back->cornerBars) << "cornerBars is not stored";
    EXPECT_EQ(back->getBarDiam(), 20.0);
    EXPECT_EQ(back->getCover(), 50.0);
    EXPECT_EQ(back->getStep(), 2u);
    EXPECT_EQ(back->materials.concrete.getRck(), 35.0);
    EXPECT_EQ(back->materials.steel.getGammaS(), 1.15);
    EXPECT_EQ(back->bracketSettings.getMaxStep(), 300.0);
    EXPECT_EQ(back->traveSettings.cover, 40.0);
    EXPECT_EQ(back->traveSettings.barDiameter, 16);
    EXPECT_EQ(back->traveSettings.stirrups.bar.diameter, 8.0);

    // clone carries cornerBars over, which a trip through the stream does not.
    osg::ref_ptr<xReinforcement_Settings> copy = s->clone();
    auto* c = dynamic_cast<xRectReinfSettings*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->cornerBars);
    EXPECT_EQ(c->percCompTesa, 50.0);

    s->reset();
    EXPECT_EQ(s->percCompTesa, 100.0);
    EXPECT_EQ(s->percMaxMonte, 0.0);
    EXPECT_EQ(s->getBarDiam(), 0.0);
    EXPECT_EQ(s->traveSettings.cover, 0.0);
    EXPECT_EQ(s->materials.concrete.getRck(), 30.0);
}

TEST(DesignReinforcementSettings, CircularVersionsAndBaseVersion) {
    osg::ref_ptr<xCircularReinfSettings> s = new xCircularReinfSettings;
    s->setMinRatio(0.6);
    s->setMaxRatio(4.0);
    s->setBarDiam(24);
    const auto back = roundTripRef(*s);
    EXPECT_EQ(back->percMinArmCls, 0.6);
    EXPECT_EQ(back->percMaxArmCls, 4.0);
    EXPECT_EQ(back->getBarDiam(), 24.0);
    const std::string good = writeBytes([&](outstream& os) { s->pub_write(os); });
    EXPECT_EQ(good.substr(4, 4), le32(3));

    // Version 2 of the circle is refused; so is a base part of version 3 inside it.
    std::string old = good;
    old.replace(4, 4, le32(2));
    osg::ref_ptr<xCircularReinfSettings> t = new xCircularReinfSettings;
    EXPECT_EQ(refusedVersion(old, *t), 2);
    std::string oldBase = good;
    // The outer marker is at 0, the outer version at 4, the base marker at 8 and the base version
    // at 12. Replacing 4 bytes by 4 keeps the rest in place.
    oldBase.replace(12, 4, le32(3));
    // The circle's own version is also 3 and is accepted, so this 3 is thrown by the base part.
    EXPECT_EQ(refusedVersion(oldBase, *t), 3);
}

} // namespace
