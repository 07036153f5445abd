// The geometric builder: outlines against their closed forms, normals by Newell's method, and
// the scene geometry it builds (read back from the OpenSceneGraph objects).

#include "framework/scene/entities/iGeometricBuilder.h"

#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/PositionAttitudeTransform>
#include <osgText/Font>
#include <osgText/Text>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>
#include <numbers>

namespace {

using std::numbers::pi;
// Angles in these tests are in radians. The count of segments compares a span with this full turn,
// so its rounding matters in the rows of 25 and 30 segments.
constexpr double twoPi = 2.0 * pi;

// Marker put into an array before a call. If the call refuses, this point must still be there
// alone, which shows that the builder neither cleared nor appended before it checked its
// arguments.
const osg::Vec2f sentinel(7.0f, -7.0f);

// Also used for calls that succeed: the old point must be gone from the result. An arc of 8
// segments has 10 points, so a builder that appended would return 11 and fail the size check.
osg::ref_ptr<osg::Vec2Array> prefilled() {
    osg::ref_ptr<osg::Vec2Array> a = new osg::Vec2Array;
    a->push_back(sentinel);
    return a;
}

// The size is asserted first because a[0] must not be read from an emptied array. A failed ASSERT
// leaves only this helper; the calling test goes on.
void expectUntouched(const osg::Vec2Array& a) {
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], sentinel);
}

// Outline points are stored as floats while the expected values are computed in double. Near 2
// neighbouring floats are about 2.4e-7 apart, so 1e-6 allows for the rounding but not for a wrong
// angle.
void expectNear(const osg::Vec2f& got, double x, double y, double tol = 1e-6) {
    EXPECT_NEAR(got.x(), x, tol);
    EXPECT_NEAR(got.y(), y, tol);
}

// The tolerance holds for each component separately, not for the distance between the two points.
void expectNear3(const osg::Vec3f& got, const osg::Vec3f& want, double tol = 1e-6) {
    EXPECT_NEAR(got.x(), want.x(), tol);
    EXPECT_NEAR(got.y(), want.y(), tol);
    EXPECT_NEAR(got.z(), want.z(), tol);
}

// --- Arcs -----------------------------------------------------------------------------------

struct ArcCase {
    const char* what; // and the source of the expected value
    // The arc runs from start to end in radians. An angle whose magnitude exceeds a full turn is
    // replaced by +2pi, whatever its sign.
    double rx, ry, start, end;
    // Number of segments for a full turn, not for this arc. The arc gets the truncated share: a
    // quarter turn at 30 per turn gives 7.5, so 7.
    int segments;
    // The array holds two points more than this: one for the extra end of the chain of segments
    // and one for the closing copy.
    int count; // segments of the arc; -1: refused
};

// Points of an arc (ellipse around (rx, ry)): rx cos t + rx, ry sin t + ry.
TEST(iGeometricBuilder, MakeArcTable) {
    // Refusal and count go by the angles as passed, the points by the clamped ones. Start -7 and
    // end 1 have a span of 8 and are accepted, although the clamped start 6.283 lies above the
    // end; start 2 and end 1 are refused. An infinite end is refused too, although clamping would
    // turn it into 2pi.
    const ArcCase cases[] = {
        {"full turn, 8 segments: 8 segments, 10 points", 1, 1, 0, twoPi, 8, 8},
        {"full turn, 30 segments: exactly 30 although 2pi/30 is rounded", 1, 1, 0, twoPi, 30, 30},
        {"full turn, 25 segments: exactly 25 (ratio 24.999.. before the tolerance)", 1, 1, 0, twoPi, 25, 25},
        {"full turn, 3 segments: the least", 1, 1, 0, twoPi, 3, 3},
        {"quarter turn, 30 segments: trunc(7.5) = 7", 3, 3, 0, pi / 2, 30, 7},
        {"half ellipse 2 x 1, 4 segments: 2 segments", 2, 1, 0, pi, 4, 2},
        {"start -7 clamped to +2pi, end 1: trunc(8 x 8 / 2pi) = 10, negative step", 1, 1, -7, 1, 8, 10},
        {"rx = 0", 0, 1, 0, twoPi, 8, -1},
        {"rx < 0", -1, 1, 0, twoPi, 8, -1},
        {"ry = 0", 1, 0, 0, twoPi, 8, -1},
        {"2 segments", 1, 1, 0, twoPi, 2, -1},
        {"start = end", 1, 1, 1, 1, 8, -1},
        {"start > end", 1, 1, 2, 1, 8, -1},
        {"span 0.5 rad below one segment of pi/4: count 0", 1, 1, 0, 0.5, 8, -1},
        {"radius not a number", NAN, 1, 0, twoPi, 8, -1},
        {"span not finite", 1, 1, 0, INFINITY, 8, -1},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh array for each row, so that the points of one case cannot hide a fault in the
        // next.
        osg::ref_ptr<osg::Vec2Array> out = prefilled();
        const bool ok = iGeometricBuilder::makeArc(out.get(), c.rx, c.ry, c.start, c.end, c.segments);
        if (c.count < 0) {
            EXPECT_FALSE(ok);
            expectUntouched(*out);
            continue;
        }
        ASSERT_TRUE(ok);
        // Asserted before the loop, which indexes up to c.count and would otherwise read past a
        // short array.
        ASSERT_EQ(out->size(), static_cast<std::size_t>(c.count) + 2);
        // The same clamp as the builder's, done here independently. The comparison is strict, so
        // an angle of exactly 2pi passes through unchanged.
        const double s = std::fabs(c.start) > twoPi ? twoPi : c.start;
        const double e = std::fabs(c.end) > twoPi ? twoPi : c.end;
        for (int i = 0; i <= c.count; ++i) {
            // The step is the span divided by the truncated count, so the last point lands on the
            // end angle. The quarter turn at 30 per turn takes 7 steps of 12.86 degrees, not 7
            // steps of 12 degrees that would stop at 84.
            const double t = s + i * (e - s) / c.count;
            expectNear((*out)[i], c.rx * std::cos(t) + c.rx, c.ry * std::sin(t) + c.ry, 1e-5);
            // Inside the box (0,0)-(2rx, 2ry).
            EXPECT_GE((*out)[i].x(), -1e-6);
            EXPECT_LE((*out)[i].x(), 2 * c.rx + 1e-5);
        }
        // For an open arc this adds a chord. The quarter turn with radius 3 ends at (3, 6) and the
        // copy goes back to (6, 3). The comparison is exact because the point is copied, not
        // computed again.
        EXPECT_EQ(out->back(), out->front()) << "closed by a copy of the first point";
    }
}

// Fixed numbers beside the formula of the table. With a step of pi/4 the even indices fall on the
// quarter turns of a circle around (1, 1), which is (rx, ry) and not the origin.
TEST(iGeometricBuilder, MakeArcFullTurnOfEightSegments) {
    osg::ref_ptr<osg::Vec2Array> out = new osg::Vec2Array;
    ASSERT_TRUE(iGeometricBuilder::makeArc(out.get(), 1, 1, 0, twoPi, 8));
    ASSERT_EQ(out->size(), 10u);
    expectNear((*out)[0], 2, 1);
    expectNear((*out)[2], 1, 2);   // pi/2
    expectNear((*out)[4], 0, 1);   // pi
    expectNear((*out)[6], 1, 0);   // 3pi/2
    expectNear((*out)[8], 2, 1);   // 2pi, up to rounding
    EXPECT_EQ((*out)[9], (*out)[0]);
    // Kept points are overwritten: an array with old points gets the same result.
    osg::ref_ptr<osg::Vec2Array> reused = new osg::Vec2Array(20);
    // This call passes the array by reference instead of by pointer, and both forms must agree.
    // The 20 points already there have to shrink to 10, or stale points would trail the outline.
    ASSERT_TRUE(iGeometricBuilder::makeArc(*reused, 1, 1, 0, twoPi, 8));
    ASSERT_EQ(reused->size(), 10u);
    // Equal without a tolerance: the same arguments must give the same floats, whatever the array
    // held before.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ((*reused)[i], (*out)[i]);
}

// The span of 8 gives 10 segments, and the step is (1 - 6.283) / 10 = -0.528. The second point is
// at 5.755 rad with y about 0.50. Had the start been clamped to -2pi, the angle would rise and
// that y would be about 1.67, so the last check tells the two apart.
TEST(iGeometricBuilder, MakeArcNegativeStepFromClampedStart) {
    osg::ref_ptr<osg::Vec2Array> out = new osg::Vec2Array;
    ASSERT_TRUE(iGeometricBuilder::makeArc(out.get(), 1, 1, -7, 1, 8));
    ASSERT_EQ(out->size(), 12u);
    expectNear((*out)[0], 2, 1);                             // start at +2pi
    expectNear((*out)[10], 1 + std::cos(1.0), 1 + std::sin(1.0)); // end at 1 rad
    // The angle goes down from 2pi: the second point lies below the centre line (sin < 0).
    EXPECT_LT((*out)[1].y(), 1.0f);
}

// The other arguments are valid for both calls, so the null array is the reason for the refusal.
TEST(iGeometricBuilder, MakeArcRefusesNullArray) {
    EXPECT_FALSE(iGeometricBuilder::makeArc(nullptr, 1, 1, 0, twoPi, 8));
    EXPECT_FALSE(iGeometricBuilder::makeArcBySegmentLength(nullptr, 0.1, 1, 1, 0, twoPi));
}

struct SegmentLengthCase {
    const char* what;
    // The segment length is measured along rx: the count is floor((end - start) * rx /
    // segmentLength), and ry has no part in it. For the half ellipse this is pi * 2 / (2pi / 5) =
    // 5.
    double segmentLength, rx, ry, start, end;
    // Counted per full turn, as makeArc takes it. The half ellipse has 5 segments of its own, so
    // its match is 10.
    int matchingSegments; // makeArc with this count gives the same points; -1: refused
};

// The least count of 3 applies here as well: length 3 on the unit circle gives 6.283 / 3 = 2.09,
// so 2 segments and a refusal. The upper limit stops a tiny length from asking for a huge array;
// 1e-12 would need about 6.28e12 segments.
TEST(iGeometricBuilder, MakeArcBySegmentLengthTable) {
    const SegmentLengthCase cases[] = {
        {"full circle, length 2pi/8 on r = 1: 8 segments", twoPi / 8, 1, 1, 0, twoPi, 8},
        {"half ellipse rx = 2: arc length 2pi on rx, length 2pi/5: 5 segments = makeArc 10 per turn", twoPi / 5, 2, 1,
         0, pi, 10},
        {"full circle r = 5, length 1: floor(31.4) = 31 segments", 1.0, 5, 5, 0, twoPi, 31},
        {"2 segments fit: refused", 3.0, 1, 1, 0, twoPi, -1},
        {"segment length 0", 0.0, 1, 1, 0, twoPi, -1},
        {"segment length < 0", -0.1, 1, 1, 0, twoPi, -1},
        {"rx = 0", 0.1, 0, 1, 0, twoPi, -1},
        {"ry < 0", 0.1, 1, -1, 0, twoPi, -1},
        {"start = end", 0.1, 1, 1, 2, 2, -1},
        {"a segment length near zero would need more than 16 million segments", 1e-12, 1, 1, 0, twoPi, -1},
    };
    for (const SegmentLengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::Vec2Array> out = prefilled();
        const bool ok = iGeometricBuilder::makeArcBySegmentLength(out.get(), c.segmentLength, c.rx, c.ry, c.start, c.end);
        if (c.matchingSegments < 0) {
            EXPECT_FALSE(ok);
            expectUntouched(*out);
            continue;
        }
        ASSERT_TRUE(ok);
        // makeArc serves as the reference because its points are checked against the closed form
        // above. Here it remains to show that the length leads to the right count.
        osg::ref_ptr<osg::Vec2Array> reference = new osg::Vec2Array;
        ASSERT_TRUE(iGeometricBuilder::makeArc(reference.get(), c.rx, c.ry, c.start, c.end, c.matchingSegments));
        ASSERT_EQ(out->size(), reference->size());
        // No tolerance: the two ways must reach the same angles in the same manner, not merely
        // points close to each other.
        for (std::size_t i = 0; i < out->size(); ++i)
            EXPECT_EQ((*out)[i], (*reference)[i]) << i;
    }
}

// --- Rectangles -----------------------------------------------------------------------------

TEST(iGeometricBuilder, MakeRectangle) {
    // Arguments are a = 2, then b = 3. Unequal sides make a swap of the two visible, since the
    // second point would be (2, 0) instead of (3, 0).
    osg::ref_ptr<osg::Vec2Array> out = prefilled();
    ASSERT_TRUE(iGeometricBuilder::makeRectangle(out.get(), 2, 3));
    const std::vector<osg::Vec2f> want = {{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}; // b along x, a along y
    ASSERT_EQ(out->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ((*out)[i], want[i]) << i;

    // One side at a time is zero while the other stays valid, so each side needs its own check.
    for (const auto& ab : {std::pair{0.0, 3.0}, std::pair{2.0, 0.0}}) {
        osg::ref_ptr<osg::Vec2Array> refused = prefilled();
        EXPECT_FALSE(iGeometricBuilder::makeRectangle(refused.get(), ab.first, ab.second));
        expectUntouched(*refused);
    }
}

TEST(iGeometricBuilder, MakeRoundedRectangle) {
    osg::ref_ptr<osg::Vec2Array> out = new osg::Vec2Array;
    ASSERT_TRUE(iGeometricBuilder::makeRoundedRectangle(out.get(), 4, 2, 0.5, 0.5));
    // One start point, corners of 5, 5, 5 and 4 points, and the closing copy: 1 + 19 + 1 = 21. The
    // last corner has 4 because its fifth point, at (-1.5, -1), is the start of the outline and
    // comes in as the closing copy.
    ASSERT_EQ(out->size(), 21u);
    // The outline is centred on the origin, unlike makeRectangle, which starts at the origin. It
    // begins at the left end of the bottom edge, so the first segment is that edge.
    expectNear(out->front(), -1.5, -1);
    EXPECT_EQ(out->back(), out->front());
    // Corners: centres (+-1.5, +-0.5), radius 0.5, 4 segments of pi/8 each, counter-clockwise
    // from the lower right.
    struct Corner {
        // Centre of the corner's quarter circle and the angle at which it starts.
        double cx, cy, t0;
        // Index of the corner's first point in the outline, and how many points it adds there.
        int first, points;
    };
    const Corner corners[] = {
        {1.5, -0.5, -pi / 2, 1, 5}, {1.5, 0.5, 0, 6, 5}, {-1.5, 0.5, pi / 2, 11, 5}, {-1.5, -0.5, pi, 16, 4}};
    for (const Corner& c : corners) {
        for (int i = 0; i < c.points; ++i) {
            // A quarter turn in 4 steps is pi/8 each. The first corner runs from -pi/2, the point
            // (1.5, -1), to 0, the point (2, -0.5).
            const double t = c.t0 + i * pi / 8;
            expectNear((*out)[c.first + i], c.cx + 0.5 * std::cos(t), c.cy + 0.5 * std::sin(t));
        }
    }

    osg::ref_ptr<osg::Vec2Array> square = new osg::Vec2Array;
    // One radius of zero is enough to give square corners, even with ry = 0.5. The result is then
    // 4 corners and the closing copy instead of 21 points.
    ASSERT_TRUE(iGeometricBuilder::makeRoundedRectangle(square.get(), 4, 2, 0, 0.5));
    const std::vector<osg::Vec2f> corners5 = {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}, {-2, -1}};
    ASSERT_EQ(square->size(), corners5.size());
    for (std::size_t i = 0; i < corners5.size(); ++i)
        EXPECT_EQ((*square)[i], corners5[i]) << i;

    struct Refused {
        const char* what;
        double w, h, rx, ry;
    };
    // The limit for a radius is the full width or height, and equality is already refused: rx = 4
    // on a width of 4.
    for (const Refused& r : {Refused{"rx equal to the width", 4, 2, 4, 0.5}, Refused{"ry equal to the height", 4, 2, 0.5, 2},
                             Refused{"width 0", 0, 2, 0, 0}, Refused{"height < 0", 4, -2, 0, 0},
                             Refused{"rx < 0", 4, 2, -0.5, 0.5}}) {
        SCOPED_TRACE(r.what);
        osg::ref_ptr<osg::Vec2Array> refused = prefilled();
        EXPECT_FALSE(iGeometricBuilder::makeRoundedRectangle(refused.get(), r.w, r.h, r.rx, r.ry));
        expectUntouched(*refused);
    }
}

// --- Normals and collinearity ---------------------------------------------------------------

osg::ref_ptr<osg::Vec3Array> points(std::initializer_list<osg::Vec3f> list) {
    osg::ref_ptr<osg::Vec3Array> a = new osg::Vec3Array;
    for (const osg::Vec3f& p : list)
        a->push_back(p);
    // The returned pointer shares ownership, so the tables below can hold the arrays for as long
    // as their cases live.
    return a;
}

// Newell's method sums over the edges, for z the terms (x1 - x2)(y1 + y2). In the unit square only
// the edge (1,1)-(0,1) contributes, with 1 * 2 = 2, so the sum points to +z and is then scaled to
// length 1. Reversed order flips the sign. Collinear points sum to zero and have no direction to
// scale.
TEST(iGeometricBuilder, ComputeNormalNewell) {
    const float r3 = static_cast<float>(1.0 / std::sqrt(3.0));
    struct Case {
        const char* what;
        osg::ref_ptr<osg::Vec3Array> polygon;
        bool ok;
        osg::Vec3f normal;
    };
    const Case cases[] = {
        {"counter-clockwise unit square: +z", points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), true, {0, 0, 1}},
        {"the same square reversed: -z", points({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}), true, {0, 0, -1}},
        {"triangle on x + y + z = 1: (1,1,1)/sqrt3", points({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), true, {r3, r3, r3}},
        {"square in the xz plane, counter-clockwise seen from -y", points({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}),
         true, {0, -1, 0}},
        {"collinear points", points({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), false, {0, 0, 0}},
        {"two points", points({{0, 0, 0}, {1, 0, 0}}), false, {0, 0, 0}},
        {"no points", points({}), false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with a value that no row expects. On refusal the normal must be set to zero,
        // unlike the outline arrays above, which a refusal leaves as they were.
        osg::Vec3f normal(9, 9, 9);
        EXPECT_EQ(iGeometricBuilder::computeNormal(*c.polygon, normal), c.ok);
        expectNear3(normal, c.normal);
    }
}

TEST(iGeometricBuilder, AlignedVertsTable) {
    // The angle limit of alignedVerts is in radians, so the rows multiply degrees by this factor.
    const double degree = pi / 180;
    struct Case {
        const char* what;
        osg::ref_ptr<osg::Vec3Array> pts;
        // Largest deviation allowed from the line through the first two points. With two points
        // there is nothing left to test, so even 0 is met.
        double angle;
        bool aligned;
    };
    // (2, 0.1) is atan(0.05) = 2.862 degrees off the line through (0,0) and (1,0).
    const Case cases[] = {
        {"two points, any angle", points({{0, 0, 0}, {5, 3, 1}}), 0.0, true},
        {"2.862 deg off, limit 5 deg", points({{0, 0, 0}, {1, 0, 0}, {2, 0.1f, 0}}), 5 * degree, true},
        {"2.862 deg off, limit 2 deg", points({{0, 0, 0}, {1, 0, 0}, {2, 0.1f, 0}}), 2 * degree, false},
        {"on the line behind point 0", points({{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}}), 1 * degree, true},
        {"exactly on the line, 3D", points({{1, 1, 1}, {2, 3, 4}, {3, 5, 7}, {-1, -3, -5}}), 0.5 * degree, true},
        {"a right angle", points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 45 * degree, false},
        {"one good and one bad point", points({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {5, 1, 0}}), 5 * degree, false},
    };
    // Deviation is from the line, not from a ray: (-3,0,0) lies at 180 degrees to the direction
    // and still counts as aligned. In the 3D row the direction is (1,2,3) and the other points are
    // two steps forward and two steps back. In the last row (5,1,0) is 11.3 degrees off, so the
    // good third point must not end the search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(iGeometricBuilder::alignedVerts(*c.pts, c.angle), c.aligned);
    }
}

// --- Scene geometry -------------------------------------------------------------------------

const osg::Vec3Array& vertices(const osg::Geometry& g) {
    // The geometry must already hold its vertices as a Vec3Array, because a failed cast would
    // leave no object to refer to. The reference is good only while the geometry keeps that array.
    return *dynamic_cast<const osg::Vec3Array*>(g.getVertexArray());
}

// Reads the indices through the base class, so ranges and index lists compare alike. A test that
// cares about the kind of primitive set has to check the type itself.
std::vector<unsigned int> indices(const osg::PrimitiveSet* set) {
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < set->getNumIndices(); ++i)
        out.push_back(set->index(i));
    return out;
}

// In the first row d = x and s = z cross x = y, so the head base is (8,0,0) with half the width of
// 1 to either side, and the normal is x cross y = z. For the vertical arrow d = z and s = -y,
// which puts v2 at (1,0,3), v3 at (1,2,3) and the normal at +x.
TEST(iGeometricBuilder, BuildArrowTable) {
    struct Case {
        const char* what;
        // The up vector need not have unit length, as (0,0,5) shows, because the side vector is
        // normalised. Parallel to the shaft it gives no side vector; v2 and v3 then coincide and
        // the normal is zero.
        osg::Vec3f from, to, up;
        // The head is never longer than the shaft: length 2 on a shaft of 1 is cut to 1, which
        // puts the head base at the start point instead of behind it.
        double headLength, headWidth;
        osg::Vec3f v2, v3, normal;
    };
    // d = unit shaft, s = unit(up x d), head base = to - d L +- s w/2, normal d x s.
    const Case cases[] = {
        {"plain: shaft 10 along x, up z, head 2 by 1", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, 2, 1, {8, 0.5f, 0}, {8, -0.5f, 0},
         {0, 0, 1}},
        {"shaft 1 shorter than the head 2: the head covers the whole shaft", {0, 0, 0}, {1, 0, 0}, {0, 0, 5}, 2, 1,
         {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 1}},
        {"up parallel to the shaft: head of zero width", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, 2, 1, {8, 0, 0}, {8, 0, 0},
         {0, 0, 0}},
        {"vertical arrow with up x: s = x cross z = -y", {1, 1, 0}, {1, 1, 4}, {1, 0, 0}, 1, 2, {1, 0, 3}, {1, 2, 3},
         {1, 0, 0}},
    };
    const osg::Vec4f colour(0.2f, 0.4f, 0.6f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::Geometry> g = iGeometricBuilder::buildArrow(c.from, c.to, c.up, c.headLength, c.headWidth, colour);
        const osg::Vec3Array& v = vertices(*g);
        ASSERT_EQ(v.size(), 4u);
        expectNear3(v[0], c.from);
        expectNear3(v[1], c.to);
        expectNear3(v[2], c.v2);
        expectNear3(v[3], c.v3);
        // Both sets share the four vertices. The shaft uses 0 and 1, the head 1, 2 and 3, so the
        // tip is stored once.
        ASSERT_EQ(g->getNumPrimitiveSets(), 2u);
        EXPECT_EQ(g->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_LINES));
        EXPECT_EQ(indices(g->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1}));
        EXPECT_EQ(g->getPrimitiveSet(1)->getMode(), static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(indices(g->getPrimitiveSet(1)), (std::vector<unsigned int>{1, 2, 3}));
        // A plain range starting at vertex 1 would report the same three indices, so the index
        // list has to be checked by its type.
        EXPECT_NE(dynamic_cast<const osg::DrawElementsUInt*>(g->getPrimitiveSet(1)), nullptr);
        const auto* normals = dynamic_cast<const osg::Vec3Array*>(g->getNormalArray());
        ASSERT_TRUE(normals && normals->size() == 1);
        // A single normal suits the whole arrow only with the overall binding; the same goes for
        // the single colour below.
        EXPECT_EQ(normals->getBinding(), osg::Array::BIND_OVERALL);
        expectNear3((*normals)[0], c.normal);
        const auto* colours = dynamic_cast<const osg::Vec4Array*>(g->getColorArray());
        ASSERT_TRUE(colours && colours->size() == 1);
        EXPECT_EQ(colours->getBinding(), osg::Array::BIND_OVERALL);
        EXPECT_EQ((*colours)[0], colour);
    }
}

// The stipple pattern is read from its lowest bit: 0x00FF with factor 1 draws 8 pixels and leaves
// out 8.
TEST(iGeometricBuilder, BuildLineIsDashed) {
    const osg::Vec4f colour(1, 0, 0, 1);
    osg::ref_ptr<osg::Geometry> g = iGeometricBuilder::buildLine({1, 2, 3}, {4, 5, 6}, colour);
    const osg::Vec3Array& v = vertices(*g);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], osg::Vec3f(1, 2, 3));
    EXPECT_EQ(v[1], osg::Vec3f(4, 5, 6));
    ASSERT_EQ(g->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(g->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(indices(g->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1}));
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(g->getColorArray());
    ASSERT_TRUE(colours && colours->size() == 1);
    EXPECT_EQ(colours->getBinding(), osg::Array::BIND_OVERALL);
    EXPECT_EQ((*colours)[0], colour);

    const osg::StateSet* state = g->getStateSet();
    ASSERT_NE(state, nullptr);
    // The pair carries the attribute together with its override flags. Asking for the attribute
    // alone would lose the flags that are tested below.
    const osg::StateSet::RefAttributePair* pair = state->getAttributePair(osg::StateAttribute::LINESTIPPLE);
    ASSERT_NE(pair, nullptr);
    const auto* stipple = dynamic_cast<const osg::LineStipple*>(pair->first.get());
    ASSERT_NE(stipple, nullptr);
    EXPECT_EQ(stipple->getFactor(), 1);
    EXPECT_EQ(stipple->getPattern(), 0x00FF);
    // The attribute keeps the override; its mode is switched on with override.
    EXPECT_TRUE(pair->second & osg::StateAttribute::OVERRIDE);
    EXPECT_EQ(state->getMode(GL_LINE_STIPPLE), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

TEST(iGeometricBuilder, BuildBoxReplacesDrawables) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    // Two drawables are put in beforehand so that a builder that added to them would end with
    // three.
    geode->addDrawable(new osg::Geometry);
    geode->addDrawable(new osg::Geometry);
    iGeometricBuilder::buildBox(geode.get(), 1, 2, 3);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    const osg::Geometry* g = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(g, nullptr);
    const osg::Vec3Array& v = vertices(*g);
    // The box starts at the origin and extends to (1,2,3). The bottom ring comes first, then the
    // top ring in the same order, so vertex i + 4 lies above vertex i. Three different sides
    // expose swapped dimensions.
    const std::vector<osg::Vec3f> want = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0},
                                          {0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3}};
    ASSERT_EQ(v.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(v[i], want[i]) << i;

    const auto* normals = dynamic_cast<const osg::Vec3Array*>(g->getNormalArray());
    ASSERT_TRUE(normals && normals->size() == 6);
    // One normal per primitive set requires each face to be a set of its own, with normals in the
    // order of the faces. The loop below therefore uses f for both.
    EXPECT_EQ(normals->getBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
    ASSERT_EQ(g->getNumPrimitiveSets(), 6u);
    const osg::Vec3f centre(0.5f, 1.0f, 1.5f);
    for (unsigned int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const osg::PrimitiveSet* quad = g->getPrimitiveSet(f);
        EXPECT_EQ(quad->getMode(), static_cast<GLenum>(GL_QUADS));
        ASSERT_EQ(quad->getNumIndices(), 4u);
        // The face is flat, its normal is a unit axis, and it points away from the centre.
        const osg::Vec3f n = (*normals)[f];
        EXPECT_FLOAT_EQ(n.length(), 1.0f);
        osg::Vec3f faceCentre;
        // The mean of the four corners; faceCentre starts at zero by its default constructor.
        for (unsigned int k = 0; k < 4; ++k)
            faceCentre += v[quad->index(k)] * 0.25f;
        // Between two vectors, * is the dot product. A zero for the edges from corner 0 means that
        // the face is flat and the normal perpendicular to it, which leaves open only its sign.
        for (unsigned int k = 1; k < 4; ++k)
            EXPECT_FLOAT_EQ((v[quad->index(k)] - v[quad->index(0)]) * n, 0.0f);
        // Settles the sign. For the top face the difference is (0,0,1.5), so the outward normal
        // gives +1.5 and an inward one -1.5.
        EXPECT_GT((faceCentre - centre) * n, 0.0f);
    }
    iGeometricBuilder::buildBox(nullptr, 1, 1, 1); // nothing to fill, nothing happens
}

// --- Labels ---------------------------------------------------------------------------------

struct Label {
    // The pointers do not own anything: they are usable only while the label's target lives and
    // keeps its children. A part that was not found stays null.
    osg::AutoTransform* screen = nullptr;
    osgText::Text* text = nullptr;
    osg::Geometry* fill = nullptr;
    osg::Geode* frameGeode = nullptr;
    osg::Geometry* frame = nullptr;
};

// Takes the built label apart by the position of its children: text first, then fill, then frame.
// It returns early when the layout is not as expected, so callers check the pointers before they
// use them.
Label parts(osg::PositionAttitudeTransform* target) {
    Label l;
    // Exactly one child also proves that whatever the target held before was removed.
    if (target->getNumChildren() != 1)
        return l;
    l.screen = dynamic_cast<osg::AutoTransform*>(target->getChild(0));
    if (!l.screen || l.screen->getNumChildren() < 1)
        return l;
    osg::Geode* textGeode = l.screen->getChild(0)->asGeode();
    if (textGeode && textGeode->getNumDrawables() == 1)
        l.text = dynamic_cast<osgText::Text*>(textGeode->getDrawable(0));
    // Fill and frame come as a pair. A label with empty text has just the text geode, and both
    // pointers then remain null.
    if (l.screen->getNumChildren() == 3) {
        l.fill = l.screen->getChild(1)->asGeode()->getDrawable(0)->asGeometry();
        l.frameGeode = l.screen->getChild(2)->asGeode();
        l.frame = l.frameGeode->getDrawable(0)->asGeometry();
    }
    return l;
}

osg::Vec4f colourOf(const osg::Geometry* g) {
    const auto* c = dynamic_cast<const osg::Vec4Array*>(g->getColorArray());
    // A missing colour or another binding yields -1 in all components, which no expected colour
    // has, so the comparison fails instead of reading a null array.
    return c && c->size() == 1 && c->getBinding() == osg::Array::BIND_OVERALL ? (*c)[0] : osg::Vec4f(-1, -1, -1, -1);
}

TEST(iGeometricBuilder, BuildLabelParts) {
    osg::ref_ptr<osg::PositionAttitudeTransform> target = new osg::PositionAttitudeTransform;
    target->addChild(new osg::Group); // replaced
    const osg::Vec4f background(0.2f, 0.3f, 0.4f, 1.0f), textColour(1, 1, 0, 1), frameColour(0, 1, 1, 1);
    // Automatic contrast is off, so the text and frame colours must appear exactly as passed.
    iGeometricBuilder::buildLabel(target.get(), "Hg 12.5", 2.0, background, false, textColour, frameColour);

    const Label l = parts(target.get());
    ASSERT_NE(l.screen, nullptr);
    EXPECT_EQ(l.screen->getAutoRotateMode(), osg::AutoTransform::ROTATE_TO_SCREEN);
    EXPECT_TRUE(l.screen->getAutoScaleToScreen());
    EXPECT_EQ(l.screen->getMinimumScale(), 0.0);
    // From 0 to the largest float, the automatic scale has practically no limits, so the label can
    // follow the screen size at any distance.
    EXPECT_EQ(l.screen->getMaximumScale(), static_cast<double>(FLT_MAX));
    ASSERT_NE(l.text, nullptr);
    ASSERT_EQ(l.screen->getNumChildren(), 3u);
    EXPECT_EQ(l.text->getText().createUTF8EncodedString(), "Hg 12.5");
    EXPECT_FLOAT_EQ(l.text->getCharacterHeight(), 2.0f);
    EXPECT_EQ(l.text->getAlignment(), osgText::TextBase::CENTER_CENTER);
    EXPECT_EQ(l.text->getColor(), textColour);
    // The label font is DejaVu Sans installed as fonts/tahoma.ttf, read by the FreeType plug-in.
    ASSERT_NE(l.text->getFont(), nullptr);
    EXPECT_NE(l.text->getFont()->getFileName().find("fonts/tahoma.ttf"), std::string::npos)
        << l.text->getFont()->getFileName();
    // Compares pointers: the label must use the shared font object, not a second one loaded from
    // the same file.
    EXPECT_EQ(l.text->getFont(), korrin::labelFont());

    // Background: the rounded rectangle W x H from the text's own box.
    const osg::BoundingBox& box = l.text->getBoundingBox();
    ASSERT_TRUE(box.valid());
    // h is the character height that was passed, while w and t are the measured size of the drawn
    // text, so the expected size follows the font actually in use.
    const double h = 2.0, w = box.xMax() - box.xMin(), t = box.yMax() - box.yMin();
    EXPECT_GT(w, h) << "seven characters are wider than one is high";
    // A margin of h/2 is added in both directions, and the width is at least the height. With h =
    // 2, a text box of 8 by 1.5 gives 9 by 2.5; a box only 1 wide gives 2 + 0 margin left over and
    // is widened to 2.5.
    const double H = t + h / 2, W = std::max(w + h / 2, H);
    ASSERT_NE(l.fill, nullptr);
    const osg::Vec3Array& outline = vertices(*l.fill);
    // The same count as in the rounded rectangle test, so the corners are rounded and not square,
    // which would give 5 points.
    ASSERT_EQ(outline.size(), 21u);
    osg::BoundingBox extent;
    for (const osg::Vec3f& p : outline)
        extent.expandBy(p);
    EXPECT_NEAR(extent.xMax() - extent.xMin(), W, 1e-4);
    EXPECT_NEAR(extent.yMax() - extent.yMin(), H, 1e-4);
    EXPECT_NEAR(extent.center().x(), 0.0, 1e-5);
    EXPECT_EQ(extent.zMin(), 0.0f);
    EXPECT_EQ(extent.zMax(), 0.0f);
    ASSERT_EQ(l.fill->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(l.fill->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_POLYGON));
    EXPECT_EQ(l.fill->getPrimitiveSet(0)->getNumIndices(), 21u);
    EXPECT_EQ(colourOf(l.fill), background);

    // Frame: the same outline drawn as lines over the fill.
    ASSERT_NE(l.frame, nullptr);
    // The two share the objects themselves, not equal copies. A change to the outline or its
    // primitive set therefore shows in both fill and frame.
    EXPECT_EQ(l.frame->getVertexArray(), l.fill->getVertexArray());
    EXPECT_EQ(l.frame->getPrimitiveSet(0), l.fill->getPrimitiveSet(0));
    EXPECT_EQ(colourOf(l.frame), frameColour);
    const osg::StateSet* fs = l.frameGeode->getStateSet();
    ASSERT_NE(fs, nullptr);
    const unsigned int onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    const auto* offset = dynamic_cast<const osg::PolygonOffset*>(fs->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getFactor(), -1.0f);
    EXPECT_EQ(offset->getUnits(), -1.0f);
    const auto* mode = dynamic_cast<const osg::PolygonMode*>(fs->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    // The shared primitive set is a polygon, so the line mode is what turns it into a frame. Left
    // filled, it would cover the background. Both faces are set, so the side seen does not matter.
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
    const auto* width = dynamic_cast<const osg::LineWidth*>(fs->getAttribute(osg::StateAttribute::LINEWIDTH));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->getWidth(), 1.0f);
    for (osg::StateAttribute::Type type :
         {osg::StateAttribute::POLYGONOFFSET, osg::StateAttribute::POLYGONMODE, osg::StateAttribute::LINEWIDTH})
        EXPECT_TRUE(fs->getAttributePair(type)->second & osg::StateAttribute::OVERRIDE) << type;
    EXPECT_EQ(fs->getMode(GL_POLYGON_OFFSET_FILL), onOverride);
    EXPECT_EQ(fs->getMode(GL_LINE_SMOOTH), onOverride);
    EXPECT_EQ(fs->getTextureMode(0, GL_TEXTURE_2D), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);

    // Drawn last, over everything: no lighting, no depth test, render bin 9999.
    const osg::StateSet* ts = target->getStateSet();
    ASSERT_NE(ts, nullptr);
    // PROTECTED keeps a state higher in the graph from switching this back on, even one set with
    // OVERRIDE.
    EXPECT_EQ(ts->getMode(GL_LIGHTING), osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    EXPECT_EQ(ts->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    EXPECT_EQ(ts->getBinNumber(), 9999);
    EXPECT_EQ(ts->getBinName(), "RenderBin");
    EXPECT_EQ(ts->getRenderBinMode(), osg::StateSet::USE_RENDERBIN_DETAILS);
}

TEST(iGeometricBuilder, BuildLabelEmptyTextHasOnlyTheTextGeode) {
    osg::ref_ptr<osg::PositionAttitudeTransform> target = new osg::PositionAttitudeTransform;
    // The empty braces pass zero colours, which have no effect here because contrast is on and no
    // frame is built.
    iGeometricBuilder::buildLabel(target.get(), "", 1.0, osg::Vec4f(0, 0, 0, 1), true, {}, {});
    const Label l = parts(target.get());
    ASSERT_NE(l.screen, nullptr);
    EXPECT_EQ(l.screen->getNumChildren(), 1u);
    EXPECT_NE(l.text, nullptr);
    // The drawing state is set even without text, so an empty label keeps the same place in the
    // drawing order.
    EXPECT_EQ(target->getStateSet()->getBinNumber(), 9999);
}

TEST(iGeometricBuilder, BuildLabelContrastTable) {
    const osg::Vec4f black(0, 0, 0, 1), white(1, 1, 1, 1);
    // Both differ from black, white and each other, so a swap or a forgotten contrast choice shows
    // up.
    const osg::Vec4f textColour(0.1f, 0.2f, 0.3f, 1), frameColour(0.7f, 0.6f, 0.5f, 1);
    struct Case {
        const char* what; // r + g + b against 1.5
        osg::Vec4f background;
        bool autoContrast;
        osg::Vec4f text, frame;
    };
    const Case cases[] = {
        {"mid grey: sum 1.5 is light", {0.5f, 0.5f, 0.5f, 1}, true, black, black},
        {"sum 1.4 is dark", {0.4f, 0.5f, 0.5f, 1}, true, white, white},
        {"white", {1, 1, 1, 1}, true, black, black},
        {"black (no length)", {0, 0, 0, 1}, true, white, white},
        {"without contrast: the colours passed", {1, 1, 1, 1}, false, textColour, frameColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::PositionAttitudeTransform> target = new osg::PositionAttitudeTransform;
        // In the rows with contrast the passed colours must be ignored: black on a light
        // background and white on a dark one. The limit itself counts as light: 0.5 three times is
        // exactly 1.5 in binary, so the first row tests equality without rounding.
        iGeometricBuilder::buildLabel(target.get(), "12", 1.0, c.background, c.autoContrast, textColour, frameColour);
        const Label l = parts(target.get());
        ASSERT_TRUE(l.text && l.fill && l.frame);
        EXPECT_EQ(l.text->getColor(), c.text);
        EXPECT_EQ(colourOf(l.frame), c.frame);
        EXPECT_EQ(colourOf(l.fill), c.background);
    }
}

} // namespace
