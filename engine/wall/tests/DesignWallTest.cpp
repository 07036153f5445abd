// The wall, its check settings, the stored wall record and the calculation input.

#include "DesignTestSupport.h"

#include "engine/wall/model/xSheetpiling.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <osg/observer_ptr>

#include <cstring>
#include <numbers>

using namespace dastel_test;

namespace {

// Checks the wall object, its check settings, the record that stores a wall and the full
// calculation input. The helpers build sections and a filled wall; the stream tests compare the
// written bytes with frames put together by hand and read them back. A reader picks the class or
// section kind from a name or number in the payload, and what an unknown or absent entry leads to
// differs between the classes. Sections, walls and reinforcement settings are held by reference
// count, so copies share them, while plain fields stay separate.
std::string le64(std::int64_t v) {
    std::string s(8, '\0');
    // Byte i takes the eight bits from 8 · i upwards, so the lowest byte comes first:
    // 0x123456789AB gives AB 89 67 45 23 01 00 00. The shift works on the unsigned value, which
    // brings in zero bits for a negative v as well.
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// Width and depth have to be set before computeProp, which derives area and moments of inertia
// from them.
osg::ref_ptr<xRectSecProp> rect(double width, double depth) {
    osg::ref_ptr<xRectSecProp> s = new xRectSecProp;
    s->setWidth(width);
    s->setDepth(depth);
    s->computeProp();
    return s;
}

osg::ref_ptr<xCircSecProp> circle(double radius) {
    osg::ref_ptr<xCircSecProp> s = new xCircSecProp;
    s->setRadius(radius);
    s->computeProp();
    return s;
}

// The values differ from the defaults, so a field that reading or reset leaves alone is noticed.
// No section is set; a test adds the one it needs.
osg::ref_ptr<xPile_Sheetpiling> filledWall() {
    osg::ref_ptr<xPile_Sheetpiling> w = new xPile_Sheetpiling;
    w->setLength(12000);
    w->setDepth(6500);
    w->setExtension(19000);
    w->set_NumPiles(20);
    // Needs more than 32 bits, so an id cut to 32 bits on the way would not compare equal.
    w->setIdObj(0x123456789AB);
    w->setSpacing(1000);
    w->setBtrave(900);
    w->setHtrave(700);
    w->material.setName("C25/30");
    w->material.setElasticityModulus(31000);
    w->material.setUnitWeight(2.5e-5);
    w->checkSettings.set_Description("criterio");
    return w;
}

TEST(DesignWall, DefaultsAndReset) {
    osg::ref_ptr<xPile_Sheetpiling> w = new xPile_Sheetpiling;
    EXPECT_EQ(w->getExtension(), 1.0);
    EXPECT_EQ(w->getIdObj(), -1);
    EXPECT_EQ(w->getLength(), 0.0);
    EXPECT_EQ(w->getDepth(), 0.0);
    EXPECT_EQ(w->getNumPiles(), 0);
    EXPECT_FALSE(w->section.valid());

    w = filledWall();
    w->section = circle(400);
    w->checkSettings.reinfSettings = new xRectReinfSettings;
    w->checkSettings.setHeadDispLim(20);
    // The wall holds the only strong reference, so the observer turns invalid as soon as reset
    // lets go of the section.
    osg::observer_ptr<xCrossSecProp> section = w->section.get();
    w->reset();
    EXPECT_FALSE(section.valid()) << "reset releases the section";
    EXPECT_EQ(w->getExtension(), 1.0);
    EXPECT_EQ(w->getIdObj(), -1);
    EXPECT_EQ(w->getLength(), 0.0);
    EXPECT_EQ(w->getDepth(), 0.0);
    EXPECT_EQ(w->getNumPiles(), 0);
    EXPECT_EQ(w->getSpacing(), 0.0);
    EXPECT_EQ(w->getBtrave(), 0.0);
    EXPECT_EQ(w->getHtrave(), 0.0);
    EXPECT_EQ(w->material.getName(), "");
    EXPECT_EQ(w->material.getUnitWeight(), 0.0);
    EXPECT_FALSE(w->checkSettings.reinfSettings.valid());
    EXPECT_EQ(w->checkSettings.getHeadDispLim(), 0.0);
}

TEST(DesignWall, SectionKindsOnTheStream) {
    struct Case {
        osg::ref_ptr<xCrossSecProp> section;
        std::string sectionBytes;
    };
    // A kind number leads the section: 0 for none, 1 for a circle with its radius, 2 for a
    // rectangle with width and depth. No length is stored, so the kind alone decides how many
    // bytes belong to the section: 4, 12 or 20.
    const Case cases[] = {
        {nullptr, le32(0)},
        {rect(800, 600), le32(2) + leDouble(800) + leDouble(600)},
        {circle(400), le32(1) + leDouble(400)},
    };
    for (const Case& c : cases) {
        osg::ref_ptr<xPile_Sheetpiling> w = filledWall();
        w->section = c.section;
        const std::string bytes = writeBytes([&](outstream& os) { w->pub_write(os); });
        // The qualified call writes the base part alone, which the wall's frame contains unchanged
        // after its own marker and version.
        const std::string base = writeBytes([&](outstream& os) { w->xSheetpiling_Props::pub_write(os); });
        const std::string expected = le32(dastel::kBeginMarker) + le32(2) + base + c.sectionBytes + le32(20) +
                                     leDouble(1000) + le64(0x123456789AB) + leDouble(900) + leDouble(700) +
                                     le32(dastel::kEndMarker);
        EXPECT_EQ(bytes, expected);

        const auto back = roundTripRef(*w);
        EXPECT_EQ(back->getLength(), 12000.0);
        EXPECT_EQ(back->getDepth(), 6500.0);
        EXPECT_EQ(back->getExtension(), 19000.0);
        EXPECT_EQ(back->getNumPiles(), 20);
        EXPECT_EQ(back->getSpacing(), 1000.0);
        EXPECT_EQ(back->getIdObj(), 0x123456789AB);
        EXPECT_EQ(back->getBtrave(), 900.0);
        EXPECT_EQ(back->getHtrave(), 700.0);
        EXPECT_EQ(back->material.getName(), "C25/30");
        EXPECT_EQ(back->material.getUnitWeight(), 2.5e-5);
        EXPECT_EQ(back->checkSettings.get_Description(), "criterio");
        EXPECT_EQ(back->section.valid(), c.section.valid());
    }

    // The rectangle comes back with its properties computed: area 800 · 600,
    // Jy = 800 · 600³ / 12 = 1.44e10 (bending across the thickness), Jz = 600 · 800³ / 12.
    osg::ref_ptr<xPile_Sheetpiling> w = filledWall();
    w->section = rect(800, 600);
    const auto back = roundTripRef(*w);
    const auto* r = dynamic_cast<const xRectSecProp*>(back->section.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getWidth(), 800.0);
    EXPECT_EQ(r->getDepth(), 600.0);
    EXPECT_DOUBLE_EQ(r->getArea(), 480000.0);
    EXPECT_DOUBLE_EQ(r->getJy(), 1.44e10);
    EXPECT_DOUBLE_EQ(r->getJz(), 2.56e10);

    w->section = circle(400);
    const auto backCircle = roundTripRef(*w);
    const auto* c = dynamic_cast<const xCircSecProp*>(backCircle->section.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRadius(), 400.0);
    EXPECT_DOUBLE_EQ(c->getArea(), std::numbers::pi * 160000.0);

    // A kind the reader does not know leaves no section; the next fields still follow.
    std::string unknown = writeBytes([&](outstream& os) { w->pub_write(os); });
    const std::string base = writeBytes([&](outstream& os) { w->xSheetpiling_Props::pub_write(os); });
    // The section starts after 8 bytes of marker and version plus the base part. Its 12 bytes
    // shrink to a bare kind, so the pile count follows at once; the reader takes no size for a
    // kind it does not know.
    unknown.replace(8 + base.size(), 12, le32(7)); // kind 1 + radius -> kind 7
    osg::ref_ptr<xPile_Sheetpiling> u = new xPile_Sheetpiling;
    // A section is already there, so the null afterwards shows that the unknown kind released it.
    u->section = rect(1, 1);
    Reader ru(unknown);
    u->pub_read(ru.is);
    EXPECT_FALSE(u->section.valid());
    EXPECT_EQ(u->getNumPiles(), 20);
    EXPECT_EQ(u->getHtrave(), 700.0);
}

// A version 1 payload stops after the id and has no beam sizes. The reader must accept it and
// leave Btrave and Htrave as they are in the target.
TEST(DesignWall, VersionOnePayloadKeepsTheCappingBeam) {
    osg::ref_ptr<xPile_Sheetpiling> w = filledWall();
    w->section = rect(800, 600);
    const std::string v1 = framed(1, [&](outstream& os) {
        w->xSheetpiling_Props::pub_write(os);
        os << 2 << 800.0 << 600.0 << 20 << 1000.0 << xint64(55);
    });
    osg::ref_ptr<xPile_Sheetpiling> back = new xPile_Sheetpiling;
    // 300 and 500 differ from the 900 and 700 of the source wall and from the default 0.
    back->setBtrave(300);
    back->setHtrave(500);
    Reader r(v1);
    back->pub_read(r.is);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(back->getBtrave(), 300.0);
    EXPECT_EQ(back->getHtrave(), 500.0);
    EXPECT_EQ(back->getIdObj(), 55);
    EXPECT_EQ(back->getSpacing(), 1000.0);
    EXPECT_TRUE(back->section.valid());
}

TEST(DesignWall, CopiesShareTheSection) {
    osg::ref_ptr<xPile_Sheetpiling> w = filledWall();
    w->section = rect(800, 600);
    osg::ref_ptr<xPile_Sheetpiling> copy = new xPile_Sheetpiling(*w);
    osg::ref_ptr<xPile_Sheetpiling> clone = w->clone();
    EXPECT_EQ(copy->section, w->section);
    EXPECT_EQ(clone->section, w->section);
    // All three walls point to one section, so the new width is seen through each of them. To
    // change the size for one wall alone, give it its own section first.
    static_cast<xRectSecProp*>(copy->section.get())->setWidth(1200);
    EXPECT_EQ(static_cast<xRectSecProp*>(w->section.get())->getWidth(), 1200.0);
    copy->setSpacing(2500);
    EXPECT_EQ(w->getSpacing(), 1000.0);
    EXPECT_EQ(clone->getIdObj(), w->getIdObj());
}

TEST(DesignDispData, RoundTripWithTheClassFactory) {
    // The ref_ptr takes over the created wall and frees it after the comparison.
    EXPECT_NE(osg::ref_ptr<xPile_Sheetpiling>(xPile_Sheetpiling::classFactory("xPile_Sheetpiling")), nullptr);
    EXPECT_EQ(xPile_Sheetpiling::classFactory("NullIoClass"), nullptr);
    EXPECT_EQ(xPile_Sheetpiling::classFactory("xSheetpiling_Props"), nullptr);

    osg::ref_ptr<DispData> d = new DispData;
    d->wall = filledWall();
    d->wall->section = circle(400);
    const auto back = roundTripRef(*d);
    ASSERT_TRUE(back->wall.valid());
    EXPECT_NE(back->wall, d->wall);
    EXPECT_EQ(back->wall->getIdObj(), 0x123456789AB);
    EXPECT_EQ(back->wall->getLength(), 12000.0);
    ASSERT_TRUE(dynamic_cast<xCircSecProp*>(back->wall->section.get()));

    // Without a wall: the class name "NullIoClass" alone, and reading it releases a wall.
    osg::ref_ptr<DispData> empty = new DispData;
    const std::string bytes = writeBytes([&](outstream& os) { empty->pub_write(os); });
    const std::string name = writeBytes([](outstream& os) { os << std::string("NullIoClass"); });
    EXPECT_EQ(bytes, le32(dastel::kBeginMarker) + le32(1) + name + le32(dastel::kEndMarker));
    Reader r(bytes);
    // back still holds the wall from the first round trip, and reading the empty record has to
    // release it.
    back->pub_read(r.is);
    EXPECT_FALSE(back->wall.valid());

    // Another class name yields no wall.
    const std::string other = framed(1, [](outstream& os) { os << std::string("xSheetpiling_Props"); });
    osg::ref_ptr<DispData> o = new DispData;
    // Unlike an unknown section class in a reinforcement list, a name without a match raises no
    // error here; it drops the wall that was set.
    o->wall = filledWall();
    Reader ro(other);
    o->pub_read(ro.is);
    EXPECT_FALSE(o->wall.valid());
    o->wall = filledWall();
    o->reset();
    EXPECT_FALSE(o->wall.valid());
}

// isParete holds when a rectangle is at least as wide as the spacing; a circle does not count,
// even 800 wide at a spacing of 100. The size reported is the rectangle's width or twice the
// radius, times the given factor: 2 · 600 · 0.001 = 1.2. Without a section the size is 0.
TEST(DesignDispData, ContinuousWallAndPileInfo) {
    struct Case {
        osg::ref_ptr<xCrossSecProp> section;
        double spacing;
        bool parete;
        double size; // × 0.001
    };
    const Case cases[] = {
        {rect(1000, 600), 1000, true, 1.0}, {rect(999.9, 600), 1000, false, 0.9999},
        {rect(1200, 600), 1000, true, 1.2}, {circle(600), 1000, false, 1.2},
        {circle(400), 100, false, 0.8},     {nullptr, 1000, false, 0.0},
    };
    for (const Case& c : cases) {
        osg::ref_ptr<DispData> d = new DispData;
        d->wall = filledWall();
        d->wall->section = c.section;
        d->wall->setSpacing(c.spacing);
        EXPECT_EQ(d->isParete(), c.parete) << c.spacing;
        double size = -1, length = -1, spacing = -1;
        d->getInfoPali(0.001, &size, &length, &spacing);
        EXPECT_NEAR(size, c.size, 1e-12);
        EXPECT_NEAR(length, 12.0, 1e-12);
        EXPECT_NEAR(spacing, c.spacing * 0.001, 1e-12);
        d->getInfoPali(0.001, nullptr, nullptr, nullptr); // null outputs are skipped
    }
    osg::ref_ptr<DispData> none = new DispData;
    EXPECT_FALSE(none->isParete());
    // Without a wall the outputs are not touched, so callers must give them a value first.
    double size = -1, length = -1, spacing = -1;
    none->getInfoPali(0.001, &size, &length, &spacing);
    EXPECT_EQ(size, -1.0);
    EXPECT_EQ(length, -1.0);
    EXPECT_EQ(spacing, -1.0);
}

TEST(DesignCheckSettings, StreamOfVersionFour) {
    xCheckSettings s;
    s.set_Description("paratia A");
    osg::ref_ptr<xCircularReinfSettings> circ = new xCircularReinfSettings;
    circ->setMinRatio(0.6);
    circ->setBarDiam(24);
    s.reinfSettings = circ;
    s.setHeadDispLim(20);
    s.setJtsDispLim(30);
    s.pileSettings.setEta(0.9);

    const std::string bytes = writeBytes([&](outstream& os) { s.pub_write(os); });
    const std::string desc = writeBytes([&](outstream& os) { s.xDescription::pub_write(os); });
    // The settings part is the class name, then a list of one entry: the count 1, the name again
    // and the object's own frame.
    const std::string settings = writeBytes([&](outstream& os) {
        os << std::string("xCircularReinfSettings") << 1 << std::string("xCircularReinfSettings");
        circ->pub_write(os);
    });
    EXPECT_EQ(bytes, le32(dastel::kBeginMarker) + le32(4) + desc + settings + le32(dastel::kEndMarker));

    xCheckSettings back;
    // 5 and 6 differ from the 20 and 30 set in the writer, so their survival shows that reading
    // leaves both limits alone.
    back.setHeadDispLim(5);
    back.setJtsDispLim(6);
    Reader r(bytes);
    back.pub_read(r.is);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(back.getHeadDispLim(), 5.0) << "the limits are not stored";
    EXPECT_EQ(back.getJtsDispLim(), 6.0);
    EXPECT_EQ(back.pileSettings.getEta(), 0.0) << "the pile settings are not stored";
    EXPECT_EQ(back.get_Description(), "paratia A");
    const auto* c = dynamic_cast<const xCircularReinfSettings*>(back.reinfSettings.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMinRatio(), 0.6);
    EXPECT_EQ(c->getBarDiam(), 24.0);

    // Without settings only "NullIoClass" is written; reading it keeps the current settings.
    xCheckSettings none;
    const std::string noneBytes = writeBytes([&](outstream& os) { none.pub_write(os); });
    Reader rn(noneBytes);
    // The opposite of DispData, where the same name releases the wall: here the old settings
    // object stays, while the description is overwritten with the empty one.
    back.pub_read(rn.is);
    EXPECT_EQ(rn.left(), 0);
    EXPECT_EQ(back.reinfSettings.get(), c);
    EXPECT_EQ(back.get_Description(), "");

    // Version 3 is refused; a settings class no factory knows is a read failure.
    std::string old = bytes;
    old.replace(4, 4, le32(3));
    xCheckSettings t;
    EXPECT_EQ(refusedVersion(old, t), 3);
    const std::string foreign = framed(4, [&](outstream& os) {
        s.xDescription::pub_write(os);
        // Frame and version are accepted, so the failure comes from the class name alone: the
        // factory gives null for the base class.
        os << std::string("xReinforcement_Settings") << 1 << std::string("xReinforcement_Settings");
    });
    Reader rf(foreign);
    try {
        t.pub_read(rf.is);
        FAIL() << "the base settings class is not created by name";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unknown class in read_vec_refptr");
    }

    // Copies share the settings object.
    const xCheckSettings copy(back);
    EXPECT_EQ(copy.reinfSettings.get(), back.reinfSettings.get());
    // One reference comes from back and one from copy; the raw pointer c does not count. A change
    // made through one is seen by the other.
    EXPECT_EQ(copy.reinfSettings->referenceCount(), 2);
}

TEST(DesignCalcInput, SettingsDefaultsAndInputReset) {
    xCalcSettings c;
    // The flag selects one of two separate slots, each with its own default; setting one must
    // leave the other alone.
    EXPECT_EQ(c.get_EpFormuls(true), FORMUL_MONONOBE_OKABE);
    EXPECT_EQ(c.get_EpFormuls(false), FORMUL_AT_REST);
    EXPECT_EQ(c.getStepMolle(), 250.0);
    EXPECT_EQ(c.getDispLim(), 25.4);
    EXPECT_EQ(c.getCalcName(), "");
    c.setEpFormuls(false, FORMUL_COULOMB);
    EXPECT_EQ(c.get_EpFormuls(false), FORMUL_COULOMB);
    EXPECT_EQ(c.get_EpFormuls(true), FORMUL_MONONOBE_OKABE);
    c.setEpFormuls(true, FORMUL_WOOD);
    c.setStepMolle(100);
    c.setDispLim(10);
    c.setCalcName("Calcolo 1");
    // Nested settings are reset along with the direct fields: formulation 1 goes back to 0.
    c.slopeSettings.setFormulation(1);
    c.reset();
    EXPECT_EQ(c.get_EpFormuls(true), FORMUL_MONONOBE_OKABE);
    EXPECT_EQ(c.get_EpFormuls(false), FORMUL_AT_REST);
    EXPECT_EQ(c.getStepMolle(), 250.0);
    EXPECT_EQ(c.getDispLim(), 25.4);
    EXPECT_EQ(c.getCalcName(), "");
    EXPECT_EQ(c.slopeSettings.getFormulation(), 0);

    xSheetpilingData data;
    EXPECT_FALSE(data.wall.valid());
    data.wall = filledWall();
    data.springIntervals = {{0, 0.5, xSpringInterval::QLIM_PASSIVE, 1.0},
                            {0.5, 1, xSpringInterval::QLIM_ULTIMATE, 0.8}};
    data.soilLayers.resize(2);
    data.boundaryLayer.polygons.resize(1);
    data.groundSurface.points.resize(3);
    data.waterTable.setIsDefined(true);
    data.loadConds.resize(2);
    data.loadCombs.resize(3);
    data.restriction.constraints.resize(1);
    data.anchors.resize(2);
    data.calcSettings.setStepMolle(100);

    // Taken before the reset: its own reference keeps the wall alive when data lets go of its one.
    const xSheetpilingData copy(data);
    EXPECT_EQ(copy.wall, data.wall) << "copies share the wall";
    EXPECT_EQ(copy.loadCombs.size(), 3u);

    data.reset();
    EXPECT_FALSE(data.wall.valid());
    // Whoever reuses the input for another calculation has to set the intervals anew, as the old
    // ones would otherwise carry over.
    EXPECT_EQ(data.springIntervals.size(), 2u) << "the spring intervals keep their content";
    EXPECT_TRUE(data.soilLayers.empty());
    EXPECT_TRUE(data.boundaryLayer.polygons.empty());
    EXPECT_TRUE(data.groundSurface.points.empty());
    EXPECT_FALSE(data.waterTable.getIsDefined());
    EXPECT_TRUE(data.loadConds.empty());
    EXPECT_TRUE(data.loadCombs.empty());
    EXPECT_TRUE(data.restriction.constraints.empty());
    EXPECT_TRUE(data.anchors.empty());
    EXPECT_EQ(data.calcSettings.getStepMolle(), 250.0);
    EXPECT_TRUE(copy.wall.valid());
}

} // namespace
