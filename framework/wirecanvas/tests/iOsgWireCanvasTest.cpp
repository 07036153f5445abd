// The scene canvas as nodes (no OpenGL context): the root it adds, the subtrees of each call,
// circle outlines against the circle they lie on, text alignment and what stays after the
// canvas is gone.

#include "framework/wirecanvas/iOsgWireCanvas.h"

#include "framework/scene/entities/iGeometricBuilder.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PrimitiveSet>
#include <osgText/Text>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using std::numbers::pi;

// Null for a null node, a node that is no geode, or a geode without exactly one drawable, so a
// caller asserts once on the result instead of checking each step.
osg::Geometry* geometryOf(osg::Node* node) {
    osg::Geode* geode = node ? node->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() != 1)
        return nullptr;
    return geode->getDrawable(0)->asGeometry();
}

// The geode under a transform child of the root.
osg::Geode* geodeUnder(osg::Node* node, osg::MatrixTransform** transform = nullptr) {
    // The cast gives null for a null node too. The transform is handed out before the child count
    // is checked, so it can be set even when the geode returned is null.
    auto* t = dynamic_cast<osg::MatrixTransform*>(node);
    if (transform)
        *transform = t;
    if (!t || t->getNumChildren() != 1)
        return nullptr;
    return t->getChild(0)->asGeode();
}

// The colour of -1s stands for a missing array, another array type or more than one entry. No
// expected colour has a negative component, so the comparison fails and the test goes on without a
// crash.
osg::Vec4f colourOf(const osg::Geometry* g) {
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(g->getColorArray());
    if (!colours || colours->size() != 1)
        return osg::Vec4f(-1, -1, -1, -1);
    return colours->front();
}

// Null unless the geometry has a single primitive set and that set is a list of unsigned int
// indices; a DrawArrays fails here as well.
const osg::DrawElementsUInt* indicesOf(const osg::Geometry* g) {
    if (g->getNumPrimitiveSets() != 1)
        return nullptr;
    return dynamic_cast<const osg::DrawElementsUInt*>(g->getPrimitiveSet(0));
}

// Expects the indices 0, 1, 2 and so on in order, so that vertex order is drawing order. A failed
// ASSERT leaves this helper only; the calling test runs on, already marked as failed.
void expectIndicesUpTo(const osg::Geometry* g, GLenum mode, std::size_t count) {
    const osg::DrawElementsUInt* indices = indicesOf(g);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->getMode(), mode);
    // Has to be an ASSERT: the loop below reads count entries and would run past the end of a
    // shorter list.
    ASSERT_EQ(indices->size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ((*indices)[i], i);
}

TEST(iOsgWireCanvas, NewCanvasAddsOneUnlitGroup) {
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    iOsgWireCanvas canvas(parent.get());
    EXPECT_EQ(canvas.getColor(), 0);
    EXPECT_EQ(canvas.getLayer(), 0);
    ASSERT_EQ(parent->getNumChildren(), 1u);
    osg::Group* root = parent->getChild(0)->asGroup();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, canvas.root());
    EXPECT_EQ(root->getNumChildren(), 0u);
    const osg::StateSet* state = root->getStateSet();
    ASSERT_NE(state, nullptr);
    // A mode that was never set reads back as INHERIT, so this tells lighting switched off from
    // lighting left alone. OVERRIDE makes the setting win over the state sets of the nodes below
    // the root.
    EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);

    // A null parent is refused without a crash; the canvas still draws into its own root.
    iOsgWireCanvas orphan(nullptr);
    orphan.line(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(orphan.root()->getNumChildren(), 1u);
}

TEST(iOsgWireCanvas, LinesAndPolylines) {
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    iOsgWireCanvas canvas(parent.get());
    canvas.line(0, 0, 0, 10, 0, 0);
    // Set between the two lines, so it applies to the second only. It stays in force for the
    // polylines further down.
    canvas.setMatrix(osg::Matrixd::translate(1, 2, 3));
    canvas.line(0, 0, 0, 0, 5, 0);
    osg::Group* root = canvas.root();
    ASSERT_EQ(root->getNumChildren(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The geode is a direct child of the root here, with no transform between them as there is
        // for circles and texts: the matrix goes into the vertices themselves.
        const osg::Geometry* g = geometryOf(root->getChild(i));
        ASSERT_NE(g, nullptr);
        const auto* v = dynamic_cast<const osg::Vec3Array*>(g->getVertexArray());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->size(), 2u);
        expectIndicesUpTo(g, GL_LINES, 2);
        EXPECT_EQ(colourOf(g), osg::Vec4f(0, 0, 0, 1));
        EXPECT_EQ(g->getColorArray()->getBinding(), osg::Array::BIND_OVERALL);
    }
    // The second line went through the matrix.
    const auto* v = static_cast<const osg::Vec3Array*>(geometryOf(root->getChild(1))->getVertexArray());
    // The translation by (1, 2, 3) takes (0, 0, 0) to (1, 2, 3) and (0, 5, 0) to (1, 7, 3).
    EXPECT_EQ((*v)[0], osg::Vec3f(1, 2, 3));
    EXPECT_EQ((*v)[1], osg::Vec3f(1, 7, 3));

    // Colours are the palette's own values, not 8-bit steps; an index outside 0..255 is black.
    struct Case {
        int index;
        osg::Vec4f colour;
    };
    // The comparison is exact: 0.65 stored as a byte would come back as 166/255, about 0.651, and
    // fail. The index 65536 + 13 would show the colour of entry 13 if it were cut to 8 or 16 bits
    // before the range check.
    const Case colours[] = {{13, {0.65f, 0.325f, 0.325f, 1}}, {23, {0.65f, 0.4063f, 0.325f, 1}},
                            {256, {0, 0, 0, 1}}, {-1, {0, 0, 0, 1}}, {65536 + 13, {0, 0, 0, 1}}};
    for (const Case& c : colours) {
        canvas.setColor(c.index);
        canvas.polyline({0, 1, 2}, {0, 1, 0}, {0, 0, 0});
        // Each call appends its node to the root, so the last child is the one just drawn.
        const osg::Geometry* g = geometryOf(root->getChild(root->getNumChildren() - 1));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(colourOf(g), c.colour) << c.index;
        expectIndicesUpTo(g, GL_LINE_STRIP, 3);
        const auto* pv = static_cast<const osg::Vec3Array*>(g->getVertexArray());
        // The middle point (1, 1, 0) moved by the translation (1, 2, 3) that is still set.
        EXPECT_EQ((*pv)[1], osg::Vec3f(2, 3, 3));
    }

    const unsigned before = root->getNumChildren();
    canvas.polyline({0, 1, 2}, {0, 1}, {0, 0, 0});
    EXPECT_EQ(root->getNumChildren(), before) << "vectors of different lengths draw nothing";
    // Three empty vectors have equal lengths, so they pass the length rule that refused the call
    // above.
    canvas.polyline({}, {}, {});
    ASSERT_EQ(root->getNumChildren(), before + 1) << "empty vectors add an empty geometry";
    const osg::Geometry* empty = geometryOf(root->getChild(before));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getVertexArray()->getNumElements(), 0u);
}

TEST(iOsgWireCanvas, CircleOutline) {
    struct Case {
        const char* what;
        osg::Matrixd matrix;
        double x, y, z, r;
        // The expected centre and radius are worked out by hand, so they check the result
        // independently of the matrix product below. In the scaled case the centre (1, 0, 0) goes
        // to (3, 0, 0) and the radius 0.5 to 1.5.
        osg::Vec3d centreInParent;
        double radiusInParent;
    };
    const Case cases[] = {
        {"identity", osg::Matrixd::identity(), 5, 5, 0, 2, {5, 5, 0}, 2},
        {"translated", osg::Matrixd::translate(10, 0, 1), 5, 5, 0, 2, {15, 5, 1}, 2},
        {"scaled: the radius scales with the matrix", osg::Matrixd::scale(3, 3, 3), 1, 0, 0, 0.5, {3, 0, 0}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::Group> parent = new osg::Group;
        iOsgWireCanvas canvas(parent.get());
        canvas.setColor(1);
        canvas.setMatrix(c.matrix);
        canvas.circle(c.x, c.y, c.z, c.r);
        ASSERT_EQ(canvas.root()->getNumChildren(), 1u);
        osg::MatrixTransform* transform = nullptr;
        osg::Geode* geode = geodeUnder(canvas.root()->getChild(0), &transform);
        ASSERT_NE(geode, nullptr);
        const osg::Geometry* g = geometryOf(geode);
        ASSERT_NE(g, nullptr);

        // OSG multiplies row vectors from the left, so the left factor acts first: the outline is
        // moved into place, then the canvas matrix applies. The outline's own centre is (r, r),
        // hence the shift by x - r and y - r. Scaled case: (0.5, 0.5) plus (0.5, -0.5) is (1, 0),
        // and times 3 it is (3, 0).
        const osg::Matrixd want = osg::Matrixd::translate(c.x - c.r, c.y - c.r, c.z) * c.matrix;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(transform->getMatrix()(i, j), want(i, j), 1e-12);

        // The outline lies on the circle of radius r around (r, r), closed.
        const auto* v = dynamic_cast<const osg::Vec3Array*>(g->getVertexArray());
        ASSERT_NE(v, nullptr);
        // The distance checks below would also hold for a triangle with its corners on the circle;
        // the minimum count makes the outline look round.
        ASSERT_GE(v->size(), 30u);
        for (const osg::Vec3f& p : *v) {
            // The tolerance grows with the radius because the vertices are floats, whose rounding
            // error is relative to their size.
            EXPECT_NEAR(std::hypot(p.x() - c.r, p.y() - c.r), c.r, 1e-5 * c.r);
            EXPECT_EQ(p.z(), 0.0f);
            // In the parent the point lies on the circle around the given centre.
            const osg::Vec3d q = osg::Vec3d(p) * transform->getMatrix();
            EXPECT_NEAR((q - c.centreInParent).length(), c.radiusInParent, 1e-5);
        }
        // Exact equality: the last vertex has to repeat the first, not merely come close to it.
        // The repeated vertex has its own index, so it counts in the size below.
        EXPECT_EQ(v->front(), v->back());
        // The primitive is a filled polygon; the polygon mode checked further down is what reduces
        // it to its outline.
        expectIndicesUpTo(g, GL_POLYGON, v->size());
        const auto* normals = dynamic_cast<const osg::Vec3Array*>(g->getNormalArray());
        ASSERT_NE(normals, nullptr);
        ASSERT_EQ(normals->size(), 1u);
        EXPECT_EQ(normals->front(), osg::Vec3f(0, 0, 1));
        EXPECT_EQ(colourOf(g), osg::Vec4f(1, 0, 0, 1));

        const osg::StateSet* state = g->getStateSet();
        ASSERT_NE(state, nullptr);
        const auto* mode = dynamic_cast<const osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
        ASSERT_NE(mode, nullptr);
        // Both faces are checked because a circle seen from behind, or mirrored by its matrix,
        // shows its back face and would be filled there.
        EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
        EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
        // The pair holds the attribute together with its override flags, which getAttribute alone
        // does not return.
        const osg::StateSet::RefAttributePair* pair = state->getAttributePair(osg::StateAttribute::POLYGONMODE);
        ASSERT_NE(pair, nullptr);
        // The attribute keeps the override bit (ON goes to the attribute's modes, of which a
        // polygon mode has none).
        EXPECT_TRUE(pair->second & osg::StateAttribute::OVERRIDE);
    }

    // A fresh canvas, so that a count of 0 shows neither call added a node.
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    iOsgWireCanvas canvas(parent.get());
    canvas.circle(0, 0, 0, 0);
    canvas.circle(1, 1, 0, -3);
    EXPECT_EQ(canvas.root()->getNumChildren(), 0u) << "a radius not above 0 draws nothing";
}

TEST(iOsgWireCanvas, Texts) {
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    iOsgWireCanvas canvas(parent.get());
    canvas.setColor(5);
    // For a text this matrix goes into the transform node above the geode, while the position
    // stays as given to the call.
    canvas.setMatrix(osg::Matrixd::translate(100, 0, 0));

    // The placement of a DXF TEXT of the same alignment (groups 72 and 73): 0 to 8 are left,
    // centre, right in rows bottom, middle, top; any other value the baseline at the left.
    struct Case {
        // Kept as an int so that the table can hold 9 and -1 beside the values 0 to 8. Column is
        // the value modulo 3, row the value divided by 3: 5 is column 2, row 1, so right and
        // middle.
        int alignment;
        osgText::TextBase::AlignmentType want;
    };
    const Case cases[] = {
        {0, osgText::TextBase::LEFT_BOTTOM},     {1, osgText::TextBase::CENTER_BOTTOM},
        {2, osgText::TextBase::RIGHT_BOTTOM},    {3, osgText::TextBase::LEFT_CENTER},
        {4, osgText::TextBase::CENTER_CENTER},   {5, osgText::TextBase::RIGHT_CENTER},
        {6, osgText::TextBase::LEFT_TOP},        {7, osgText::TextBase::CENTER_TOP},
        {8, osgText::TextBase::RIGHT_TOP},       {9, osgText::TextBase::LEFT_BASE_LINE},
        {-1, osgText::TextBase::LEFT_BASE_LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        canvas.text(1, 2, 3, 2.5, pi / 2, static_cast<iGeometricEntity::iAlignment>(c.alignment),
                    "\xC3\x98 20"); // "Ø 20"
        osg::MatrixTransform* transform = nullptr;
        // The texts pile up in one canvas over the loop, so the newest is the last child.
        osg::Geode* geode = geodeUnder(canvas.root()->getChild(canvas.root()->getNumChildren() - 1), &transform);
        ASSERT_NE(geode, nullptr);
        ASSERT_EQ(geode->getNumDrawables(), 1u);
        auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getAlignment(), c.want);
        EXPECT_EQ(transform->getMatrix(), osg::Matrixd::translate(100, 0, 0));
        EXPECT_EQ(text->getPosition(), osg::Vec3f(1, 2, 3)) << "the position is not transformed";
        EXPECT_FLOAT_EQ(text->getCharacterHeight(), 2.5f);
        EXPECT_EQ(text->getColor(), osg::Vec4f(0, 0, 1, 1));
        // The angle is in radians: a quarter turn about z takes the x axis to the y axis. The
        // tolerance covers the rounding of pi / 2.
        const osg::Vec3d xAxis = text->getRotation() * osg::Vec3d(1, 0, 0);
        EXPECT_NEAR(xAxis.x(), 0.0, 1e-9);
        EXPECT_NEAR(xAxis.y(), 1.0, 1e-9);
        // The UTF-8 text reads back as its four characters.
        EXPECT_EQ(text->getText().size(), 4u);
        // The first character takes two bytes in UTF-8, so the five bytes make four characters.
        // Read one byte at a time, the text would have five.
        EXPECT_EQ(text->getText().createUTF8EncodedString(), "\xC3\x98 20");
        // The label font of the application (DejaVu Sans installed as fonts/tahoma.ttf).
        ASSERT_NE(korrin::labelFont(), nullptr) << "fonts/tahoma.ttf was not found";
        // Without the assert above, two null fonts would compare equal and pass.
        EXPECT_EQ(text->getFont(), korrin::labelFont());
    }
}

TEST(iOsgWireCanvas, NodesOutliveTheCanvasAndCopiesShareTheRoot) {
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    {
        iOsgWireCanvas canvas(parent.get());
        canvas.line(0, 0, 0, 1, 0, 0);
        iOsgWireCanvas copy(canvas);
        EXPECT_EQ(copy.root(), canvas.root());
        copy.setColor(3);
        copy.circle(0, 0, 0, 1);
        EXPECT_EQ(canvas.getColor(), 0) << "the copy has its own state";
        // Starts with a root of its own, which the assignment replaces by the shared one.
        iOsgWireCanvas assigned(nullptr);
        assigned = canvas;
        EXPECT_EQ(assigned.root(), canvas.root());
        assigned.text(0, 0, 0, 1, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "a");
        // Neither copying nor assigning adds another root to the parent.
        EXPECT_EQ(parent->getNumChildren(), 1u);
    }
    ASSERT_EQ(parent->getNumChildren(), 1u);
    osg::Group* root = parent->getChild(0)->asGroup();
    ASSERT_NE(root, nullptr);
    // The line, the circle and the text, each drawn through a different canvas into the same root.
    EXPECT_EQ(root->getNumChildren(), 3u);
    // The three canvases dropped their references at the end of the block, and the raw pointer
    // here adds none.
    EXPECT_EQ(root->referenceCount(), 1) << "only the parent holds the root now";
}

} // namespace
