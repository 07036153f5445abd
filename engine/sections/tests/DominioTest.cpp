// Polygon domains: exact integrals against closed forms, orientation, clipping, containment,
// cleanup and offsetting.
#include "engine/sections/Dominio.h"
#include "engine/sections/BaseDomain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace marvish;

namespace {

// ∫ x^p y^q over the rectangle [a, b] × [c, d].
double rectMoment(double a, double b, double c, double d, int p, int q) {
    return (std::pow(b, p + 1) - std::pow(a, p + 1)) / (p + 1) * (std::pow(d, q + 1) - std::pow(c, q + 1)) /
           (q + 1);
}

// The ten integrals, in the order A, ∫y, ∫x, ∫y², ∫x², ∫xy, ∫y³, ∫x³, ∫xy², ∫x²y.
using Integrals = std::vector<double>;
const int powers[10][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 1}, {0, 3}, {3, 0}, {1, 2}, {2, 1}};
const char* names[10] = {"A", "Sx", "Sy", "Ix", "Iy", "Ixy", "Ixxx", "Iyyy", "Ixxy", "Iyyx"};

Integrals rectIntegrals(double a, double b, double c, double d) {
    Integrals v;
    for (const auto& pq : powers)
        v.push_back(rectMoment(a, b, c, d, pq[0], pq[1]));
    return v;
}

Integrals integralsOf(const BaseDomain& c) {
    return {c.Area(), c.Sx(), c.Sy(), c.Ix(), c.Iy(), c.Ixy(), c.Ixxx(), c.Iyyy(), c.Ixxy(), c.Iyyx()};
}

std::vector<Vec3d> rectPoints(double a, double b, double c, double d, bool ccw) {
    std::vector<Vec3d> p = {{a, c}, {b, c}, {b, d}, {a, d}};
    if (!ccw)
        p = {{a, c}, {a, d}, {b, d}, {b, c}};
    return p;
}

struct IntegralCase {
    std::string name;
    std::vector<Vec3d> outer;
    std::vector<std::vector<Vec3d>> holes;
    Integrals expected;
    int count;       // stored points of the outer boundary
    int orientation; // given orientation flag of the outer boundary
};

TEST(Dominio, IntegralsAgainstClosedForms) {
    const double b = 3, h = 2; // right triangle (0,0), (b,0), (0,h)
    const Integrals triangle = {b * h / 2,
                                b * h * h / 6,
                                h * b * b / 6,
                                b * h * h * h / 12,
                                h * b * b * b / 12,
                                b * b * h * h / 24,
                                b * h * h * h * h / 20,
                                h * b * b * b * b / 20,
                                b * b * h * h * h / 60,
                                b * b * b * h * h / 60};
    Integrals withHole = rectIntegrals(0, 10, 0, 20);
    const Integrals hole = rectIntegrals(2, 6, 5, 11);
    for (int i = 0; i < 10; ++i)
        withHole[i] -= hole[i];

    std::vector<Vec3d> closed = rectPoints(0, 1, 0, 1, true);
    closed.push_back(closed.front());

    const std::vector<IntegralCase> cases = {
        // Unit square: A = 1, Sx = Sy = ½, Ix = Iy = ⅓, Ixy = ¼, ∫y³ = ∫x³ = ¼, ∫xy² = ∫x²y = 1/6.
        {"unit square ccw",
         rectPoints(0, 1, 0, 1, true),
         {},
         {1, .5, .5, 1. / 3, 1. / 3, .25, .25, .25, 1. / 6, 1. / 6},
         5,
         1},
        {"unit square cw",
         rectPoints(0, 1, 0, 1, false),
         {},
         {1, .5, .5, 1. / 3, 1. / 3, .25, .25, .25, 1. / 6, 1. / 6},
         5,
         0},
        {"repeated closing vertex", closed, {}, rectIntegrals(0, 1, 0, 1), 5, 1},
        {"right triangle", {{0, 0}, {b, 0}, {0, h}}, {}, triangle, 4, 1},
        {"offset rectangle cw", rectPoints(-3, 5, 2, 9, false), {}, rectIntegrals(-3, 5, 2, 9), 5, 0},
        // 10×20 with a 4×6 hole: A = 176, every integral the difference of outer and hole.
        {"rectangle with hole",
         rectPoints(0, 10, 0, 20, true),
         {rectPoints(2, 6, 5, 11, false)},
         withHole,
         5,
         1},
    };
    for (const IntegralCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseDomain d;
        d.setExternBoundary(static_cast<int>(c.outer.size()), c.outer.data());
        for (const auto& hp : c.holes)
            d.addHole(static_cast<int>(hp.size()), hp.data());
        EXPECT_EQ(d.getExternBoundary()->getCount(), c.count);
        EXPECT_EQ(d.getExternBoundary()->getGivenOrientation(), c.orientation);
        EXPECT_EQ(d.getExternBoundary()->getSign(), -1.0);
        const Integrals got = integralsOf(d);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-12 * std::max(1.0, std::abs(c.expected[i]))) << names[i];
    }
    BaseDomain d;
    const auto outer = rectPoints(0, 10, 0, 20, true), inner = rectPoints(2, 6, 5, 11, true);
    d.setExternBoundary(4, outer.data());
    d.addHole(4, inner.data());
    EXPECT_DOUBLE_EQ(d.Area(), 176);
}

TEST(Dominio, StoredCounterClockwiseAndDegenerateInput) {
    const auto cw = rectPoints(0, 2, 0, 1, false);
    Dominio d(4, cw.data());
    // Stored counter-clockwise: the second stored point is the second point given counter-clockwise.
    EXPECT_DOUBLE_EQ(d.get(1)->x, 2);
    EXPECT_DOUBLE_EQ(d.get(1)->y, 0);
    EXPECT_TRUE(equals(*d.get(4), *d.get(0)));

    Dominio one(1, cw.data());
    EXPECT_EQ(one.getCount(), 2);
    EXPECT_EQ(one.Area(), 0.0);
    EXPECT_EQ(one.getSign(), 1.0);
    Dominio none;
    none.setVerticesXY(3, nullptr, nullptr);
    EXPECT_EQ(none.getCount(), 2);
    EXPECT_EQ(none.isSet(), 1);
    EXPECT_EQ(Dominio().getCount(), 0);

    // The centroid of a zero-area polygon is the mean of its points.
    const Vec3d line[3] = {{0, 0}, {3, 0}, {6, 0}};
    Dominio flat(3, line);
    EXPECT_DOUBLE_EQ(flat.centroid().x, 3);
    const auto r = rectPoints(1, 5, 2, 4, true);
    Dominio rect(4, r.data());
    EXPECT_DOUBLE_EQ(rect.centroid().x, 3);
    EXPECT_DOUBLE_EQ(rect.centroid().y, 3);
    // Second moment about the base line y = 2 (direction −x): b·h³/3.
    EXPECT_NEAR(rect.In(Retta(Vec3d(0, 2), Vec3d(-1, 0))), 4 * 8 / 3.0, 1e-12);
    // About the centroidal vertical line: h·b³/12.
    EXPECT_NEAR(rect.In(Retta(Vec3d(3, 0), Vec3d(0, 1))), 2 * 64 / 12.0, 1e-12);
}

TEST(Dominio, ContainmentOnEdgesAndVertices) {
    const auto sq = rectPoints(0, 1, 0, 1, true);
    Dominio d(4, sq.data());
    EXPECT_TRUE(d.contains(Vec3d(0.5, 0.5), false));
    EXPECT_FALSE(d.contains(Vec3d(1.5, 0.5), true));
    for (Vec3d p : {Vec3d(0.5, 0), Vec3d(1, 0.3), Vec3d(0, 0), Vec3d(1, 1)}) {
        EXPECT_TRUE(d.contains(p, true));
        EXPECT_FALSE(d.contains(p, false));
    }
    EXPECT_FALSE(Dominio().contains(Vec3d(0, 0), true));
}

double area(const Dominio* d) {
    return d ? d->Area() : 0.0;
}

bool hasRepeatedPoints(const Dominio& d) {
    for (int i = 0; i + 2 < d.getCount(); ++i)
        for (int j = i + 1; j + 1 < d.getCount(); ++j)
            if (equals(d.points()[i], d.points()[j]))
                return true;
    return false;
}

TEST(Dominio, ClippingByALine) {
    const Vec3d tri[3] = {{0, 0}, {2, 0}, {0, 2}};
    Dominio t(3, tri);
    // Through the vertex (0, 0) and the midpoint (1, 1) of the opposite edge.
    const Retta l(Vec3d(0, 0), Vec3d(1, 1));
    Dominio* left = t.clipBySide(l, 1, 1);
    Dominio* right = t.clipBySide(l, 0, 1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->getCount(), 4);
    EXPECT_EQ(right->getCount(), 4);
    EXPECT_FALSE(hasRepeatedPoints(*left));
    EXPECT_FALSE(hasRepeatedPoints(*right));
    EXPECT_NEAR(left->Area(), 1.0, 1e-12);
    EXPECT_NEAR(right->Area(), 1.0, 1e-12);
    EXPECT_NEAR(left->centroid().x, 1.0 / 3, 1e-12); // triangle (0,0), (1,1), (0,2)
    delete left;
    delete right;

    // A line that misses the polygon: the whole on one side, null on the other.
    const Retta far(Vec3d(0, 5), Vec3d(1, 0));
    Dominio* below = t.clipBySide(far, 0, 1);
    EXPECT_NEAR(area(below), 2.0, 1e-12);
    EXPECT_EQ(t.clipBySide(far, 1, 1), nullptr);
    delete below;

    // An oblique cut of the unit square: trapezium areas 0.375 and 0.625.
    const auto sq = rectPoints(0, 1, 0, 1, true);
    Dominio s(4, sq.data());
    const Retta cut(Vec3d(0, 0.25), Vec3d(1, 0.25));
    Dominio* a = s.clipBySide(cut, 1, 1);
    Dominio* b = s.clipBySide(cut, 0, 1);
    EXPECT_NEAR(area(a), 0.625, 1e-12);
    EXPECT_NEAR(area(b), 0.375, 1e-12);
    delete a;
    delete b;

    MyArrayNoCopy<Vec3d> pts;
    pts.push(Vec3d(9, 9));
    s.crossings(Retta(Vec3d(0.5, -1), Vec3d(0, 1)), pts);
    ASSERT_EQ(pts.getCount(), 2);
    EXPECT_DOUBLE_EQ(pts[0].y, 0);
    EXPECT_DOUBLE_EQ(pts[1].y, 1);
    // Through a vertex: reported once for each of its two edges.
    s.crossings(Retta(Vec3d(0, 0), Vec3d(1, 1)), pts);
    EXPECT_EQ(pts.getCount(), 4);
}

TEST(Dominio, RemoveDegenerateAndOffset) {
    const Vec3d withMid[5] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}};
    Dominio d(5, withMid);
    ASSERT_EQ(d.getCount(), 6);
    d.removeDegenerate();
    ASSERT_EQ(d.getCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(equals(*d.get(i), Vec3d(0.5, 0)));
    EXPECT_DOUBLE_EQ(d.Area(), 1);

    // A first point in the middle of the closing edge, and a doubled vertex.
    const Vec3d firstMid[6] = {{0.5, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    Dominio e(6, firstMid);
    e.removeDegenerate();
    EXPECT_EQ(e.getCount(), 5);
    EXPECT_TRUE(equals(e.points()[0], e.points()[4]));
    EXPECT_DOUBLE_EQ(e.Area(), 1);

    const auto sq = rectPoints(0, 1, 0, 1, true);
    Dominio s(4, sq.data());
    EXPECT_EQ(s.offset(0.1), 5);
    Vec3d lo, hi;
    s.bounds(lo, hi);
    EXPECT_NEAR(lo.x, 0.1, 1e-12);
    EXPECT_NEAR(lo.y, 0.1, 1e-12);
    EXPECT_NEAR(hi.x, 0.9, 1e-12);
    EXPECT_NEAR(hi.y, 0.9, 1e-12);
    EXPECT_NEAR(s.Area(), 0.64, 1e-12);
}

} // namespace
