// The colour ramp and the colour-scale legend's content: the band, labels, title and marker are
// read from the nodes the legend builds, without drawing.
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iChromaticScaleBuilder.h"
#include "framework/scene/entities/iColorRange.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>
#include <osg/StateSet>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Opens the protected construction steps.
class tLegend : public iChromaticScaleBuilder {
public:
    using iChromaticScaleBuilder::buildGeode;
    using iChromaticScaleBuilder::updateValueIndicator;
};

// Compares component by component with a small tolerance, as interpolated floats need not be
// bit-equal. A NaN component fails too.
void expectColor(const osg::Vec4f& got, const osg::Vec4f& want, const std::string& what) {
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-6) << what << " component " << k;
}

// Collects the text drawables in the order the geode holds them, so the labels come first from
// bottom to top and the title is last. The pointers are borrowed: once the geode is rebuilt, the
// list has to be fetched again.
std::vector<osgText::Text*> texts(osg::Geode* geode) {
    std::vector<osgText::Text*> out;
    for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
        if (auto* t = dynamic_cast<osgText::Text*>(geode->getDrawable(i)))
            out.push_back(t);
    return out;
}

// osgText stores text as Unicode code points, so it is converted to UTF-8 before being compared
// with literals.
std::string textOf(const osgText::Text* t) {
    return t->getText().createUTF8EncodedString();
}

// Four steps over 0 to 100 give five rows, at 0, 25, 50, 75 and 100. With the default height of
// 400 they lie 100 units apart, which keeps the expected positions easy to work out.
osg::ref_ptr<tLegend> legend0to100() {
    osg::ref_ptr<tLegend> l = new tLegend;
    l->setValMin(0);
    l->setValMax(100);
    l->setNumSteps(4);
    return l;
}

// These five, in this order, are also the default ramp from minimum to maximum.
const osg::Vec4f blue(0, 0, 1, 1), cyan(0, 1, 1, 1), green(0, 1, 0, 1), yellow(1, 1, 0, 1), red(1, 0, 0, 1);

} // namespace

TEST(ColorRange, GetColor) {
    const std::vector<osg::Vec4f> none;
    const std::vector<osg::Vec4f> one{{0.2f, 0.4f, 0.6f, 0.8f}};
    // A ramp of n colours splits the range into n - 1 equal intervals. Five colours over 0 to 4
    // therefore put one colour on each whole number.
    struct Case {
        const char* what;
        float min, max;
        const std::vector<osg::Vec4f>* colours; // null: the default five
        float value;
        osg::Vec4f expected;
    };
    // At 1.5 the result is halfway from cyan to green, so blue falls from 1 to 0.5. At 3.25 it is
    // a quarter of the way from yellow to red, so green falls to 0.75. Values outside the range
    // take the nearest end colour, while an empty range and NaN, which fails every comparison,
    // give the first colour.
    const Case cases[] = {
        {"between cyan and green", 0, 4, nullptr, 1.5f, {0, 1, 0.5f, 1}},
        {"on the minimum", 0, 4, nullptr, 0.0f, blue},
        {"on a colour", 0, 4, nullptr, 3.0f, yellow},
        {"on the maximum", 0, 4, nullptr, 4.0f, red},
        {"quarter into the last interval", 0, 4, nullptr, 3.25f, {1, 0.75f, 0, 1}},
        {"below the minimum", 0, 4, nullptr, -1.0f, blue},
        {"above the maximum", 0, 4, nullptr, 9.0f, red},
        {"an empty range", 2, 2, nullptr, 2.0f, blue},
        {"not a number", 0, 4, nullptr, std::numeric_limits<float>::quiet_NaN(), blue},
        {"no colours", 0, 4, &none, 1.5f, {1, 1, 1, 1}},
        {"one colour", 0, 4, &one, 3.0f, one[0]},
        {"one colour above the maximum", 0, 4, &one, 9.0f, one[0]},
    };
    for (const Case& c : cases) {
        // A null pointer and an empty list are different cases: null selects the constructor with
        // the default ramp, while the empty list is passed on and must yield white.
        const iColorRange range = c.colours ? iColorRange(c.min, c.max, *c.colours) : iColorRange(c.min, c.max);
        expectColor(range.getColor(c.value), c.expected, c.what);
    }
}

TEST(ColorRange, CopiesAndColourList) {
    iColorRange a(0, 4);
    ASSERT_EQ(a.getColors().size(), 5u);
    expectColor(a.getColors()[1], cyan, "default second colour");
    a.setColors({red, blue});
    iColorRange b(a);
    // Over 0 to 4 with two colours, 2.0 is the midpoint between red and blue. This holds only if
    // the copy took over both the range and the colour list.
    expectColor(b.getColor(2.0f), {0.5f, 0, 0.5f, 1}, "copy");
    // Starts with a different range and the default colours, so the assignment has to replace
    // existing content.
    iColorRange c(10, 20);
    c = b;
    EXPECT_FLOAT_EQ(c.getMin(), 0.0f);
    EXPECT_FLOAT_EQ(c.getMax(), 4.0f);
    iColorRange d(std::move(c));
    // The maximum maps to the last colour, blue in the moved list; the default ramp would give red
    // here.
    expectColor(d.getColor(4.0f), blue, "moved");
}

TEST(ChromaticScaleBuilder, Defaults) {
    osg::ref_ptr<iChromaticScaleBuilder> l = new iChromaticScaleBuilder;
    EXPECT_STREQ(l->libraryName(), "Krelvo");
    EXPECT_STREQ(l->className(), "iChromaticScaleBuilder");
    EXPECT_EQ(l->getNumSteps(), 15);
    EXPECT_EQ(l->getHeight(), 400.0);
    EXPECT_EQ(l->getWidth(), 30.0);
    EXPECT_EQ(l->getPrecision(), 2);
    EXPECT_EQ(l->getTextSize(), 12.0f);
    EXPECT_EQ(l->getTextValuesPosition(), iChromaticScaleBuilder::TextRight);
    EXPECT_EQ(l->getViewSpace(), iChromaticScaleBuilder::ScreenSpace);
    // An empty list means that no own colours were set; the band is then drawn with the default
    // ramp.
    EXPECT_TRUE(l->getColorsRange().empty());
    // The marker transform holds the marker shared by every legend.
    osg::ref_ptr<iChromaticScaleBuilder> other = new iChromaticScaleBuilder;
    ASSERT_EQ(l->getMarkerTransform()->getNumChildren(), 1u);
    EXPECT_EQ(l->getMarkerTransform()->getChild(0), iChromaticScaleBuilder::getMarkerGeode());
    EXPECT_EQ(other->getMarkerTransform()->getChild(0), iChromaticScaleBuilder::getMarkerGeode());
    auto* triangle = iChromaticScaleBuilder::getMarkerGeode()->getDrawable(0)->asGeometry();
    ASSERT_NE(triangle, nullptr);
    const auto* v = static_cast<const osg::Vec3Array*>(triangle->getVertexArray());
    ASSERT_EQ(v->size(), 3u);
    // The tip sits at the marker's own origin and the triangle extends 15 units to the left, so
    // the translation of the marker transform is directly the place the tip points at.
    EXPECT_EQ((*v)[0], osg::Vec3(0, 0, 0));
    EXPECT_EQ((*v)[1], osg::Vec3(-15, 6, 0));
    EXPECT_EQ((*v)[2], osg::Vec3(-15, -6, 0));
    // Without a viewer nothing is placed and getViewportSize is 0 x 0.
    int w = -1, h = -1;
    l->getViewportSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Without a viewer, a rebuild must be harmless and leave the legend transform empty.
    l->rebuildGeometry();
    EXPECT_EQ(l->getLegendTransform()->getNumChildren(), 0u);
}

TEST(ChromaticScaleBuilder, BandAndLabels) {
    // Labels keep a point as decimal separator under a locale that writes a comma.
    const bool commaLocale = std::setlocale(LC_ALL, "it_IT.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
    osg::ref_ptr<tLegend> l = legend0to100();
    // A colour that does not occur in the ramp, so a label drawn in the text colour cannot be
    // mistaken for one drawn in a ramp colour.
    const osg::Vec4f ink(0.2f, 0.3f, 0.4f, 1);
    l->setTextColor(ink);
    osg::ref_ptr<osg::Geode> geode = l->buildGeode();
    ASSERT_TRUE(geode.valid());

    // The band: a quad strip over two vertices per row, one colour per vertex.
    auto* band = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(band, nullptr);
    const auto* vertices = static_cast<const osg::Vec3Array*>(band->getVertexArray());
    const auto* colours = static_cast<const osg::Vec4Array*>(band->getColorArray());
    // Four steps make five rows with a left and a right vertex each.
    ASSERT_EQ(vertices->size(), 10u);
    ASSERT_EQ(colours->size(), 10u);
    EXPECT_EQ(band->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    ASSERT_EQ(band->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(band->getPrimitiveSet(0)->getMode(), GLenum(GL_QUAD_STRIP));
    // In a quad strip, every pair of vertices after the first closes another quad, so ten indices
    // draw four cells.
    EXPECT_EQ(band->getPrimitiveSet(0)->getNumIndices(), 10u);
    const osg::Vec4f rowColours[5] = {blue, cyan, green, yellow, red};
    for (unsigned int i = 0; i < 5; ++i) {
        // The band is centred on x = 0, so the default width of 30 gives -15 and 15. The left
        // vertex comes before the right one, and rows rise by 400 / 4 = 100.
        EXPECT_EQ((*vertices)[2 * i], osg::Vec3(-15, 100.0f * i, 0));
        EXPECT_EQ((*vertices)[2 * i + 1], osg::Vec3(15, 100.0f * i, 0));
        expectColor((*colours)[2 * i], rowColours[i], "row colour");
        expectColor((*colours)[2 * i + 1], rowColours[i], "row colour");
    }
    // OVERRIDE imposes the setting on state below the geode, and PROTECTED keeps an override from
    // above from switching lighting back on, which would alter the ramp colours.
    EXPECT_EQ(geode->getStateSet()->getMode(GL_LIGHTING),
              osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE | osg::StateAttribute::PROTECTED);

    // Five labels and the title.
    const std::vector<osgText::Text*> t = texts(geode.get());
    ASSERT_EQ(t.size(), 6u);
    const char* expected[5] = {"0.00", "25.00", "50.00", "75.00", "100.00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(textOf(t[i]), expected[i]) << (commaLocale ? "under a comma locale" : "");
        // Labels start at half the band width plus half the text size: 30 / 2 + 12 / 2 = 21.
        EXPECT_EQ(t[i]->getPosition(), osg::Vec3(15 + 6, 100.0f * i, 0));
        EXPECT_EQ(t[i]->getAlignment(), osgText::Text::LEFT_CENTER);
        EXPECT_FLOAT_EQ(t[i]->getCharacterHeight(), 12.0f);
        // The lowest and highest labels take the end colours of the ramp; those in between use the
        // text colour.
        expectColor(t[i]->getColor(), i == 0 ? blue : i == 4 ? red : ink, expected[i]);
    }
    // The locale applies to the whole process, so it is reset before later tests run.
    std::setlocale(LC_ALL, "C");

    // The title: centre-bottom at the top of the band and labels, in the text colour.
    float top = 400.0f;
    // The last label is centred vertically on the band's top edge, so about half of it rises above
    // 400. The title must start from that higher edge to avoid overlapping it.
    for (int i = 0; i < 5; ++i)
        top = std::max(top, t[i]->getBoundingBox().yMax());
    EXPECT_GT(top, 400.0f); // the top label rises above the band
    EXPECT_EQ(t[5]->getAlignment(), osgText::Text::CENTER_BOTTOM);
    EXPECT_NEAR(t[5]->getPosition().x(), 0.0f, 1e-6);
    // At around 400, neighbouring floats are about 0.00003 apart, so the tolerance here is wider
    // than for x.
    EXPECT_NEAR(t[5]->getPosition().y(), top, 1e-4);
    expectColor(t[5]->getColor(), ink, "title");
}

TEST(ChromaticScaleBuilder, Variants) {
    // Labels left of the band mirror those on the right.
    osg::ref_ptr<tLegend> l = legend0to100();
    l->setTextValuesPosition(iChromaticScaleBuilder::TextLeft);
    l->setWidth(40);
    l->setTextSize(10);
    osg::ref_ptr<osg::Geode> geode = l->buildGeode();
    std::vector<osgText::Text*> t = texts(geode.get());
    ASSERT_EQ(t.size(), 6u);
    // Half of width 40 plus half of text size 10 gives 25, negated for the left side. Row 2 lies
    // at 400 / 4 * 2 = 200.
    EXPECT_EQ(t[2]->getPosition(), osg::Vec3(-(20 + 5), 200, 0));
    EXPECT_EQ(t[2]->getAlignment(), osgText::Text::RIGHT_CENTER);

    // Cell outlines: a second strip over the same vertices, drawn as black lines.
    l->setDrawRect(true);
    geode = l->buildGeode();
    ASSERT_EQ(texts(geode.get()).size(), 6u);
    // The band, the outline strip, five labels and the title. The outlines come directly after the
    // band, so the labels move up by one drawable index.
    ASSERT_EQ(geode->getNumDrawables(), 8u);
    auto* band = geode->getDrawable(0)->asGeometry();
    auto* cells = geode->getDrawable(1)->asGeometry();
    ASSERT_NE(cells, nullptr);
    // Compares pointers, not contents: the outlines share the band's vertex array and so cannot
    // drift away from it.
    EXPECT_EQ(cells->getVertexArray(), band->getVertexArray());
    EXPECT_EQ(cells->getPrimitiveSet(0)->getMode(), GLenum(GL_QUAD_STRIP));
    expectColor((*static_cast<const osg::Vec4Array*>(cells->getColorArray()))[0], {0, 0, 0, 1}, "outline");
    const auto* mode =
        dynamic_cast<const osg::PolygonMode*>(cells->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);

    // A converter without data is not used; with data it is. Precision 0 gives whole numbers.
    auto scale = [](double v, void* data) { return v * *static_cast<double*>(data); };
    l = legend0to100();
    l->setUnitConverterCallbackAndData(scale, nullptr);
    geode = l->buildGeode();
    EXPECT_EQ(textOf(texts(geode.get())[1]), "25.00");
    // The legend is given only the address, so this variable has to live until the last build that
    // uses it.
    double factor = 0.25;
    l->setUnitConverterCallbackAndData(scale, &factor);
    l->setPrecision(0);
    geode = l->buildGeode();
    t = texts(geode.get());
    EXPECT_EQ(textOf(t[1]), "6"); // 6.25
    EXPECT_EQ(textOf(t[4]), "25");

    // Own colours replace the default list.
    l = legend0to100();
    l->setColorsRange({green, yellow});
    geode = l->buildGeode();
    const auto* c = static_cast<const osg::Vec4Array*>(geode->getDrawable(0)->asGeometry()->getColorArray());
    // Index 4 is the left vertex of row 2. Its value of 50 is halfway from green to yellow, so red
    // has risen to 0.5.
    expectColor((*c)[4], {0.5f, 1, 0, 1}, "own colours, middle row");

    // Minimum equal to maximum: every row in the first colour.
    l = legend0to100();
    // A range of zero width still builds a legend, unlike a minimum above the maximum, and the
    // ramp must not divide by that width.
    l->setValMin(5);
    l->setValMax(5);
    geode = l->buildGeode();
    c = static_cast<const osg::Vec4Array*>(geode->getDrawable(0)->asGeometry()->getColorArray());
    for (const osg::Vec4f& colour : *c)
        expectColor(colour, blue, "flat range");
}

TEST(ChromaticScaleBuilder, NothingToBuild) {
    struct Case {
        const char* what;
        int steps;
        double min, max, width, height;
    };
    // Each row breaks a single condition and keeps the other values usable, so a failure points to
    // the check that is missing.
    const Case cases[] = {
        {"no steps", 0, 0, 100, 30, 400},    {"negative steps", -3, 0, 100, 30, 400},
        {"minimum above maximum", 4, 2, 1, 30, 400}, {"zero width", 4, 0, 100, 0, 400},
        {"zero height", 4, 0, 100, 30, 0},
    };
    for (const Case& c : cases) {
        osg::ref_ptr<tLegend> l = new tLegend;
        l->setNumSteps(c.steps);
        l->setValMin(c.min);
        l->setValMax(c.max);
        l->setWidth(c.width);
        l->setHeight(c.height);
        // The result must be a null pointer, not an empty geode, so callers have to test it before
        // use.
        EXPECT_FALSE(l->buildGeode().valid()) << c.what;
    }
}

TEST(ChromaticScaleBuilder, Marker) {
    struct Case {
        const char* what;
        bool show;
        double min, max, current;
        iChromaticScaleBuilder::iTextPosition position;
        bool visible;
        // Expected height of the tip; it is not looked at in rows where the marker is hidden.
        double y;
    };
    // With the default height of 400, the tip lies at 400 * (current - min) / (max - min): 25
    // gives 100 and 75 gives 300. Both ends of the range count as inside. In the flat range that
    // quotient would be 0 / 0, and the tip is expected at the bottom instead.
    const Case cases[] = {
        {"not wanted", false, 0, 100, 50, iChromaticScaleBuilder::TextRight, false, 0},
        {"right labels", true, 0, 100, 25, iChromaticScaleBuilder::TextRight, true, 100},
        {"left labels", true, 0, 100, 75, iChromaticScaleBuilder::TextLeft, true, 300},
        {"on the maximum", true, 0, 100, 100, iChromaticScaleBuilder::TextRight, true, 400},
        {"below the minimum", true, 0, 100, -1, iChromaticScaleBuilder::TextRight, false, 0},
        {"above the maximum", true, 0, 100, 101, iChromaticScaleBuilder::TextRight, false, 0},
        {"flat range", true, 5, 5, 5, iChromaticScaleBuilder::TextRight, true, 0},
    };
    for (const Case& c : cases) {
        osg::ref_ptr<tLegend> l = new tLegend;
        l->setValMin(c.min);
        l->setValMax(c.max);
        l->setTextValuesPosition(c.position);
        l->setCurrentValue(c.current);
        // The marker is read straight after the setters, without a rebuild or an explicit
        // indicator update, so the setters have to keep it current themselves.
        l->showCurrentValue(c.show);
        iTransformGroup* marker = l->getMarkerTransform();
        // A node mask of 0 hides the marker from traversals while it stays in the scene graph.
        EXPECT_EQ(marker->getNodeMask() != 0u, c.visible) << c.what;
        if (!c.visible)
            continue;
        // Right labels: the marker left of the band, tip on its edge; left labels: turned by pi,
        // right of the band.
        const bool right = c.position == iChromaticScaleBuilder::TextRight;
        // Points are row vectors in OSG, so they stand to the left of the matrix. The tip is the
        // marker's origin and the tail is the middle of its back edge; checking both verifies the
        // direction as well as the place.
        const osg::Vec3d tip = osg::Vec3d(0, 0, 0) * marker->getMatrix();
        const osg::Vec3d tail = osg::Vec3d(-15, 0, 0) * marker->getMatrix();
        EXPECT_NEAR(tip.x(), right ? -15.0 : 15.0, 1e-5) << c.what;
        EXPECT_NEAR(tip.y(), c.y, 1e-5) << c.what;
        // With right labels, the marker is shifted by -15, so its tail at -15 lands on -30. With
        // left labels, the half turn moves the tail to +15 before the shift by +15, which gives
        // 30.
        EXPECT_NEAR(tail.x(), right ? -30.0 : 30.0, 1e-5) << c.what;
        EXPECT_NEAR(tail.y(), c.y, 1e-5) << c.what;
    }
    // Hiding again after showing.
    osg::ref_ptr<tLegend> l = legend0to100();
    l->setCurrentValue(50);
    l->showCurrentValue(true);
    EXPECT_NE(l->getMarkerTransform()->getNodeMask(), 0u);
    // The value leaves the range while showing is still switched on, so the setter has to hide the
    // marker on its own.
    l->setCurrentValue(200);
    EXPECT_EQ(l->getMarkerTransform()->getNodeMask(), 0u);
}

TEST(ChromaticScaleBuilder, CopyKeepsEverySetting) {
    auto convert = [](double v, void*) { return v; };
    // Only the address of this variable matters; the converter ignores its data argument.
    int data = 0;
    osg::ref_ptr<iChromaticScaleBuilder> a = new iChromaticScaleBuilder;
    // The settings whose defaults are tested above get different values here, so a member
    // forgotten in the copy shows up as its default.
    a->setNumSteps(7);
    a->setValMin(-2);
    a->setValMax(9);
    a->setHeight(250);
    a->setWidth(18);
    a->setColorsRange({red, green});
    a->setTextValuesPosition(iChromaticScaleBuilder::TextLeft);
    a->setTextSize(9);
    a->setTextColor({0.1f, 0.2f, 0.3f, 1});
    a->setCurrentValue(3);
    a->showCurrentValue(true);
    a->setPosition(11, 22);
    a->setPrecision(4);
    a->setTitle("FS");
    a->setUnitConverterCallbackAndData(convert, &data);
    a->setDrawRect(true);
    a->setViewSpace(iChromaticScaleBuilder::SceneSpace);

    // The first pass uses the copy constructor with a deep copy, the second clone with a shallow
    // one. Both must give the same result, whatever the copy mode.
    for (int how = 0; how < 2; ++how) {
        osg::ref_ptr<iChromaticScaleBuilder> b =
            how == 0 ? new iChromaticScaleBuilder(*a, osg::CopyOp::DEEP_COPY_ALL)
                     : dynamic_cast<iChromaticScaleBuilder*>(a->clone(osg::CopyOp::SHALLOW_COPY));
        ASSERT_TRUE(b.valid());
        EXPECT_EQ(b->getNumSteps(), 7);
        EXPECT_EQ(b->getValMin(), -2.0);
        EXPECT_EQ(b->getValMax(), 9.0);
        EXPECT_EQ(b->getHeight(), 250.0);
        EXPECT_EQ(b->getWidth(), 18.0);
        ASSERT_EQ(b->getColorsRange().size(), 2u);
        expectColor(b->getColorsRange()[1], green, "copied colour");
        EXPECT_EQ(b->getTextValuesPosition(), iChromaticScaleBuilder::TextLeft);
        EXPECT_EQ(b->getTextSize(), 9.0f);
        expectColor(b->getTextColor(), {0.1f, 0.2f, 0.3f, 1}, "copied text colour");
        EXPECT_EQ(b->getCurrentValue(), 3.0);
        EXPECT_TRUE(b->isCurrentValueShown());
        float x = 0, y = 0;
        b->getPosition(x, y);
        EXPECT_EQ(x, 11.0f);
        EXPECT_EQ(y, 22.0f);
        // The position has to reach the copy's own transform as well as the stored values, or the
        // copied legend would appear in the wrong place.
        EXPECT_EQ(b->getLegendTransform()->getPosition(), osg::Vec3f(11, 22, 0));
        EXPECT_EQ(b->getPrecision(), 4);
        EXPECT_EQ(b->getTitle(), "FS");
        EXPECT_EQ(b->getUnitConverterCallback(), a->getUnitConverterCallback());
        // Even a deep copy takes over the bare pointer, so the original and its copies refer to
        // the same data, which has to outlive their use of it.
        EXPECT_EQ(b->getUnitConverterData(), &data);
        EXPECT_TRUE(b->getDrawRect());
        EXPECT_EQ(b->getViewSpace(), iChromaticScaleBuilder::SceneSpace);
        // Transforms of its own, no viewer, no camera; the marker geode is the shared one.
        EXPECT_NE(b->getLegendTransform(), a->getLegendTransform());
        EXPECT_NE(b->getMarkerTransform(), a->getMarkerTransform());
        EXPECT_EQ(b->getMarkerTransform()->getChild(0), iChromaticScaleBuilder::getMarkerGeode());
        EXPECT_EQ(b->getViewer(), nullptr);
        EXPECT_EQ(b->getScreenCamera(), nullptr);
    }
}
