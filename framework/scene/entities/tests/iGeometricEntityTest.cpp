// Drawing entities: bounds, normals, outlines, positions, dimension texts and the copies
// (cloneEntity keeps the kind, clone() does not).

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <gtest/gtest.h>

#include <osg/Group>

#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <numbers>

namespace {

using std::numbers::pi;

using Entity = osg::ref_ptr<iGeometricEntity>;

// The tolerance applies to each component. The default is wide enough for float coordinates after
// a transform.
void expectNear3(const osg::Vec3f& got, const osg::Vec3f& want, double tol = 1e-5) {
    EXPECT_NEAR(got.x(), want.x(), tol);
    EXPECT_NEAR(got.y(), want.y(), tol);
    EXPECT_NEAR(got.z(), want.z(), tol);
}

// A tolerance of 0 asks for equal elements and is used where a matrix must have been copied.
// Products with an inverse need the small default.
void expectMatrixNear(const osg::Matrixd& got, const osg::Matrixd& want, double tol = 1e-12) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tol) << r << ',' << c;
}

// --- Bounds ---------------------------------------------------------------------------------

TEST(iGeometricEntity, BoundsTable) {
    // Floats of this size are 1024 apart and 9e9 lies halfway between two of them, so it rounds to
    // the one with the even mantissa, 512 lower.
    const float far = 9e9f; // 8999999488 as a float
    ASSERT_EQ(far, 8999999488.0f);
    struct Case {
        const char* what; // source of the expected box
        // Each row builds its own entity and returns the result of getBounds, so entities and
        // groups go through the same checks.
        std::function<bool(osg::Vec3f&, osg::Vec3f&)> bounds;
        bool ok;
        osg::Vec3f min, max;
    };
    // A default osg::Matrixd is the identity, so in the rows that use it the box comes from the
    // entity and its own matrix alone.
    const osg::Matrixd identity;
    const Case cases[] = {
        {"generic entity without vertices: false and zeros",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) { return Entity(new iGeometricEntity)->getBounds(lo, hi, identity); },
         false, {0, 0, 0}, {0, 0, 0}},
        {"dimension (0,0,0)-(2,0,0), size 1, offset 0.1: y from -(0.1 + 0.05) to 0 + max(1.1, 0.05)",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             // The upper side is size plus offset, 1 + 0.1 = 1.1, above the measured points; x
             // stays between the two points.
             return Entity(new iQuoteEntity({0, 0, 0}, {2, 0, 0}, 1.0, 0.1, "", iGeometricEntity::ALIGN_LEFT_BOTTOM))
                 ->getBounds(lo, hi, identity);
         },
         true, {0, -0.15f, 0}, {2, 1.1f, 0}},
        {"text \"abc\", size 2: three bytes x 2 wide, 2 high",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             // The box starts at the text's position although the alignment is centred: 3 bytes
             // times 2 is 6, from x = 0 to 6. Because bytes are counted, a character of several
             // bytes in UTF-8 widens the box by several steps.
             return Entity(new iTextEntity("abc", {0, 0, 0}, 2.0, iGeometricEntity::ALIGN_CENTER_CENTER))
                 ->getBounds(lo, hi, identity);
         },
         true, {0, 0, 0}, {6, 2, 0}},
        {"circle r = 2 at its origin under translate(5,1,0): centre +- r",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             Entity c = new iCircleEntity({0, 0, 0}, 2.0, 8);
             c->setMatrix(osg::Matrixd::translate(5, 1, 0));
             return c->getBounds(lo, hi, identity);
         },
         true, {3, -1, 0}, {7, 3, 0}},
        {"line: the box of its two points",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) { return Entity(new iLineEntity({1, 2, 3}, {-1, 5, 0}))->getBounds(lo, hi, identity); },
         true, {-1, 2, 0}, {1, 5, 3}},
        {"triangle under scale 2 and then m = translate(1,0,0) (matrix first, then m)",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             // The point (1,0,0) goes to (2,0,0) and then to (3,0,0). In the other order it would
             // end at x = 4 and the lower corner at x = 2, so the row fixes the order.
             Entity t = new iTriangleEntity({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
             t->setMatrix(osg::Matrixd::scale(2, 2, 2));
             return t->getBounds(lo, hi, osg::Matrixd::translate(1, 0, 0));
         },
         true, {1, 0, 0}, {3, 2, 0}},
        {"group of entities without vertices: true with the start values",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             // A group with members returns true even if none of them has a box. The result is
             // then inverted, with the minimum above the maximum, so true alone does not mean a
             // usable box.
             iEntityGroup g;
             g.pushEntity(new iGeometricEntity);
             g.pushEntity(new iPolygonEntity);
             return g.getBounds(lo, hi, identity);
         },
         true, {far, far, far}, {-far, -far, -far}},
        {"empty group: false and zeros",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) { return iEntityGroup().getBounds(lo, hi, identity); }, false, {0, 0, 0},
         {0, 0, 0}},
        {"group: the union of a line, a text and an empty polygon, under m",
         [&](osg::Vec3f& lo, osg::Vec3f& hi) {
             // The text covers (3,-1,0) to (5,0,0) and the line the unit cube, so their union is
             // (0,-1,0) to (5,1,1). The empty polygon must not pull in the start values, and m
             // then raises z by 10.
             iEntityGroup g;
             g.pushEntity(new iLineEntity({0, 0, 0}, {1, 1, 1}));
             g.pushEntity(new iPolygonEntity);
             g.pushEntity(new iTextEntity("ab", {3, -1, 0}, 1.0, iGeometricEntity::ALIGN_LEFT_BOTTOM));
             return g.getBounds(lo, hi, osg::Matrixd::translate(0, 0, 10));
         },
         true, {0, -1, 10}, {5, 1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preset to 5 so that a false result has to write the zeros itself.
        osg::Vec3f lo(5, 5, 5), hi(5, 5, 5);
        EXPECT_EQ(c.bounds(lo, hi), c.ok);
        expectNear3(lo, c.min, 1e-6);
        expectNear3(hi, c.max, 1e-6);
    }
}

// Entities read from a damaged file may lack the vertices of their kind: never out of range.
TEST(iGeometricEntity, KindsWithoutTheirVerticesAreSafe) {
    osg::Vec3f lo, hi;
    osg::ref_ptr<iLineEntity> line = new iLineEntity;
    line->getVertices().clear();
    EXPECT_FALSE(line->getBounds(lo, hi, osg::Matrixd()));
    EXPECT_EQ(line->getP2(), osg::Vec3f());
    // Setting the second point on an emptied line must first restore both vertices.
    line->setP2({1, 2, 3});
    ASSERT_EQ(line->getVertices().size(), 2u);
    EXPECT_EQ(line->getP2(), osg::Vec3f(1, 2, 3));

    osg::ref_ptr<iQuoteEntity> quote = new iQuoteEntity;
    quote->getVertices().resize(1);
    // One remaining point still gives a box, while the emptied line above gives none.
    EXPECT_TRUE(quote->getBounds(lo, hi, osg::Matrixd())); // the point it has
    EXPECT_EQ(quote->getFullText(), "0");

    for (iGeometricEntity* e : {static_cast<iGeometricEntity*>(new iCircleEntity), static_cast<iGeometricEntity*>(new iTextEntity)}) {
        // Takes ownership of the raw pointer, so the entity is released at the end of the pass.
        Entity hold = e;
        e->getVertices().clear();
        EXPECT_FALSE(e->getBounds(lo, hi, osg::Matrixd()));
        Entity copy = iEntityGroup::cloneEntity(e, osg::Matrixd());
        ASSERT_TRUE(copy.valid());
        // The copy is built as its kind, which has one position vertex, even though the source has
        // lost its own.
        EXPECT_EQ(copy->getVertices().size(), 1u);
    }
}

// --- Normal, outline, transform -------------------------------------------------------------

TEST(iGeometricEntity, NormalFollowsTheMatrix) {
    const std::vector<osg::Vec3f> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; // counter-clockwise: +z
    struct Case {
        const char* what;
        osg::Matrixd matrix;
        osg::Vec3f normal;
    };
    const Case cases[] = {
        {"identity", osg::Matrixd(), {0, 0, 1}},
        // Right-hand rule: a quarter turn about +x takes +z to -y.
        {"quarter turn about x", osg::Matrixd::rotate(pi / 2, osg::X_AXIS), {0, -1, 0}},
        {"half turn about y", osg::Matrixd::rotate(pi, osg::Y_AXIS), {0, 0, -1}},
        {"scale 2: turned, not normalised again", osg::Matrixd::scale(2, 2, 2), {0, 0, 2}},
        {"translation does not move a normal", osg::Matrixd::translate(4, 5, 6), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<iQuadEntity> quad = new iQuadEntity(square);
        quad->setMatrix(c.matrix);
        // The normal is turned by the entity's matrix but ignores its translation. Under scale 2
        // it comes out with length 2, so a caller that needs a unit vector has to normalise it.
        expectNear3(quad->getNormal(), c.normal);
    }
    EXPECT_EQ(Entity(new iGeometricEntity)->getNormal(), osg::Vec3f(0, 0, 0));
}

TEST(iGeometricEntity, DefaultCircleOutline) {
    osg::ref_ptr<iCircleEntity> circle = new iCircleEntity;
    EXPECT_EQ(circle->getRadius(), 1.0);
    EXPECT_EQ(circle->getSegments(), 8);
    const std::vector<osg::Vec3f> outline = circle->getGeometry(osg::Matrixd());
    ASSERT_EQ(outline.size(), 10u);
    // Nine angles for 8 segments, since i = 8 is the full turn that repeats the start. The tenth
    // point is the closing copy, compared exactly below.
    for (std::size_t i = 0; i < 9; ++i) {
        const double t = i * pi / 4; // 0, pi/4, ... 2pi around the entity's origin
        expectNear3(outline[i], osg::Vec3f(std::cos(t), std::sin(t), 0), 1e-6);
    }
    EXPECT_EQ(outline[9], outline[0]);

    // 30 segments of radius 2 under a translation and then m.
    osg::ref_ptr<iCircleEntity> big = new iCircleEntity({0, 0, 0}, 2.0, 30);
    big->setMatrix(osg::Matrixd::translate(1, 0, 0));
    // The entity's matrix comes first and m second, so the centre lies at (1,0,3). The distance
    // check then holds for all 32 points, which are 30 segments and 2 further points.
    const std::vector<osg::Vec3f> moved = big->getGeometry(osg::Matrixd::translate(0, 0, 3));
    ASSERT_EQ(moved.size(), 32u);
    for (const osg::Vec3f& p : moved) {
        EXPECT_NEAR((p - osg::Vec3f(1, 0, 3)).length(), 2.0, 1e-5);
        EXPECT_NEAR(p.z(), 3.0, 1e-6);
    }
    // No outline for a radius that is not above 0.
    big->setRadius(0);
    EXPECT_TRUE(big->getGeometry(osg::Matrixd()).empty());
}

TEST(iGeometricEntity, GeometryAndTransformOfVertexLists) {
    osg::ref_ptr<iPolygonEntity> polygon = new iPolygonEntity({{1, 0, 0}, {0, 2, 0}});
    polygon->setMatrix(osg::Matrixd::scale(3, 3, 3));
    // Scaled first and then moved: (1,0,0) becomes (3,0,0) and then (3,0,1). In the other order z
    // would be 3.
    const std::vector<osg::Vec3f> g = polygon->getGeometry(osg::Matrixd::translate(0, 0, 1));
    ASSERT_EQ(g.size(), 2u);
    expectNear3(g[0], {3, 0, 1});
    expectNear3(g[1], {0, 6, 1});

    // This writes into the vertices, while getGeometry returned transformed points without storing
    // them. The vertex (1,0,0) becomes (2,1,1), and the scale in the matrix is not applied to it.
    polygon->applyTransform(osg::Matrixd::translate(1, 1, 1));
    EXPECT_EQ(polygon->getVertices()[0], osg::Vec3f(2, 1, 1));
    EXPECT_EQ(polygon->getVertices()[1], osg::Vec3f(1, 3, 1));
    expectMatrixNear(polygon->getMatrix(), osg::Matrixd::scale(3, 3, 3)); // unchanged
    EXPECT_TRUE(Entity(new iGeometricEntity)->getGeometry(osg::Matrixd()).empty());
}

TEST(iGeometricEntity, CircleSetPosMovesVertexAndMatrix) {
    osg::ref_ptr<iCircleEntity> circle = new iCircleEntity({0, 0, 0}, 1.5, 8);
    circle->setMatrix(osg::Matrixd::rotate(0.7, osg::Z_AXIS) * osg::Matrixd::translate(9, 9, 9));
    // The position is held twice, in the vertex and in the translation of the matrix, and both
    // must change together. The old translation (9,9,9) is replaced, not added to.
    circle->setPos({2, -3, 4});
    EXPECT_EQ(circle->getPos(), osg::Vec3f(2, -3, 4));
    EXPECT_EQ(circle->getVertices()[0], osg::Vec3f(2, -3, 4));
    const osg::Matrixd m = circle->getMatrix();
    EXPECT_EQ(m.getTrans(), osg::Vec3d(2, -3, 4));
    // The stored inverse has to follow a change made through setPos too, not just through
    // setMatrix.
    expectMatrixNear(m * circle->getInverseMatrix(), osg::Matrixd(), 1e-12);
    // The rotation stays.
    expectMatrixNear(osg::Matrixd(m.getRotate()), osg::Matrixd::rotate(0.7, osg::Z_AXIS), 1e-12);
}

TEST(iGeometricEntity, SetMatrixKeepsTheInverse) {
    Entity e = new iPointEntity({1, 2, 3});
    // An uneven scale, a rotation and a translation together, so that an inverse which handled
    // only one of them would fail.
    const osg::Matrixd m = osg::Matrixd::scale(2, 4, 8) * osg::Matrixd::rotate(0.3, osg::Y_AXIS) *
                           osg::Matrixd::translate(-1, 5, 2);
    e->setMatrix(m);
    expectMatrixNear(e->getMatrix(), m, 0);
    expectMatrixNear(e->getMatrix() * e->getInverseMatrix(), osg::Matrixd(), 1e-12);
}

TEST(iGeometricEntity, DimensionFullText) {
    struct Case {
        const char* what;
        std::string text;
        osg::Vec3f p1, p2;
        std::string full;
    };
    // The separator appears only when there is a text. The number has six significant digits, and
    // from a million upwards it changes to exponent form. In the third row the differences are
    // (3,4,0), so the distance is 5.
    const Case cases[] = {
        {"empty text: the distance alone", "", {0, 0, 0}, {2, 0, 0}, "2"},
        {"text and distance", "L", {0, 0, 0}, {2, 0, 0}, "L - 2"},
        {"a 3-4-5 triangle", "H", {1, 1, 0}, {4, 5, 0}, "H - 5"},
        {"six significant digits", "", {0, 0, 0}, {1.23456789f, 0, 0}, "1.23457"},
        {"large distance in exponent form", "d", {0, 0, 0}, {0, 0, 1234567.0f}, "d - 1.23457e+06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<iQuoteEntity> q = new iQuoteEntity(c.p1, c.p2, 1.0, 0.1, c.text, iGeometricEntity::ALIGN_LEFT_BOTTOM);
        EXPECT_EQ(q->getFullText(), c.full);
    }
}

// --- Copies ---------------------------------------------------------------------------------

// One entity of every type, with fields that differ from the defaults.
Entity makeOfType(int type) {
    const std::vector<osg::Vec3f> three = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    // The numbers are the type values that getType() returns. Numbers without a case of their own
    // go to the base class with the type forced in, which yields entities that cloneEntity must
    // reject.
    switch (type) {
    case 1: return new iTriangleEntity(three);
    case 2: return new iQuadEntity({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    case 3: return new iPolygonEntity(three);
    case 4: return new iPointEntity({4, 5, 6});
    case 5: return new iLineEntity({1, 2, 3}, {4, 5, 6});
    case 6: return new iCircleEntity({1, 1, 0}, 2.5, 30);
    case 7: return new iTextEntity("Quota", {2, 3, 0}, 0.35, iGeometricEntity::ALIGN_RIGHT_TOP);
    case 8: return new iQuoteEntity({0, 0, 0}, {3, 4, 0}, 0.5, 0.25, "B", iGeometricEntity::ALIGN_CENTER_CENTER);
    case 9: return new iPolyLineEntity(three);
    default: return new iGeometricEntity(static_cast<iGeometricEntity::iGeometryRendererType>(type), three);
    }
}

TEST(iEntityGroup, CloneEntityTable) {
    struct Case {
        int type;
        const char* className; // nullptr: no copy
    };
    // Type 9 is a real kind, the polyline, and still gets no copy; 0, 10 and -1 are the generic
    // entity and values outside the list.
    const Case cases[] = {{1, "iTriangleEntity"}, {2, "iQuadEntity"},  {3, "iPolygonEntity"}, {4, "iPointEntity"},
                          {5, "iLineEntity"},     {6, "iCircleEntity"}, {7, "iTextEntity"},   {8, "iQuoteEntity"},
                          {0, nullptr},           {9, nullptr},        {10, nullptr},         {-1, nullptr}};
    const osg::Matrixd placement = osg::Matrixd::rotate(0.5, osg::Z_AXIS) * osg::Matrixd::translate(1, 2, 3);
    // m is written into the copy's vertices, while the placement is carried over as the matrix.
    // The circle's vertex (1,1,0) becomes (11,1,0) and then (11,2,0). Different matrices for the
    // two show whether one was used in place of the other.
    const osg::Matrixd m = osg::Matrixd::translate(10, 0, 0) * osg::Matrixd::scale(1, 2, 1);
    const osg::Vec4f colour(0.1f, 0.2f, 0.3f, 0.4f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Entity source = makeOfType(c.type);
        source->setMatrix(placement);
        source->setColor(colour);
        // Hidden on purpose: cloneEntity does not carry this over, unlike clone() in the next
        // test.
        source->setVisible(0);
        Entity copy = iEntityGroup::cloneEntity(source.get(), m);
        if (!c.className) {
            EXPECT_FALSE(copy.valid());
            continue;
        }
        ASSERT_TRUE(copy.valid());
        EXPECT_STREQ(copy->getClassName(), c.className);
        EXPECT_EQ(copy->getType(), c.type);
        ASSERT_EQ(copy->getVertices().size(), source->getVertices().size());
        for (std::size_t i = 0; i < copy->getVertices().size(); ++i)
            expectNear3(copy->getVertices()[i], source->getVertices()[i] * m);
        expectMatrixNear(copy->getMatrix(), placement, 0);
        // Exact, because the inverse of the same matrix is computed in the same way on both sides.
        expectMatrixNear(copy->getInverseMatrix(), osg::Matrixd::inverse(placement), 0);
        EXPECT_EQ(copy->getColor(), colour);
        EXPECT_TRUE(copy->getVisible()) << "a copy is always visible";
        EXPECT_NE(copy->getUniqueId(), source->getUniqueId());
        if (auto* circle = dynamic_cast<iCircleEntity*>(copy.get())) {
            // The radius stays 2.5 although m scales y by 2: m affects the vertices, not the
            // sizes. The same holds for the text and dimension sizes below.
            EXPECT_EQ(circle->getRadius(), 2.5);
            EXPECT_EQ(circle->getSegments(), 8) << "a circle of 30 segments comes back with 8";
        }
        if (auto* text = dynamic_cast<iTextEntity*>(copy.get())) {
            EXPECT_EQ(text->getText(), "Quota");
            EXPECT_EQ(text->getSize(), 0.35);
            EXPECT_EQ(text->getAlignment(), iGeometricEntity::ALIGN_RIGHT_TOP);
        }
        if (auto* quote = dynamic_cast<iQuoteEntity*>(copy.get())) {
            EXPECT_EQ(quote->getText(), "B");
            EXPECT_EQ(quote->getSize(), 0.5);
            EXPECT_EQ(quote->getOffset(), 0.25);
            EXPECT_EQ(quote->getAlignment(), iGeometricEntity::ALIGN_CENTER_CENTER);
        }
    }
    EXPECT_EQ(iEntityGroup::cloneEntity(nullptr, m), nullptr);
}

TEST(iGeometricEntity, CloneGivesAPlainEntity) {
    osg::ref_ptr<iQuoteEntity> quote = new iQuoteEntity({0, 0, 0}, {3, 4, 0}, 0.5, 0.25, "B", iGeometricEntity::ALIGN_CENTER_TOP);
    quote->setColor({1, 0, 0, 1});
    quote->setMatrix(osg::Matrixd::translate(1, 2, 3));
    quote->setVisible(0);
    // The copy made through OpenSceneGraph keeps colour, matrix, visibility and the type number,
    // but the object is of the base class. Text, size, offset and alignment of the dimension have
    // no place in it.
    osg::ref_ptr<osg::Object> object = quote->clone(osg::CopyOp::DEEP_COPY_ALL);
    auto* plain = dynamic_cast<iGeometricEntity*>(object.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<iQuoteEntity*>(object.get()), nullptr) << "the copy is not a dimension";
    EXPECT_STREQ(plain->getClassName(), "iGeometricEntity");
    EXPECT_STREQ(object->className(), "iGeometricEntity");
    EXPECT_STREQ(object->libraryName(), "Korrin");
    EXPECT_STREQ(quote->className(), "iGeometricEntity") << "every kind is an iGeometricEntity to OpenSceneGraph";
    // The type number still says dimension here, so it must not be taken as proof that a cast to
    // iQuoteEntity will succeed.
    EXPECT_EQ(plain->getType(), iGeometricEntity::QUOTE_ENTITY);
    EXPECT_EQ(plain->getVertices(), quote->getVertices());
    EXPECT_EQ(plain->getColor(), quote->getColor());
    expectMatrixNear(plain->getMatrix(), quote->getMatrix(), 0);
    expectMatrixNear(plain->getInverseMatrix(), quote->getInverseMatrix(), 0);
    EXPECT_FALSE(plain->getVisible());
    EXPECT_NE(plain->getUniqueId(), quote->getUniqueId()) << "a fresh registry part";
    // Sameness goes by the base class and not by the type number, so a dimension and its plain
    // copy match in both directions.
    EXPECT_TRUE(quote->isSameKindAs(plain));
    EXPECT_TRUE(plain->isSameKindAs(quote.get()));

    // cloneType gives a fresh default entity: neither the type number nor the vertices come from
    // the source.
    osg::ref_ptr<osg::Object> fresh = quote->cloneType();
    auto* generic = dynamic_cast<iGeometricEntity*>(fresh.get());
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->getType(), iGeometricEntity::GENERIC_ENTITY);
    EXPECT_TRUE(generic->getVertices().empty());
    osg::ref_ptr<osg::Object> other = new osg::Group;
    EXPECT_FALSE(quote->isSameKindAs(other.get()));
}

TEST(iGeometricEntity, KindCopyAndMoveConstructors) {
    osg::ref_ptr<iTextEntity> text = new iTextEntity("moved text", {1, 2, 3}, 2.0, iGeometricEntity::ALIGN_LEFT_TOP);
    text->setColor({0, 1, 0, 1});
    osg::ref_ptr<iTextEntity> copy = new iTextEntity(*text);
    EXPECT_EQ(copy->getText(), "moved text");
    EXPECT_EQ(copy->getColor(), text->getColor());
    // The source object stays alive through its pointer, but its text may have been taken, so
    // nothing reads it after this line.
    osg::ref_ptr<iTextEntity> moved = new iTextEntity(std::move(*text));
    EXPECT_EQ(moved->getText(), "moved text");
    EXPECT_EQ(moved->getPos(), osg::Vec3f(1, 2, 3));
    EXPECT_EQ(moved->getSize(), 2.0);
    EXPECT_EQ(moved->getAlignment(), iGeometricEntity::ALIGN_LEFT_TOP);

    osg::ref_ptr<iCircleEntity> circle = new iCircleEntity({1, 0, 0}, 3.0, 30);
    // The copy constructor keeps the 30 segments that cloneEntity turns into 8, so the two ways of
    // copying are not interchangeable for circles.
    osg::ref_ptr<iCircleEntity> circleCopy = new iCircleEntity(*circle);
    EXPECT_EQ(circleCopy->getSegments(), 30) << "a kind's own copy keeps its fields";
    EXPECT_EQ(circleCopy->getRadius(), 3.0);

    osg::ref_ptr<iGeometricEntity> point = new iPointEntity;
    EXPECT_EQ(point->getVertices(), std::vector<osg::Vec3f>{osg::Vec3f()});
    // Any value other than zero counts as visible.
    point->setVisible(7);
    EXPECT_TRUE(point->getVisible());
    point->setVisible(0);
    EXPECT_FALSE(point->getVisible());
}

TEST(iEntityGroup, CopiesShareTheEntities) {
    iEntityGroup group;
    group.setVisible(0);
    osg::ref_ptr<iLineEntity> line = new iLineEntity({0, 0, 0}, {1, 0, 0});
    group.pushEntity(line.get());
    group.pushEntity(nullptr); // not added
    EXPECT_EQ(group.getSize(), 1u);
    // One reference is the local pointer and one is the group's. The null entity has added neither
    // an entry nor a count.
    EXPECT_EQ(line->referenceCount(), 2);

    std::vector<iEntityGroup> handedOut;
    // Stores a copy of the group. Its entities are shared, so the line now has three references,
    // and an edit to the line shows in both groups.
    handedOut.push_back(group);
    EXPECT_FALSE(handedOut[0].getVisible());
    ASSERT_EQ(handedOut[0].getSize(), 1u);
    EXPECT_EQ(handedOut[0].getEntities()[0].get(), line.get());

    iEntityGroup assigned;
    // Assignment shares in the same way and brings the count to four. Clearing the first group
    // then drops one reference without emptying the other groups.
    assigned = group;
    EXPECT_EQ(assigned.getEntities()[0].get(), line.get());
    group.clear();
    EXPECT_EQ(group.getSize(), 0u);
    EXPECT_EQ(line->referenceCount(), 3); // ours, the vector's copy and the assigned group
    handedOut.clear();
    // Left are the local pointer and the assigned group, since destroying the vector's copy gave
    // back its reference.
    EXPECT_EQ(line->referenceCount(), 2);
}

} // namespace
