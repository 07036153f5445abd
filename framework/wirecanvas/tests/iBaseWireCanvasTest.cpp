// The palette against the values its rules give (the hue bands, the value factors, the greys),
// the colour-to-index rule against worked examples, and the canvas state, point transform and
// two-point text against hand-computed frames.

#include "framework/wirecanvas/iBaseWireCanvas.h"

#include <gtest/gtest.h>

#include <osg/Matrixd>

#include <cmath>
#include <set>
#include <vector>
#include <numbers>

namespace {

using std::numbers::pi;

using Align = iGeometricEntity::iAlignment;

osg::Vec4f rgb8(int r, int g, int b, int a = 255) {
    return osg::Vec4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// A canvas that records its text calls and lets the tests reach the point transform.
class RecordingCanvas : public iBaseWireCanvas {
public:
    struct Text {
        osg::Vec3d position;
        double height, angle;
        Align alignment;
        std::string text;
    };
    std::vector<Text> texts;

    void text(double x, double y, double z, double height, double angle, Align alignment,
              const std::string& text) override {
        texts.push_back({osg::Vec3d(x, y, z), height, angle, alignment, text});
    }
    using iBaseWireCanvas::transformPoint;
};

// --- Palette ---------------------------------------------------------------------------------

TEST(iBaseWireCanvas, PaletteEntries) {
    // Named colours; hue rule: h = (i - 10) div 10, k = (i - 10) mod 10, hue 15 h degrees,
    // odd k at half saturation, value 1 / 0.65 / 0.5 / 0.3 / 0.15 for k div 2, rounded
    // half-up to four decimals; greys 0.33 + 0.134 (i - 250).
    struct Case {
        int index;
        double r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 1, 0, 0},
        {2, 1, 1, 0},
        {3, 0, 1, 0},
        {4, 0, 1, 1},
        {5, 0, 0, 1},
        {6, 1, 0, 1},
        {7, 1, 1, 1},
        {9, 1, 1, 1},
        {10, 1, 0, 0},
        {11, 1, 0.5, 0.5},
        {12, 0.65, 0, 0},
        {13, 0.65, 0.325, 0.325},
        {18, 0.15, 0, 0},
        {23, 0.65, 0.4063, 0.325},   // 0.65 x 0.625 = 0.40625
        {33, 0.65, 0.4875, 0.325},   // h = 2 lightened: (1, 0.75, 0.5) x 0.65
        {43, 0.65, 0.5688, 0.325},   // h = 3 lightened: (1, 0.875, 0.5) x 0.65: 0.56875
        {49, 0.15, 0.1313, 0.075},   // (1, 0.875, 0.5) x 0.15: 0.13125
        {60, 0.75, 1, 0},            // h = 5
        {90, 0, 1, 0},               // h = 8 green
        {130, 0, 1, 1},              // h = 12 cyan
        {170, 0, 0, 1},              // h = 16 blue
        {210, 1, 0, 1},              // h = 20 magenta
        {240, 1, 0, 0.25},           // h = 23
        {249, 0.15, 0.075, 0.0938},  // (1, 0.5, 0.625) x 0.15: 0.09375 -> 0.0938
        {250, 0.33, 0.33, 0.33},
        {251, 0.464, 0.464, 0.464},
        {252, 0.598, 0.598, 0.598},
        {253, 0.732, 0.732, 0.732},
        {254, 0.866, 0.866, 0.866},
        {255, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const iBaseWireCanvas::iAcadRgb& e = iBaseWireCanvas::acadColorTable[c.index];
        EXPECT_DOUBLE_EQ(e[0], c.r);
        EXPECT_DOUBLE_EQ(e[1], c.g);
        EXPECT_DOUBLE_EQ(e[2], c.b);
    }
}

TEST(iBaseWireCanvas, EightBitColoursAndKeys) {
    // floor(c x 255): 0.65 x 255 = 165.75, 0.325 x 255 = 82.875, 0.33 x 255 = 84.15.
    EXPECT_EQ(iBaseWireCanvas::packedKeyOfIndex(13), 165u * 65536 + 82 * 256 + 82);
    EXPECT_EQ(iBaseWireCanvas::packedKeyOfIndex(250), 84u * 65536 + 84 * 256 + 84);
    const osg::Vec4f c13 = iBaseWireCanvas::getAcadColorByIndex(13);
    EXPECT_FLOAT_EQ(c13.r(), 165 / 255.0f);
    EXPECT_FLOAT_EQ(c13.g(), 82 / 255.0f);
    EXPECT_FLOAT_EQ(c13.b(), 82 / 255.0f);
    EXPECT_FLOAT_EQ(c13.a(), 1.0f);

    std::set<std::uint32_t> keys;
    for (int i = 10; i <= 255; ++i)
        keys.insert(iBaseWireCanvas::packedKeyOfIndex(i));
    EXPECT_EQ(keys.size(), 246u) << "two entries of 10..255 share an 8-bit colour";
}

// --- Colour to index -------------------------------------------------------------------------

TEST(iBaseWireCanvas, ColourToIndex) {
    for (int i = 10; i <= 255; ++i)
        EXPECT_EQ(iBaseWireCanvas::getAcadColor(iBaseWireCanvas::getAcadColorByIndex(i)), i) << i;

    struct Case {
        const char* what;
        osg::Vec4f colour;
        int index;
    };
    const Case cases[] = {
        {"index 1 red is hue band 0", iBaseWireCanvas::getAcadColorByIndex(1), 10},
        {"index 2 yellow", iBaseWireCanvas::getAcadColorByIndex(2), 50},
        {"index 3 green", iBaseWireCanvas::getAcadColorByIndex(3), 90},
        {"index 4 cyan", iBaseWireCanvas::getAcadColorByIndex(4), 130},
        {"index 5 blue", iBaseWireCanvas::getAcadColorByIndex(5), 170},
        {"index 6 magenta", iBaseWireCanvas::getAcadColorByIndex(6), 210},
        {"index 7 white is the last grey", iBaseWireCanvas::getAcadColorByIndex(7), 255},
        {"index 8", iBaseWireCanvas::getAcadColorByIndex(8), 255},
        {"index 9", iBaseWireCanvas::getAcadColorByIndex(9), 255},
        // Hue 0, max 200 (value 0.6..0.8): 10 + 2; saturation 0.95.
        {"(200, 10, 10)", rgb8(200, 10, 10), 12},
        // Grey: hue 0, max 128 (value 0.5..0.6): 10 + 4, saturation 0: + 1.
        {"(128, 128, 128)", rgb8(128, 128, 128), 15},
        // Hue 240: band 16, 170; max 100 (value 0.3..0.5): + 6.
        {"(0, 0, 100)", rgb8(0, 0, 100), 176},
        // Max 50 (value below 0.3): + 8.
        {"(0, 0, 50)", rgb8(0, 0, 50), 178},
        {"(255, 127, 127) is entry 11", rgb8(255, 127, 127), 11},
        // Not an entry: hue 0, max 250, saturation 120 / 250 < 0.5: 10 + 0 + 1.
        {"(250, 130, 130)", rgb8(250, 130, 130), 11},
        // Hue 300 (R and B at the top, R counts first): band 20.
        {"(230, 0, 230) hue 300", rgb8(230, 0, 230), 210},
        // Hue 60 x (0 - 64) / 255 + 360 = 344.9: band 22, 230.
        {"(255, 0, 64) hue 345", rgb8(255, 0, 64), 230},
        {"alpha 0", osg::Vec4f(1, 0, 0, 0), 10},
        {"alpha 1", osg::Vec4f(1, 0, 0, 1), 10},
        {"components above 1", osg::Vec4f(7, 2, 1.5f, 1), 255},
        {"components below 0 and above 1", osg::Vec4f(3, -1, -0.5f, 1), 10},
        {"NaN counts as 0", osg::Vec4f(std::nanf(""), 1, 0, 1), 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iBaseWireCanvas::getAcadColor(c.colour), c.index) << c.what;
}

TEST(iBaseWireCanvas, BlackIsComputedOnceThenCached) {
    // No other test of this program looks black up.
    const auto& cache = iBaseWireCanvas::rgbToAcadIndex();
    EXPECT_EQ(cache.count(0u), 0u);
    const std::size_t before = cache.size();
    // Hue 0, max 0 (value below 0.3): 10 + 8; black counts as saturated.
    EXPECT_EQ(iBaseWireCanvas::getAcadColor(osg::Vec4f(0, 0, 0, 1)), 18);
    ASSERT_EQ(cache.count(0u), 1u);
    EXPECT_EQ(cache.at(0u), 18);
    EXPECT_EQ(cache.size(), before + 1);
    EXPECT_EQ(iBaseWireCanvas::getAcadColor(osg::Vec4f(0, 0, 0, 0.5f)), 18);
    EXPECT_EQ(cache.size(), before + 1);
}

TEST(iBaseWireCanvas, IndexOutsideThePaletteGivesBlack) {
    for (int index : {-1, 256, 257, 1000, -100000}) {
        const osg::Vec4f c = iBaseWireCanvas::getAcadColorByIndex(index);
        EXPECT_EQ(c, osg::Vec4f(0, 0, 0, 1)) << index;
    }
}

// --- Canvas state and transform --------------------------------------------------------------

TEST(iBaseWireCanvas, NewCanvasStateAndCopies) {
    iBaseWireCanvas canvas;
    EXPECT_EQ(canvas.getLayer(), 0);
    EXPECT_EQ(canvas.getColor(), 256);
    EXPECT_TRUE(canvas.getMatrix().isIdentity());

    canvas.setLayer(3);
    canvas.setColor(osg::Vec4f(0.65f, 0.0f, 0.0f, 1.0f)); // 165: hue 0, value 0.65, saturated
    EXPECT_EQ(canvas.getColor(), 12);
    canvas.setColor(-7);
    EXPECT_EQ(canvas.getColor(), -7); // stored unchanged
    canvas.setMatrix(osg::Matrixd::translate(1, 2, 3));

    const iBaseWireCanvas copy(canvas);
    EXPECT_EQ(copy.getLayer(), 3);
    EXPECT_EQ(copy.getColor(), -7);
    EXPECT_EQ(copy.getMatrix(), osg::Matrixd::translate(1, 2, 3));
    iBaseWireCanvas assigned;
    assigned = canvas;
    EXPECT_EQ(assigned.getLayer(), 3);
    EXPECT_EQ(assigned.getMatrix(), osg::Matrixd::translate(1, 2, 3));
}

TEST(iBaseWireCanvas, PointTransform) {
    osg::Matrixd projective; // w = 2: every point halves
    projective.makeIdentity();
    projective(3, 3) = 2.0;
    struct Case {
        const char* what;
        osg::Matrixd m;
        osg::Vec3d in, out;
    };
    const Case cases[] = {
        {"identity", osg::Matrixd::identity(), {4, -5, 6}, {4, -5, 6}},
        {"translation", osg::Matrixd::translate(1, 2, 3), {0, 0, 0}, {1, 2, 3}},
        // Row vectors: the point is rotated by 90 degrees about z, then translated.
        {"rotation then translation",
         osg::Matrixd::rotate(pi / 2, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(10, 0, 0),
         {1, 0, 0}, {10, 1, 0}},
        {"scale", osg::Matrixd::scale(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"divided by the fourth result", projective, {2, 4, 6}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.setMatrix(c.m);
        const osg::Vec3f p = canvas.transformPoint(c.in.x(), c.in.y(), c.in.z());
        EXPECT_NEAR(p.x(), c.out.x(), 1e-6) << c.what;
        EXPECT_NEAR(p.y(), c.out.y(), 1e-6) << c.what;
        EXPECT_NEAR(p.z(), c.out.z(), 1e-6) << c.what;
    }
}

TEST(iBaseWireCanvas, TextBetweenTwoPoints) {
    struct Case {
        const char* what;
        osg::Vec3d p1, p2, normal;
        bool drawn;
        osg::Vec3d position;
        double angle;
    };
    const Case cases[] = {
        {"along x", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, true, {5, 0, 0}, 0},
        // Frame rows (0, 1, 0), (-1, 0, 0), (0, 0, 1): a quarter turn about z.
        {"along y", {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, true, {0, 5, 0}, pi / 2},
        {"diagonal, normal not unit", {1, 1, 0}, {3, 3, 0}, {0, 0, 5}, true, {2, 2, 0}, pi / 4},
        {"backwards along x", {10, 0, 0}, {0, 0, 0}, {0, 0, 1}, true, {5, 0, 0}, pi},
        {"normal parallel to p2 - p1", {0, 0, 0}, {0, 0, 10}, {0, 0, 1}, false, {}, 0},
        {"normal antiparallel", {0, 0, 0}, {10, 0, 0}, {-2, 0, 0}, false, {}, 0},
        {"p1 = p2", {3, 3, 3}, {3, 3, 3}, {0, 0, 1}, false, {}, 0},
        {"zero normal", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, false, {}, 0},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.text2p(c.p1.x(), c.p1.y(), c.p1.z(), c.p2.x(), c.p2.y(), c.p2.z(), c.normal.x(), c.normal.y(),
                      c.normal.z(), 2.5, iGeometricEntity::ALIGN_CENTER_BOTTOM, "t");
        if (!c.drawn) {
            EXPECT_TRUE(canvas.texts.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(canvas.texts.size(), 1u) << c.what;
        const RecordingCanvas::Text& t = canvas.texts[0];
        EXPECT_NEAR(t.position.x(), c.position.x(), 1e-5) << c.what;
        EXPECT_NEAR(t.position.y(), c.position.y(), 1e-5) << c.what;
        EXPECT_NEAR(t.position.z(), c.position.z(), 1e-5) << c.what;
        // An angle of pi and one of -pi are the same direction.
        EXPECT_NEAR(std::remainder(t.angle - c.angle, 2 * pi), 0.0, 1e-6) << c.what;
        EXPECT_DOUBLE_EQ(t.height, 2.5);
        EXPECT_EQ(t.alignment, iGeometricEntity::ALIGN_CENTER_BOTTOM);
        EXPECT_EQ(t.text, "t");
    }
}

} // namespace
