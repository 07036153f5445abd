#include "engine/utilities/Geometry.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace pellik;
using namespace pellik_test;

void expectPoint(const Point2d& p, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(p[0], x, tol);
    EXPECT_NEAR(p[1], y, tol);
}

void expectPoints(const std::vector<Point2d>& got, const std::vector<std::array<double, 2>>& want,
                  double tol = 1e-12) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        expectPoint(got[i], want[i][0], want[i][1], tol);
    }
}

const Polygon2d kUnit = box(0, 0, 1, 1); // counter-clockwise, closing vertex implied

TEST(PolyArea, Cases) {
    struct Case {
        const char* name;
        Polygon2d p;
        double area;
    };
    const Case cases[] = {
        {"unit square counter-clockwise", kUnit, 1},
        {"unit square clockwise", reversed(kUnit), 1},
        {"closed unit square", closed(kUnit), 1},
        {"closed clockwise", closed(reversed(kUnit)), 1},
        {"right triangle 4 x 3 (half of 12)", poly({{0, 0}, {4, 0}, {0, 3}}), 6},
        {"L shape: 2 x 2 less a 1 x 1 corner", poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 3},
        {"two points", poly({{0, 0}, {1, 1}}), 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(polyArea(c.p), c.area) << c.name;
    }
}

TEST(PolyBaricenter, Cases) {
    struct Case {
        const char* name;
        Polygon2d p;
        double x, y;
    };
    const Case cases[] = {
        {"closed unit square counter-clockwise", closed(kUnit), 0.5, 0.5},
        {"closed unit square clockwise", closed(reversed(kUnit)), 0.5, 0.5},
        {"closed square [1,2]^2", closed(box(1, 1, 2, 2)), 1.5, 1.5},
        // Without the repeated vertex the closing pair (1,2)-(1,1) is left out: the sums of the
        // three other pairs are Sx = -3 + 8 + 6 = 11, Sy = -2 + 6 + 8 = 12, over 6·A = 6.
        {"open square [1,2]^2", box(1, 1, 2, 2), 11.0 / 6, 2},
        // Centroid of a triangle: mean of its corners.
        {"closed triangle", closed(poly({{0, 0}, {6, 0}, {0, 3}})), 2, 1},
        // L shape: squares at (0.5,0.5), (1.5,0.5), (0.5,1.5), each of area 1.
        {"closed L shape", closed(poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})), 2.5 / 3, 2.5 / 3},
        // Area 1e-6 < 1e-5: the mean of the vertices, the closing vertex counted twice.
        {"tiny closed square", closed(box(0, 0, 1e-3, 1e-3)), 2e-3 / 5, 2e-3 / 5},
        {"empty", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point2d out{9.0, 9.0};
        polyBaricenter(c.p, out);
        expectPoint(out, c.x, c.y);
    }
}

TEST(PointInPolygon, Cases) {
    const Polygon2d l = poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    struct Case {
        const char* name;
        Polygon2d p;
        Point2d q;
        bool inside;
    };
    const Case cases[] = {
        {"empty", {}, P(0, 0), false},
        {"inside", kUnit, P(0.5, 0.5), true},
        {"right of it", kUnit, P(1.5, 0.5), false},
        {"inside, closed ring", closed(kUnit), P(0.5, 0.5), true},
        {"outside, closed ring", closed(kUnit), P(1.5, 0.5), false},
        {"inside, clockwise", reversed(kUnit), P(0.5, 0.5), true},
        {"L shape, in its arm", l, P(0.5, 1.5), true},
        {"L shape, in its notch", l, P(1.5, 1.5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointInPolygon(c.q, c.p), c.inside) << c.name;
    }
}

TEST(LinepolyIntersectSorted, Cases) {
    struct Case {
        const char* name;
        Point2d a, b;
        PolygonList polygons;
        std::vector<std::array<double, 2>> want;
    };
    const Case cases[] = {
        {"horizontal through the closed unit square",
         P(-1, 0.5),
         P(2, 0.5),
         {closed(kUnit)},
         {{0, 0.5}, {1, 0.5}}},
        {"reversed", P(2, 0.5), P(-1, 0.5), {closed(kUnit)}, {{1, 0.5}, {0, 0.5}}},
        // Through two corners: each found once, by the touching test of the edge starting there.
        {"diagonal through corners", P(-1, -1), P(2, 2), {closed(kUnit)}, {{0, 0}, {1, 1}}},
        // The shared edge x = 1 is crossed twice: the second crossing is closer than eps.
        {"two squares sharing an edge",
         P(-1, 0.5),
         P(3, 0.5),
         {closed(kUnit), closed(box(1, 0, 2, 1))},
         {{0, 0.5}, {1, 0.5}, {2, 0.5}}},
        // The edges (i-1, i) only: without its closing vertex the edge x = 0 is not tested.
        {"open ring misses its closing edge", P(-1, 0.5), P(2, 0.5), {kUnit}, {{1, 0.5}}},
        // The segment's end lies on an edge.
        {"ending on an edge", P(0.5, 0.5), P(1, 0.5), {closed(kUnit)}, {{1, 0.5}}},
        {"missing", P(-1, 3), P(2, 3), {closed(kUnit)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point2d> out{P(9, 9)};
        const bool found = linepolyIntersectSorted(c.a, c.b, 1e-9, 1e-6, c.polygons, out);
        EXPECT_EQ(found, !c.want.empty());
        expectPoints(out, c.want);
    }
}

TEST(LinepolyIntersectSorted, AVertexThatIsNotANumberGivesNoCrossing) {
    // Its edges give no point at all, so the ordering only ever compares numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Polygon2d bad = poly({{0, 0}, {1, 0}, {nan, 0.5}, {1, 1}, {0, 1}, {0, 0}});
    std::vector<Point2d> out;
    EXPECT_TRUE(
        linepolyIntersectSorted(P(-1, 0.5), P(2, 0.5), 1e-9, 1e-6, {bad, closed(box(3, 0, 4, 1))}, out));
    for (const auto& p : out) {
        EXPECT_FALSE(std::isnan(p[0]) || std::isnan(p[1]));
    }
    expectPoints(out, {{0, 0.5}});
}

TEST(LinepolyIntersect, AppendsAndSkipsAlignedEdgesOnRequest) {
    double mua = 0, mub = 0;
    // Along the bottom edge of the closed unit square: the corners (0, 0) and (1, 0) are found
    // by the touching tests of the edges starting there; skipping the aligned edges leaves
    // only the second.
    std::vector<Point2d> out{P(9, 9)};
    EXPECT_TRUE(linepolyIntersect(P(-1, 0), P(2, 0), &mua, &mub, 1e-9, 1e-6, closed(kUnit), out, false));
    expectPoints(out, {{9, 9}, {0, 0}, {1, 0}});
    std::vector<Point2d> skipped;
    EXPECT_TRUE(linepolyIntersect(P(-1, 0), P(2, 0), &mua, &mub, 1e-9, 1e-6, closed(kUnit), skipped, true));
    expectPoints(skipped, {{1, 0}});
}

TEST(LineCircleIntersection, Cases) {
    const Point2d o = P(0, 0);
    struct Case {
        const char* name;
        Point2d p1, p2;
        int n;
        double t0, t1;
        std::vector<std::array<double, 2>> pts, normals;
    };
    const double untouched = 9;
    const Case cases[] = {
        {"through the unit circle", P(-2, 0), P(2, 0), 2, 0.25, 0.75, {{-1, 0}, {1, 0}}, {{-1, 0}, {1, 0}}},
        // Wholly inside: the second parameter is written over the rejected first one.
        {"inside the circle", P(-0.5, 0), P(0.5, 0), 0, 1.5, -1, {}, {}},
        {"from the centre outwards", P(0, 0), P(0, 2), 1, 0.5, -1, {{0, 1}}, {{0, 1}}},
        {"tangent counts twice", P(-2, 1), P(2, 1), 2, 0.5, 0.5, {{0, 1}, {0, 1}}, {{0, 1}, {0, 1}}},
        {"missing leaves t untouched", P(-2, 2), P(2, 2), 0, untouched, untouched, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double t[2] = {untouched, untouched};
        Point2d pts[2], normals[2];
        const int n = lineCircleIntersection(c.p1, c.p2, o, 1.0, t, pts, normals);
        ASSERT_EQ(n, c.n);
        EXPECT_DOUBLE_EQ(t[0], c.t0);
        EXPECT_DOUBLE_EQ(t[1], c.t1);
        for (int k = 0; k < n; ++k) {
            expectPoint(pts[k], c.pts[k][0], c.pts[k][1]);
            expectPoint(normals[k], c.normals[k][0], c.normals[k][1]);
        }
    }
    // A segment of zero length crosses nothing.
    double t[2];
    Point2d pts[2], normals[2];
    EXPECT_EQ(lineCircleIntersection(P(1, 0), P(1, 0), o, 1.0, t, pts, normals), 0);
}

TEST(LinelineIntersect, Cases) {
    struct Case {
        const char* name;
        Point3d p1, p2, p3, p4;
        bool found;
        Point3d pa, pb;
        double mua, mub;
    };
    const Case cases[] = {
        {"crossing diagonals", P3(0, 0, 0), P3(2, 2, 0), P3(0, 2, 0), P3(2, 0, 0), true, P3(1, 1, 0),
         P3(1, 1, 0), 0.5, 0.5},
        // Skew lines: the x axis and a line parallel to y at x = 1, z = 1.
        {"skew in space", P3(0, 0, 0), P3(2, 0, 0), P3(1, -1, 1), P3(1, 1, 1), true, P3(1, 0, 0), P3(1, 0, 1),
         0.5, 0.5},
        {"meeting at an end point", P3(0, 0, 0), P3(1, 1, 0), P3(1, 1, 0), P3(2, 0, 0), false, {}, {}, 0, 0},
        {"parallel", P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0), false, {}, {}, 0, 0},
        {"zero length", P3(0, 0, 0), P3(0, 0, 0), P3(0, 1, 0), P3(1, -1, 0), false, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point3d pa, pb;
        double mua = -1, mub = -1;
        const bool found = linelineIntersect(c.p1, c.p2, c.p3, c.p4, pa, pb, &mua, &mub, 1e-9, 1e-9);
        ASSERT_EQ(found, c.found);
        if (found) {
            EXPECT_LT(arma::norm(pa - c.pa), 1e-12);
            EXPECT_LT(arma::norm(pb - c.pb), 1e-12);
            EXPECT_DOUBLE_EQ(mua, c.mua);
            EXPECT_DOUBLE_EQ(mub, c.mub);
        }
    }
}

TEST(ClosestPointOnLine3D, Cases) {
    struct Case {
        const char* name;
        Point3d a, b, p;
        bool found;
        Point3d out;
    };
    const Point3d untouched = P3(9, 9, 9);
    const Case cases[] = {
        {"projection inside", P3(0, 0, 0), P3(4, 0, 0), P3(1, 5, 2), true, P3(1, 0, 0)},
        {"just beyond the end, within tol", P3(0, 0, 0), P3(4, 0, 0), P3(4.05, 1, 0), true, P3(4.05, 0, 0)},
        {"beyond tol", P3(0, 0, 0), P3(4, 0, 0), P3(-0.2, 1, 0), false, untouched},
        {"segment of zero length", P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1), false, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point3d out = untouched;
        EXPECT_EQ(closestPointOnLine3D(c.a, c.b, c.p, out, 0.1), c.found);
        EXPECT_LT(arma::norm(out - c.out), 1e-12);
    }
}

TEST(Aligned, Cases) {
    EXPECT_TRUE(Aligned(P(0, 0), P(1, 1), P(5, 5), P(7, 7), 1e-9));
    EXPECT_TRUE(Aligned(P(0, 0), P(1, 1), P(7, 7), P(5, 5), 1e-9));
    EXPECT_FALSE(Aligned(P(0, 0), P(1, 0), P(0, 0), P(0, 1), 1e-9));
    EXPECT_FALSE(Aligned(P(0, 0), P(1, 0), P(0, 0), P(1, 0.01), 1e-9));
    EXPECT_TRUE(Aligned(P(0, 0), P(1e-12, 0), P(0, 0), P(0, 1), 1e-9)); // shorter than tol
}

TEST(MergeCoincidentVertices, Cases) {
    struct Case {
        const char* name;
        Polygon2d p;
        std::vector<std::array<double, 2>> want;
    };
    const Case cases[] = {
        {"near duplicates removed, first kept",
         poly({{0, 0}, {0.00005, 0}, {1, 0}, {1, 0}, {1, 0.00009}, {1, 1}}),
         {{0, 0}, {1, 0}, {1, 1}}},
        // Each vertex is compared with the last one kept, not with its removed neighbour.
        {"a chain of small steps",
         poly({{0, 0}, {0.00006, 0}, {0.00012, 0}, {1, 0}}),
         {{0, 0}, {0.00012, 0}, {1, 0}}},
        {"closing vertex never compared with the first",
         closed(kUnit),
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon2d p = c.p;
        mergeCoincidentVertices(p, 0.0001);
        expectPoints(p, c.want);
    }
}

TEST(PolyBBox, EmptyAndFilled) {
    Point2d mn{5.0, 5.0}, mx{5.0, 5.0};
    polyBBox({}, mn, mx);
    expectPoint(mn, 0, 0);
    expectPoint(mx, 0, 0);
    polyBBox(poly({{1, 5}, {-2, 3}, {4, -1}}), mn, mx);
    expectPoint(mn, -2, -1);
    expectPoint(mx, 4, 5);
}

TEST(Circles, PointAndCentreInCircle) {
    EXPECT_TRUE(pointInCircle(P(1, 0), P(0, 0), 1)); // the boundary counts as inside
    EXPECT_FALSE(pointInCircle(P(1, 1e-6), P(0, 0), 1));
    EXPECT_TRUE(polyCenterInCircle(closed(box(2, 2, 4, 4)), P(0, 0), std::sqrt(18.0) + 1e-12));
    EXPECT_FALSE(polyCenterInCircle(closed(box(2, 2, 4, 4)), P(0, 0), 4.2));
}

TEST(PolyCircleIntersects, Cases) {
    // The circle of radius 0.5 at (0, 1) cuts only the left edge x = 0 of the 4 x 2 box, which
    // is its closing edge (0, 2) -> (0, 0).
    const Polygon2d rect = box(0, 0, 4, 2);
    std::vector<Point2d> out;
    EXPECT_TRUE(polyCircleIntersects(closed(rect), P(0, 1), 0.5, out));
    expectPoints(out, {{0, 1.5}, {0, 0.5}});
    // Without the repeated vertex the closing edge is not examined.
    out.clear();
    EXPECT_FALSE(polyCircleIntersects(rect, P(0, 1), 0.5, out));
    EXPECT_TRUE(out.empty());
    // An empty polygon gives false whatever `out` holds; otherwise earlier entries count.
    out = {P(9, 9)};
    EXPECT_FALSE(polyCircleIntersects({}, P(0, 0), 1, out));
    EXPECT_TRUE(polyCircleIntersects(closed(box(5, 5, 6, 6)), P(0, 0), 1, out));
    EXPECT_EQ(out.size(), 1u);
}

TEST(RandomPointInsidepoly, Cases) {
    Point2d out{9.0, 9.0};
    randomPointInsidepoly(kUnit, out);
    // 0.0001 from the corner (1, 0) along the inward diagonal.
    const double d = 0.0001 / std::sqrt(2.0);
    expectPoint(out, 1 - d, d, 1e-15);
    EXPECT_TRUE(pointInPolygon(out, kUnit));

    Point2d kept{9.0, 9.0};
    randomPointInsidepoly(poly({{0, 0}, {1, 0}}), kept);
    expectPoint(kept, 9, 9);
}

} // namespace
