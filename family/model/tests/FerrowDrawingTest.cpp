// The family's drawing functions, checked on the returned objects: the grid's lines and the
// field image's colours and transparency.
#include "family/model/mFerrowDrawing.h"

#include <osg/Geometry>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

double drawingFieldX(double x, double, void*) {
    return x;
}
double drawingOutsideUpperHalf(double x, double y, void*) {
    return y > 0.5 ? -1.0 : x;
}

osg::Vec4f drawingPixel(const osg::Image& image, int column, int row) {
    const unsigned char* p = image.data(column, row);
    return osg::Vec4f(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

} // namespace

TEST(FerrowDrawing, GridOfTwoByThreeStepsHasSevenLinesOverThreeByFourAndAHalf) {
    const osg::Vec4f colour(0.2f, 0.4f, 0.6f, 1.0f);
    osg::ref_ptr<osg::Geode> geode = ferrow::drawGrid(2, 3, 1.5, colour);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    auto* vertices = static_cast<osg::Vec3Array*>(geometry->getVertexArray());
    ASSERT_EQ(vertices->size(), 2u * 7u); // (2 + 1) vertical and (3 + 1) horizontal lines

    // Each line as its end points; the vertical ones at x = 0, 1.5, 3 from y = 0 to 4.5, the
    // horizontal ones at y = 0, 1.5, 3, 4.5 from x = 0 to 3.
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> lines;
    for (std::size_t i = 0; i < vertices->size(); i += 2) {
        auto a = std::make_pair((*vertices)[i].x(), (*vertices)[i].y());
        auto b = std::make_pair((*vertices)[i + 1].x(), (*vertices)[i + 1].y());
        lines.insert({std::min(a, b), std::max(a, b)});
    }
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> expected;
    for (float x : {0.0f, 1.5f, 3.0f})
        expected.insert({{x, 0.0f}, {x, 4.5f}});
    for (float y : {0.0f, 1.5f, 3.0f, 4.5f})
        expected.insert({{0.0f, y}, {3.0f, y}});
    EXPECT_EQ(lines, expected);

    auto* colours = static_cast<osg::Vec4Array*>(geometry->getColorArray());
    ASSERT_EQ(colours->size(), 1u);
    EXPECT_EQ((*colours)[0], colour);
}

TEST(FerrowDrawing, FieldImageRunsFromTheFirstColourToTheLastAndLeavesOutsideTransparent) {
    // Five colours: one colour step is a quarter of the value range.
    const std::vector<osg::Vec4f> colours{
        {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
    osg::ref_ptr<osg::Image> image = Ferrow_buildSpectrogramImage(
        "_mspectrogram.png", 400, colours, {0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}, {}, &drawingFieldX, nullptr);
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image->s(), 400); // a square range: size × size
    EXPECT_EQ(image->t(), 400);
    for (int row : {0, 200, 399}) {
        const osg::Vec4f left = drawingPixel(*image, 0, row);
        const osg::Vec4f right = drawingPixel(*image, 399, row);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(left[c], colours.front()[c], 0.25f) << "row " << row;
            EXPECT_NEAR(right[c], colours.back()[c], 0.25f) << "row " << row;
        }
        // The pixel centres lie half a pixel inside: x = 1/800 and 799/800.
        EXPECT_NEAR(left.g(), 4.0f / 800.0f, 1.0f / 255.0f + 1e-4f);
        EXPECT_NEAR(right.g(), 4.0f / 800.0f, 1.0f / 255.0f + 1e-4f);
    }

    osg::ref_ptr<osg::Image> half = Ferrow_buildSpectrogramImage(
        "h", 40, colours, {0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}, {}, &drawingOutsideUpperHalf, nullptr);
    ASSERT_TRUE(half.valid());
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; column += 13)
            EXPECT_EQ(drawingPixel(*half, column, row).a(), row >= 20 ? 0.0f : 1.0f) << row << ", " << column;
}
