// The family's drawing helpers: grid lines, the tessellated polygon and the colour image of a
// field, checked on the returned objects.
#include "family/ui/mDrawingHelpers.h"

#include <osg/Geometry>
#include <osg/TriangleFunctor>

#include <gtest/gtest.h>

#include <cmath>

namespace ferrowui_drawing_helpers_test {

namespace {

// Checks the drawing helpers without a window or graphics context, by reading the vertices,
// primitive sets and pixels of the objects they return. A triangle functor adds up the area a
// polygon is split into, so coverage is compared without knowing which triangles were chosen. The
// images are built from functions that depend on x alone, so the expected colour at a pixel centre
// can be worked out by hand.
struct AreaSum {
    double area = 0.0;
    int triangles = 0;
    // Half the cross product of two edges is the triangle's area, and its z part suffices because
    // the shapes lie in the xy plane. The absolute value counts either winding, so overlapping
    // triangles raise the sum instead of cancelling out. The optional flag lets callers pass three
    // or four arguments.
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool = false) {
        area += std::fabs(((b - a) ^ (c - a)).z()) / 2.0;
        ++triangles;
    }
};

// Sums the cross products of neighbouring points; the modulo joins the last point to the first, so
// the outline need not repeat its start. The sign only tells the direction of travel and is
// dropped.
double shoelace(const osg::Vec3Array& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const osg::Vec3& a = p[i];
        const osg::Vec3& b = p[(i + 1) % p.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2.0;
}

double fieldX(double x, double, void*) { return x; }
// Right of 0.5 the value is -1, which the image builder takes as outside the field.
double outsideRightHalf(double x, double, void*) { return x > 0.5 ? -1.0 : x; }

// With three colours the middle one sits at half the range: values below it mix red with green,
// values above it green with blue.
const std::vector<osg::Vec4f> kColours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Reads four unsigned bytes, so it is valid only for RGBA images of that type; 255 becomes 1.0.
osg::Vec4f pixel(const osg::Image& image, int column, int row) {
    const unsigned char* p = image.data(column, row);
    return osg::Vec4f(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

} // namespace

TEST(FerrowUiDrawingHelpers, GridHasOneLinePerGridLineOverTheWholeExtent) {
    osg::ref_ptr<osg::Geode> geode = ferrowui::drawGrid(2, 3, 0.5, osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    auto* geometry = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    auto* vertices = static_cast<osg::Vec3Array*>(geometry->getVertexArray());
    ASSERT_EQ(vertices->size(), 14u); // (2 + 1) + (3 + 1) = 7 lines
    osg::BoundingBox box;
    for (const auto& v : *vertices)
        box.expandBy(v);
    EXPECT_FLOAT_EQ(box.xMin(), 0.0f);
    EXPECT_FLOAT_EQ(box.yMin(), 0.0f);
    EXPECT_FLOAT_EQ(box.xMax(), 1.0f); // 2 × 0.5
    EXPECT_FLOAT_EQ(box.yMax(), 1.5f); // 3 × 0.5
    auto* colours = static_cast<osg::Vec4Array*>(geometry->getColorArray());
    // A single colour serves all lines, so it is not repeated for each vertex.
    ASSERT_EQ(colours->size(), 1u);
    EXPECT_EQ((*colours)[0], osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(FerrowUiDrawingHelpers, ConcavePolygonIsCoveredByTrianglesOfItsOwnArea) {
    // An L: 3 × 1 along the bottom and 1 × 3 up the left side, area 3 + 2 = 5.
    osg::ref_ptr<osg::Vec3Array> l = new osg::Vec3Array;
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})
        l->push_back(osg::Vec3f(float(x), float(y), 0.0f));
    ASSERT_DOUBLE_EQ(shoelace(*l), 5.0);

    osg::ref_ptr<osg::Geode> geode = ferrowui::drawPolygon(l.get(), true, osg::Vec4f(0, 0, 0, 1));
    // When filled, the face comes first and the outline second; the checks below rely on that
    // order.
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    osg::TriangleFunctor<AreaSum> sum;
    geode->getDrawable(0)->accept(sum);
    // A simple polygon of six corners splits into at least 6 - 2 = 4 triangles; a tessellator may
    // use more, so only the minimum is fixed.
    EXPECT_GE(sum.triangles, 4);
    // Filling the notch as well, as a convex hull would, gives 7 instead of 5.
    EXPECT_NEAR(sum.area, 5.0, 1e-6);
    auto* loop = geode->getDrawable(1)->asGeometry();
    EXPECT_EQ(loop->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_LOOP));
    EXPECT_EQ(loop->getVertexArray()->getNumElements(), 6u);

    // Not filled: the closed outline alone, which covers nothing.
    osg::ref_ptr<osg::Geode> outline = ferrowui::drawPolygon(l.get(), false, osg::Vec4f(0, 0, 0, 1));
    ASSERT_EQ(outline->getNumDrawables(), 1u);
    osg::TriangleFunctor<AreaSum> none;
    outline->getDrawable(0)->accept(none);
    EXPECT_EQ(none.triangles, 0);
    EXPECT_EQ(outline->getDrawable(0)->asGeometry()->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_LOOP));

    osg::ref_ptr<osg::Vec3Array> two = new osg::Vec3Array(l->begin(), l->begin() + 2);
    // Two points or a null array enclose no face, and the answer is an empty geode, not a null
    // pointer.
    EXPECT_EQ(ferrowui::drawPolygon(two.get(), true, osg::Vec4f())->getNumDrawables(), 0u);
    EXPECT_EQ(ferrowui::drawPolygon(nullptr, true, osg::Vec4f())->getNumDrawables(), 0u);
}

TEST(FerrowUiDrawingHelpers, SpectrogramColoursTheFieldAndLeavesOutsidePointsTransparent) {
    // x over 0…1, y over 0…0.5: 200 columns, 100 rows.
    osg::ref_ptr<osg::Image> image = Ferrow_buildSpectrogramImage("_test.png", 200, kColours, {0.0, 1.0},
                                                                  {0.0, 0.5}, {0.0, 1.0}, {}, &fieldX, nullptr);
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image->s(), 200);
    // The rows follow from the ratio of the extents, 200 × 0.5 / 1, which keeps the pixels square.
    EXPECT_EQ(image->t(), 100);
    EXPECT_EQ(image->getFileName(), "_test.png");
    const float tolerance = 0.02f; // the outer pixel centres lie 1/400 inside the range
    for (int c = 0; c < 4; ++c) {
        // An offset of 1/400 on a ramp whose first colour change spans half the range shifts a
        // channel by 0.005, well within the tolerance.
        EXPECT_NEAR(pixel(*image, 0, 50)[c], kColours.front()[c], tolerance);
        EXPECT_NEAR(pixel(*image, 199, 50)[c], kColours.back()[c], tolerance);
    }

    // Banded to the level at or below: x = 0.7 and 0.79 both take the colour of 0.7.
    const std::vector<double> levels{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    osg::ref_ptr<osg::Image> banded = Ferrow_buildSpectrogramImage("b", 100, kColours, {0.0, 1.0}, {0.0, 1.0},
                                                                   {0.0, 1.0}, levels, &fieldX, nullptr);
    const osg::Vec4f at07 = pixel(*banded, 70, 0); // x = 0.705
    EXPECT_EQ(pixel(*banded, 78, 0), at07);        // x = 0.785
    // 0.7 lies at 40 % from the middle colour to the last: (0, 0.6, 0.4).
    EXPECT_NEAR(at07.g(), 0.6f, 0.01f);
    EXPECT_NEAR(at07.b(), 0.4f, 0.01f);
    // Pixel 81 has x = 0.815 and falls into the next band, that of 0.8.
    EXPECT_NE(pixel(*banded, 81, 0), at07);

    osg::ref_ptr<osg::Image> half = Ferrow_buildSpectrogramImage("h", 100, kColours, {0.0, 1.0}, {0.0, 1.0},
                                                                 {0.0, 1.0}, {}, &outsideRightHalf, nullptr);
    EXPECT_EQ(pixel(*half, 99, 10).a(), 0.0f);
    EXPECT_EQ(pixel(*half, 10, 10).a(), 1.0f);

    // Equal bounds: the first colour everywhere.
    osg::ref_ptr<osg::Image> flat = Ferrow_buildSpectrogramImage("f", 10, kColours, {0.0, 1.0}, {0.0, 1.0},
                                                                 {2.0, 2.0}, {}, &fieldX, nullptr);
    // With equal bounds there is no span to place a value in, so even x = 0.95 gets the first
    // colour.
    EXPECT_EQ(pixel(*flat, 9, 9), kColours.front());

    // No columns, an x range of no width and an empty colour table each give a null image.
    EXPECT_FALSE(Ferrow_buildSpectrogramImage("x", 0, kColours, {0, 1}, {0, 1}, {0, 1}, {}, &fieldX, nullptr));
    EXPECT_FALSE(Ferrow_buildSpectrogramImage("x", 10, kColours, {1, 1}, {0, 1}, {0, 1}, {}, &fieldX, nullptr));
    EXPECT_FALSE(Ferrow_buildSpectrogramImage("x", 10, {}, {0, 1}, {0, 1}, {0, 1}, {}, &fieldX, nullptr));
}

} // namespace ferrowui_drawing_helpers_test
