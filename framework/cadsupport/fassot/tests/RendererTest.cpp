// The leader and linear-dimension renderers without a display: the scene geometry they hang
// under the object and the drawing entities they hand out.
#include "FassotTestSupport.h"

#include "framework/scene/entities/iEntityGroup.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <cmath>

using fassot_test::findRenderer;

namespace {

const osg::Vec4f red(1.f, 0.f, 0.f, 1.f);

// Any other array type, or no array at all, gives an empty list. The size check in the calling
// test then fails cleanly before an element is read.
std::vector<osg::Vec3f> verticesOf(const osg::Geometry* g) {
    auto* v = dynamic_cast<const osg::Vec3Array*>(g->getVertexArray());
    return v ? std::vector<osg::Vec3f>(v->begin(), v->end()) : std::vector<osg::Vec3f>{};
}

// Reads through the PrimitiveSet interface, so the expected lists hold whatever integer width the
// indices are stored in.
std::vector<unsigned> indicesOf(const osg::PrimitiveSet* p) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < p->getNumIndices(); ++i)
        out.push_back(p->index(i));
    return out;
}

// The tolerance covers rounding between double and float, such as 0.6 - 0.3 worked out in either
// type.
void expectNear(const osg::Vec3f& a, const osg::Vec3f& b, const char* what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-5) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-5) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-5) << what;
}

// Exposes the target so that a renderer can be pointed at an object it does not draw.
class tRetargetedQuoteRenderer : public iLinearQuoteRenderer {
public:
    using iGeometryRenderer::setGeometryGroup;
};
// As above, the using-declaration makes the setter public, here for the leader.
class tRetargetedLeaderRenderer : public iLeaderRenderer {
public:
    using iGeometryRenderer::setGeometryGroup;
};

// Registration has to precede every updateGeometry, since findRenderer can only find what an
// update has hung under the object. It runs once for the suite, and a failure there is reported
// before the tests.
class FassotRenderers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(fassot_test::registerRenderers()); }
};

} // namespace

// Runs each row through both outputs of the renderer: first the drawables after a forced update,
// then the entities. Both are compared with the same hand-made numbers, so a change to one output
// alone shows up here.
TEST_F(FassotRenderers, LinearDimensionGeometryAndEntities) {
    struct Row {
        osg::Vec3f start, end;
        double offset, textoffset, overshoot, headLength, headBase;
        bool flip;
        // Worked out by hand.
        double length;
        const char* text;
        // The second value is the head length really drawn, the smaller of headLength and half the
        // length.
        double extensionEnd, k;
    };
    // The first row has offset 0, which counts as negative, so the extension ends at -0.2. In the
    // second, half of 0.6 is less than the head of 0.5, so k is 0.3. The third starts away from
    // the origin and flips the text; its geometry must still start at 0, with the extension ending
    // at 2 + 0.25.
    const Row rows[] = {
        {{0, 0, 0}, {3, 4, 0}, 0.0, 0.1, 0.2, 0.5, 0.2, false, 5.0, "5", -0.2, 0.5},
        {{0, 0, 0}, {0.6f, 0, 0}, -1.0, 0.1, 0.2, 0.5, 0.2, false, 0.6, "0.6", -1.2, 0.3},
        {{1, 1, 0}, {3, 1, 0}, 2.0, 0.3, 0.25, 0.5, 0.4, true, 2.0, "2", 2.25, 0.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
        quote->setNormal(osg::Vec3f(0, 0, 1));
        quote->setStartPoint(r.start);
        quote->setEndPoint(r.end);
        quote->set_offset(r.offset);
        quote->set_textoffset(r.textoffset);
        quote->set_extlineoffset(r.overshoot);
        quote->set_arrowheadlength(r.headLength);
        quote->set_arrowheadbase(r.headBase);
        quote->set_charsize(0.25);
        quote->set_fliptext(r.flip);
        quote->setColor(red);
        quote->updateGeometry(true);

        auto* renderer = findRenderer<iLinearQuoteRenderer>(quote.get());
        ASSERT_NE(renderer, nullptr);
        // The object was updated once, and the renderer must hold exactly one geode for it.
        ASSERT_EQ(renderer->getNumChildren(), 1u);
        auto* geode = dynamic_cast<osg::Geode*>(renderer->getChild(0));
        ASSERT_NE(geode, nullptr);
        ASSERT_EQ(geode->getNumDrawables(), 3u);

        const osg::StateSet* state = geode->getStateSet();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON, 0u);
        EXPECT_EQ(state->getMode(GL_BLEND) & osg::StateAttribute::ON, 0u);
        // A mode that was never set reads as INHERIT, which has no ON bit and would pass the two
        // checks above. This one shows that the depth test was switched off explicitly.
        EXPECT_NE(state->getMode(GL_DEPTH_TEST), osg::StateAttribute::INHERIT);
        EXPECT_EQ(state->getRenderingHint(), int(osg::StateSet::OPAQUE_BIN));

        // The order of the drawables is fixed: text, extension lines, dimension line with heads.
        // The indices 0, 1 and 2 below rely on it.
        auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText().createUTF8EncodedString(), r.text);
        EXPECT_FLOAT_EQ(text->getCharacterHeight(), 0.25f);
        EXPECT_EQ(text->getAlignment(), osgText::Text::CENTER_BOTTOM);
        EXPECT_EQ(text->getColor(), red);
        const float L = float(r.length), o = float(r.offset), t = float(r.textoffset);
        // The gap is measured away from the line on the side the text grows to. In the third row
        // that gives 2 - 0.3 = 1.7 at x = 1.
        expectNear(text->getPosition(), osg::Vec3f(L / 2, r.flip ? o - t : o + t, 0), "text position");
        // Turning the x axis shows the reading direction without comparing quaternions, where two
        // of opposite sign stand for the same rotation.
        const osg::Vec3d turned = text->getRotation() * osg::Vec3d(1, 0, 0);
        EXPECT_NEAR(turned.x(), r.flip ? -1.0 : 1.0, 1e-9);

        auto* extension = geode->getDrawable(1)->asGeometry();
        ASSERT_NE(extension, nullptr);
        const float e = float(r.extensionEnd);
        const std::vector<osg::Vec3f> ext = verticesOf(extension);
        ASSERT_EQ(ext.size(), 4u);
        expectNear(ext[0], {0, 0, 0}, "V0");
        expectNear(ext[1], {0, e, 0}, "extension end 0");
        expectNear(ext[2], {L, 0, 0}, "V2");
        expectNear(ext[3], {L, e, 0}, "extension end L");
        ASSERT_EQ(extension->getNumPrimitiveSets(), 1u);
        EXPECT_EQ(extension->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
        EXPECT_EQ(indicesOf(extension->getPrimitiveSet(0)), (std::vector<unsigned>{0, 1, 2, 3}));
        const osg::StateSet* dashes = extension->getStateSet();
        ASSERT_NE(dashes, nullptr);
        auto* stipple = dynamic_cast<const osg::LineStipple*>(dashes->getAttribute(osg::StateAttribute::LINESTIPPLE));
        ASSERT_NE(stipple, nullptr);
        EXPECT_EQ(stipple->getFactor(), 1);
        EXPECT_EQ(stipple->getPattern(), 0x00FF);
        // Equality rather than a bit test, so losing the OVERRIDE flag fails as well.
        EXPECT_EQ(dashes->getMode(GL_LINE_STIPPLE), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

        auto* dimension = geode->getDrawable(2)->asGeometry();
        ASSERT_NE(dimension, nullptr);
        // In the second row k and L - k are both 0.3, so the bases of the two heads fall on the
        // same line.
        const float k = float(r.k), w = float(r.headBase) / 2;
        const std::vector<osg::Vec3f> v = verticesOf(dimension);
        ASSERT_EQ(v.size(), 6u);
        expectNear(v[0], {0, o, 0}, "V0");
        expectNear(v[1], {L, o, 0}, "V1");
        expectNear(v[2], {k, o - w, 0}, "V2");
        expectNear(v[3], {k, o + w, 0}, "V3");
        expectNear(v[4], {L - k, o + w, 0}, "V4");
        expectNear(v[5], {L - k, o - w, 0}, "V5");
        ASSERT_EQ(dimension->getNumPrimitiveSets(), 2u);
        EXPECT_EQ(dimension->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
        // The line and the heads share the six vertices: 0 and 1 are both the ends of the line and
        // the tips of the triangles.
        EXPECT_EQ(indicesOf(dimension->getPrimitiveSet(0)), (std::vector<unsigned>{0, 1}));
        EXPECT_EQ(dimension->getPrimitiveSet(1)->getMode(), GLenum(GL_TRIANGLES));
        EXPECT_EQ(indicesOf(dimension->getPrimitiveSet(1)), (std::vector<unsigned>{0, 2, 3, 1, 4, 5}));
        // One colour array, the object's colour, shared by both geometries.
        EXPECT_EQ(extension->getColorArray(), dimension->getColorArray());
        auto* colours = dynamic_cast<const osg::Vec4Array*>(dimension->getColorArray());
        ASSERT_NE(colours, nullptr);
        ASSERT_EQ(colours->size(), 1u);
        EXPECT_EQ((*colours)[0], red);
        EXPECT_EQ(dimension->getColorBinding(), osg::Geometry::BIND_OVERALL);

        // The list starts with one empty group, which shows that the renderer appends: the size
        // becomes 2 and the new group is at index 1.
        std::vector<iEntityGroup> groups(1);
        ASSERT_TRUE(renderer->getGeometricEntities(groups));
        ASSERT_EQ(groups.size(), 2u);
        const auto& entities = groups[1].getEntities();
        ASSERT_EQ(entities.size(), 4u);
        const std::pair<osg::Vec3f, osg::Vec3f> lines[] = {
            {{0, 0, 0}, {0, e, 0}}, {{L, 0, 0}, {L, e, 0}}, {{0, o, 0}, {L, o, 0}}};
        for (int i = 0; i < 3; ++i) {
            auto* line = dynamic_cast<iLineEntity*>(entities[i].get());
            ASSERT_NE(line, nullptr) << i;
            ASSERT_EQ(line->getVertices().size(), 2u);
            expectNear(line->getVertices()[0], lines[i].first, "line start");
            expectNear(line->getVertices()[1], lines[i].second, "line end");
        }
        auto* label = dynamic_cast<iTextEntity*>(entities[3].get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), r.text);
        EXPECT_EQ(label->getSize(), 0.25);
        EXPECT_EQ(label->getAlignment(), iGeometricEntity::ALIGN_CENTER_BOTTOM);
        // The entity's own point stays at the origin, because its matrix does all the placing. A
        // reader that ignores the matrix would put the label at the start of the dimension.
        expectNear(label->getPos(), {0, 0, 0}, "text entity point");
        const osg::Vec3d placed = osg::Vec3d(0, 0, 0) * label->getMatrix();
        expectNear(osg::Vec3f(placed), osg::Vec3f(L / 2, r.flip ? o - t : o + t, 0), "placed text");
        // Subtracting the placed origin cancels the translation, leaving the direction alone: -1
        // in x for a flipped text, 1 otherwise.
        const osg::Vec3d direction = osg::Vec3d(1, 0, 0) * label->getMatrix() - placed;
        EXPECT_NEAR(direction.x(), r.flip ? -1.0 : 1.0, 1e-9);
        for (const auto& entity : entities)
            EXPECT_EQ(entity->getColor(), red);
    }
}

// Draws the same leader plain and flipped. Everything except the label text and the y values must
// come out mirrored in x, in the drawables and in the entities alike.
TEST_F(FassotRenderers, LeaderGeometryAndEntities) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "plain");
        osg::ref_ptr<iLeader> leader = new iLeader;
        leader->set_position(osg::Vec3f(1.5f, 2.f, 0.f));
        leader->set_bleaderline(1.0);
        leader->set_hleaderline(0.5);
        leader->set_lenlandingline(0.4);
        leader->set_arrowheadlength(0.2);
        leader->set_arrowheadbase(0.1);
        leader->set_charsize(0.3);
        leader->set_flip(flip);
        leader->setColor(red);
        leader->updateGeometry(true);

        const float side = flip ? -1.f : 1.f;
        // The elbow lies at base 1 and height 0.5, and the landing adds 0.4 outwards, so the end
        // is at x = 1.4, or at -1.4 when flipped.
        const osg::Vec3f elbow(side * 1.f, 0.5f, 0.f), end(side * 1.4f, 0.5f, 0.f);

        auto* renderer = findRenderer<iLeaderRenderer>(leader.get());
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->getNumChildren(), 1u);
        auto* geode = dynamic_cast<osg::Geode*>(renderer->getChild(0));
        ASSERT_NE(geode, nullptr);
        ASSERT_EQ(geode->getNumDrawables(), 3u);
        const osg::StateSet* state = geode->getStateSet();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF);
        EXPECT_EQ(state->getMode(GL_BLEND), osg::StateAttribute::OFF);

        auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(0));
        ASSERT_NE(text, nullptr);
        // The label shows the leader's position, while the geometry stays relative to the anchor.
        // Default stream formatting drops trailing zeros, so 2.f appears as "2".
        EXPECT_EQ(text->getText().createUTF8EncodedString(), "(1.5, 2, 0)");
        // The drawn label is centred on the landing end in both cases. The text entity checked
        // further down is aligned left or right instead, so the two expectations differ on purpose
        // of the test.
        EXPECT_EQ(text->getAlignment(), osgText::Text::CENTER_BOTTOM);
        expectNear(text->getPosition(), end, "label at the landing end");

        // The arrow runs from the elbow to the anchor: its points span both.
        auto* arrow = geode->getDrawable(1)->asGeometry();
        ASSERT_NE(arrow, nullptr);
        // Comparing the box leaves open how the arrow is put together, yet still shows that no
        // part reaches beyond the anchor and the elbow. Flipped, it spans x from -1 to 0.
        const osg::BoundingBox box = arrow->computeBoundingBox();
        EXPECT_NEAR(box.xMin(), std::min(0.f, elbow.x()), 1e-5);
        EXPECT_NEAR(box.xMax(), std::max(0.f, elbow.x()), 1e-5);
        EXPECT_NEAR(box.yMin(), 0.0, 1e-5);
        EXPECT_NEAR(box.yMax(), 0.5, 1e-5);

        auto* landing = geode->getDrawable(2)->asGeometry();
        ASSERT_NE(landing, nullptr);
        const std::vector<osg::Vec3f> v = verticesOf(landing);
        ASSERT_EQ(v.size(), 2u);
        expectNear(v[0], elbow, "landing start");
        expectNear(v[1], end, "landing end");
        // The landing line reuses the elbow as its first vertex, so the arrow and the line join
        // without a gap.
        EXPECT_EQ(indicesOf(landing->getPrimitiveSet(0)), (std::vector<unsigned>{0, 1}));

        std::vector<iEntityGroup> groups;
        ASSERT_TRUE(renderer->getGeometricEntities(groups));
        ASSERT_EQ(groups.size(), 1u);
        const auto& entities = groups[0].getEntities();
        ASSERT_EQ(entities.size(), 3u);
        auto* first = dynamic_cast<iLineEntity*>(entities[0].get());
        auto* second = dynamic_cast<iLineEntity*>(entities[1].get());
        auto* label = dynamic_cast<iTextEntity*>(entities[2].get());
        ASSERT_TRUE(first && second && label);
        // As an entity the arrow is only its shaft, running from the anchor to the elbow. With two
        // lines and a label in the group, there is no entity for the head.
        expectNear(first->getVertices()[0], {0, 0, 0}, "anchor");
        expectNear(first->getVertices()[1], elbow, "elbow");
        expectNear(second->getVertices()[0], elbow, "elbow");
        expectNear(second->getVertices()[1], end, "end");
        EXPECT_EQ(label->getText(), "(1.5, 2, 0)");
        expectNear(label->getPos(), end, "label");
        EXPECT_EQ(label->getSize(), 0.3);
        // The label grows away from the leader: to the right of the landing end normally, to the
        // left when flipped.
        EXPECT_EQ(label->getAlignment(),
                  flip ? iGeometricEntity::ALIGN_RIGHT_BOTTOM : iGeometricEntity::ALIGN_LEFT_BOTTOM);
        for (const auto& entity : entities)
            EXPECT_EQ(entity->getColor(), red);
    }
}

// Covers a renderer with no target set and each renderer pointed at the other's object. All three
// calls must return false and leave the list as it was.
TEST_F(FassotRenderers, OtherTargetsGiveNothing) {
    osg::ref_ptr<iLeader> leader = new iLeader;
    osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
    osg::ref_ptr<tRetargetedQuoteRenderer> quoteRenderer = new tRetargetedQuoteRenderer;
    osg::ref_ptr<tRetargetedLeaderRenderer> leaderRenderer = new tRetargetedLeaderRenderer;
    // Two empty groups go in, so both a group added to the list and an entity put into an existing
    // one would change the totals checked at the end.
    std::vector<iEntityGroup> groups(2);
    EXPECT_FALSE(quoteRenderer->getGeometricEntities(groups));
    quoteRenderer->setGeometryGroup(leader.get());
    leaderRenderer->setGeometryGroup(quote.get());
    EXPECT_FALSE(quoteRenderer->getGeometricEntities(groups));
    EXPECT_FALSE(leaderRenderer->getGeometricEntities(groups));
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].getSize() + groups[1].getSize(), 0u);
}

// Objects find their renderers by class name, so the names must create the right class. The base
// class recorded in the registry is checked too.
TEST_F(FassotRenderers, RegistrationAndNames) {
    for (const char* name : {"iLeaderRenderer", "iLinearQuoteRenderer"}) {
        osg::ref_ptr<iGeometryRenderer> renderer = Kestrum::create<iGeometryRenderer>(name);
        ASSERT_NE(renderer, nullptr) << name;
        EXPECT_STREQ(renderer->className(), name);
        EXPECT_STREQ(renderer->libraryName(), "Korrin");
        std::string parent;
        EXPECT_TRUE(Kestrum::getParentClassName(name, parent));
        EXPECT_EQ(parent, "iGeometryRenderer");
    }
}
