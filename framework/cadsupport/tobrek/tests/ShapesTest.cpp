// The circle, the regular polygon, the ellipse and the rectangle with their records, handlers,
// renderers and line output, without a GL context. Outline counts are the arc builder's: a full
// turn at n segments has n + 1 points and the first once more; the n-gon counts 11, 15, 22
// and 30 are those where a plain floor(2 pi n / 2 pi) in double precision gives n - 1.

#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/cadsupport/tobrek/iCircleGroup.h"
#include "framework/cadsupport/tobrek/iCreateNGonsIA.h"
#include "framework/cadsupport/tobrek/iEllipseGroup.h"
#include "framework/cadsupport/tobrek/iNGonsGroup.h"
#include "framework/cadsupport/tobrek/iRectangleGroup.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"
#include "framework/scene/entities/iGeometryHandler.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tobrek_shapes_test {

namespace {

// Opens two steps of a renderer to the tests, so that a drawing can be built directly, without a
// viewer or a traversal.
template <class R> class tShapeRenderer : public R {
public:
    // The qualified call runs exactly R's version of the rebuild and bypasses virtual dispatch.
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
    // The base depends on the template parameter, so the name is found only through this->.
    void target(iGeometricGroup* object) { this->setGeometryGroup(object); }
};

// What a renderer drew: mode, vertices and the polygon mode of its only geometry.
struct ShapeDrawing {
    // Stays false on each early return of shapeDrawing, so a test must assert it before it touches
    // mode, vertices or geometry.
    bool present = false;
    GLenum mode = 0;
    std::vector<osg::Vec3f> vertices;
    std::vector<unsigned int> indices;
    // The two plain pointers below own nothing. They point into the scene graph of the renderer
    // and are valid only as long as the renderer field holds it.
    osg::Geometry* geometry = nullptr;
    osg::Geode* geode = nullptr;
    osg::ref_ptr<osg::Group> renderer; // keeps the drawing alive
    // Filled even when nothing could be read, which lets a test tell "drew nothing" (0) from a
    // drawing of an unexpected form.
    std::size_t children = 0;
};

// Builds a fresh renderer for the object, rebuilds once and reads the result back. It expects one
// geode with one drawable, and fills the drawing fields only if that form is met.
template <class R> ShapeDrawing shapeDrawing(iGeometricGroup* object) {
    ShapeDrawing d;
    osg::ref_ptr<tShapeRenderer<R>> renderer = new tShapeRenderer<R>;
    // The object is given twice, as the renderer's group and as the argument of the rebuild.
    renderer->target(object);
    renderer->rebuild(object);
    // Stored before the first early return: the local reference ends with this function, and
    // without this one the geode and geometry pointers would dangle.
    d.renderer = renderer;
    d.children = renderer->getNumChildren();
    // A renderer that refuses the object ends here with 0 children and present still false.
    if (d.children != 1)
        return d;
    d.geode = renderer->getChild(0)->asGeode();
    if (!d.geode || d.geode->getNumDrawables() != 1)
        return d;
    d.geometry = d.geode->getDrawable(0)->asGeometry();
    // Only float vertices with 32-bit indices are accepted; another array or primitive set type
    // gives null and leaves present false.
    auto* vertices = dynamic_cast<osg::Vec3Array*>(d.geometry->getVertexArray());
    auto* set = dynamic_cast<osg::DrawElementsUInt*>(d.geometry->getPrimitiveSet(0));
    if (!vertices || !set)
        return d;
    d.present = true;
    d.mode = set->getMode();
    // Vertices and indices are copied, so tests can compare them as plain vectors.
    d.vertices.assign(vertices->begin(), vertices->end());
    d.indices.assign(set->begin(), set->end());
    return d;
}

// The polygon mode set with OVERRIDE on the state set, null when there is none.
osg::PolygonMode* lineMode(osg::StateSet* state) {
    // A drawing without a state set counts as having no line mode, so callers can pass
    // getStateSet() unchecked.
    if (!state)
        return nullptr;
    osg::StateSet::RefAttributePair* pair = state->getAttributePair(osg::StateAttribute::POLYGONMODE);
    // The second half of the pair holds flag bits, so OVERRIDE is tested with a mask and may stand
    // together with other flags such as ON.
    if (!pair || !(pair->second & osg::StateAttribute::OVERRIDE))
        return nullptr;
    // Both faces must be drawn as lines; a mode set for the front alone is treated like none at
    // all.
    auto* mode = dynamic_cast<osg::PolygonMode*>(pair->first.get());
    if (!mode || mode->getMode(osg::PolygonMode::FRONT) != osg::PolygonMode::LINE ||
        mode->getMode(osg::PolygonMode::BACK) != osg::PolygonMode::LINE)
        return nullptr;
    return mode;
}

// The one entity of the one group a renderer gives, or null (with `answered` the result).
template <class R> osg::ref_ptr<iGeometricEntity> shapeEntity(iGeometricGroup* object, bool& answered) {
    // The entity call takes no object, so the renderer has to be given its group first.
    osg::ref_ptr<tShapeRenderer<R>> renderer = new tShapeRenderer<R>;
    renderer->target(object);
    std::vector<iEntityGroup> groups;
    // Stored before the size check, so the caller learns the answer even when the function returns
    // null.
    answered = renderer->getGeometricEntities(groups);
    if (groups.size() != 1 || groups[0].getSize() != 1)
        return nullptr;
    // Returned as a counted reference, because the groups and the renderer are destroyed at the
    // end of this function and the entity must outlive them.
    return groups[0].getEntities()[0];
}

// Compares the distance of the points, not each coordinate, and a distance equal to the tolerance
// still passes.
bool nearPoint(const osg::Vec3f& a, const osg::Vec3f& b, float tolerance = 1e-6f) {
    return (a - b).length() <= tolerance;
}

// Records the values a changing signal sends, in order. Deriving from has_slots is what sigslot
// needs for a receiver, and it breaks open connections when the spy is destroyed.
struct ShapeSpy : sigslot::has_slots<> {
    std::vector<double> values;
    void onDouble(Kestrum*, double v) { values.push_back(v); }
    // Integers are stored as doubles so that both signal types share one vector; an int fits a
    // double exactly.
    void onInt(Kestrum*, int v) { values.push_back(v); }
};

// The payload length of one class part of a whole object record.
int shapeRecordPart(iGeometricGroup* object, const std::string& cls) {
    // Writes the object, then walks the record part by part until it meets the class. The result
    // is the payload length, -1 if there is no such part and -2 if the writing failed. 0 is a
    // valid answer: the part is there and empty.
    std::stringbuf buffer;
    iOutStream out(&buffer);
    if (!Kestrum::writeObject(object, out))
        return -2;
    std::stringbuf copy(buffer.str());
    iInStream in(&copy);
    // The record begins with a string, an integer and a string. Their values do not matter here,
    // but they must be read to reach the number of parts.
    in.readString();
    in.readInt();
    in.readString();
    const int n = in.readInt();
    // Testing the stream as well stops the walk when a read fails, instead of running on with a
    // meaningless count.
    for (int i = 0; i < n && in; ++i) {
        const std::string name = in.readString();
        in.readInt();
        const int length = in.readInt();
        // The payload is skipped by its stored length, so the walk needs no knowledge of what a
        // class writes.
        in.ignore(length);
        if (name == cls)
            return length;
    }
    return -1;
}

// Writes the object and reads the record into a new object of the same type, so a value that
// differs from the default can only have come from the record.
template <class T> osg::ref_ptr<T> shapeRoundTrip(T* object) {
    std::stringbuf buffer;
    iOutStream out(&buffer);
    // EXPECT and not ASSERT, because the gtest ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(Kestrum::writeObject(object, out));
    // Reading starts at the beginning of the same buffer, since a stringbuf keeps separate read
    // and write positions.
    iInStream in(&buffer);
    osg::ref_ptr<T> back = new T;
    Kestrum::readObject(back.get(), in);
    return back;
}

} // namespace

// ---- registrations ----------------------------------------------------------------------------

TEST(ShapesLoad, HandlersOfTheCircleEllipseAndRectangleAndNoneForThePolygon) {
    const std::pair<const char*, const char*> bindings[] = {{"iCircleGroup", "iCircleGroupHandler"},
                                                            {"iEllipseGroup", "iEllipseGroupHandler"},
                                                            {"iRectangleGroup", "iRectangleGroupHandler"}};
    // The vector is new in each pass, so no name can be left over from the class before.
    for (const auto& [group, handler] : bindings) {
        std::vector<std::string> handlers;
        ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses(group, handlers)) << group;
        EXPECT_EQ(handlers, std::vector<std::string>{handler}) << group;
    }
    std::vector<std::string> none;
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("iNGonsGroup", none));
    EXPECT_TRUE(none.empty());

    // Properties register with the first object of their class. One object of each class in the
    // table must therefore exist before the lookups; making the polygon makes its circle part too.
    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
    const iCreateNGonsIA tool;
    const struct {
        const char* cls;
        const char* property;
        const char* type;
    } rows[] = {{"iCreateNGonsIA", "nsegs", "int"},       {"iCircleGroup", "radius", "double"},
                {"iNGonsGroup", "nsegs", "int"},          {"iEllipseGroup", "semiaxis1", "double"},
                {"iEllipseGroup", "semiaxis2", "double"}, {"iRectangleGroup", "base", "double"},
                {"iRectangleGroup", "height", "double"}};
    for (const auto& row : rows) {
        // False limits the search to the class itself, which proves that the property is declared
        // there and not inherited.
        iProperty* property = iClass::findClass(row.cls)->getProperty(row.property, false);
        ASSERT_NE(property, nullptr) << row.property;
        EXPECT_EQ(property->getType(), row.type) << row.property;
        EXPECT_EQ(property->getCategory(), "Geometry") << row.property;
    }
    // The polygon registers only its own; the radius is the circle's.
    EXPECT_EQ(iClass::findClass("iNGonsGroup")->getProperties().size(), 1u);
    // With true the search goes on to the parents, and radius is found in iCircleGroup.
    EXPECT_NE(iClass::findClass("iNGonsGroup")->getProperty("radius", true), nullptr);

    // A polygon is a circle; an arc is not.
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    EXPECT_TRUE(circle->isSameKindAs(ngon.get()));
    EXPECT_FALSE(circle->isSameKindAs(arc.get()));
    // The other direction fails: a plain circle is not a polygon, although the polygon is a
    // circle.
    EXPECT_FALSE(ngon->isSameKindAs(circle.get()));
    osg::ref_ptr<iNGonsGroupRenderer> renderer = new iNGonsGroupRenderer;
    // The renderer's clone must be of the derived class; a clone inherited from
    // iCircleGroupRenderer would fail the cast.
    osg::ref_ptr<osg::Object> copy = renderer->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_NE(dynamic_cast<iNGonsGroupRenderer*>(copy.get()), nullptr);
    EXPECT_STREQ(renderer->className(), "iNGonsGroupRenderer");
    EXPECT_STREQ(renderer->libraryName(), "Tobrek");
}

// ---- validation and records: one row per property ----------------------------------------------

TEST(Shapes, NegativeSizesAndTooFewSidesAreCorrectedAfterTheChange) {
    // One property with its signal and its accessors, so that the same steps run for radius,
    // semi-axes, base and height.
    struct Row {
        const char* name;
        osg::ref_ptr<iGeometricGroup> object;
        // Points to a member of the object in the same row; the reference above keeps that object
        // alive.
        sigslot::signal2<Kestrum*, double>* changing;
        std::function<void(double)> set;
        std::function<double()> get;
        // The value handed to the setter and the value that must be left afterwards.
        double given, stored;
    };
    // The lambdas in the table capture these by reference, so they must outlive the rows.
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
    const Row rows[] = {
        {"radius", circle, &circle->radiusChanging, [&](double v) { circle->set_radius(v); },
         [&] { return circle->get_radius(); }, -1, 0},
        {"semiaxis1", ellipse, &ellipse->semiaxis1Changing, [&](double v) { ellipse->set_semiaxis1(v); },
         [&] { return ellipse->get_semiaxis1(); }, -1, 0},
        {"semiaxis2", ellipse, &ellipse->semiaxis2Changing, [&](double v) { ellipse->set_semiaxis2(v); },
         [&] { return ellipse->get_semiaxis2(); }, -1, 0},
        {"base", rectangle, &rectangle->baseChanging, [&](double v) { rectangle->set_base(v); },
         [&] { return rectangle->get_base(); }, -2, 0},
        {"height", rectangle, &rectangle->heightChanging, [&](double v) { rectangle->set_height(v); },
         [&] { return rectangle->get_height(); }, -2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeSpy spy;
        row.changing->connect(&spy, &ShapeSpy::onDouble);
        // For the radius the spy sees -1 and then 0. The bad value is really stored and announced
        // first, and the correction is a second change with its own signal, so a listener must
        // cope with a negative value for a moment.
        row.set(row.given);
        EXPECT_EQ(row.get(), row.stored);
        // The value given first, then the correction.
        EXPECT_EQ(spy.values, (std::vector<double>{row.given, row.stored}));
        // A value in range is kept as it is.
        row.set(2.5);
        EXPECT_EQ(row.get(), 2.5);
        // The spy lives for one pass of the loop while the signal lives on with the object, so the
        // connection is ended here.
        row.changing->disconnect(&spy);
    }

    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    ShapeSpy spy;
    ngon->nsegsChanging.connect(&spy, &ShapeSpy::onInt);
    // Three sides is the lower limit, and the correction is announced like the ones above: 2, then
    // 3.
    ngon->set_nsegs(2);
    EXPECT_EQ(ngon->get_nsegs(), 3);
    EXPECT_EQ(spy.values, (std::vector<double>{2, 3}));
    ngon->set_nsegs(1000); // no upper bound
    EXPECT_EQ(ngon->get_nsegs(), 1000);
    // The correction of the inherited radius works on a polygon as well.
    ngon->set_radius(-4);
    EXPECT_EQ(ngon->get_radius(), 0.0);
}

// Checks the values of new objects first, then that clone copies values without tying the copy to
// the original, and last that cloneType starts from the defaults.
TEST(Shapes, DefaultsAndCopies) {
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
    const osg::Vec4f colour(0.f, 0.1f, 0.1f, 1.f);
    // The list type is spelled out because the four pointers have different types and the compiler
    // could not deduce a common one.
    for (iGeometricGroup* object :
         std::initializer_list<iGeometricGroup*>{circle.get(), ngon.get(), ellipse.get(), rectangle.get()})
        EXPECT_EQ(object->getColor(), colour) << object->getClassName();
    EXPECT_EQ(circle->get_radius(), 0.0);
    EXPECT_EQ(ngon->get_radius(), 0.0);
    // A new polygon already has valid sides but no radius, so it draws as a point until the radius
    // is set.
    EXPECT_EQ(ngon->get_nsegs(), 5);
    EXPECT_EQ(ellipse->get_semiaxis1(), 0.0);
    EXPECT_EQ(ellipse->get_semiaxis2(), 0.0);
    // The rectangle starts with a size of 1 by 1, unlike the round shapes, which start at 0.
    EXPECT_EQ(rectangle->get_base(), 1.0);
    EXPECT_EQ(rectangle->get_height(), 1.0);

    ngon->set_radius(2.5);
    ngon->set_nsegs(7);
    ngon->setColor(osg::Vec4f(1, 0, 0, 1));
    // The clone starts without an owner; the reference takes it over, and a clone of the wrong
    // class would show as null.
    osg::ref_ptr<iNGonsGroup> ngonCopy = dynamic_cast<iNGonsGroup*>(ngon->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(ngonCopy.valid());
    EXPECT_EQ(ngonCopy->get_radius(), 2.5);
    EXPECT_EQ(ngonCopy->get_nsegs(), 7);
    EXPECT_EQ(ngonCopy->getColor(), osg::Vec4f(1, 0, 0, 1));
    // The copy's slots are its own: correcting the copy leaves the original alone.
    ngonCopy->set_nsegs(0);
    // The 0 is raised to 3 in the copy. A slot still connected to the original would have changed
    // the 7 there instead.
    EXPECT_EQ(ngonCopy->get_nsegs(), 3);
    EXPECT_EQ(ngon->get_nsegs(), 7);

    ellipse->set_semiaxis1(3);
    ellipse->set_semiaxis2(1.5);
    osg::ref_ptr<iEllipseGroup> ellipseCopy =
        dynamic_cast<iEllipseGroup*>(ellipse->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(ellipseCopy.valid());
    EXPECT_EQ(ellipseCopy->get_semiaxis1(), 3.0);
    EXPECT_EQ(ellipseCopy->get_semiaxis2(), 1.5);
    rectangle->set_base(4);
    osg::ref_ptr<iRectangleGroup> rectangleCopy =
        dynamic_cast<iRectangleGroup*>(rectangle->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(rectangleCopy.valid());
    EXPECT_EQ(rectangleCopy->get_base(), 4.0);
    // The same check for the rectangle: the copy goes from -1 to 0 and the original keeps its 1.
    rectangleCopy->set_height(-1);
    EXPECT_EQ(rectangleCopy->get_height(), 0.0);
    EXPECT_EQ(rectangle->get_height(), 1.0);
    osg::ref_ptr<osg::Object> fresh = rectangle->cloneType();
    // cloneType makes a new object of the class, so the base is the default 1 and not the 4 set
    // above.
    EXPECT_EQ(dynamic_cast<iRectangleGroup*>(fresh.get())->get_base(), 1.0);
}

TEST(Shapes, RecordsHaveTheirByteCountsAndReadThroughTheSetters) {
    // Whole objects: the class part of each record, doubles of 8 bytes and an int of 4.
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    // One third has no exact float or short decimal form, so it comes back equal only if the full
    // double is stored.
    circle->set_radius(1.0 / 3.0);
    circle->setMatrix(osg::Matrixd::translate(1, 2, 3));
    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    ngon->set_radius(0.1);
    ngon->set_nsegs(11);
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    ellipse->set_semiaxis1(0.1);
    // Needs 30 significant bits: more than the 24 of a float, but well within a double.
    ellipse->set_semiaxis2(123456789.125);
    osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
    rectangle->set_base(1e-9);
    rectangle->set_height(2.0 / 3.0);
    EXPECT_EQ(shapeRecordPart(circle.get(), "iCircleGroup"), 8);
    // The polygon's record has two parts of its own family: 8 bytes for the radius, written by the
    // circle, and 4 for the sides. A subclass must not write its parent's data again.
    EXPECT_EQ(shapeRecordPart(ngon.get(), "iCircleGroup"), 8);
    EXPECT_EQ(shapeRecordPart(ngon.get(), "iNGonsGroup"), 4);
    EXPECT_EQ(shapeRecordPart(ellipse.get(), "iEllipseGroup"), 16);
    EXPECT_EQ(shapeRecordPart(rectangle.get(), "iRectangleGroup"), 16);
    // A class without its own stream functions still has a part in the record, with no payload; -1
    // would mean that the part was absent.
    EXPECT_EQ(shapeRecordPart(rectangle.get(), "iPrimitiveGroup"), 0);

    // Written and read back exactly (doubles), with the placement.
    const auto circleBack = shapeRoundTrip(circle.get());
    // Compared exactly, without a tolerance, because the doubles must survive bit for bit.
    EXPECT_EQ(circleBack->get_radius(), 1.0 / 3.0);
    EXPECT_EQ(circleBack->getMatrix().getTrans(), osg::Vec3d(1, 2, 3));
    const auto ngonBack = shapeRoundTrip(ngon.get());
    EXPECT_EQ(ngonBack->get_radius(), 0.1);
    EXPECT_EQ(ngonBack->get_nsegs(), 11);
    const auto ellipseBack = shapeRoundTrip(ellipse.get());
    EXPECT_EQ(ellipseBack->get_semiaxis1(), 0.1);
    EXPECT_EQ(ellipseBack->get_semiaxis2(), 123456789.125);
    const auto rectangleBack = shapeRoundTrip(rectangle.get());
    EXPECT_EQ(rectangleBack->get_base(), 1e-9);
    EXPECT_EQ(rectangleBack->get_height(), 2.0 / 3.0);

    // Out-of-range values in a file are corrected by the slots, in the setters' order.
    std::stringbuf buffer;
    // The stream holds bare payloads without any header, since the read functions called below
    // take only their own class part. All of them read from this one stream, so the order of the
    // reads must match the order of the writes.
    iOutStream out(&buffer);
    out.writeDouble(-3); // the circle
    out.writeInt(1);     // the polygon's sides
    out.writeDouble(-1); // the ellipse's semi-axes
    out.writeDouble(2);
    out.writeDouble(5); // the rectangle's base and height
    out.writeDouble(-7);
    iInStream in(&buffer);
    osg::ref_ptr<iCircleGroup> c = new iCircleGroup;
    // Set to 9 first, so that the 0 below proves a read took place and is not just the default.
    c->set_radius(9);
    // Calls the class's registered read function directly, with 1 as the version. It stores -3
    // through the setter, and the slot turns that into 0.
    iCircleGroup::staticClass()->getReadFunction()(c.get(), in, 1);
    EXPECT_EQ(c->get_radius(), 0.0);
    osg::ref_ptr<iNGonsGroup> n = new iNGonsGroup;
    iNGonsGroup::staticClass()->getReadFunction()(n.get(), in, 1);
    // The stored 1 is raised to the lower limit of 3 sides.
    EXPECT_EQ(n->get_nsegs(), 3);
    osg::ref_ptr<iEllipseGroup> e = new iEllipseGroup;
    iEllipseGroup::staticClass()->getReadFunction()(e.get(), in, 1);
    // Correcting the first axis from -1 to 0 does not disturb the second, which is read as 2.
    EXPECT_EQ(e->get_semiaxis1(), 0.0);
    EXPECT_EQ(e->get_semiaxis2(), 2.0);
    osg::ref_ptr<iRectangleGroup> r = new iRectangleGroup;
    iRectangleGroup::staticClass()->getReadFunction()(r.get(), in, 1);
    // The good base of 5 is kept while the height of -7 becomes 0.
    EXPECT_EQ(r->get_base(), 5.0);
    EXPECT_EQ(r->get_height(), 0.0);
}

// ---- the circle -------------------------------------------------------------------------------

TEST(Circle, OutlineOfFortyEightSegmentsOrOnePoint) {
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    circle->set_radius(1);
    // The drawing is a snapshot; later changes of the circle need a new call, as is done for the
    // zero radius below.
    const ShapeDrawing d = shapeDrawing<iCircleGroupRenderer>(circle.get());
    ASSERT_TRUE(d.present);
    EXPECT_EQ(d.mode, GLenum(GL_POLYGON));
    // 48 segments: 49 points from 0 to 360 degrees and the first once more.
    ASSERT_EQ(d.vertices.size(), 50u);
    ASSERT_EQ(d.indices.size(), 50u);
    for (unsigned int i = 0; i < 50; ++i)
        EXPECT_EQ(d.indices[i], i);
    // Steps of 7.5 degrees. Index 48 is the full turn and lands on the first point again, here
    // only within the tolerance.
    for (std::size_t i = 0; i <= 48; ++i) {
        const double t = double(i) * 2 * M_PI / 48;
        EXPECT_TRUE(nearPoint(d.vertices[i], osg::Vec3f(float(std::cos(t)), float(std::sin(t)), 0))) << i;
    }
    // The closing point is the first one repeated, so it must be equal exactly.
    EXPECT_EQ(d.vertices[49], d.vertices[0]);
    EXPECT_NE(lineMode(d.geometry->getStateSet()), nullptr);
    // Pointers are compared: the geometry has to use the group's own colour array, not another
    // array with equal values.
    EXPECT_EQ(d.geometry->getColorArray(), circle->getSharedColorArray());
    EXPECT_EQ(d.geometry->getColorBinding(), osg::Geometry::BIND_OVERALL);
    auto* normals = dynamic_cast<osg::Vec3Array*>(d.geometry->getNormalArray());
    ASSERT_NE(normals, nullptr);
    // One normal along +z serves the whole outline, which lies in the plane z = 0.
    ASSERT_EQ(normals->size(), 1u);
    EXPECT_EQ((*normals)[0], osg::Vec3f(0, 0, 1));

    // No radius: one point at the origin, no polygon mode, no normal.
    circle->set_radius(0);
    const ShapeDrawing point = shapeDrawing<iCircleGroupRenderer>(circle.get());
    ASSERT_TRUE(point.present);
    EXPECT_EQ(point.mode, GLenum(GL_POINTS));
    EXPECT_EQ(point.vertices, std::vector<osg::Vec3f>{osg::Vec3f(0, 0, 0)});
    // A point has no outline to switch to lines, so the override must be absent and not merely
    // different.
    EXPECT_EQ(lineMode(point.geometry->getStateSet()), nullptr);
    EXPECT_EQ(point.geometry->getNormalArray(), nullptr);
    EXPECT_EQ(point.geometry->getColorArray(), circle->getSharedColorArray());

    // Another class draws nothing.
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    // The renderer checks the class of its object; an ellipse leaves it without a child.
    EXPECT_EQ(shapeDrawing<iCircleGroupRenderer>(ellipse.get()).children, 0u);
}

TEST(Circle, EntityIsACircleOfEightSegmentsInTheCirclesColour) {
    // The zero radius is included on purpose: the drawing turns into a point then, but the entity
    // is still a circle, with radius 0.
    for (double radius : {2.5, 0.0}) {
        SCOPED_TRACE(radius);
        osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
        circle->set_radius(radius);
        circle->setColor(osg::Vec4f(0.5f, 0.25f, 1, 1));
        bool answered = false;
        osg::ref_ptr<iGeometricEntity> entity = shapeEntity<iCircleGroupRenderer>(circle.get(), answered);
        EXPECT_TRUE(answered);
        auto* c = dynamic_cast<iCircleEntity*>(entity.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getPos(), osg::Vec3f(0, 0, 0));
        EXPECT_EQ(c->getRadius(), radius);
        // Fixed at 8, independent of the 48 segments used on screen.
        EXPECT_EQ(c->getSegments(), 8);
        EXPECT_EQ(c->getColor(), osg::Vec4f(0.5f, 0.25f, 1, 1));
    }
    osg::ref_ptr<iRectangleGroup> other = new iRectangleGroup;
    // Starts as true, so the false checked below must come from the renderer.
    bool answered = true;
    EXPECT_EQ(shapeEntity<iCircleGroupRenderer>(other.get(), answered), nullptr);
    EXPECT_FALSE(answered);
}

// The handle is placed at (radius, 0, 0), but a drag uses the distance of the new position from
// the origin, so the handle may be pulled in any direction.
TEST(Circle, TheHandleSitsOnTheXAxisAndDraggingItSetsTheDistance) {
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    circle->set_radius(1.5);
    osg::ref_ptr<iCircleGroupHandler> handler = new iCircleGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(circle.get(), *handles));
    ASSERT_EQ(handles->size(), 1u);
    EXPECT_EQ((*handles)[0], osg::Vec3f(1.5f, 0, 0));
    EXPECT_FALSE(handler->canDeleteHandle(circle.get(), 0));
    // |(3, 4, 0)| = 5, |(0, 0, 2)| = 2, any index.
    const std::pair<osg::Vec3f, double> drags[] = {{{3, 4, 0}, 5.0}, {{0, 0, 2}, 2.0}, {{-1, 0, 0}, 1.0}};
    // Counts up to 2 although the circle has only handle 0. The radius changes each time, which
    // shows that the handler does not look at the index.
    int index = 0;
    for (const auto& [to, radius] : drags) {
        handler->setHandle(circle.get(), index++, to);
        EXPECT_NEAR(circle->get_radius(), radius, 1e-6);
    }
    // The polygon is a circle for the handler; an arc is not.
    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    ngon->set_radius(2);
    // The array still holds the circle's handle at 1.5, so finding 2 in the first place shows that
    // the old content is replaced.
    ASSERT_TRUE(handler->getHandles(ngon.get(), *handles));
    EXPECT_EQ((*handles)[0], osg::Vec3f(2, 0, 0));
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    // Emptied first, so that an empty array afterwards means the refused call added nothing.
    handles->clear();
    EXPECT_FALSE(handler->getHandles(arc.get(), *handles));
    EXPECT_TRUE(handles->empty());
    // The position is 5 away from the origin, yet the arc keeps its radius of 0: a drag on a
    // foreign class is ignored.
    handler->setHandle(arc.get(), 0, osg::Vec3f(3, 4, 0));
    EXPECT_EQ(arc->get_radius(), 0.0);
}

// ---- the regular polygon ----------------------------------------------------------------------

TEST(RegularPolygon, CornersOnTheCircleWithExactlyNSides) {
    // A polygon to draw, with its corners written out where they are simple numbers.
    struct Case {
        double radius;
        int sides;
        std::vector<osg::Vec3f> corners; // checked when given
    };
    const float s3 = 1.7320508f; // 2 sin 60 degrees
    // For 3 sides and radius 2 the second corner is at 120 degrees: 2 cos 120 = -1 and 2 sin 120 =
    // 1.7320508. The rows without corners are checked by the count and by the general formula in
    // the loop.
    const Case cases[] = {
        {2, 3, {{2, 0, 0}, {-1, s3, 0}, {-1, -s3, 0}}},
        {1, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
        {1, 11, {}},
        {1, 15, {}},
        {3, 22, {}},
        {1, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
        ngon->set_radius(c.radius);
        ngon->set_nsegs(c.sides);
        const ShapeDrawing d = shapeDrawing<iNGonsGroupRenderer>(ngon.get());
        ASSERT_TRUE(d.present);
        EXPECT_EQ(d.mode, GLenum(GL_POLYGON));
        EXPECT_NE(lineMode(d.geometry->getStateSet()), nullptr);
        // n sides: n + 1 points (the last on the first) and the first once more.
        ASSERT_EQ(d.vertices.size(), std::size_t(c.sides) + 2);
        // Point n is compared with a tolerance, as its angle is a full turn and rounding may move
        // it slightly; the last vertex is a repeat of the first and must match exactly.
        EXPECT_TRUE(nearPoint(d.vertices[std::size_t(c.sides)], d.vertices[0], 1e-5f));
        EXPECT_EQ(d.vertices.back(), d.vertices[0]);
        for (int i = 0; i < c.sides; ++i) {
            // The first corner lies on the x axis and the others follow counterclockwise: with 4
            // sides, i = 1 gives pi / 2 and the corner (0, 1, 0).
            const double t = i * 2 * M_PI / c.sides;
            EXPECT_TRUE(nearPoint(d.vertices[std::size_t(i)],
                                  osg::Vec3f(float(c.radius * std::cos(t)), float(c.radius * std::sin(t)), 0),
                                  1e-5f))
                << i;
        }
        // Does not run for the rows without corners.
        for (std::size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_TRUE(nearPoint(d.vertices[i], c.corners[i], 1e-6f)) << i;

        // The line output: the polygon itself, n corners and the first again.
        bool answered = false;
        osg::ref_ptr<iGeometricEntity> entity = shapeEntity<iNGonsGroupRenderer>(ngon.get(), answered);
        EXPECT_TRUE(answered);
        auto* polygon = dynamic_cast<iPolygonEntity*>(entity.get());
        ASSERT_NE(polygon, nullptr);
        const std::vector<osg::Vec3f> points = polygon->getVertices();
        // One point fewer than the drawing, which repeats the first vertex once more: a triangle
        // has 4 points here and 5 there.
        ASSERT_EQ(points.size(), std::size_t(c.sides) + 1);
        // Exact equality over all n + 1 points: the line output and the drawing must follow the
        // same outline.
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i], d.vertices[i]) << i;
    }
}

// Without a radius the drawing falls back to a point, but the renderer still answers with a
// polygon entity. This differs from the ellipse, which gives nothing at all for a zero axis.
TEST(RegularPolygon, WithoutRadiusAPointAndTheEntityAtTheCentre) {
    osg::ref_ptr<iNGonsGroup> ngon = new iNGonsGroup;
    ngon->setColor(osg::Vec4f(0, 1, 0, 1));
    const ShapeDrawing d = shapeDrawing<iNGonsGroupRenderer>(ngon.get());
    ASSERT_TRUE(d.present);
    EXPECT_EQ(d.mode, GLenum(GL_POINTS));
    EXPECT_EQ(d.vertices, std::vector<osg::Vec3f>{osg::Vec3f(0, 0, 0)});
    bool answered = false;
    osg::ref_ptr<iGeometricEntity> entity = shapeEntity<iNGonsGroupRenderer>(ngon.get(), answered);
    EXPECT_TRUE(answered);
    auto* polygon = dynamic_cast<iPolygonEntity*>(entity.get());
    ASSERT_NE(polygon, nullptr);
    // Only the position is checked; the number of collapsed vertices is left open.
    for (const osg::Vec3f& p : polygon->getVertices())
        EXPECT_EQ(p, osg::Vec3f(0, 0, 0));
    EXPECT_EQ(polygon->getColor(), osg::Vec4f(0, 1, 0, 1));

    // r = 1, n = 5: a pentagon of six points in the line output.
    ngon->set_radius(1);
    // The assignment releases the old entity, so the plain polygon pointer taken from it is no
    // longer valid and must be fetched again.
    entity = shapeEntity<iNGonsGroupRenderer>(ngon.get(), answered);
    polygon = dynamic_cast<iPolygonEntity*>(entity.get());
    ASSERT_NE(polygon, nullptr);
    // Five corners and the first again.
    EXPECT_EQ(polygon->getVertices().size(), 6u);

    // The polygon renderer ignores a plain circle.
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    circle->set_radius(1);
    // The refusal goes one way: the circle handler accepts a polygon, but the polygon renderer
    // wants a real iNGonsGroup and draws nothing for its parent class.
    EXPECT_EQ(shapeDrawing<iNGonsGroupRenderer>(circle.get()).children, 0u);
    EXPECT_EQ(shapeEntity<iNGonsGroupRenderer>(circle.get(), answered), nullptr);
    EXPECT_FALSE(answered);
}

// ---- the ellipse ------------------------------------------------------------------------------

TEST(Ellipse, OutlineOfThirtyTwoPointsAndItsEntity) {
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    ellipse->set_semiaxis1(2);
    ellipse->set_semiaxis2(1);
    const ShapeDrawing d = shapeDrawing<iEllipseGroupRenderer>(ellipse.get());
    ASSERT_TRUE(d.present);
    EXPECT_EQ(d.mode, GLenum(GL_POLYGON));
    // 30 steps of 12 degrees give 31 points from 0 to 360, and the first is added once more.
    ASSERT_EQ(d.vertices.size(), 32u);
    EXPECT_EQ(d.indices.size(), 32u);
    EXPECT_EQ(d.vertices[0], osg::Vec3f(2, 0, 0));
    // 15 steps of 12 degrees: 180 degrees.
    EXPECT_TRUE(nearPoint(d.vertices[15], osg::Vec3f(-2, 0, 0), 1e-6f));
    // 7 steps: (2 cos 84, sin 84); no vertex at the handle (0, 1, 0).
    EXPECT_TRUE(nearPoint(d.vertices[7], osg::Vec3f(float(2 * std::cos(84 * M_PI / 180)),
                                                    float(std::sin(84 * M_PI / 180)), 0)));
    // The second handle belongs to 90 degrees, which is 7.5 steps, so the outline passes it
    // between the vertices at 84 and 96 degrees. Code must not expect a vertex at that handle.
    for (const osg::Vec3f& v : d.vertices)
        EXPECT_FALSE(nearPoint(v, osg::Vec3f(0, 1, 0), 1e-3f));
    // Exact equality is meant. A sine computed for 2 pi in double is about -2.4e-16 and not 0, so
    // a vertex computed that way would fail here.
    EXPECT_EQ(d.vertices[30], d.vertices[0]);
    EXPECT_EQ(d.vertices[31], d.vertices[0]);
    EXPECT_NE(lineMode(d.geometry->getStateSet()), nullptr);
    EXPECT_EQ(d.geometry->getColorArray(), ellipse->getSharedColorArray());

    bool answered = false;
    osg::ref_ptr<iGeometricEntity> entity = shapeEntity<iEllipseGroupRenderer>(ellipse.get(), answered);
    EXPECT_TRUE(answered);
    auto* polygon = dynamic_cast<iPolygonEntity*>(entity.get());
    ASSERT_NE(polygon, nullptr);
    // The entity takes all 32 points, including the second repeat that the regular polygon leaves
    // out of its line output.
    EXPECT_EQ(polygon->getVertices(), d.vertices);
    EXPECT_EQ(polygon->getColor(), ellipse->getColor());
}

TEST(Ellipse, WithASemiAxisOfZeroNothingIsDrawnOrListed) {
    // Both axes zero, then each one alone: a single zero is enough to suppress the shape, even
    // where a flat line could be drawn.
    const std::pair<double, double> axes[] = {{0, 0}, {2, 0}, {0, 1}};
    for (const auto& [a, b] : axes) {
        SCOPED_TRACE(::testing::Message() << a << " x " << b);
        osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
        ellipse->set_semiaxis1(a);
        ellipse->set_semiaxis2(b);
        EXPECT_EQ(shapeDrawing<iEllipseGroupRenderer>(ellipse.get()).children, 0u);
        // Preset to the opposite of the expected answer, so an untouched variable would fail the
        // check.
        bool answered = true;
        EXPECT_EQ(shapeEntity<iEllipseGroupRenderer>(ellipse.get(), answered), nullptr);
        EXPECT_FALSE(answered);
    }
}

// Handle 0 sits at the end of the first semi-axis on x, handle 1 at the end of the second on y.
// Each drag reads the one coordinate of its axis and drops the others.
TEST(Ellipse, HandlesAtTheAxisEndsTakeOneCoordinateEach) {
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    ellipse->set_semiaxis1(2);
    ellipse->set_semiaxis2(1);
    osg::ref_ptr<iEllipseGroupHandler> handler = new iEllipseGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(ellipse.get(), *handles));
    ASSERT_EQ(handles->size(), 2u);
    EXPECT_EQ((*handles)[0], osg::Vec3f(2, 0, 0));
    EXPECT_EQ((*handles)[1], osg::Vec3f(0, 1, 0));
    EXPECT_FALSE(handler->canDeleteHandle(ellipse.get(), 1));
    // A drag with the two semi-axes expected after it.
    struct Drag {
        int index;
        osg::Vec3f to;
        double a, b;
    };
    // The rows build on each other, so their order matters: from 2 x 1 the first drag gives 3 x 1,
    // the second 3 x 4, and the third has an index out of range and changes nothing.
    const Drag drags[] = {
        {0, {-3, 5, 0}, 3, 1}, // |x| only, mirrored
        {1, {7, -4, 2}, 3, 4}, // |y| only
        {2, {9, 9, 9}, 3, 4},  // no such handle
    };
    for (const Drag& d : drags) {
        handler->setHandle(ellipse.get(), d.index, d.to);
        EXPECT_EQ(ellipse->get_semiaxis1(), d.a) << d.index;
        EXPECT_EQ(ellipse->get_semiaxis2(), d.b) << d.index;
    }
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    // A circle is refused although it could be seen as an ellipse with equal axes; the classes are
    // not related.
    EXPECT_FALSE(handler->getHandles(circle.get(), *handles));
}

// ---- the rectangle ----------------------------------------------------------------------------

TEST(Rectangle, FourCornersDrawnAsAQuadAndFiveInTheEntity) {
    struct Case {
        double base, height;
    };
    // The third case has no size and is still drawn as a quad with four corners at the origin,
    // where the ellipse would draw nothing.
    for (const Case& c : {Case{1, 1}, Case{3, 0.5}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.base << " x " << c.height);
        osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
        rectangle->set_base(c.base);
        rectangle->set_height(c.height);
        // The sizes used here have exact float forms, so the corners can be compared without a
        // tolerance.
        const float b = float(c.base), h = float(c.height);
        // Starts at the origin and runs counterclockwise; the origin is a corner of the rectangle,
        // not its centre.
        const std::vector<osg::Vec3f> corners{{0, 0, 0}, {b, 0, 0}, {b, h, 0}, {0, h, 0}};
        const ShapeDrawing d = shapeDrawing<iRectangleGroupRenderer>(rectangle.get());
        ASSERT_TRUE(d.present);
        EXPECT_EQ(d.mode, GLenum(GL_QUADS));
        EXPECT_EQ(d.vertices, corners);
        EXPECT_EQ(d.indices, (std::vector<unsigned int>{0, 1, 2, 3}));
        // The line mode sits on the geode.
        EXPECT_NE(lineMode(d.geode->getStateSet()), nullptr);
        EXPECT_EQ(d.geometry->getColorArray(), rectangle->getSharedColorArray());

        bool answered = false;
        osg::ref_ptr<iGeometricEntity> entity =
            shapeEntity<iRectangleGroupRenderer>(rectangle.get(), answered);
        EXPECT_TRUE(answered);
        auto* quad = dynamic_cast<iQuadEntity*>(entity.get());
        ASSERT_NE(quad, nullptr);
        // The entity repeats the first corner to close the outline, so it has five points where
        // the drawn quad has four.
        std::vector<osg::Vec3f> closed = corners;
        closed.push_back(corners[0]);
        EXPECT_EQ(quad->getVertices(), closed);
        EXPECT_EQ(quad->getColor(), rectangle->getColor());
    }
    osg::ref_ptr<iCircleGroup> circle = new iCircleGroup;
    EXPECT_EQ(shapeDrawing<iRectangleGroupRenderer>(circle.get()).children, 0u);
}

// The single handle is the corner opposite the origin, and dragging it sets base and height
// together from x and y.
TEST(Rectangle, TheHandleIsTheFarCornerAndCollapsesAcrossAnAxis) {
    osg::ref_ptr<iRectangleGroup> rectangle = new iRectangleGroup;
    osg::ref_ptr<iRectangleGroupHandler> handler = new iRectangleGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(rectangle.get(), *handles));
    ASSERT_EQ(handles->size(), 1u);
    // The default rectangle of 1 by 1 puts the handle at (1, 1, 0).
    EXPECT_EQ((*handles)[0], osg::Vec3f(1, 1, 0));
    EXPECT_FALSE(handler->canDeleteHandle(rectangle.get(), 0));
    // A negative coordinate becomes 0 and is not mirrored as on the ellipse: (-1, 3) gives 0 x 3
    // and (2.5, -4) gives 2.5 x 0. The last row shows that z is ignored.
    const std::pair<osg::Vec3f, std::pair<double, double>> drags[] = {
        {{-1, 3, 0}, {0, 3}}, {{2.5f, -4, 0}, {2.5, 0}}, {{4, 2, 9}, {4, 2}}};
    for (const auto& [to, size] : drags) {
        handler->setHandle(rectangle.get(), 0, to);
        EXPECT_EQ(rectangle->get_base(), size.first);
        EXPECT_EQ(rectangle->get_height(), size.second);
    }
    osg::ref_ptr<iEllipseGroup> ellipse = new iEllipseGroup;
    // Cleared so that the check below can tell a refused call from handles left over from the
    // rectangle.
    handles->clear();
    EXPECT_FALSE(handler->getHandles(ellipse.get(), *handles));
    EXPECT_TRUE(handles->empty());
}

} // namespace tobrek_shapes_test
