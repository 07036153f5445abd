// The diagram builders on the nodes they return: vertices, colours, primitives, child order,
// ticks, the frame of a base line and the resultant arrows.
#include "plugins/Virrel/results/pDiagramBuilders.h"

#include "framework/scene/document/iTransformGroup.h"

#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/TriangleFunctor>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <cmath>

namespace virrel_diagram_builders_test {

using namespace virrel;

namespace {

const ColourList kColours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

struct AreaSum {
    double area = 0.0;
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool = false) {
        area += std::fabs(((b - a) ^ (c - a)).z()) / 2.0;
    }
};

osg::Geometry* geometryOf(osg::Node* node) {
    auto* geode = node ? node->asGeode() : nullptr;
    return geode && geode->getNumDrawables() ? geode->getDrawable(0)->asGeometry() : nullptr;
}

void expectColour(const osg::Vec4f& actual, const osg::Vec4f& expected) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-5) << "component " << c;
}

} // namespace

TEST(DiagramBuilders, FilledDiagramVerticesColoursOutlineAndChildOrder) {
    const std::vector<double> p{0, 1, 2}, v{1, -2, 3};
    osg::ref_ptr<osg::Group> diagram = buildFilledDiagram(p, v, 0.5, kColours, -2, 3, diagramTickPositions(p));
    ASSERT_EQ(diagram->getNumChildren(), 3u);
    EXPECT_EQ(diagram->getStateSet()->getMode(GL_LIGHTING) & osg::StateAttribute::ON, 0u);

    // Child 1: the outline, a polygon over base forward and curve backward, drawn as lines.
    osg::Geometry* outline = geometryOf(diagram->getChild(1));
    ASSERT_NE(outline, nullptr);
    EXPECT_NE(diagram->getChild(1)->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE), nullptr);
    auto* vertices = static_cast<osg::Vec3Array*>(outline->getVertexArray());
    ASSERT_EQ(vertices->size(), 6u);
    const osg::Vec3f expected[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0.5f, 0}, {1, -1, 0}, {2, 1.5f, 0}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*vertices)[i], expected[i]) << i;
    auto* loop = dynamic_cast<osg::DrawElementsUInt*>(outline->getPrimitiveSet(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(std::vector<GLuint>(loop->begin(), loop->end()), (std::vector<GLuint>{0, 1, 2, 5, 4, 3}));

    // Colours per vertex through the range -2…3 over red, green, blue: -2 is red, 3 blue, and
    // 1 lies at 3/5 of the range, 1/5 of the way from green (1/2) to blue: (0, 0.8, 0.2).
    auto* colours = static_cast<osg::Vec4Array*>(outline->getColorArray());
    ASSERT_EQ(outline->getColorBinding(), osg::Geometry::BIND_PER_VERTEX);
    ASSERT_EQ(colours->size(), 6u);
    for (int base : {0, 3}) {
        expectColour((*colours)[base + 0], osg::Vec4f(0.0f, 0.8f, 0.2f, 1.0f));
        expectColour((*colours)[base + 1], kColours.front());
        expectColour((*colours)[base + 2], kColours.back());
    }

    // Child 0: the fill, tessellated into triangles over the regions between base and
    // curve. The curve crosses the base at 1/3 and at 1.4: areas 0.5·(1/3)·0.5 + 0.5·(2/3)·1
    // + 0.5·0.4·1 + 0.5·0.6·1.5 = 1/12 + 1/3 + 0.2 + 0.45 = 16/15.
    osg::Geometry* fill = geometryOf(diagram->getChild(0));
    ASSERT_NE(fill, nullptr);
    auto* fillVertices = static_cast<osg::Vec3Array*>(fill->getVertexArray());
    ASSERT_GE(fillVertices->size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*fillVertices)[i], expected[i]) << i;
    osg::TriangleFunctor<AreaSum> sum;
    fill->accept(sum);
    EXPECT_NEAR(sum.area, 16.0 / 15.0, 1e-5);

    // Child 2: the ticks, without depth test.
    EXPECT_EQ(diagram->getChild(2)->getStateSet()->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON, 0u);
    EXPECT_NE(geometryOf(diagram->getChild(2)), nullptr);
}

// The fill's colours are the legend's: a linear pressure from 0 at the top to 4 at the bottom
// over the range 0…4 of red, green, blue passes green at its middle, where the fill has a vertex
// pair of pure green, so the blend runs red, green, blue and never through a mix of red and
// blue. The fill covers the same area: 0.5 · 2 · (0.5 · 4) = 2.
TEST(DiagramBuilders, TheFillPassesThroughTheLegendsColours) {
    const std::vector<double> p{0, 2}, v{0, 4};
    osg::ref_ptr<osg::Group> diagram = buildFilledDiagram(p, v, 0.5, kColours, 0, 4, {});
    osg::Geometry* fill = geometryOf(diagram->getChild(0));
    ASSERT_NE(fill, nullptr);
    auto* vertices = static_cast<osg::Vec3Array*>(fill->getVertexArray());
    auto* colours = static_cast<osg::Vec4Array*>(fill->getColorArray());
    ASSERT_EQ(vertices->size(), colours->size());
    int green = 0;
    for (std::size_t i = 0; i < vertices->size(); ++i) {
        const osg::Vec3f& at = (*vertices)[i];
        const osg::Vec4f& c = (*colours)[i];
        // Every colour on the range's own scale: the value at x is 2x, its colour red→green
        // over 0…2 and green→blue over 2…4.
        const double value = 2.0 * at.x();
        const osg::Vec4f expected = value <= 2.0 ? osg::Vec4f(float(1 - value / 2), float(value / 2), 0, 1)
                                                 : osg::Vec4f(0, float(2 - value / 2), float(value / 2 - 1), 1);
        expectColour(c, expected);
        green += std::fabs(at.x() - 1.0f) < 1e-6 && c == osg::Vec4f(0, 1, 0, 1);
    }
    EXPECT_EQ(green, 2); // on the base and on the curve
    // No triangle reaches across the green station: none blends red into blue.
    ASSERT_EQ(fill->getNumPrimitiveSets(), 1u);
    auto* triangles = dynamic_cast<osg::DrawElementsUInt*>(fill->getPrimitiveSet(0));
    ASSERT_NE(triangles, nullptr);
    ASSERT_EQ(triangles->getMode(), GLenum(GL_TRIANGLES));
    for (std::size_t t = 0; t + 2 < triangles->size(); t += 3) {
        float low = 1e9f, high = -1e9f;
        for (std::size_t k = 0; k < 3; ++k) {
            low = std::min(low, (*vertices)[(*triangles)[t + k]].x());
            high = std::max(high, (*vertices)[(*triangles)[t + k]].x());
        }
        EXPECT_FALSE(low < 1.0f - 1e-6f && high > 1.0f + 1e-6f) << "triangle " << t / 3;
    }
    osg::TriangleFunctor<AreaSum> sum;
    fill->accept(sum);
    EXPECT_NEAR(sum.area, 2.0, 1e-5);
    // The outline keeps the stations alone.
    EXPECT_EQ(static_cast<osg::Vec3Array*>(geometryOf(diagram->getChild(1))->getVertexArray())->size(), 4u);
}

TEST(DiagramBuilders, FlatRangeColoursEveryVertexGreenAndBadRecordsGiveNothing) {
    osg::ref_ptr<osg::Group> diagram = buildFilledDiagram({0, 1, 2}, {1, -2, 3}, 0.5, kColours, 1.0, 1.0 + 5e-7, {});
    auto* colours = static_cast<osg::Vec4Array*>(geometryOf(diagram->getChild(1))->getColorArray());
    for (const osg::Vec4f& c : *colours)
        EXPECT_EQ(c, osg::Vec4f(0, 1, 0, 1));

    EXPECT_EQ(buildFilledDiagram({0, 1}, {1}, 1, kColours, 0, 1, {})->getNumChildren(), 0u);
    EXPECT_EQ(buildFilledDiagram({}, {}, 1, kColours, 0, 1, {})->getNumChildren(), 0u);
    DiagramRecord bad;
    bad.positions = {0, 1};
    bad.values = {1};
    DiagramRecord good;
    good.positions = {0};
    good.values = {1};
    EXPECT_EQ(buildDiagramGroup({bad, good, DiagramRecord()}, kColours, 0, 1, 1)->getNumChildren(), 1u);
}

TEST(DiagramBuilders, TicksElevenFromZeroTwoOnASharedNodeNoneForOnePosition) {
    const std::vector<double> p{0, 1, 2}, v{1, -2, 3};
    const std::vector<double> ticks = diagramTickPositions(p);
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_DOUBLE_EQ(ticks.front(), 0.0);
    EXPECT_DOUBLE_EQ(ticks[5], 1.0);
    EXPECT_DOUBLE_EQ(ticks.back(), 2.0);
    // Measured from 0, not from the first position.
    const std::vector<double> shifted = diagramTickPositions({3, 4, 5});
    EXPECT_DOUBLE_EQ(shifted.front(), 0.0);
    EXPECT_DOUBLE_EQ(shifted.back(), 2.0);

    osg::ref_ptr<osg::Geode> geode = buildDiagramTicks(p, v, ticks, 0.5);
    osg::Geometry* lines = geometryOf(geode.get());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    auto* vertices = static_cast<osg::Vec3Array*>(lines->getVertexArray());
    // Five ticks in the first interval, the tick at 1 in both, five in the second: 12 lines.
    ASSERT_EQ(vertices->size(), 24u);
    // The tick at 0.2: 1 + (-2 - 1)·0.2 = 0.4, at scale 0.5: 0.2.
    EXPECT_EQ((*vertices)[2], osg::Vec3f(0.2f, 0, 0));
    EXPECT_NEAR((*vertices)[3].y(), 0.2f, 1e-6);
    // The tick at 1 twice, both at -2·0.5 = -1.
    int atOne = 0;
    for (std::size_t i = 0; i < vertices->size(); i += 2)
        if ((*vertices)[i].x() == 1.0f) {
            ++atOne;
            EXPECT_FLOAT_EQ((*vertices)[i + 1].y(), -1.0f);
        }
    EXPECT_EQ(atOne, 2);

    EXPECT_EQ(buildDiagramTicks({0.5}, {1}, diagramTickPositions({0.5}), 1)->getNumDrawables(), 0u);
}

TEST(DiagramBuilders, FrameMatrixPutsValuesLeftOfTheBaseLineAndFlippedOnesRight) {
    struct Case {
        osg::Vec3f start, end;
        bool flipped;
        osg::Vec3d expected; // where the value +1 at position 2 lands
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, -5, 0}, false, {1, -2, 0}},  // a wall going down: positive at +x
        {{0, 0, 0}, {0, -5, 0}, true, {-1, -2, 0}},  // flipped: at -x
        {{1, 1, 0}, {4, 1, 0}, false, {3, 2, 0}},    // a line going right: positive upwards
        {{1, 1, 0}, {1.0005f, 1, 0}, false, {3, 2, 0}}, // start = end: translation only
    };
    for (const Case& c : cases) {
        DiagramRecord record;
        record.start = c.start;
        record.end = c.end;
        record.flipped = c.flipped;
        record.positions = {0, 2};
        record.values = {1, 1};
        osg::ref_ptr<osg::Group> group = buildDiagramGroup({record}, kColours, 0, 2, 1.0);
        ASSERT_EQ(group->getNumChildren(), 1u);
        auto* transform = dynamic_cast<iTransformGroup*>(group->getChild(0));
        ASSERT_NE(transform, nullptr);
        const osg::Vec3d at = osg::Vec3d(2, 1, 0) * transform->getWorldMatrix();
        EXPECT_NEAR(at.x(), c.expected.x(), 1e-6) << c.end.y() << c.flipped;
        EXPECT_NEAR(at.y(), c.expected.y(), 1e-6) << c.end.y() << c.flipped;
        EXPECT_NEAR(at.z(), 0.0, 1e-6);
    }
    const osg::Matrixd m = diagramFrameMatrix({1, 2, 3}, {0.0005, 0, 0});
    EXPECT_TRUE(m.isIdentity() == false);
    EXPECT_EQ(m, osg::Matrixd::translate(1, 2, 3));
}

TEST(DiagramBuilders, ResultantArrowsOneUnitLongTipAtPointLabelsBeyondTheTail) {
    struct Case {
        osg::Vec3d force;
        const char* label;
    };
    const osg::Vec3d point(2, -3, 0);
    for (const Case& c : {Case{{-1500, 0, 0}, "1500 Kg"}, Case{{0, 2, 0}, "2 Kg"}}) {
        osg::ref_ptr<osg::Group> arrow = buildResultantArrow(point, c.force, 1.0 / c.force.length(), 0.2);
        ASSERT_EQ(arrow->getNumChildren(), 2u);
        auto* transform = dynamic_cast<osg::MatrixTransform*>(arrow->getChild(0));
        ASSERT_NE(transform, nullptr);
        osg::Geometry* geometry = geometryOf(transform->getChild(0));
        ASSERT_NE(geometry, nullptr);
        auto* vertices = static_cast<osg::Vec3Array*>(geometry->getVertexArray());
        ASSERT_EQ(vertices->size(), 7u);
        ASSERT_EQ(geometry->getNumPrimitiveSets(), 2u);
        EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_TRIANGLES));
        EXPECT_EQ(geometry->getPrimitiveSet(1)->getMode(), GLenum(GL_QUADS));
        const osg::Matrixd& m = transform->getMatrix();
        const osg::Vec3d tip = osg::Vec3d((*vertices)[0]) * m;
        EXPECT_NEAR((tip - point).length(), 0.0001, 1e-9); // at P, lifted by 0.0001
        // The tail: the middle of the shaft's end, one unit from the tip against the force.
        const osg::Vec3d tail = (osg::Vec3d((*vertices)[5]) + osg::Vec3d((*vertices)[6])) * 0.5 * m;
        const osg::Vec3d along = tail - tip;
        EXPECT_NEAR(along.length(), 1.0, 1e-6);
        EXPECT_NEAR((along * (1.0 / along.length())) * c.force, -c.force.length(), 1e-6); // against F

        auto* labelGeode = arrow->getChild(1)->asGeode();
        ASSERT_NE(labelGeode, nullptr);
        auto* text = dynamic_cast<osgText::Text*>(labelGeode->getDrawable(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText().createUTF8EncodedString(), c.label);
        // Beyond the tail along the arrow's own direction.
        const osg::Vec3d centre(text->getPosition());
        EXPECT_GT((centre - tail) * along, 0.0);
    }
    EXPECT_EQ(resultantLabel(1234567.0), "1.23457e+06 Kg");
    EXPECT_EQ(resultantLabel(0.5), "0.5 Kg");
}

} // namespace virrel_diagram_builders_test
