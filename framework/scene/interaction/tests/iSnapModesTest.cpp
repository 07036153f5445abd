// The geometric snap modes without a viewer: candidates from hand-made records in a top view
// whose matrices are exact (512 x 384 pixels over 256 x 192 units, 2 pixels a unit, the plane
// z = 0 at window depth 0), and the shared selection.
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iPointSnap.h"

#include <osg/Geometry>
#include <osg/Viewport>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float Ppu = 2.f; // pixels a unit
const osg::Vec2f Centre(256.f, 192.f); // the window position of the world origin

// The eye sits at z = 10 looking down, so world x and y keep their directions in the window and
// the plane z = 0 lies 10 units in front of it.
osg::Matrixd viewMatrix() {
    return osg::Matrixd::lookAt(osg::Vec3d(0, 0, 10), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
}
osg::Matrixd projectionMatrix() {
    // The near distance 10 puts z = 0 at window depth 0, and the range of 16 units makes the depth
    // -z / 16: z = -8 gives 0.5, z = 4 gives -0.25. Points above z = 0 therefore have negative
    // depths. The tests below rely on these numbers, so changing the range changes their expected
    // results.
    return osg::Matrixd::ortho(-128, 128, -96, 96, 10, 26);
}
osg::Matrixd windowMatrix() {
    osg::ref_ptr<osg::Viewport> viewport = new osg::Viewport(0, 0, 512, 384);
    return viewport->computeWindowMatrix();
}
osg::Matrixd worldToWindow() {
    // OSG multiplies row vectors from the left, so the matrix applied first stands first: view,
    // then projection, then window.
    return viewMatrix() * projectionMatrix() * windowMatrix();
}

// The window position of a world point in the xy plane, and back.
osg::Vec2f window(float x, float y) {
    return Centre + osg::Vec2f(x, y) * Ppu;
}

// The pick region about a cursor, as the gathering makes it in a top view: the 15 pixel square
// extended along the view direction.
iSnapRegion regionAt(const osg::Vec2f& cursor) {
    iSnapRegion region;
    region.perspective = false;
    region.worldToClip = viewMatrix() * projectionMatrix();
    region.windowMatrix = windowMatrix();
    region.cursor = cursor;
    region.tolerance = 15.f;
    // The inverse of window(): the cursor's pixel offset from the world origin, turned back into
    // units.
    const osg::Vec2f w = (cursor - Centre) / Ppu;
    // The extents count from the centre to each side: 15 / 2 = 7.5 units in x and y. The huge
    // extent along z keeps depth from excluding anything.
    iOOBBSet(region.box, osg::Vec3f(w.x(), w.y(), 0), osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, 15.0 / Ppu,
             15.0 / Ppu, 1.0e6);
    return region;
}

osg::ref_ptr<osg::Geometry> geometry(const std::vector<osg::Vec3f>& points, GLenum mode) {
    // A single primitive set draws all the points in their given order, so a point's position in
    // the list is also its vertex index.
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    g->setVertexArray(new osg::Vec3Array(points.begin(), points.end()));
    g->addPrimitiveSet(new osg::DrawArrays(mode, 0, GLsizei(points.size())));
    return g;
}

// One record whose box is that of the pick region. The matrix is the one that carries the
// geometry's vertices into the world; with the default identity they are world coordinates
// already.
std::list<iSnapGeometry> records(osg::Geometry* g, const osg::Vec2f& cursor = Centre,
                                 const osg::Matrixd& matrix = osg::Matrixd::identity()) {
    iSnapGeometry record;
    record.region = regionAt(cursor);
    record.box = record.region.box;
    record.matrix = matrix;
    record.geometry = g;
    return {record};
}

// A selection in the test view. The lookup 2 stands for the top view, one of the standard views;
// the plane is needed only by tests that resolve candidates against an input plane.
iPointSnap::Selection topSelection(const iInputPlane* plane = nullptr, int lookup = 2) {
    iPointSnap::Selection s;
    s.worldToWindow = worldToWindow();
    s.lookup = lookup;
    s.plane = plane;
    return s;
}

// The behaviour and the precision are static settings of iBaseSnap, shared by all snaps in the
// process. They are reset before each test and after it, so neither an earlier test nor a failing
// one can leave its values to the next.
class SnapModesTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        iBaseSnap::setOrthoSnapBevahior(iBaseSnap::OrthoSnapDepth);
        iBaseSnap::setPrecision(1.0e8f);
    }
};

} // namespace

TEST_F(SnapModesTest, TheMatricesAreExact) {
    // 256 + 7.5 * 2 = 271 and 192 - 3 * 2 = 186. The comparison has no tolerance because later
    // tests place candidates exactly on the 15 pixel limit.
    const osg::Vec3d w = osg::Vec3d(7.5, -3, 0) * worldToWindow();
    EXPECT_EQ(w, osg::Vec3d(271, 186, 0));
}

// A candidate snaps only if its window distance to the cursor is strictly below 15 pixels. The
// distance is Euclidean, so the corners of the square do not count: 10, 10 gives 14.1 and snaps,
// 12, 12 gives 17 and does not.
TEST_F(SnapModesTest, SelectionDistances) {
    struct Case {
        const char* what;
        osg::Vec2f offset; // pixels from the cursor
        bool snaps;
    };
    const Case cases[] = {
        {"14.5 px on x", {14.5f, 0}, true},
        {"exactly 15 px on x: in the square, not below 15", {15, 0}, false},
        {"exactly 15 px on y", {0, -15}, false},
        {"16 px on x: outside the square", {16, 0}, false},
        {"10, 10: 14.1 px", {10, 10}, true},
        {"12, 12: in the square, 17 px", {12, 12}, false},
    };
    for (const Case& c : cases) {
        // The cursor is at Centre, over the world origin, so a pixel offset divided by the scale
        // is already the world position.
        const osg::Vec3f candidate(c.offset.x() / Ppu, c.offset.y() / Ppu, 0);
        // A value no candidate has, to show that a failed selection leaves the caller's point
        // untouched.
        osg::Vec3f point(99, 99, 99);
        EXPECT_EQ(iPointSnap::selectPoint(topSelection(), point, Centre, {candidate}), c.snaps) << c.what;
        EXPECT_EQ(point, c.snaps ? candidate : osg::Vec3f(99, 99, 99)) << c.what;
    }
    // No candidate: nothing.
    osg::Vec3f point(1, 2, 3);
    EXPECT_FALSE(iPointSnap::selectPoint(topSelection(), point, Centre, {}));
    EXPECT_EQ(point, osg::Vec3f(1, 2, 3));
}

// Left and right are both 5 pixels from the cursor. The first of equally distant candidates wins,
// so the order of the list decides; a nearer one, here at 2 pixels, wins from any place in it.
TEST_F(SnapModesTest, SelectionTiesAndNearest) {
    const osg::Vec3f left(-2.5f, 0, 0), right(2.5f, 0, 0), near(0, 1, 0);
    osg::Vec3f point;
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, Centre, {left, right}));
    EXPECT_EQ(point, left);
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, Centre, {right, left}));
    EXPECT_EQ(point, right);
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, Centre, {left, near, right}));
    EXPECT_EQ(point, near);
    // With the depth kept, a candidate off the plane z = 0 lies farther in the window.
    const osg::Vec3f below(0, 0, -8), beside(1.5f, 0, 0); // depth 0.5 = 8 units; 3 px
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, Centre, {below, beside}));
    EXPECT_EQ(point, below); // 0.5 < 3: depth counts less than a pixel here
}

// What happens when candidates share a window position depends on the behaviour, the view and the
// input plane. With the depth kept they still differ in distance. Without it they tie, and in a
// standard view the heights over the plane decide and the winner is moved onto the plane.
TEST_F(SnapModesTest, OrthoBehaviourResolvesCoincidentCandidates) {
    // Three candidates on one window position, at heights 5, -3 and 2 over the plane z = -1.
    const std::vector<osg::Vec3f> stack = {{1, 1, 4}, {1, 1, -4}, {1, 1, 1}};
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->setMatrix(osg::Matrixd::translate(0, 0, -1));
    ASSERT_NEAR(plane->pointDistance(osg::Vec3f(0, 0, 0)), 1.0, 1e-9);
    // Two pixels beside the stack, so the distance is not zero. With the depth kept the squared
    // distances are 4 + 0.0625 for z = 4 and z = -4, and 4 + 0.0039 for z = 1, which therefore
    // wins.
    const osg::Vec2f cursor = window(1, 1) + osg::Vec2f(2, 0);
    struct Case {
        const char* what;
        iBaseSnap::iOrthoSnapBevahior behavior;
        int lookup;
        osg::Vec3f expected;
    };
    const Case cases[] = {
        // Depth kept: window depths -0.25, 0.25 and -0.0625 (z = 0 lies at depth 0), so the
        // one at z = 1 is nearest.
        {"behaviour 0", iBaseSnap::OrthoSnapDepth, 2, {1, 1, 1}},
        // Compared with the origin's distance 1: only -3 is not greater; it lands on the plane.
        {"behaviour 1, top", iBaseSnap::OrthoSnapScreen, 2, {1, 1, -1}},
        {"behaviour 1, left", iBaseSnap::OrthoSnapScreen, 0, {1, 1, -1}},
        {"behaviour 1, back", iBaseSnap::OrthoSnapScreen, 5, {1, 1, -1}},
        // Another behaviour compares 0 with 0: the last one wins, and is put on the plane.
        {"behaviour 2", iBaseSnap::iOrthoSnapBevahior(2), 2, {1, 1, -1}},
        // Not a standard view: the earliest of the equal ones, unchanged.
        {"behaviour 1, parallel view", iBaseSnap::OrthoSnapScreen, 6, {1, 1, 4}},
        {"behaviour 1, perspective view", iBaseSnap::OrthoSnapScreen, 7, {1, 1, 4}},
    };
    for (const Case& c : cases) {
        // The setting is static, so each case must set its own before selecting.
        iBaseSnap::setOrthoSnapBevahior(c.behavior);
        osg::Vec3f point;
        ASSERT_TRUE(iPointSnap::selectPoint(topSelection(plane.get(), c.lookup), point, cursor, stack)) << c.what;
        EXPECT_NEAR((point - c.expected).length(), 0.f, 1e-6f) << c.what;
    }
    // Behaviour 2 resolves 1, 1, 4 last when it comes last.
    iBaseSnap::setOrthoSnapBevahior(iBaseSnap::iOrthoSnapBevahior(2));
    osg::Vec3f point;
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(plane.get()), point, cursor, {{1, 1, -4}, {1, 1, 4}}));
    EXPECT_NEAR((point - osg::Vec3f(1, 1, -1)).length(), 0.f, 1e-6f);
}

TEST_F(SnapModesTest, PrecisionRounding) {
    const std::vector<osg::Vec3f> values = {{0.1f, -7.77f, 0.f}, {123.456f, 1e-7f, -2.5e-3f}, {-3.3f, 0.7f, 5.f}};
    for (const osg::Vec3f& v : values) {
        osg::Vec3f point;
        // The cursor on the candidate, so that it is taken.
        const osg::Vec2f cursor = window(v.x(), v.y());
        ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, cursor, {v}));
        EXPECT_EQ(point, v); // 1e8 leaves single precision unchanged
    }
    // A coarse precision rounds, halves away from zero.
    iBaseSnap::setPrecision(10.f);
    osg::Vec3f point;
    // -0.25 and 0.25 are exact in binary, so in tenths they are true halves, -2.5 and 2.5, and go
    // to -3 and 3. The height 0.04 is 0.4 tenths and goes to 0.
    ASSERT_TRUE(iPointSnap::selectPoint(topSelection(), point, window(-0.25f, 0.25f), {{-0.25f, 0.25f, 0.04f}}));
    EXPECT_FLOAT_EQ(point.x(), -0.3f);
    EXPECT_FLOAT_EQ(point.y(), 0.3f);
    EXPECT_FLOAT_EQ(point.z(), 0.f);
}

// Runs the four modes over the same geometries and compares how many candidates or segments each
// gathers. The cursor is over the origin, so the region spans -7.5 to 7.5 in x and y. Which
// primitives count differs by mode: a polygon gives segments but no midpoints, triangles and a
// line strip give only their vertices.
TEST_F(SnapModesTest, CandidatesOfEachMode) {
    const std::vector<osg::Vec3f> square = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const std::vector<osg::Vec3f> pentagon = {{-2, -2, 0}, {2, -2, 0}, {3, 1, 0}, {0, 3, 0}, {-3, 1, 0}};
    struct Case {
        const char* what;
        osg::ref_ptr<osg::Geometry> geometry;
        // The expected sizes for the point, centroid and segment modes; the intersection and
        // nearest modes must gather equally many segments.
        std::size_t points, midpoints, segments;
    };
    // Vertices held in a Vec3dArray are passed over by every mode, although both points lie inside
    // the region.
    osg::ref_ptr<osg::Geometry> vec3d = new osg::Geometry;
    osg::ref_ptr<osg::Vec3dArray> doubles = new osg::Vec3dArray;
    doubles->push_back(osg::Vec3d(-1, 0, 0));
    doubles->push_back(osg::Vec3d(1, 0, 0));
    vec3d->setVertexArray(doubles.get());
    vec3d->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
    // The fifth vertex has no partner, so it adds no line, but it lies in the region and still
    // counts as a point.
    osg::ref_ptr<osg::Geometry> oddLines = geometry({{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {3, 3, 0}}, GL_LINES);
    osg::ref_ptr<osg::Geometry> farLine = geometry({{-4, 100, 0}, {4, 100, 0}}, GL_LINES);
    // Both ends are far outside, but the line passes through the origin, which is also its
    // midpoint: no point, one midpoint, one segment.
    osg::ref_ptr<osg::Geometry> crossing = geometry({{-4, 100, 0}, {4, -100, 0}}, GL_LINES);
    osg::ref_ptr<osg::Geometry> badIndex = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> two = new osg::Vec3Array;
    two->push_back(osg::Vec3f(-1, 0, 0));
    two->push_back(osg::Vec3f(1, 0, 0));
    badIndex->setVertexArray(two.get());
    osg::ref_ptr<osg::DrawElementsUInt> badSet = new osg::DrawElementsUInt(GL_LINES);
    // The pair 0, 1 is valid. The pair 1, 7 refers past the two vertices and must be dropped
    // without losing the first.
    for (GLuint i : {0u, 1u, 1u, 7u})
        badSet->push_back(i);
    badIndex->addPrimitiveSet(badSet.get());
    const Case cases[] = {
        {"quad", geometry(square, GL_QUADS), 4, 4, 4},
        {"triangles only", geometry({{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}}, GL_TRIANGLES), 3, 0, 0},
        {"lines", geometry({{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}}, GL_LINES), 4, 2, 2},
        {"lines, an odd index left over", oddLines, 5, 2, 2},
        {"polygon with its closing edge", geometry(pentagon, GL_POLYGON), 5, 0, 5},
        {"a line strip", geometry(square, GL_LINE_STRIP), 4, 0, 0},
        {"double-precision vertices", vec3d, 0, 0, 0},
        {"far from the cursor", farLine, 0, 0, 0},
        {"ends outside, crossing the region", crossing, 0, 1, 1},
        {"an index past the vertices", badIndex, 2, 1, 1},
    };
    iPointSnap point;
    iCentroidSnap centroid;
    iIntersectionSnap intersection;
    iNearestSnap nearest;
    // The mode objects are reused, and their results are read through static accessors. The counts
    // match only if each collect replaces what the case before it left there.
    for (const Case& c : cases) {
        const std::list<iSnapGeometry> list = records(c.geometry.get());
        EXPECT_EQ(point.collectGeometry(list), c.points > 0) << c.what;
        EXPECT_EQ(iPointSnap::getCandidates().size(), c.points) << c.what;
        EXPECT_EQ(centroid.collectGeometry(list), c.midpoints > 0) << c.what;
        EXPECT_EQ(iCentroidSnap::getCandidates().size(), c.midpoints) << c.what;
        EXPECT_EQ(intersection.collectGeometry(list), c.segments > 0) << c.what;
        EXPECT_EQ(iIntersectionSnap::getSegments().size(), c.segments) << c.what;
        EXPECT_EQ(nearest.collectGeometry(list), c.segments > 0) << c.what;
        EXPECT_EQ(iNearestSnap::getSegments().size(), c.segments) << c.what;
    }

    // The quad's midpoints, and its closing edge 3-0 among the segments.
    centroid.collectGeometry(records(geometry(square, GL_QUADS).get()));
    // In edge order 0-1, 1-2, 2-3, 3-0; the first is halfway between (-2, -2) and (2, -2).
    const std::vector<osg::Vec3f> midpoints = {{0, -2, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}};
    EXPECT_EQ(iCentroidSnap::getCandidates(), midpoints);
    // Held in a variable, unlike the temporaries above, because its primitive set is compared
    // after the collect, when a temporary would already be gone.
    osg::ref_ptr<osg::Geometry> quad = geometry(square, GL_QUADS);
    intersection.collectGeometry(records(quad.get()));
    // A reference into the static storage, so it has to be read before the intersection mode
    // collects again.
    const iSnapSegment& closing = iIntersectionSnap::getSegments().back();
    EXPECT_EQ(closing.index0, 3);
    EXPECT_EQ(closing.index1, 0);
    EXPECT_EQ(closing.p0, square[3]);
    EXPECT_EQ(closing.p1, square[0]);
    EXPECT_EQ(closing.primitiveSet, quad->getPrimitiveSet(0));

    // Vertices go through the record's matrix; the point snap keeps those in the region only.
    const osg::Matrixd moved = osg::Matrixd::translate(7, 0, 0);
    // The square's x values -2 and 2 become 5 and 9. Only 5 is within 7.5 units of the cursor,
    // which leaves vertices 0 and 3 in their original order.
    point.collectGeometry(records(geometry(square, GL_QUADS).get(), Centre, moved));
    EXPECT_EQ(iPointSnap::getCandidates(), (std::vector<osg::Vec3f>{{5, -2, 0}, {5, 2, 0}}));
    // Nothing gathered: nothing, and the storage is cleared.
    EXPECT_FALSE(point.collectGeometry({}));
    EXPECT_TRUE(iPointSnap::getCandidates().empty());
}

// Each segment is taken in turn as the first of a pair, with every other as the second, and gives
// its own point nearest the other's line. A true crossing is thus found twice. Only the position
// along the first is limited, which explains the single results: the segment from y = 1 to y = 3
// meets the x axis at -0.5 of its length, so it yields nothing when it is the first.
TEST_F(SnapModesTest, IntersectionCandidates) {
    // The primitive set and indices are fillers; the results here depend on the end points alone.
    auto seg = [](osg::Vec3f a, osg::Vec3f b) { return iSnapSegment{nullptr, 0, 1, a, b}; };
    struct Case {
        const char* what;
        std::list<iSnapSegment> segments;
        std::vector<osg::Vec3f> expected;
    };
    const Case cases[] = {
        {"crossing at 0.5 of each: once per order", {seg({-1, 0, 0}, {1, 0, 0}), seg({0, -1, 0}, {0, 1, 0})},
         {{0, 0, 0}, {0, 0, 0}}},
        {"at 0.005 of the first: found from the second only",
         {seg({-0.01f, 0, 0}, {1.99f, 0, 0}), seg({0, -1, 0}, {0, 1, 0})},
         {{0, 0, 0}}},
        {"on the extension of the second: t is not tested", {seg({-1, 0, 0}, {1, 0, 0}), seg({0, 1, 0}, {0, 3, 0})},
         {{0, 0, 0}}},
        {"skew: the point of the first nearest the second's line",
         {seg({-1, 0, 0}, {1, 0, 0}), seg({0.5f, -1, 2}, {0.5f, 1, 2})},
         {{0.5f, 0, 0}, {0.5f, 0, 2}}},
        {"parallel", {seg({0, 0, 0}, {1, 0, 0}), seg({0, 1, 0}, {1, 1, 0})}, {}},
        {"collinear", {seg({0, 0, 0}, {1, 0, 0}), seg({2, 0, 0}, {3, 0, 0})}, {}},
        {"zero length", {seg({0, 0, 0}, {1, 0, 0}), seg({0.5f, 0, 0}, {0.5f, 0, 0})}, {}},
        {"one segment", {seg({0, 0, 0}, {1, 0, 0})}, {}},
    };
    for (const Case& c : cases) {
        std::vector<osg::Vec3f> out;
        iIntersectionSnap::intersections(c.segments, out);
        // An assertion that stops the test, since the loop below indexes both lists by the same
        // position. The order counts too: in the skew case the point at z = 0 comes from the first
        // segment and precedes the one at z = 2.
        ASSERT_EQ(out.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR((out[i] - c.expected[i]).length(), 0.f, 1e-6f) << c.what;
    }
}

// A foot is kept only if it lies on the segment and not too close to an end: 4 pixels is refused,
// 5 accepted. The distance from the cursor is not tested at this stage. The diagonal's foot, (5.2,
// -2.4), is about 19 pixels from the cursor (1, 6) and is still expected; the 15 pixel limit
// belongs to the selection.
TEST_F(SnapModesTest, NearestCandidates) {
    auto seg = [](osg::Vec3f a, osg::Vec3f b) { return iSnapSegment{nullptr, 0, 1, a, b}; };
    // The analytic foot of p on the line through a and b.
    auto foot = [](osg::Vec3d a, osg::Vec3d b, osg::Vec3d p) {
        const osg::Vec3d d = b - a;
        // Between two vectors OSG's * is the dot product. Equal end points would divide by zero,
        // so this is used only for cases where a foot is expected.
        return a + d * (((p - a) * d) / (d * d));
    };
    struct Case {
        const char* what;
        iSnapSegment segment;
        osg::Vec2f cursor; // world xy
        bool found;
    };
    const Case cases[] = {
        {"along x", seg({-20, 0, 0}, {20, 0, 0}), {3, 4}, true},
        {"a diagonal", seg({-10, -10, 0}, {20, 5, 0}), {1, 6}, true},
        {"4 px from an end", seg({-20, 0, 0}, {20, 0, 0}), {-18, 1}, false},
        {"5 px from an end", seg({-20, 0, 0}, {20, 0, 0}), {-17.5f, 1}, true},
        {"4 px from the other end", seg({-20, 0, 0}, {20, 0, 0}), {18, -1}, false},
        {"beyond an end", seg({-20, 0, 0}, {20, 0, 0}), {25, 0}, false},
        {"seen end-on", seg({1, 1, 0}, {1, 1, -8}), {1, 1}, false},
        {"zero length", seg({1, 1, 0}, {1, 1, 0}), {1, 1}, false},
    };
    for (const Case& c : cases) {
        std::vector<osg::Vec3f> out;
        iNearestSnap::feet(worldToWindow(), window(c.cursor.x(), c.cursor.y()), {c.segment}, out);
        ASSERT_EQ(out.size(), c.found ? 1u : 0u) << c.what;
        if (!c.found)
            continue;
        // The foot taken in the world equals the one taken on the screen only because these
        // segments lie in z = 0 and x and y have the same scale. The sloping segment below needs
        // its own formula.
        const osg::Vec3d expected =
            foot(osg::Vec3d(c.segment.p0), osg::Vec3d(c.segment.p1), osg::Vec3d(c.cursor.x(), c.cursor.y(), 0));
        EXPECT_NEAR((osg::Vec3d(out[0]) - expected).length(), 0.0, 1e-4) << c.what;
    }
    // A sloping segment: the foot is taken on the screen, over x, y and depth, and carried back
    // onto the segment: window length sqrt(80^2 + 0.5^2), the cursor 50 px along x from the start.
    std::vector<osg::Vec3f> out;
    iNearestSnap::feet(worldToWindow(), window(5, 3), {seg({-20, 0, 0}, {20, 0, -8})}, out);
    ASSERT_EQ(out.size(), 1u);
    // The cursor's height adds nothing, as the segment has no extent in y. This gives t = 0.624976
    // and x = 4.99902. Leaving out the depth would give 0.625 and x = 5, a difference of about
    // 0.001, which the tolerance of 1e-4 detects.
    const double t = 50.0 * 80.0 / (80.0 * 80.0 + 0.25);
    EXPECT_NEAR((osg::Vec3d(out[0]) - osg::Vec3d(-20 + 40 * t, 0, -8 * t)).length(), 0.0, 1e-4);
}

// Only the point snap starts active. The classes must also be creatable by name and report their
// parents.
TEST_F(SnapModesTest, ClassesAndDefaults) {
    iPointSnap point;
    iCentroidSnap centroid;
    iIntersectionSnap intersection;
    iNearestSnap nearest;
    EXPECT_TRUE(point.getActive());
    EXPECT_FALSE(centroid.getActive());
    EXPECT_FALSE(intersection.getActive());
    EXPECT_FALSE(nearest.getActive());
    for (iBaseSnap* s : std::initializer_list<iBaseSnap*>{&point, &centroid, &intersection, &nearest})
        EXPECT_TRUE(s->getNeedGeometry()) << s->getClassName();
    EXPECT_STREQ(centroid.getParentClassName(), "iPointSnap");
    EXPECT_STREQ(point.getParentClassName(), "iBaseSnap");
    for (const char* name : {"iPointSnap", "iCentroidSnap", "iIntersectionSnap", "iNearestSnap", "iGridSnap"}) {
        Kestrum* made = Kestrum::newClass(name);
        // A null result also casts to null, so an unknown name stops the test here, before the
        // object is used.
        ASSERT_NE(dynamic_cast<iBaseSnap*>(made), nullptr) << name;
        EXPECT_EQ(made->getClassVersion(), 1) << name;
        delete made;
    }
    // Without a viewer, no snap.
    osg::Vec3f p(1, 2, 3);
    // This candidate lies exactly under the cursor, so the refusal below comes from the null
    // viewer and not from a lack of candidates.
    point.collectGeometry(records(geometry({{0, 0, 0}}, GL_POINTS).get()));
    EXPECT_FALSE(point.snap(nullptr, p, Centre));
    EXPECT_EQ(p, osg::Vec3f(1, 2, 3));
}
