// Strain planes, strain lines, lines and segments, transformations and coordinate frames.
#include "engine/sections/MarvishGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace marvish;

namespace {

// Checks strain and plane geometry against round trips and hand-worked values. Strain is handled
// first as a plane over x and y, then as a line over one coordinate; lines, segments, vectors,
// spatial frames and the array containers follow. Each test builds its own objects, so the tests
// can run in any order; the one shared state is a static instance counter, which is back at zero
// when its test ends. Within a test, output arguments are reused, so an expectation refers to the
// latest call that wrote them.
TEST(Deform, LocalGlobalRoundTripAndStrainInvariance) {
    const Deform planes[] = {
        {1e-3, 2e-4, -3e-4}, {-2e-3, 0.0, 5e-5}, {0.0, -1e-5, 0.0}, {3.5e-3, 7e-4, 7e-4}};
    struct Frame {
        double x0, y0, angle;
    } frames[] = {{0, 0, 0}, {3, -2, 0.7}, {-10, 5, PI}, {1.5, 2.5, -2.1}, {0, 0, PI / 2}};
    const Vec3d points[] = {{0, 0}, {4, -3}, {-12.5, 7.25}, {100, 1}};
    baseTrasformer tr;
    for (const Deform& g : planes)
        for (const Frame& f : frames) {
            Deform d = g;
            d.tolocal(f.x0, f.y0, f.angle);
            Deform back = d;
            back.toglobal(f.x0, f.y0, f.angle);
            EXPECT_NEAR(back.e0, g.e0, 1e-12);
            EXPECT_NEAR(back.kx, g.kx, 1e-12);
            EXPECT_NEAR(back.ky, g.ky, 1e-12);
            // The point is taken by value because tranform overwrites it. The global strain must
            // therefore be read first; afterwards the local plane at the moved point has to give
            // the same strain.
            for (Vec3d p : points) {
                const double eGlobal = g.eps(p);
                tr.tranform(f.x0, f.y0, f.angle, 1, 1, &p);
                EXPECT_NEAR(d.eps(p), eGlobal, 1e-12);
            }
        }
}

TEST(Deform, NeutralAxisCases) {
    Retta axis;
    EXPECT_EQ(Deform(0.001, 0, 0).AsseNeutro(axis, 10), Deform::uniformNonNegative);
    // The uniform axis runs along X through (−dim, −dim): a section inside the box is on its left.
    EXPECT_DOUBLE_EQ(axis.p0.x, -10);
    EXPECT_DOUBLE_EQ(axis.p0.y, -10);
    EXPECT_DOUBLE_EQ(axis.u.x, 1);
    EXPECT_EQ(Deform(-0.001, 0, 0).AsseNeutro(axis, 10), Deform::uniformNegative);
    EXPECT_EQ(Deform(0, 0, 0).AsseNeutro(axis, 10), Deform::uniformNonNegative);
    // A curvature that changes the strain by less than 1e-8 of e0 over the reference length.
    EXPECT_EQ(Deform(0.001, 1e-13, 0).AsseNeutro(axis, 10), Deform::uniformNonNegative);
    // With e0 = 0 a threshold relative to e0 would be zero, yet a strain change of 1e-10·10 = 1e-9
    // still counts as uniform, so an absolute floor applies as well.
    EXPECT_EQ(Deform(0.0, 1e-10, 0).AsseNeutro(axis, 10), Deform::uniformNonNegative);

    const Deform d(0.001, 0.002, 0);
    ASSERT_EQ(d.AsseNeutro(axis, 1), Deform::asseFound);
    EXPECT_DOUBLE_EQ(axis.p0.x, 0);
    EXPECT_DOUBLE_EQ(axis.p0.y, -0.5);
    EXPECT_DOUBLE_EQ(axis.u.x, 1);
    EXPECT_DOUBLE_EQ(axis.u.y, 0);
    // The axis is directed so that positive signed distance means larger strain: at y = 0 the
    // strain is 0.001, at y = −1 it is −0.001.
    EXPECT_GT(axis.signedDistance(Vec3d(3, 0)), 0);
    EXPECT_GT(d.eps(3, 0), d.eps(3, -1));
    EXPECT_LT(axis.signedDistance(Vec3d(3, -1)), 0);

    // |ky| ≥ |kx|: the axis passes through (e0/ky, 0); the strain is zero on it and grows to its left.
    const Deform t(0.002, 0.001, 0.004);
    // The strain is e0 + kx·y − ky·x, with a minus on ky: at (0.5, 0) it is 0.002 − 0.004·0.5 = 0.
    ASSERT_EQ(t.AsseNeutro(axis, 1), Deform::asseFound);
    EXPECT_DOUBLE_EQ(axis.p0.x, 0.5);
    EXPECT_DOUBLE_EQ(axis.p0.y, 0);
    for (double s : {-3.0, 0.5, 7.0})
        EXPECT_NEAR(t.eps(axis.p0 + axis.u * s), 0.0, 1e-15);
    // The direction turned by +90° gives the left-hand normal, the side where strain must be
    // positive.
    const Vec3d left = axis.p0 + Vec3d(-axis.u.y, axis.u.x) * 2.0;
    EXPECT_GT(t.eps(left), 0.0);

    double dist = 0;
    EXPECT_FALSE(Deform(1, 0, 0).distNNeps(0.001, dist));
    // The distance is the strain divided by the length of the curvature vector: √(3² + 4²)·1e-4 =
    // 5e-4, and 0.001/5e-4 = 2. Without curvature there is no such distance, hence the false
    // above.
    ASSERT_TRUE(Deform(0, 3e-4, 4e-4).distNNeps(0.001, dist));
    EXPECT_DOUBLE_EQ(dist, 2.0);
}

TEST(EpsilonRetta, ZeroCrossingPlaneAndVerticalFallbacks) {
    const EpsilonRetta l(0, -0.0035, 0.5, 0.01);
    EXPECT_NEAR(l.getYn(), 0.5 * 0.0035 / 0.0135, 1e-15); // 0.12963
    double e0, k;
    l.getDeform(e0, k);
    EXPECT_DOUBLE_EQ(k, 0.0135 / 0.5);
    EXPECT_DOUBLE_EQ(e0, -0.0035);
    EXPECT_NEAR(l.eps(0.25), 0.00325, 1e-15);
    EXPECT_DOUBLE_EQ(l.getAngle(), std::atan(0.0135 / 0.5));

    // Both points share the coordinate 2, so no slope exists. The line then stands for a constant
    // strain, the one of larger magnitude: −0.003 rather than 0.001, with zero curvature.
    const EpsilonRetta vertical(2, -0.003, 2, 0.001);
    EXPECT_DOUBLE_EQ(vertical.eps(7), -0.003);
    EXPECT_DOUBLE_EQ(EpsilonRetta(2, 0.003, 2, -0.003).eps(7), -0.003); // equal magnitudes: ε2
    EXPECT_DOUBLE_EQ(vertical.getAngle(), PI / 2);
    vertical.getDeform(e0, k);
    EXPECT_EQ(k, 0.0);
    EXPECT_EQ(e0, -0.003);
    // A constant strain never crosses zero, so the crossing goes to an extreme by sign: −DBL_MAX
    // for positive strain leaves every coordinate above it, on the stretched side, and DBL_MAX
    // does the opposite.
    EXPECT_EQ(EpsilonRetta(0, 0.001, 1, 0.001).getYn(), -DBL_MAX);
    EXPECT_EQ(EpsilonRetta(0, -0.001, 1, -0.001).getYn(), DBL_MAX);
}

TEST(Retta, SignedDistanceSnapsRelativeToTheCoordinateAlongTheLine) {
    const Retta l(Vec3d(0, 0), Vec3d(2, 0));
    EXPECT_DOUBLE_EQ(l.u.x, 1);
    EXPECT_DOUBLE_EQ(l.signedDistance(Vec3d(1, 3)), 3);
    EXPECT_DOUBLE_EQ(l.signedDistance(Vec3d(1, -3)), -3);
    // Far along the line the same offset is below tolerance relative to t = 1e6.
    EXPECT_EQ(l.signedDistance(Vec3d(1e6, 5e-4)), 0.0);
    EXPECT_NE(l.signedDistance(Vec3d(1, 5e-4)), 0.0);
    EXPECT_TRUE(l.containsPoint(Vec3d(1e6, 5e-4)));
    EXPECT_EQ(Retta(Vec3d(), Vec3d()).valid, 0);
}

TEST(Retta, LineAndSegmentIntersections) {
    const Retta l(Vec3d(0, 1), Vec3d(1, 0));
    Vec3d out;
    // The result is 0 for a single crossing, 2 for coincident lines and 3 for distinct parallels.
    // For coincident lines the point returned is this line's own origin, x = 0, not the other's x
    // = 5.
    EXPECT_EQ(l.intersect(Retta(Vec3d(3, -4), Vec3d(0, 1)), out), 0);
    EXPECT_DOUBLE_EQ(out.x, 3);
    EXPECT_DOUBLE_EQ(out.y, 1);
    EXPECT_EQ(l.intersect(Retta(Vec3d(5, 1), Vec3d(-2, 0)), out), 2);
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_EQ(l.intersect(Retta(Vec3d(5, 2), Vec3d(1, 0)), out), 3);

    // At an end point of the segment: 0 with the ends, 1 without.
    const Segment s(Vec3d(2, 1), Vec3d(2, 5));
    EXPECT_EQ(l.intersectSegment(s, out, true), 0);
    EXPECT_DOUBLE_EQ(out.x, 2);
    EXPECT_DOUBLE_EQ(out.y, 1);
    EXPECT_EQ(l.intersectSegment(s, out, false), 1);
    EXPECT_EQ(l.intersectSegment(Segment(Vec3d(2, 0), Vec3d(2, 5)), out, false), 0);
    // With result 1 the output still reads (2, 1), where the two lines cross, so only the code
    // tells whether the segment itself is met.
    EXPECT_EQ(l.intersectSegment(Segment(Vec3d(2, 2), Vec3d(2, 5)), out, true), 1); // beyond the segment
    EXPECT_DOUBLE_EQ(out.y, 1);
    EXPECT_EQ(l.intersectSegment(Segment(Vec3d(4, 1), Vec3d(9, 1)), out, true), 2);
    // On a coincident segment the point is the segment's first end, x = 4, unlike the line case,
    // which gives the line's origin.
    EXPECT_DOUBLE_EQ(out.x, 4);
    EXPECT_EQ(l.intersectSegment(Segment(Vec3d(4, 2), Vec3d(9, 2)), out, true), 3);
}

TEST(Segment, PointOnSegment) {
    const Segment s(Vec3d(0, 0), Vec3d(4, 0));
    EXPECT_EQ(s.valid, 1);
    EXPECT_TRUE(s.containsPoint(Vec3d(1, 0), false));
    EXPECT_TRUE(s.containsPoint(Vec3d(4, 0), true));
    EXPECT_FALSE(s.containsPoint(Vec3d(4, 0), false));
    EXPECT_FALSE(s.containsPoint(Vec3d(5, 0), true));
    EXPECT_FALSE(s.containsPoint(Vec3d(2, 0.01), true));
    EXPECT_TRUE(s.containsPoint(Vec3d(2, 0, 7), false)); // z is ignored
    const Segment dot(Vec3d(1, 1), Vec3d(1, 1));
    EXPECT_EQ(dot.valid, 0);
    // A zero-length segment is invalid but still contains its single point when ends count;
    // without ends nothing is left of it.
    EXPECT_TRUE(dot.containsPoint(Vec3d(1, 1), true));
    EXPECT_FALSE(dot.containsPoint(Vec3d(1, 1), false));
}

TEST(Vec3d, HelpersAndPlaneAngle) {
    EXPECT_DOUBLE_EQ(planeAngle(Vec3d(0, -1)), 3 * PI / 2);
    EXPECT_DOUBLE_EQ(planeAngle(Vec3d(1, 0)), 0);
    EXPECT_DOUBLE_EQ(planeAngle(Vec3d(-1, 1)), 3 * PI / 4);
    EXPECT_EQ(planeAngle(Vec3d(1e-10, 0)), 0);
    EXPECT_DOUBLE_EQ(planeAngle(Vec3d(1, 1), Vec3d(1, 3)), PI / 2);
    // The tolerance scales with the coordinates: 1e-4 on 1e6 is a relative 1e-10 and passes, 1e-6
    // on 1 does not. Near the origin an absolute tolerance takes over.
    EXPECT_TRUE(equals(Vec3d(1e6, 0), Vec3d(1e6 + 1e-4, 0)));
    EXPECT_FALSE(equals(Vec3d(1, 0), Vec3d(1 + 1e-6, 0)));
    EXPECT_TRUE(equals(Vec3d(0, 0), Vec3d(1e-10, 0)));
    Vec3d n(3, 4, 1e-12);
    n.normalize();
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    // The component 1e-12 is snapped to exactly zero, not merely divided by the length 5.
    EXPECT_EQ(n.z, 0.0);
    const Vec3d c = cross(axisX, axisY);
    EXPECT_EQ(c.z, 1.0);
}

TEST(CoordFrame, ArbitraryAxisAndTransforms) {
    CoordFrame f;
    f.fromNormal(Vec3d(0, 0, 5));
    EXPECT_NEAR(f.ax.x, 1, 1e-15);
    EXPECT_NEAR(f.ay.y, 1, 1e-15);
    EXPECT_NEAR(f.az.z, 1, 1e-15);
    // The expected axes match ax = Z × X = Y and ay = X × Y = Z. For the normal along Z above, Z ×
    // Z would vanish, so another reference axis is needed there.
    f.fromNormal(Vec3d(1, 0, 0));
    EXPECT_NEAR(f.ax.y, 1, 1e-15);
    EXPECT_NEAR(f.ay.z, 1, 1e-15);

    const Vec3d o(1, 2, 3);
    f.fromNormal(Vec3d(0.3, -0.5, 0.8), &o);
    Vec3d p[2] = {{4, -1, 2}, {0.5, 0.25, -3}};
    // Both transformations work in place, so the originals are kept for comparison.
    const Vec3d q[2] = {p[0], p[1]};
    f.toLocal(2, p, false);
    f.toWorld(2, p, false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(p[i].x, q[i].x, 1e-12);
        EXPECT_NEAR(p[i].y, q[i].y, 1e-12);
        EXPECT_NEAR(p[i].z, q[i].z, 1e-12);
    }
    // The reflection across the plane z = 1: (4, −1, 3) → (4, −1, −1).
    Vec3d m(4, -1, 3);
    f.mirror(1, &m, Vec3d(0, 0, 1), Vec3d(0, 0, 1), false);
    EXPECT_NEAR(m.x, 4, 1e-12);
    EXPECT_NEAR(m.y, -1, 1e-12);
    EXPECT_NEAR(m.z, -1, 1e-12);
    // Vectors ignore the origin.
    Vec3d v(0, 0, 1);
    f.fromNormal(Vec3d(0, 0, 1), &o);
    // Treated as a point, (0, 0, 1) would become z = 1 − 3 = −2 with the origin (1, 2, 3); the
    // true flag leaves the origin out.
    f.toLocal(1, &v, true);
    EXPECT_NEAR(v.z, 1, 1e-15);
}

TEST(MyArray, ReadingPastTheEndExtendsTheArray) {
    MyArray<double> a;
    a.push(1.0);
    a.push(2.0);
    ASSERT_EQ(a.getCapacity(), 5);
    // Access through at is not read-only: index 7 raises the count to 8 and leaves the skipped
    // elements 2 to 6 at zero.
    a.at(7) = 9.0;
    EXPECT_EQ(a.getCapacity(), 12);
    EXPECT_EQ(a.getCount(), 8);
    EXPECT_EQ(a[1], 2.0);
    EXPECT_EQ(a[5], 0.0);
    EXPECT_EQ(a[7], 9.0);

    MyArray<int> b;
    for (int i = 0; i < 5; ++i)
        b.push(i);
    EXPECT_EQ(b.getCapacity(), 5); // full, but it grows only when one more is pushed
    MyArray<int> c;
    c.push(100);
    EXPECT_EQ(c.append(b), 5);
    // Insertion shifts the tail up by one, giving 100, 42, 0, 1, 2, 3, 4.
    EXPECT_EQ(c.insert(1, 42), 1);
    EXPECT_EQ(c.getCount(), 7);
    EXPECT_EQ(c[1], 42);
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[6], 4);
    MyArrayNoCopy<int> d;
    d.assign(c);
    EXPECT_EQ(d.getCount(), 7);
    EXPECT_EQ(d.getCapacity(), c.getCapacity());
}

struct Counted {
    // Static, so it can still be read after the lists and their elements are gone.
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(PtrArray, OwningListDeletesItsElements) {
    {
        PtrArray<Counted> owned;
        for (int i = 0; i < 7; ++i)
            owned.push(new Counted);
        owned.push(nullptr);
        EXPECT_EQ(Counted::alive, 7);
        EXPECT_EQ(owned.getCapacity(), 10);
        // Seven objects and one null make eight entries, so index 8 is past the end. Here get
        // returns null instead of extending the list as MyArray::at does.
        EXPECT_EQ(owned.get(8), nullptr);
        EXPECT_EQ(owned.get(-1), nullptr);
    }
    EXPECT_EQ(Counted::alive, 0);
    Counted keep;
    {
        // This list does not own its elements: keep lives on the stack, and neither clear nor the
        // destructor may delete it.
        IndirectPtrArray<Counted> view;
        view.push(&keep);
        view.clear();
        EXPECT_EQ(view.getCount(), 0);
    }
    EXPECT_EQ(Counted::alive, 1);
}

} // namespace
