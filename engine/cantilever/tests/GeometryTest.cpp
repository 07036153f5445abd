// The solver's plane geometry, against hand values and closed forms written beside each case.

#include "engine/cantilever/common/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

FennicPoint3 pt3(double x, double y) {
    return FennicPoint3{x, y, 0.0};
}

// Signed shoelace area over every edge: positive for a counter-clockwise ring.
double signedArea(const FennicPolyline& poly) {
    double sum = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const FennicPoint& p = poly[i];
        const FennicPoint& q = poly[(i + 1) % poly.size()];
        sum += p[0] * q[1] - q[0] * p[1];
    }
    return 0.5 * sum;
}

FennicPolyline square(double x0, double y0, double side) {
    return {pt(x0, y0), pt(x0 + side, y0), pt(x0 + side, y0 + side), pt(x0, y0 + side), pt(x0, y0)};
}

double linear(double x, void*) {
    return x - 2.0;
}

double quadratic(double x, void*) {
    return x * x - 2.0;
}

double quadraticSlope(double x, void*) {
    return 2.0 * x;
}

TEST(FennicBisection, Cases) {
    struct Case {
        const char* name;
        double a, b;
        double root;
        bool converged;
        double iterations; // -1: not checked
        double fOut;
    };
    const Case cases[] = {
        // x − 2 has no root in [0, 1]: f(0)·f(1) = 2 > 0, the sentinel 1e15.
        {"no sign change", 0.0, 1.0, 1e15, false, -1.0, 1e15},
        // The end point 2 is the root: returned at once.
        {"root at the end", 0.0, 2.0, 2.0, true, 0.0, 0.0},
        {"root at the start", 2.0, 5.0, 2.0, true, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double fOut = -7.0;
        double iterations = -7.0;
        bool converged = !c.converged;
        const double x =
            fennic::bisection(linear, nullptr, c.a, c.b, 1e-9, 100.0, fOut, iterations, converged);
        EXPECT_EQ(x, c.root) << c.name;
        EXPECT_EQ(converged, c.converged) << c.name;
        EXPECT_EQ(fOut, c.fOut) << c.name;
        if (c.iterations >= 0.0) {
            EXPECT_EQ(iterations, c.iterations) << c.name;
        }
    }
    // A root inside the bracket: √2 for x² − 2 on [0, 3], within the tolerance.
    double fOut = 0.0;
    double iterations = 0.0;
    bool converged = false;
    const double x =
        fennic::bisection(quadratic, nullptr, 0.0, 3.0, 1e-10, 200.0, fOut, iterations, converged);
    EXPECT_TRUE(converged);
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(fOut, 0.0, 1e-8);
    // Out of iterations: 3 halvings cannot reach 1e-10.
    fennic::bisection(quadratic, nullptr, 0.0, 3.0, 1e-10, 3.0, fOut, iterations, converged);
    EXPECT_FALSE(converged);
    EXPECT_EQ(iterations, 3.0);
}

TEST(FennicNewton, ConvergesAndReportsAFlatStart) {
    double lastF = 0.0;
    double iterations = 0.0;
    bool ok = false;
    // x² − 2 from 1: the root √2.
    const double x =
        fennic::newton(quadratic, quadraticSlope, nullptr, 1.0, 1e-12, 50.0, lastF, iterations, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(lastF, 0.0, 1e-12);
    EXPECT_GT(iterations, 0.0);
    // From 0 the slope is 0: an infinite step stops at once, with f where the step came from.
    fennic::newton(quadratic, quadraticSlope, nullptr, 0.0, 1e-12, 50.0, lastF, iterations, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lastF, -2.0);
    EXPECT_EQ(iterations, 1.0);
    // No iteration allowed: not converged.
    fennic::newton(quadratic, quadraticSlope, nullptr, 1.0, 1e-12, 0.0, lastF, iterations, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lastF, -1.0);
}

TEST(FennicAngleDirection, Cases) {
    struct Case {
        double x, y;
        double angle; // expected, atan2 brought into [0, 2π)
    };
    const Case cases[] = {
        {1.0, 0.0, 0.0},
        {0.0, 2.0, pi / 2.0},
        {-3.0, 0.0, pi},
        {0.0, -1.0, 3.0 * pi / 2.0},
        {1.0, 1.0, pi / 4.0},
        {-1.0, 1.0, 3.0 * pi / 4.0},
        {-1.0, -1.0, 5.0 * pi / 4.0},
        {1.0, -1.0, 7.0 * pi / 4.0},
        {2.0, std::sqrt(12.0), pi / 3.0},
    };
    for (const Case& c : cases) {
        double angle = -1.0;
        EXPECT_EQ(fennic::getAngleDirection(pt(c.x, c.y), angle), FENNIC_DONE) << c.x << ", " << c.y;
        double expected = std::atan2(c.y, c.x);
        if (expected < 0.0) {
            expected += 2.0 * pi;
        }
        EXPECT_NEAR(angle, expected, 1e-12) << c.x << ", " << c.y;
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.x << ", " << c.y;
    }
    for (const FennicPoint& v : {pt(0.0, 0.0), pt(std::nan(""), 1.0), pt(-1.0, std::nan(""))}) {
        double angle = 0.25;
        EXPECT_EQ(fennic::getAngleDirection(v, angle), FENNIC_ERR_DIRECTION_ANGLE);
        EXPECT_EQ(angle, 0.25) << "the angle is left as it was";
    }
}

TEST(FennicCentroid, ClosedOpenClockwiseAndTiny) {
    struct Case {
        const char* name;
        FennicPolyline poly;
        FennicPoint expected;
    };
    const Case cases[] = {
        // Centroid of a triangle = mean of its vertices: (0 + 3 + 0)/3, (0 + 0 + 3)/3.
        {"closed counter-clockwise", {pt(0, 0), pt(3, 0), pt(0, 3), pt(0, 0)}, pt(1, 1)},
        // Open: the closing pair (0,3)-(0,0) is skipped; its term x0·y1 − x1·y0 is 0 here.
        {"open through the origin", {pt(0, 0), pt(3, 0), pt(0, 3)}, pt(1, 1)},
        // Clockwise: the unsigned area flips both signs.
        {"closed clockwise", {pt(0, 0), pt(0, 3), pt(3, 0), pt(0, 0)}, pt(-1, -1)},
        // Triangle (1,1), (4,1), (1,4): area 4.5, centroid (2, 2). The terms t = x_i·y_{i+1} −
        // x_{i+1}·y_i are −3, 15, −3; open, the last is missing: x = (−3·5 + 15·5)/27 = 60/27,
        // y = (−3·2 + 15·5)/27 = 69/27.
        {"closed away from the origin", {pt(1, 1), pt(4, 1), pt(1, 4), pt(1, 1)}, pt(2, 2)},
        {"open away from the origin", {pt(1, 1), pt(4, 1), pt(1, 4)}, pt(60.0 / 27.0, 69.0 / 27.0)},
        // Area 0.5e-6 < 1e-5: (0, 0), not the mean of the points.
        {"tiny", {pt(5, 5), pt(5.001, 5), pt(5, 5.001), pt(5, 5)}, pt(0, 0)},
    };
    for (const Case& c : cases) {
        FennicPoint out = pt(9, 9);
        fennic::polyBaricenter(c.poly, out);
        EXPECT_NEAR(out[0], c.expected[0], 1e-12) << c.name;
        EXPECT_NEAR(out[1], c.expected[1], 1e-12) << c.name;
    }
    // The centroid test of a circle uses that centroid: the tiny triangle counts at (0, 0).
    EXPECT_TRUE(fennic::polyCenterInCircle(cases[5].poly, pt(0, 0), 0.1));
    EXPECT_FALSE(fennic::polyCenterInCircle(cases[5].poly, pt(5, 5), 1.0));
    EXPECT_TRUE(fennic::polyCenterInCircle(cases[0].poly, pt(1, 2), 1.0)); // boundary: |(1,1) − (1,2)| = 1
}

TEST(FennicArea, ShoelaceAndPointInPolygon) {
    EXPECT_DOUBLE_EQ(fennic::polyArea(square(0, 0, 1)), 1.0);
    EXPECT_DOUBLE_EQ(fennic::polyArea({pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1)}), 1.0)
        << "open: closing edge added";
    EXPECT_DOUBLE_EQ(fennic::polyArea({pt(0, 0), pt(0, 2), pt(3, 0)}), 3.0) << "clockwise: still positive";
    EXPECT_EQ(fennic::polyArea({}), 0.0);
    const FennicPolyline l = {pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)}; // open L
    EXPECT_TRUE(fennic::pointInPolygon(pt(0.5, 1.5), l));
    EXPECT_TRUE(fennic::pointInPolygon(pt(1.5, 0.5), l));
    EXPECT_FALSE(fennic::pointInPolygon(pt(1.5, 1.5), l)) << "the notch of the L";
    EXPECT_FALSE(fennic::pointInPolygon(pt(3, 0.5), l));
    EXPECT_FALSE(fennic::pointInPolygon(pt(0.5, 0.5), {}));
}

TEST(FennicPolyBoolean, IntersectionIsOneClosedCounterClockwiseRing) {
    FennicPolygonList out;
    EXPECT_EQ(fennic::PolyBoolean(square(0, 0, 1), square(0.5, 0.5, 1), out, 1000000, 0), FENNIC_DONE);
    ASSERT_EQ(out.size(), 1u);
    const FennicPolyline& ring = out[0];
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front()[0], ring.back()[0]);
    EXPECT_EQ(ring.front()[1], ring.back()[1]);
    EXPECT_GT(signedArea(ring), 0.0) << "counter-clockwise";
    EXPECT_NEAR(fennic::polyArea(ring), 0.25, 1e-9); // the overlap [0.5, 1]²
    FennicPoint c;
    fennic::polyBaricenter(ring, c);
    EXPECT_NEAR(c[0], 0.75, 1e-9);
    EXPECT_NEAR(c[1], 0.75, 1e-9);

    // A second call appends behind the first result: [2, 3]² ∩ [2.5, 4]² = [2.5, 3]², area 0.25.
    const FennicPolyline first = out[0];
    ASSERT_EQ(fennic::PolyBoolean(square(2, 2, 1), square(2.5, 2.5, 1.5), out, 1000000, 0), FENNIC_DONE);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), first.size());
    EXPECT_NEAR(fennic::polyArea(out[1]), 0.25, 1e-9);
    // Disjoint polygons add nothing and still return 0.
    EXPECT_EQ(fennic::PolyBoolean(square(0, 0, 1), square(5, 5, 1), out, 1000000, 0), FENNIC_DONE);
    EXPECT_EQ(out.size(), 2u);
}

TEST(FennicPolyIntersect, OnePiecePerSubjectInSubjectOrder) {
    // A = [0, 1] × [0, 1] and B = [1, 2] × [0, 1] share the edge x = 1; the box [0.5, 1.5] × [0, 2]
    // takes half of each: two pieces of 0.5, A's first.
    const FennicPolyline box = {pt(0.5, 0), pt(1.5, 0), pt(1.5, 2), pt(0.5, 2), pt(0.5, 0)};
    FennicPolygonList out;
    EXPECT_EQ(fennic::PolyIntersect(box, {square(0, 0, 1), square(1, 0, 1)}, out, 1000000, 0), FENNIC_DONE);
    ASSERT_EQ(out.size(), 2u);
    FennicPoint ca;
    FennicPoint cb;
    fennic::polyBaricenter(out[0], ca);
    fennic::polyBaricenter(out[1], cb);
    EXPECT_NEAR(ca[0], 0.75, 1e-9);
    EXPECT_NEAR(cb[0], 1.25, 1e-9);
    EXPECT_NEAR(fennic::polyArea(out[0]), 0.5, 1e-9);
    EXPECT_NEAR(fennic::polyArea(out[1]), 0.5, 1e-9);
}

TEST(FennicPolyIntersect, LargeSizeOnLargeCoordinates) {
    // The boxes of the solver reach ±1000 m; with size 5e12 the area is that of size 1e6.
    // The triangle (−1000, −1000), (1000, −1000), (−1000, 1000) lies below the line x + y = 0,
    // which halves the box [−500, 500]²: area 1000² / 2 = 500000.
    const FennicPolyline box = {pt(-500, -500), pt(500, -500), pt(500, 500), pt(-500, 500), pt(-500, -500)};
    const FennicPolyline triangle = {pt(-1000, -1000), pt(1000, -1000), pt(-1000, 1000), pt(-1000, -1000)};
    for (const std::uint64_t size : {std::uint64_t(1000000), std::uint64_t(5000000000000)}) {
        FennicPolygonList out;
        ASSERT_EQ(fennic::PolyIntersect(box, {triangle}, out, size, 0), FENNIC_DONE);
        ASSERT_EQ(out.size(), 1u) << size;
        EXPECT_NEAR(fennic::polyArea(out[0]), 500000.0, 1e-6) << size;
    }
}

TEST(FennicSegments, LineLineCrossingsAndEnds) {
    FennicPoint3 pa;
    FennicPoint3 pb;
    double mua = -1.0;
    double mub = -1.0;
    // (0,0)-(2,2) and (0,2)-(2,0) cross at (1, 1), halfway along both.
    EXPECT_TRUE(fennic::linelineIntersect(pt3(0, 0), pt3(2, 2), pt3(0, 2), pt3(2, 0), pa, pb, &mua, &mub,
                                          1e-6, 1e-6));
    EXPECT_NEAR(pa[0], 1.0, 1e-12);
    EXPECT_NEAR(pb[1], 1.0, 1e-12);
    EXPECT_NEAR(mua, 0.5, 1e-12);
    EXPECT_NEAR(mub, 0.5, 1e-12);
    // Meeting at an end point: not strictly inside, false.
    EXPECT_FALSE(fennic::linelineIntersect(pt3(0, 0), pt3(1, 1), pt3(1, 1), pt3(2, 0), pa, pb, &mua, &mub,
                                           1e-6, 1e-6));
    // Parallel, and a segment of zero length.
    EXPECT_FALSE(fennic::linelineIntersect(pt3(0, 0), pt3(1, 0), pt3(0, 1), pt3(1, 1), pa, pb, &mua, &mub,
                                           1e-6, 1e-6));
    EXPECT_FALSE(fennic::linelineIntersect(pt3(0, 0), pt3(1, 0), pt3(0.5, 1), pt3(0.5, 1), pa, pb, &mua, &mub,
                                           1e-6, 1e-6));

    // A vertical through the open unit square (no closing edge) crosses its bottom and its top.
    FennicPolyline out;
    const FennicPolyline open = {pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1)};
    EXPECT_TRUE(fennic::linepolyIntersect(pt(0.5, -1), pt(0.5, 2), &mua, &mub, 1e-6, 1e-6, open, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0][1], 0.0, 1e-12);
    EXPECT_NEAR(out[1][1], 1.0, 1e-12);
    out.clear();
    // The closing edge (0,1)-(0,0) is not examined: a segment crossing only it finds nothing.
    EXPECT_FALSE(fennic::linepolyIntersect(pt(-1, 0.5), pt(0.5, 0.5), &mua, &mub, 1e-6, 1e-6, open, out));
    // Along the top y = 1: the edge (1,0)-(1,1) ends on the segment (not strictly inside, no
    // crossing), the edge (1,1)-(0,1) starts on it and gives its start vertex.
    EXPECT_TRUE(fennic::linepolyIntersect(pt(0, 1), pt(2, 1), &mua, &mub, 1e-6, 1e-6, open, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0][0], 1.0, 1e-12);
    EXPECT_NEAR(out[0][1], 1.0, 1e-12);
}

TEST(FennicCircles, LineCrossingsTangentAndPolygon) {
    double t[2];
    FennicPoint points[2];
    FennicPoint normals[2];
    // y = 1 is tangent to the unit circle at (0, 1): the point twice.
    ASSERT_EQ(fennic::lineCircleIntersection(pt(-2, 1), pt(2, 1), pt(0, 0), 1.0, t, points, normals), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(points[k][0], 0.0, 1e-12);
        EXPECT_NEAR(points[k][1], 1.0, 1e-12);
        EXPECT_NEAR(t[k], 0.5, 1e-12);
        EXPECT_NEAR(normals[k][1], 1.0, 1e-12);
    }
    // Through the centre: (−1, 0) at t = 0.25 first, then (1, 0) at t = 0.75.
    ASSERT_EQ(fennic::lineCircleIntersection(pt(-2, 0), pt(2, 0), pt(0, 0), 1.0, t, points, normals), 2);
    EXPECT_NEAR(points[0][0], -1.0, 1e-12);
    EXPECT_NEAR(points[1][0], 1.0, 1e-12);
    EXPECT_NEAR(normals[0][0], -1.0, 1e-12);
    // A segment ending inside keeps one crossing; one that misses keeps none.
    EXPECT_EQ(fennic::lineCircleIntersection(pt(-2, 0), pt(0, 0), pt(0, 0), 1.0, t, points, normals), 1);
    EXPECT_EQ(fennic::lineCircleIntersection(pt(-2, 3), pt(2, 3), pt(0, 0), 1.0, t, points, normals), 0);

    // The square [−2, 2]² listed open (no closing edge from (−2, 2) to (−2, −2)) and the circle of
    // radius 1 at (−2, 0), which meets only that left edge, at (−2, −1) and (−2, 1).
    const FennicPolyline open = {pt(-2, -2), pt(2, -2), pt(2, 2), pt(-2, 2)};
    FennicPolyline out;
    EXPECT_FALSE(fennic::polyCircleIntersects(open, pt(-2, 0), 1.0, out));
    FennicPolyline closed = open;
    closed.push_back(open.front());
    EXPECT_TRUE(fennic::polyCircleIntersects(closed, pt(-2, 0), 1.0, out));
    ASSERT_EQ(out.size(), 2u);
    // With points already in the output the answer is true, even for an empty polygon.
    EXPECT_TRUE(fennic::polyCircleIntersects({}, pt(0, 0), 1.0, out));
    EXPECT_EQ(out.size(), 2u);

    EXPECT_TRUE(fennic::pointInCircle(pt(3, 4), pt(0, 0), 5.0)) << "the boundary counts as inside";
    EXPECT_FALSE(fennic::pointInCircle(pt(3, 4.001), pt(0, 0), 5.0));
}

TEST(FennicProjection, ClosestPointOnSegment) {
    FennicPoint3 out = pt3(9, 9);
    EXPECT_TRUE(fennic::closestPointOnLine3D(pt3(0, 0), pt3(4, 0), pt3(1, 3), out, 1e-6));
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    out = pt3(9, 9);
    EXPECT_FALSE(fennic::closestPointOnLine3D(pt3(0, 0), pt3(4, 0), pt3(5, 1), out, 1e-6));
    EXPECT_EQ(out[0], 9.0) << "left unchanged";
    EXPECT_TRUE(fennic::closestPointOnLine3D(pt3(0, 0), pt3(4, 0), pt3(4.0000005, 1), out, 1e-6))
        << "within tol";
    EXPECT_FALSE(fennic::closestPointOnLine3D(pt3(1, 1), pt3(1, 1), pt3(1, 2), out, 1e-6)) << "zero length";
}

TEST(FennicVertices, MergeCoincident) {
    FennicPolyline poly = {pt(0, 0), pt(0, 1e-9), pt(0, 2e-9), pt(1, 0), pt(1, 0), pt(0, 0)};
    fennic::mergeCoincidentVertices(poly, 1e-6);
    ASSERT_EQ(poly.size(), 3u) << "first and last are not compared";
    EXPECT_EQ(poly[1][0], 1.0);
}

TEST(FennicRotations, AxesAndMoments) {
    FennicPoint v = pt(1, 0);
    EXPECT_EQ(fennic::getGlobalToLocal(pi / 2.0, v), FENNIC_DONE);
    EXPECT_NEAR(v[0], 0.0, 1e-15); // x axis seen from axes turned by 90°: (0, −1)
    EXPECT_NEAR(v[1], -1.0, 1e-15);
    EXPECT_EQ(fennic::getLocalToGlobal(pi / 2.0, v), FENNIC_DONE);
    EXPECT_NEAR(v[0], 1.0, 1e-15);
    EXPECT_NEAR(v[1], 0.0, 1e-15);
    v = pt(3, 4);
    ASSERT_EQ(fennic::getLocalToGlobal(pi / 6.0, v), FENNIC_DONE);
    EXPECT_NEAR(arma::norm(v), 5.0, 1e-12) << "a rotation keeps the length";
    // A downward force (0, −10) at the arm (2, 0): a.y·b.x − a.x·b.y = −20.
    EXPECT_EQ(fennic::getM(pt(0, -10), pt(2, 0)), -20.0);
}

TEST(FennicHelpers, SmallNumericCases) {
    EXPECT_EQ(fennic::sign(0.0), 1);
    EXPECT_EQ(fennic::sign(-0.5), -1);
    EXPECT_EQ(fennic::sign(3.0), 1);
    // Halves go away from zero.
    EXPECT_EQ(fennic::dfround(2.5, 1.0), 3.0);
    EXPECT_EQ(fennic::dfround(-2.5, 1.0), -3.0);
    EXPECT_EQ(fennic::dfround(2.4, 1.0), 2.0);
    EXPECT_NEAR(fennic::dfround(1.234, 100.0), 1.23, 1e-15);
    EXPECT_NEAR(fennic::dfround(-1.236, 100.0), -1.24, 1e-15);
    EXPECT_EQ(fennic::dfround(5e9, 1.0), 5e9) << "beyond the 32-bit range still a rounding";
    // The line through (1, 10) and (3, 20) at x = 2: 15; the argument order puts x last.
    EXPECT_EQ(fennic::interpola(1.0, 3.0, 10.0, 20.0, 2.0), 15.0);
}

TEST(FennicAbscissaDiag, MappedOntoTheElement) {
    std::vector<double> out = {-1.0};
    // Element of length 8 (from (0, 0) to (0, 8)), abscissas 0, 2, 4: scale 8/4 = 2.
    EXPECT_EQ(fennic::getLocalAbscissaDiag(pt(0, 0), pt(0, 8), {0.0, 2.0, 4.0}, out), FENNIC_DONE);
    EXPECT_EQ(out, (std::vector<double>{-1.0, 0.0, 4.0, 8.0})) << "appended, not cleared";
    out.clear();
    // The first output is 0 whatever the first abscissa: length 5 (3-4-5), scale 5/10.
    ASSERT_EQ(fennic::getLocalAbscissaDiag(pt(1, 1), pt(4, 5), {3.0, 6.0, 10.0}, out), FENNIC_DONE);
    EXPECT_EQ(out, (std::vector<double>{0.0, 3.0, 5.0}));
    out = {7.0};
    EXPECT_EQ(fennic::getLocalAbscissaDiag(pt(0, 0), pt(0, 8), {}, out), FENNIC_ERR_DIAGRAM_ABSCISSAS);
    EXPECT_EQ(out, (std::vector<double>{7.0}));
    EXPECT_EQ(fennic::getLocalAbscissaDiag(pt(0, 0), pt(0, 8), {0.0, 0.0}, out),
              FENNIC_ERR_DIAGRAM_ABSCISSAS);
    EXPECT_EQ(out, (std::vector<double>{7.0}));
}

TEST(FennicPointInside, NearTheSecondVertex) {
    FennicPoint out = pt(9, 9);
    fennic::randomPointInsidepoly(square(0, 0, 1), out);
    EXPECT_TRUE(fennic::pointInPolygon(out, square(0, 0, 1)));
    // 0.0001 from (1, 0) along the inward diagonal: (1 − 0.0001/√2, 0.0001/√2).
    EXPECT_NEAR(out[0], 1.0 - 0.0001 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out[1], 0.0001 / std::sqrt(2.0), 1e-12);
    FennicPoint again = pt(0, 0);
    fennic::randomPointInsidepoly(square(0, 0, 1), again);
    EXPECT_EQ(again[0], out[0]) << "the same point on every call";
    FennicPoint kept = pt(9, 9);
    fennic::randomPointInsidepoly({pt(0, 0), pt(1, 0)}, kept);
    EXPECT_EQ(kept[0], 9.0);
}

} // namespace
