// The spline evaluator against closed forms, and the polyline, the curve and the arc with their
// records, handlers, renderers and line output, without a GL context.

#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/cadsupport/tobrek/iCurveGroup.h"
#include "framework/cadsupport/tobrek/iPolygonGroup.h"
#include "framework/cadsupport/tobrek/iSpline.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tobrek_curves_test {

// The using declarations make two protected static solvers public so that coefficients can be
// tested directly. Nothing creates an object of this class, so the deleted constructor of iSpline
// does not matter.
class iSplineTestAccess : public iSpline {
public:
    using iSpline::computeCubicClosed;
    using iSpline::computeCubicOpen;
};

namespace {

// Opens the protected side of a renderer class R, so a test can drive it directly without going
// through the renderer manager.
template <class R> class tOpen : public R {
public:
    // The qualified name calls the version R has, without virtual dispatch.
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
    // Entity output finds its object through the renderer's stored group, while rebuilding gets it
    // as an argument, so tests of entities must call this first. The this-> is needed because R is
    // a dependent base.
    void target(iGeometricGroup* object) { this->setGeometryGroup(object); }
};

// What a renderer drew: mode, vertices and indices of its only geometry.
struct Drawn {
    // Set only when the drawing had the expected shape. When it is false, mode, vertices and
    // indices are still at their defaults, though the two pointers may already be filled.
    bool present = false;
    GLenum mode = 0;
    std::vector<osg::Vec3f> vertices;
    std::vector<unsigned int> indices;
    // This pointer and geode below do not own what they point to. They stay valid because the
    // renderer reference in the same struct keeps the whole drawing alive.
    osg::Geometry* geometry = nullptr;
    osg::Geode* geode = nullptr;
    osg::ref_ptr<osg::Group> renderer; // keeps the drawing alive
};

// Accepts exactly one geode with exactly one drawable, so an extra child left by a second rebuild
// would show up as nothing drawn. The renderer itself must not be null.
Drawn drawnBy(osg::Group* renderer) {
    Drawn d;
    d.renderer = renderer;
    if (renderer->getNumChildren() != 1)
        return d;
    d.geode = renderer->getChild(0)->asGeode();
    if (!d.geode || d.geode->getNumDrawables() != 1)
        return d;
    d.geometry = d.geode->getDrawable(0)->asGeometry();
    auto* vertices = dynamic_cast<osg::Vec3Array*>(d.geometry->getVertexArray());
    auto* set = dynamic_cast<osg::DrawElementsUInt*>(d.geometry->getPrimitiveSet(0));
    if (!vertices || !set)
        return d;
    d.present = true;
    d.mode = set->getMode();
    // The data is copied out, so tests can compare plain vectors with ==, which checks length and
    // contents together.
    d.vertices.assign(vertices->begin(), vertices->end());
    d.indices.assign(set->begin(), set->end());
    return d;
}

// The result takes its own reference to the renderer before the local one is released, so the
// pointers inside remain usable after the return.
template <class R> Drawn draw(iGeometricGroup* object) {
    osg::ref_ptr<tOpen<R>> renderer = new tOpen<R>;
    renderer->target(object);
    renderer->rebuild(object);
    return drawnBy(renderer.get());
}

// The vertices of the only polygon entity, or nothing (false) when there is none.
template <class R>
bool entityOf(iGeometricGroup* object, std::vector<osg::Vec3f>& vertices, osg::Vec4f* colour = nullptr) {
    osg::ref_ptr<tOpen<R>> renderer = new tOpen<R>;
    renderer->target(object);
    std::vector<iEntityGroup> groups;
    // The renderer saying that it has no entities and a list of another shape than one group with
    // one entity both come back as false. The vertices and colour of the caller are untouched in
    // either case.
    if (!renderer->getGeometricEntities(groups))
        return false;
    if (groups.size() != 1 || groups[0].getSize() != 1)
        return false;
    auto* entity = dynamic_cast<iPolygonEntity*>(groups[0].getEntities()[0].get());
    if (!entity)
        return false;
    vertices = entity->getVertices();
    if (colour)
        *colour = entity->getColor();
    return true;
}

// Wraps a braced list in an array with an owner, so the temporary can be passed on within an
// expression and is freed afterwards.
osg::ref_ptr<osg::Vec3Array> points(std::initializer_list<osg::Vec3f> list) {
    return new osg::Vec3Array(list.begin(), list.end());
}

} // namespace

// ---- registrations ----------------------------------------------------------------------------

TEST(CurvesLoad, HandlersAreBoundAtLoadAndPropertiesHaveTheirTypes) {
    // The bindings are looked up before this test creates any object, so the test itself does
    // nothing that could set them up. The curve is expected to share the handler of the polyline.
    const std::pair<const char*, const char*> bindings[] = {{"iPolygonGroup", "iPolygonGroupHandler"},
                                                            {"iCurveGroup", "iPolygonGroupHandler"},
                                                            {"iArcGroup", "iArcGroupHandler"}};
    for (const auto& [group, handler] : bindings) {
        std::vector<std::string> handlers;
        ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses(group, handlers)) << group;
        EXPECT_EQ(handlers, std::vector<std::string>{handler}) << group;
    }
    // The objects are created for the sake of registration: in this library a primitive's
    // constructor registers its properties. No polyline is created here, so its closed property
    // has to arrive by way of the curve.
    osg::ref_ptr<iCurveGroup> curve = new iCurveGroup;
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    const struct {
        const char* cls;
        const char* property;
        const char* type;
    } rows[] = {{"iPolygonGroup", "closed", "bool"},
                {"iCurveGroup", "interpolated", "bool"},
                {"iArcGroup", "radius", "double"},
                {"iArcGroup", "startangle", "double"},
                {"iArcGroup", "endangle", "double"}};
    for (const auto& row : rows) {
        iProperty* property = iClass::findClass(row.cls)->getProperty(row.property, false);
        ASSERT_NE(property, nullptr) << row.property;
        EXPECT_EQ(property->getType(), row.type) << row.property;
        EXPECT_EQ(property->getCategory(), "Geometry") << row.property;
    }
    // The arc's properties register in the order radius, startangle, endangle.
    const auto& arcProperties = iClass::findClass("iArcGroup")->getProperties();
    // Fatal on a mismatch, because the next lines index the list.
    ASSERT_EQ(arcProperties.size(), 3u);
    EXPECT_EQ(arcProperties[0]->getName(), "radius");
    EXPECT_EQ(arcProperties[2]->getName(), "endangle");
}

// ---- spline -------------------------------------------------------------------------------------

// The derivatives at the knots. Open (natural ends): the tridiagonal system 2D0 + D1 = 3(x1 - x0),
// D(i-1) + 4Di + D(i+1) = 3(x(i+1) - x(i-1)), D(n-1) + 2Dn = 3(xn - x(n-1)); for (0, 1, 0):
// 2D0 + D1 = 3, D0 + 4D1 + D2 = 0, D1 + 2D2 = -3 gives D = (1.5, 0, -1.5). Closed (cyclic):
// for (0, 1, 0) 4D0 + D1 + D2 = 3(x1 - x2) = 3 and so on gives (1, 0, -1). The other sets are
// the same systems solved by hand and checked against an independent cubic-spline routine.
TEST(Spline, DerivativesAtTheKnotsSolveTheSplineSystems) {
    // The solvers are tested on their coefficients rather than on sampled points, which separates
    // a fault in solving from one in sampling.
    struct Case {
        bool closed;
        std::vector<double> x;
        std::vector<double> derivatives;
    };
    // A row can be checked by putting it back into the system. For the closed set (0, 3, 1, 2) the
    // first equation is 4 x 0.75 + 0.75 - 0.75 = 3, which equals 3 x (3 - 2).
    const Case cases[] = {
        {false, {0, 1, 0}, {1.5, 0, -1.5}},
        {false, {0, 3, 1, 2}, {68.0 / 15, -1.0 / 15, -19.0 / 15, 32.0 / 15}},
        {true, {0, 1, 0}, {1, 0, -1}},
        {true, {0, 3, 1, 2}, {0.75, 0.75, -0.75, -0.75}},
        {true, {0, 1, 4, 2, 5}, {-42.0 / 11, 45.0 / 11, -6.0 / 11, 12.0 / 11, -9.0 / 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.closed ? "closed " : "open ") << c.x.size() << " points");
        const int n = int(c.x.size()) - 1;
        std::vector<iCubicData> cubics;
        if (c.closed)
            iSplineTestAccess::computeCubicClosed(n, c.x, cubics);
        else
            iSplineTestAccess::computeCubicOpen(n, c.x, cubics);
        // A closed curve has one piece more than an open one, for the way back to the first point.
        // The check is fatal because the loop indexes by this size.
        ASSERT_EQ(cubics.size(), std::size_t(c.closed ? n + 1 : n));
        for (std::size_t i = 0; i < cubics.size(); ++i) {
            // The constant term is the value at u = 0 and the linear term the slope there, so
            // these two lines compare the start of the piece with the point and the derivative.
            EXPECT_NEAR(cubics[i].a, c.x[i], 1e-12) << i;
            EXPECT_NEAR(cubics[i].b, c.derivatives[i], 1e-9) << i;
            // Each piece ends on the next point with the next derivative (C1 continuity).
            const std::size_t next = (i + 1) % c.x.size();
            // The modulo matters only for the last closed piece, which ends on point 0. An open
            // curve's last piece has index n - 1 and ends on point n without wrapping.
            EXPECT_NEAR(cubics[i].evaluate(1.0), c.x[next], 1e-12) << i;
            // The slope of the cubic at u = 1 is b + 2c + 3d.
            EXPECT_NEAR(cubics[i].b + 2 * cubics[i].c + 3 * cubics[i].d, c.derivatives[next], 1e-9) << i;
        }
        // The open spline's last derivative belongs to the end of the last piece.
        if (!c.closed) {
            EXPECT_NEAR(cubics.back().b + 2 * cubics.back().c + 3 * cubics.back().d, c.derivatives.back(),
                        1e-9);
        }
    }
}

TEST(Spline, FewerThanTwoPointsLeaveTheOutputAlone) {
    // The output starts with a recognisable point, so clearing, resizing or overwriting it would
    // all be noticed.
    osg::ref_ptr<osg::Vec3Array> output = points({{7, 7, 7}});
    for (auto control : {points({}), points({{1, 2, 3}})}) {
        // The size check comes before the choice of method, so both methods must refuse in the
        // same way.
        for (bool interpolate : {true, false}) {
            EXPECT_FALSE(iSpline::createSpline(control.get(), false, interpolate, 12, output.get()));
            ASSERT_EQ(output->size(), 1u);
            EXPECT_EQ((*output)[0], osg::Vec3f(7, 7, 7));
        }
    }
}

TEST(Spline, InterpolatingCountsAndPassesThroughEveryControlPoint) {
    // The points vary in z as well, so all three coordinate passes are exercised.
    osg::ref_ptr<osg::Vec3Array> control = points({{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, -1}, {6, 0, 2}});
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
        ASSERT_TRUE(iSpline::createSpline(control.get(), closed, true, 12, output.get()));
        // Five points make 4 open pieces, 1 + 48 = 49, or 5 closed ones, 1 + 60 = 61.
        ASSERT_EQ(output->size(), closed ? 61u : 49u); // 1 + 12 x pieces
        // On the control points to float precision (a coordinate of 0 may come out as a
        // rounding residue of the order of 1e-16).
        auto near = [](const osg::Vec3f& a, const osg::Vec3f& b) { return (a - b).length() < 1e-6f; };
        // The point shared by two pieces is stored once, so control point i sits at sample 12 x i;
        // the last one is at 48, which is also the end of the open curve.
        for (std::size_t i = 0; i < control->size(); ++i)
            EXPECT_TRUE(near((*output)[12 * i], (*control)[i])) << i;
        if (closed) {
            EXPECT_TRUE(near(output->back(), (*control)[0]));
        }
        // Density 0: the first point alone.
        ASSERT_TRUE(iSpline::createSpline(control.get(), closed, true, 0, output.get()));
        ASSERT_EQ(output->size(), 1u);
        // Exact equality holds here because at u = 0 the cubic reduces to its constant term.
        EXPECT_EQ((*output)[0], (*control)[0]);
    }
}

// With two points an open natural spline has no bend. For x from 1 to 5 both derivatives come out
// as 4 and the square and cube terms as 0, which leaves 1 + 4u.
TEST(Spline, TwoPointsInterpolated) {
    osg::ref_ptr<osg::Vec3Array> control = points({{1, 1, 0}, {5, 3, 0}});
    osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
    // Open: the straight segment, 13 evenly spaced points.
    ASSERT_TRUE(iSpline::createSpline(control.get(), false, true, 12, output.get()));
    ASSERT_EQ(output->size(), 13u);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_NEAR((*output)[i].x(), 1 + 4 * i / 12.0, 1e-5) << i;
        EXPECT_NEAR((*output)[i].y(), 1 + 2 * i / 12.0, 1e-5) << i;
    }
    // Closed: all derivatives 0, there and back, 25 points, the last the first.
    std::vector<iCubicData> cubics;
    // Both neighbours of each point are the other point, so every right-hand side is 3 x (x - x) =
    // 0. This is the smallest n the closed solver takes, and its elimination loop does not run at
    // all.
    iSplineTestAccess::computeCubicClosed(1, {1, 5}, cubics);
    ASSERT_EQ(cubics.size(), 2u);
    EXPECT_EQ(cubics[0].b, 0.0);
    EXPECT_EQ(cubics[1].b, 0.0);
    ASSERT_TRUE(iSpline::createSpline(control.get(), true, true, 12, output.get()));
    ASSERT_EQ(output->size(), 25u);
    // The first piece for x is 1 + 12u^2 - 8u^3, which is exactly 5 at u = 1, so no tolerance is
    // needed.
    EXPECT_EQ((*output)[12], (*control)[1]);
    // The second piece for x is 5 - 12u^2 + 8u^3 and returns exactly to 1.
    EXPECT_EQ(output->back(), (*control)[0]);
}

// Three control points approximated: knots 0, 0, 0, 1, 1, 1, the quadratic Bezier arc
// B(v) = (1 - v)^2 P0 + 2v(1 - v) P1 + v^2 P2 at v = i / (res - 1).
TEST(Spline, ApproximatingIsTheClampedQuadraticBSpline) {
    osg::ref_ptr<osg::Vec3Array> control = points({{0, 0, 0}, {2, 4, 0}, {4, 0, 2}});
    // The closed flag has no effect on this method, so both passes expect the same open curve.
    for (bool closed : {false, true}) {
        osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
        ASSERT_TRUE(iSpline::createSpline(control.get(), closed, false, 12, output.get()));
        ASSERT_EQ(output->size(), 60u);
        for (int i = 0; i < 60; ++i) {
            // The 60 samples include both ends, which leaves 59 steps between them.
            const double v = i / 59.0;
            const osg::Vec3d expected = osg::Vec3d((*control)[0]) * ((1 - v) * (1 - v)) +
                                        osg::Vec3d((*control)[1]) * (2 * v * (1 - v)) +
                                        osg::Vec3d((*control)[2]) * (v * v);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR((*output)[i][c], expected[c], 1e-5) << i << " " << c;
        }
        // The ends are compared exactly. At v = 0 the first weight is 1 and the others 0, and the
        // last point is copied from the control point instead of being computed.
        EXPECT_EQ(output->front(), (*control)[0]);
        EXPECT_EQ(output->back(), (*control)[2]);
    }
    // 60 points whatever the count; a negative density gives 5 per control point.
    osg::ref_ptr<osg::Vec3Array> five = points({{0, 0, 0}, {1, 3, 0}, {2, -1, 0}, {3, 2, 0}, {4, 0, 0}});
    osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
    ASSERT_TRUE(iSpline::createSpline(five.get(), false, false, 12, output.get()));
    EXPECT_EQ(output->size(), 60u);
    EXPECT_EQ(output->front(), (*five)[0]);
    EXPECT_EQ(output->back(), (*five)[4]);
    osg::ref_ptr<osg::Vec3Array> closedOutput = new osg::Vec3Array;
    ASSERT_TRUE(iSpline::createSpline(five.get(), true, false, 12, closedOutput.get()));
    // Compared point for point, not by count alone: the closed flag must not change a single
    // value.
    EXPECT_EQ(std::vector<osg::Vec3f>(output->begin(), output->end()),
              std::vector<osg::Vec3f>(closedOutput->begin(), closedOutput->end()));
    // The same output goes from 60 points down to 5 x 5 = 25.
    ASSERT_TRUE(iSpline::createSpline(five.get(), false, false, -1, output.get()));
    EXPECT_EQ(output->size(), 25u);
}

// Two control points are too few for order 3, so this goes through the separate straight-line
// branch. The ends are copied and therefore exact, while the points between are compared with a
// tolerance.
TEST(Spline, TwoPointsApproximatedAreTheSegmentBetweenThem) {
    osg::ref_ptr<osg::Vec3Array> control = points({{2, 1, 0}, {8, -2, 3}});
    osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
    ASSERT_TRUE(iSpline::createSpline(control.get(), false, false, 12, output.get()));
    ASSERT_EQ(output->size(), 60u);
    EXPECT_EQ(output->front(), (*control)[0]);
    EXPECT_EQ(output->back(), (*control)[1]);
    for (int i = 0; i < 60; ++i) {
        const double s = i / 59.0;
        EXPECT_NEAR((*output)[i].x(), 2 + 6 * s, 1e-5) << i;
        EXPECT_NEAR((*output)[i].y(), 1 - 3 * s, 1e-5) << i;
        EXPECT_NEAR((*output)[i].z(), 3 * s, 1e-5) << i;
    }
}

// ---- polyline -----------------------------------------------------------------------------------

TEST(Polyline, DrawsALoopOrAStripAndListsTheOutline) {
    const osg::Vec3f P(0, 0, 0), Q(4, 0, 0), R(4, 3, 0);
    // Here vertices is both the input and what must be drawn, while entity is the outline expected
    // as line output. The two differ only for a closed polyline.
    struct Case {
        std::vector<osg::Vec3f> vertices;
        bool closed;
        GLenum mode;
        std::vector<osg::Vec3f> entity;
    };
    const Case cases[] = {
        {{P, Q, R}, true, GL_LINE_LOOP, {P, Q, R, P}},
        {{P, Q, R}, false, GL_LINE_STRIP, {P, Q, R}},
        {{P, Q}, true, GL_LINE_LOOP, {P, Q, P}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vertices.size() << (c.closed ? " closed" : " open"));
        osg::ref_ptr<iPolygonGroup> polygon = new iPolygonGroup;
        polygon->setColor(osg::Vec4f(1, 0, 0, 1));
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(c.vertices.begin(), c.vertices.end());
        // Vertices are set before the flag, and drawing happens after both, so each row is drawn
        // in its final state.
        polygon->setVerts(*vertices);
        polygon->set_closed(c.closed);
        const Drawn d = draw<iPolygonGroupRenderer>(polygon.get());
        ASSERT_TRUE(d.present);
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_EQ(d.vertices, c.vertices);
        // The index count equals the vertex count even when closed, because GL_LINE_LOOP joins the
        // last vertex to the first by itself. The entity has no such mode and must repeat the
        // first point.
        EXPECT_EQ(d.indices.size(), c.vertices.size());
        // Compares pointers: the drawing has to use the object's own colour array, not a copy with
        // equal contents.
        EXPECT_EQ(d.geometry->getColorArray(), polygon->getSharedColorArray());
        auto* mode = dynamic_cast<osg::PolygonMode*>(
            d.geode->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
        std::vector<osg::Vec3f> entity;
        osg::Vec4f colour;
        // The colour is checked here too, since an entity carries its own colour value instead of
        // the shared array.
        ASSERT_TRUE(entityOf<iPolygonGroupRenderer>(polygon.get(), entity, &colour));
        EXPECT_EQ(entity, c.entity);
        EXPECT_EQ(colour, osg::Vec4f(1, 0, 0, 1));
    }
}

TEST(Polyline, HandlesAreTheVerticesAndDeletingDownToOneDrawsNothing) {
    osg::ref_ptr<iPolygonGroup> polygon = new iPolygonGroup;
    // The rest of the test edits this one list step by step, so each expectation depends on the
    // calls before it.
    polygon->setVerts(*points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
    osg::ref_ptr<iPolygonGroupHandler> handler = new iPolygonGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(polygon.get(), *handles));
    ASSERT_EQ(handles->size(), 3u);
    EXPECT_EQ((*handles)[2], osg::Vec3f(4, 3, 0));
    EXPECT_TRUE(handler->canDeleteHandle(polygon.get(), 1));

    handler->setHandle(polygon.get(), 1, osg::Vec3f(5, -1, 0));
    EXPECT_EQ((*polygon->getVerts())[1], osg::Vec3f(5, -1, 0));
    // Outside the list: an out-of-range error for a move, nothing for a deletion.
    EXPECT_THROW(handler->setHandle(polygon.get(), 3, osg::Vec3f(9, 9, 9)), std::out_of_range);
    EXPECT_THROW(handler->setHandle(polygon.get(), -1, osg::Vec3f(9, 9, 9)), std::out_of_range);
    handler->deleteHandle(polygon.get(), 3);
    handler->deleteHandle(polygon.get(), -1);
    // The whole list is compared: the valid move is kept, and the refused moves and deletions have
    // left no trace.
    EXPECT_EQ(std::vector<osg::Vec3f>(polygon->getVerts()->begin(), polygon->getVerts()->end()),
              (std::vector<osg::Vec3f>{{0, 0, 0}, {5, -1, 0}, {4, 3, 0}}));

    // Leaves (5, -1, 0) and (4, 3, 0). Two vertices are the fewest that still draw.
    handler->deleteHandle(polygon.get(), 0);
    EXPECT_EQ((*polygon->getVerts())[0], osg::Vec3f(5, -1, 0));
    EXPECT_TRUE(draw<iPolygonGroupRenderer>(polygon.get()).present);
    // Deletion itself has no lower limit and goes on to a single vertex. It is the renderer that
    // then draws nothing and reports no entity.
    handler->deleteHandle(polygon.get(), 1);
    ASSERT_EQ(polygon->getVerts()->size(), 1u);
    EXPECT_FALSE(draw<iPolygonGroupRenderer>(polygon.get()).present);
    std::vector<osg::Vec3f> entity;
    EXPECT_FALSE(entityOf<iPolygonGroupRenderer>(polygon.get(), entity));

    // Another class: false, nothing touched.
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    // Two entries to start with, so that clearing or resizing the array would show.
    osg::ref_ptr<osg::Vec3Array> untouched = new osg::Vec3Array(2);
    EXPECT_FALSE(handler->getHandles(arc.get(), *untouched));
    EXPECT_EQ(untouched->size(), 2u);
    // Index 7 would be out of range for the polyline above, yet nothing is thrown, so the class
    // has to be checked before the index.
    EXPECT_NO_THROW(handler->setHandle(arc.get(), 7, osg::Vec3f()));
}

TEST(Polyline, RecordIsClosedCountAndDoublesAndRoundTripsExactly) {
    osg::ref_ptr<iPolygonGroup> polygon = new iPolygonGroup;
    polygon->set_closed(false);
    // The values are chosen to be awkward for text or rounding: 0.1 and 1/3 have no exact binary
    // form, and 3e7 is large.
    polygon->setVerts(*points({{0.1f, -2.5f, 3e7f}, {1.f / 3.f, 0, 0}}));
    std::stringbuf buffer;
    iOutStream out(&buffer);
    // The write function of the class is called directly, so the buffer holds the polyline's own
    // part and no record header.
    iPolygonGroup::staticClass()->getWriteFunction()(polygon.get(), out);
    // One byte for the flag, four for the count, and three 8-byte doubles for each of the two
    // vertices.
    EXPECT_EQ(buffer.str().size(), 1u + 4u + 2u * 24u);
    iInStream in(&buffer);
    EXPECT_EQ(in.readBool(), false);
    EXPECT_EQ(in.readInt(), 2);
    EXPECT_EQ(in.readDouble(), double(0.1f)); // the float widened
    // The three reads above have moved the position, so it goes back to the start before the whole
    // part is read again.
    in.seekg(0);
    osg::ref_ptr<iPolygonGroup> back = new iPolygonGroup;
    iPolygonGroup::staticClass()->getReadFunction()(back.get(), in, 1);
    EXPECT_FALSE(back->get_closed());
    // Exact comparison works because a float widened to double and narrowed again is the same
    // float.
    EXPECT_EQ(std::vector<osg::Vec3f>(back->getVerts()->begin(), back->getVerts()->end()),
              std::vector<osg::Vec3f>(polygon->getVerts()->begin(), polygon->getVerts()->end()));

    // n = 0: the list stays as it is (empty for a new object).
    std::stringbuf empty;
    iOutStream emptyOut(&empty);
    emptyOut.writeBool(true);
    emptyOut.writeInt(0);
    iInStream emptyIn(&empty);
    osg::ref_ptr<iPolygonGroup> none = new iPolygonGroup;
    iPolygonGroup::staticClass()->getReadFunction()(none.get(), emptyIn, 1);
    EXPECT_TRUE(none->getVerts()->empty());
}

// A damaged record claims 10^9 vertices (24 GB) with 10 bytes behind it: the object's read
// fails before anything is allocated, and the next object of the file still reads.
TEST(Polyline, AVertexCountTheFileCannotHoldFailsTheObjectOnly) {
    osg::ref_ptr<iPolygonGroup> damaged = new iPolygonGroup;
    // One vertex is enough: the test needs a valid record whose count can then be overwritten.
    damaged->setVerts(*points({{1, 2, 3}}));
    osg::ref_ptr<iArcGroup> next = new iArcGroup;
    next->set_radius(2.5);
    std::stringbuf buffer;
    iOutStream out(&buffer);
    // writeObject produces the complete record, which readObject needs later, unlike the bare
    // write function used in the previous test.
    ASSERT_TRUE(Kestrum::writeObject(damaged.get(), out));
    std::string first = buffer.str();
    // The polyline's part ends the first record: bool, count, 24 bytes; keep 10 of the 24.
    const std::size_t countAt = first.size() - 24 - 4;
    const std::int32_t huge = 1000000000;
    // Writes the count with its lowest byte first: 1000000000 is 0x3B9ACA00, stored as 00, CA, 9A,
    // 3B.
    for (int i = 0; i < 4; ++i)
        first[countAt + i] = char((huge >> (8 * i)) & 0xff);
    first.resize(first.size() - 14);
    std::stringbuf second;
    iOutStream secondOut(&second);
    ASSERT_TRUE(Kestrum::writeObject(next.get(), secondOut));
    // The second record follows directly on the shortened first one, so the stream does not end
    // where the damaged vertices stop.
    std::stringbuf file(first + second.str());
    iInStream in(&file);
    osg::ref_ptr<iPolygonGroup> read = new iPolygonGroup;
    EXPECT_THROW(Kestrum::readObject(read.get(), in), KestrumReadError);
    // The failed read must not leave a partly filled list behind.
    EXPECT_TRUE(read->getVerts()->empty());
    // The caller skips the damaged record and goes on with the next one.
    in.clear();
    // The first record was cut to this size, so its length is also the position where the second
    // begins.
    in.seekg(std::streamoff(first.size()));
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    Kestrum::readObject(arc.get(), in);
    EXPECT_EQ(arc->get_radius(), 2.5);
}

// The copy is asked for with SHALLOW_COPY, and the vertices must still be separate. Otherwise
// dragging a handle of the copy would move the original as well.
TEST(Polyline, ACopyOwnsItsVertices) {
    osg::ref_ptr<iPolygonGroup> polygon = new iPolygonGroup;
    polygon->setVerts(*points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    polygon->set_closed(false);
    osg::ref_ptr<iPolygonGroup> copy =
        dynamic_cast<iPolygonGroup*>(polygon->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_NE(copy->getVerts(), polygon->getVerts());
    EXPECT_FALSE(copy->get_closed());
    osg::ref_ptr<iPolygonGroupHandler> handler = new iPolygonGroupHandler;
    handler->setHandle(copy.get(), 2, osg::Vec3f(7, 7, 7));
    // The two arrays could have different addresses and still go wrong later, so the move is
    // checked from both sides: the original keeps (1, 1, 0) and the copy has the new point.
    EXPECT_EQ((*polygon->getVerts())[2], osg::Vec3f(1, 1, 0));
    EXPECT_EQ((*copy->getVerts())[2], osg::Vec3f(7, 7, 7));
}

// ---- curve --------------------------------------------------------------------------------------

TEST(Curve, DrawsTheSplineAsSeparateSegments) {
    struct Case {
        std::size_t controls;
        bool interpolated;
        bool closed;
        std::size_t drawnPoints; // 0: nothing drawn, no entity
    };
    // The counts follow from a density of 12: interpolated curves give 1 + 12 x pieces, so 13, 49
    // and 61, and approximated ones 5 x 12 = 60 for three or five control points, closed or not.
    const Case cases[] = {
        {0, true, true, 0},  {1, true, false, 0},   {2, true, false, 13}, {5, true, false, 49},
        {5, true, true, 61}, {5, false, false, 60}, {5, false, true, 60}, {3, false, false, 60},
    };
    const osg::Vec3f all[] = {{0, 0, 0}, {2, 1, 0}, {4, -1, 0}, {6, 2, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.controls << " points, interpolated " << c.interpolated << ", closed " << c.closed);
        osg::ref_ptr<iCurveGroup> curve = new iCurveGroup;
        // Takes the first points of the shared list. With 0 the range is empty and the array has
        // no elements.
        osg::ref_ptr<osg::Vec3Array> controls = new osg::Vec3Array(all, all + c.controls);
        curve->setVerts(*controls);
        curve->set_closed(c.closed);
        curve->set_interpolated(c.interpolated);
        const Drawn d = draw<iCurveGroupRenderer>(curve.get());
        std::vector<osg::Vec3f> entity;
        if (c.drawnPoints == 0) {
            EXPECT_FALSE(d.present);
            EXPECT_FALSE(entityOf<iCurveGroupRenderer>(curve.get(), entity));
            continue;
        }
        ASSERT_TRUE(d.present);
        EXPECT_EQ(d.mode, GLenum(GL_LINES));
        EXPECT_EQ(d.vertices.size(), c.drawnPoints);
        // GL_LINES takes indices in pairs, so each inner point appears twice: 13 points make 12
        // segments and 24 indices.
        EXPECT_EQ(d.indices.size(), 2 * (c.drawnPoints - 1)); // count - 1 segments
        EXPECT_EQ(d.indices[1], 1u);
        EXPECT_EQ(d.indices.back(), unsigned(c.drawnPoints - 1));
        EXPECT_EQ(d.geometry->getColorArray(), curve->getSharedColorArray());
        ASSERT_TRUE(entityOf<iCurveGroupRenderer>(curve.get(), entity));
        // The line output must be the very points that were drawn, which holds only if both come
        // from the same spline settings.
        EXPECT_EQ(entity, d.vertices);
        if (c.interpolated && c.closed) {
            EXPECT_EQ(d.vertices.back(), all[0]);
        }
    }
}

TEST(Curve, SwitchingInterpolatedRebuildsAndTheSameValueDoesNot) {
    // This test goes through the object's own update and not through draw, so the renderer class
    // has to be registered for the curve first.
    iGeometryRendererManager::registerGeometricRenderer("iCurveGroup", "iCurveGroupRenderer", 1);
    osg::ref_ptr<iCurveGroup> curve = new iCurveGroup;
    EXPECT_TRUE(curve->get_interpolated());
    EXPECT_TRUE(curve->get_closed());
    EXPECT_EQ(curve->getColor(), osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    curve->setVerts(*points({{0, 0, 0}, {2, 1, 0}, {4, -1, 0}}));
    curve->set_closed(false);
    curve->forceGeometryUpdate();
    // Follows the scene from the curve to its container and on to the renderer inside. The
    // returned pointer does not own the geometry; the scene does, until the next rebuild.
    auto drawnGeometry = [&curve]() -> osg::Geometry* {
        osg::Group* container = curve->getChild(0)->asGroup();
        auto* renderer = dynamic_cast<osg::Group*>(container->getChild(0));
        return drawnBy(renderer).geometry;
    };
    osg::ref_ptr<osg::Geometry> before = drawnGeometry(); // held, so its address stays its own
    ASSERT_NE(before, nullptr);
    // Three open points make two pieces: 1 + 2 x 12 = 25.
    EXPECT_EQ(before->getVertexArray()->getNumElements(), 25u);
    // True is already the value, so the setter returns before any signal and the same geometry
    // must still be in place.
    curve->set_interpolated(true);
    EXPECT_EQ(drawnGeometry(), before.get());
    curve->set_interpolated(false);
    osg::Geometry* after = drawnGeometry();
    ASSERT_NE(after, nullptr);
    // A new address proves that the drawing was rebuilt, and the 60 points below prove that the
    // other method was used.
    EXPECT_NE(after, before.get());
    EXPECT_EQ(after->getVertexArray()->getNumElements(), 60u);
}

TEST(Curve, RecordIsTheFlagAfterThePolylines) {
    osg::ref_ptr<iCurveGroup> curve = new iCurveGroup;
    curve->setVerts(*points({{0, 0, 0}, {3, 1, 0}}));
    curve->set_interpolated(false);
    std::stringbuf own;
    iOutStream ownOut(&own);
    // Only the curve's own part is written, a single byte for false. The vertices and the closed
    // flag belong to the polyline's part.
    iCurveGroup::staticClass()->getWriteFunction()(curve.get(), ownOut);
    EXPECT_EQ(own.str(), std::string(1, '\0'));
    std::stringbuf buffer;
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(curve.get(), out));
    const std::string record = buffer.str();
    EXPECT_EQ(record.back(), '\0');
    const std::string polygonName = "iPolygonGroup";
    // Compares the last place each name occurs in the record, so an earlier mention of either does
    // not affect the result.
    EXPECT_LT(record.rfind(polygonName), record.rfind("iCurveGroup"));
    iInStream in(&buffer);
    osg::ref_ptr<iCurveGroup> back = new iCurveGroup;
    Kestrum::readObject(back.get(), in);
    // A new curve starts as interpolated, so false can only have come from the record.
    EXPECT_FALSE(back->get_interpolated());
    EXPECT_EQ(back->getVerts()->size(), 2u);
    EXPECT_EQ((*back->getVerts())[1], osg::Vec3f(3, 1, 0));
}

// ---- arc ----------------------------------------------------------------------------------------

namespace {
// Records each value a signal delivers, in order. Deriving from has_slots disconnects the spy when
// it is destroyed, which here happens before the arc goes away.
struct AngleSpy : sigslot::has_slots<> {
    std::vector<double> values;
    void onChanged(Kestrum*, double v) { values.push_back(v); }
};
} // namespace

TEST(Arc, ValidationWrapsAnglesAndClampsTheRadius) {
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    EXPECT_EQ(arc->get_radius(), 0.0);
    EXPECT_EQ(arc->get_startangle(), 0.0);
    EXPECT_EQ(arc->get_endangle(), 360.0);
    EXPECT_EQ(arc->getColor(), osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));

    AngleSpy spy;
    // The changing signal shows the order of the two passes: the value given, then the correction.
    arc->startangleChanging.connect(&spy, &AngleSpy::onChanged);
    // The slot corrects -30 by adding a full turn and setting 330, which runs the whole change
    // pattern a second time inside the first.
    arc->set_startangle(-30);
    EXPECT_EQ(arc->get_startangle(), 330.0);
    EXPECT_EQ(spy.values, (std::vector<double>{-30, 330}));

    // 360 stays 360 while 720 becomes 0, so a full circle from 0 to 360 remains different from an
    // arc with no span. 400 loses one turn and becomes 40.
    const std::pair<double, double> wraps[] = {{720, 0},   {400, 40}, {360, 360},
                                               {-30, 330}, {-720, 0}, {180, 180}};
    for (const auto& [given, stored] : wraps) {
        arc->set_endangle(given);
        EXPECT_EQ(arc->get_endangle(), stored) << given;
    }
    // The radius is already 0, but -1 is a different value, so it is stored, reported and then
    // corrected to 0.
    arc->set_radius(-1);
    EXPECT_EQ(arc->get_radius(), 0.0);

    // From a record.
    std::stringbuf buffer;
    iOutStream out(&buffer);
    // Written in the order of the record: radius, start angle, end angle.
    for (double v : {-1.0, 400.0, -90.0})
        out.writeDouble(v);
    iInStream in(&buffer);
    osg::ref_ptr<iArcGroup> back = new iArcGroup;
    iArcGroup::staticClass()->getReadFunction()(back.get(), in, 1);
    // Reading must apply the same corrections as editing: -1 becomes 0, 400 becomes 40 and -90
    // becomes 270.
    EXPECT_EQ(back->get_radius(), 0.0);
    EXPECT_EQ(back->get_startangle(), 40.0);
    EXPECT_EQ(back->get_endangle(), 270.0);
}

TEST(Arc, TessellationAndItsDegenerateCases) {
    struct Case {
        double radius, start, end;
        GLenum mode;
        std::size_t points;
        osg::Vec3f first, last;
        std::size_t entityPoints; // 0: no entity
    };
    const float s1 = float(std::sin(M_PI / 180)), c1 = float(std::cos(M_PI / 180));
    // The segment count is the span x 30 / 360 with the fraction dropped. 20 degrees give 1.67, so
    // one segment, and 11.9 degrees give 0.99, so none, which falls back to the plain chord in
    // GL_LINES.
    const Case cases[] = {
        // A quarter turn: floor(90 x 30 / 360) = 7 segments, 8 points.
        {1, 0, 90, GL_LINE_STRIP, 8, {1, 0, 0}, {0, 1, 0}, 8},
        // 350 to 10: drawn from -10 to 10, 20 degrees, one segment.
        {1,
         350,
         10,
         GL_LINE_STRIP,
         2,
         {float(std::cos(-M_PI / 18)), float(std::sin(-M_PI / 18)), 0},
         {float(std::cos(M_PI / 18)), float(std::sin(M_PI / 18)), 0},
         2},
        // A half turn is exactly 15 segments, a full turn 30 (the truncation guard).
        {3, 0, 180, GL_LINE_STRIP, 16, {3, 0, 0}, {-3, 0, 0}, 16},
        {3, 0, 360, GL_LINE_STRIP, 31, {3, 0, 0}, {3, 0, 0}, 31},
        // No span: the zero-length segment, no line output.
        {2, 90, 90, GL_LINES, 2, {0, 2, 0}, {0, 2, 0}, 0},
        // No radius: the degenerate segment at the origin, no line output.
        {0, 0, 90, GL_LINES, 2, {0, 0, 0}, {0, 0, 0}, 0},
        // Under one segment: the chord, kept in the line output.
        {1, 0, 1, GL_LINES, 2, {1, 0, 0}, {c1, s1, 0}, 2},
        {1,
         0,
         5,
         GL_LINES,
         2,
         {1, 0, 0},
         {float(std::cos(5 * M_PI / 180)), float(std::sin(5 * M_PI / 180)), 0},
         2},
        {1,
         0,
         11.9,
         GL_LINES,
         2,
         {1, 0, 0},
         {float(std::cos(11.9 * M_PI / 180)), float(std::sin(11.9 * M_PI / 180)), 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.radius << ", " << c.start << " to " << c.end);
        osg::ref_ptr<iArcGroup> arc = new iArcGroup;
        arc->set_radius(c.radius);
        arc->set_startangle(c.start);
        arc->set_endangle(c.end);
        const Drawn d = draw<iArcGroupRenderer>(arc.get());
        ASSERT_TRUE(d.present);
        EXPECT_EQ(d.mode, c.mode);
        // Fatal on a mismatch, since front() and back() below need a vertex to be there.
        ASSERT_EQ(d.vertices.size(), c.points);
        // The degenerate rows have no span, no radius or no whole segment, where a division by
        // zero would show up as an infinite or undefined coordinate.
        for (const osg::Vec3f& v : d.vertices)
            EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d.vertices.front()[k], c.first[k], 1e-6) << k;
            EXPECT_NEAR(d.vertices.back()[k], c.last[k], 1e-6) << k;
        }
        EXPECT_EQ(d.geometry->getColorArray(), arc->getSharedColorArray());
        // Only the tessellated strip carries normals; the two-point fallback has none.
        EXPECT_EQ(d.geometry->getNormalArray() != nullptr, c.mode == GLenum(GL_LINE_STRIP));
        std::vector<osg::Vec3f> entity;
        // A row with 0 expects the call to report false. The short chords have a real length, so
        // they are kept although they are drawn in the same fallback mode.
        ASSERT_EQ(entityOf<iArcGroupRenderer>(arc.get(), entity), c.entityPoints > 0);
        if (c.entityPoints > 0) {
            ASSERT_EQ(entity.size(), c.entityPoints);
            // The ends must match the drawn ones exactly, with no tolerance, so both outputs have
            // to compute them in the same way.
            EXPECT_EQ(entity.front(), d.vertices.front());
            EXPECT_EQ(entity.back(), d.vertices.back());
        }
    }
}

TEST(Arc, HandlesSitAtTheEndsAndSetTheAngles) {
    osg::ref_ptr<iArcGroup> arc = new iArcGroup;
    arc->set_radius(2);
    arc->set_startangle(0);
    arc->set_endangle(90);
    osg::ref_ptr<iArcGroupHandler> handler = new iArcGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    // Handle 0 sits at the start angle and handle 1 at the end angle, both at the distance of the
    // radius.
    ASSERT_TRUE(handler->getHandles(arc.get(), *handles));
    ASSERT_EQ(handles->size(), 2u);
    EXPECT_NEAR((*handles)[0].x(), 2, 1e-6);
    EXPECT_NEAR((*handles)[1].y(), 2, 1e-6);
    EXPECT_NEAR((*handles)[1].x(), 0, 1e-6);
    EXPECT_FALSE(handler->canDeleteHandle(arc.get(), 0));

    struct Drag {
        int index;
        osg::Vec3f to;
        double start, end;
    };
    // The rows build on each other, as all of them drag the same arc. Each one lists both angles,
    // so a change to the wrong end would show.
    const Drag drags[] = {
        {1, {0, -1, 0}, 0, 270},                            // below the x axis
        {1, {0, 0, 0}, 0, 270},                             // the origin: -90
        {0, {-5, 0, 0}, 180, 270},                          // the negative x axis: -180
        {0, {3, 3, 0}, 45, 270},   {2, {1, 0, 0}, 45, 270}, // no such handle
    };
    for (const Drag& d : drags) {
        handler->setHandle(arc.get(), d.index, d.to);
        // Handle positions are floats, so the angles derived from them are compared with a wider
        // tolerance than the values set directly.
        EXPECT_NEAR(arc->get_startangle(), d.start, 1e-4) << d.index;
        EXPECT_NEAR(arc->get_endangle(), d.end, 1e-4) << d.index;
    }
    // A drag uses only the direction of the new position: (3, 3, 0) lies about 4.24 from the
    // centre, yet the radius stays 2.
    EXPECT_EQ(arc->get_radius(), 2.0);
}

} // namespace tobrek_curves_test
