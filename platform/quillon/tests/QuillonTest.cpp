/*
 * Exercises the polygon booleans through their public calls and compares the outcome with areas
 * and points worked out by hand. Plain cases go through run, which loads a new Quillon, executes
 * with even-odd fills and passes the rings to expectRingConvention; cases that need a pre-filled
 * list, a refilled input or bad codes drive a Quillon themselves. Rings are judged mainly by
 * signed area and by point probes, which leaves the engine free to choose where a bridge runs or a
 * ring starts. The tests share no state.
 */
#include "platform/quillon/Quillon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Points = std::vector<osg::Vec2d>;

// The array lives as long as the returned reference. A call such as addClip(ring(c)) drops it at
// the end of the statement, which works because Quillon copies what it is given.
osg::ref_ptr<osg::Vec2dArray> ring(const Points& pts) {
    osg::ref_ptr<osg::Vec2dArray> a = new osg::Vec2dArray;
    a->assign(pts.begin(), pts.end());
    return a;
}

// Corners run counter-clockwise when x0 < x1 and y0 < y1, with the closing vertex left implied.
Points box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Shoelace sum over all consecutive pairs, closing pair included (signed, y up).
double signedArea(const osg::Vec2dArray& a) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const osg::Vec2d& p = a[i];
        // The modulo pairs the last vertex with the first. In a ring that repeats its first vertex
        // this pair is one point twice and adds 0, so stored and implied closing give the same
        // area.
        const osg::Vec2d& q = a[(i + 1) % a.size()];
        s += p.x() * q.y() - q.x() * p.y();
    }
    return s / 2;
}

// Casts a ray from p towards greater x and flips the answer at each edge it crosses. The two
// coincident edges of a bridge flip it twice and cancel out, so a joined hole still reads as
// outside.
bool evenOddInside(const osg::Vec2d& p, const osg::Vec2dArray& a) {
    bool inside = false;
    for (std::size_t i = 0, j = a.size() - 1; i < a.size(); j = i++) {
        const osg::Vec2d& u = a[i];
        const osg::Vec2d& v = a[j];
        // Comparing both ends with the same strict > counts a vertex lying exactly at p's height
        // for one side only. It also skips horizontal and zero-length edges, so the division below
        // never has a zero divisor.
        if ((u.y() > p.y()) != (v.y() > p.y()) &&
            p.x() < (v.x() - u.x()) * (p.y() - u.y()) / (v.y() - u.y()) + u.x()) {
            inside = !inside;
        }
    }
    return inside;
}

// Every result ring repeats its first vertex and runs counter-clockwise.
void expectRingConvention(const Quillon::Polygons& results) {
    for (const auto& r : results) {
        // A failed ASSERT leaves only this helper, not the calling test; here it keeps a null ring
        // from being dereferenced below.
        ASSERT_TRUE(r.valid());
        // The smallest ring is a triangle with its first vertex repeated, hence four entries.
        ASSERT_GE(r->size(), 4u);
        EXPECT_EQ(r->front(), r->back());
        EXPECT_GT(signedArea(*r), 0.0);
    }
}

// Clips come before subjects in the parameter list, which matters for Difference, where swapping
// them changes the result.
Quillon::Polygons run(std::uint64_t size, const std::vector<Points>& clips,
                      const std::vector<Points>& subjects, int op = Quillon::Intersection) {
    Quillon q(size);
    for (const auto& c : clips) {
        q.addClip(ring(c));
    }
    for (const auto& s : subjects) {
        q.addSubject(ring(s));
    }
    Quillon::Polygons out;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(q.execute(op, out, Quillon::EvenOdd, Quillon::EvenOdd));
    expectRingConvention(out);
    return out;
}

TEST(Quillon, OverlappingSquaresGiveOneClosedCounterClockwiseSquare) {
    // Clip listed clockwise, subject counter-clockwise: the result convention does not depend on it.
    Points clip = box(0, 0, 2, 2);
    std::reverse(clip.begin(), clip.end());
    // The squares [0,2] and [1,3] overlap in [1,2] on both axes: area 1, four corners and the
    // repeated first one, so five entries.
    const auto out = run(1000000, {clip}, {box(1, 1, 3, 3)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(signedArea(*out[0]), 1.0, 1e-12);
    ASSERT_EQ(out[0]->size(), 5u);
    for (const osg::Vec2d& p : *out[0]) {
        // The comparison is exact on purpose: whole-number corners must come back from the integer
        // steps without any rounding error.
        EXPECT_TRUE((p.x() == 1 || p.x() == 2) && (p.y() == 1 || p.y() == 2)) << p.x() << " " << p.y();
    }
}

TEST(Quillon, ResultsAreAppendedAndNothingIsAppendedForDisjointPolygons) {
    // The triangle is a marker that must still be the first entry, unchanged, after both runs.
    Quillon::Polygons out{ring({{7, 7}, {8, 7}, {8, 8}})};
    Quillon q(1000000);
    q.addClip(ring(box(0, 0, 1, 1)));
    q.addSubject(ring(box(2, 0, 3, 1)));
    // Finding no overlap counts as success: the call returns true and the list keeps its one
    // entry.
    EXPECT_TRUE(q.execute(Quillon::Intersection, out, 0, 0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ((*out[0])[0], osg::Vec2d(7, 7));

    Quillon q2(1000000);
    q2.addClip(ring(box(0, 0, 2, 2)));
    q2.addSubject(ring(box(1, 1, 3, 3)));
    EXPECT_TRUE(q2.execute(Quillon::Intersection, out, 0, 0));
    // The second engine adds its piece behind the marker, so its result is at index 1.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ((*out[0])[0], osg::Vec2d(7, 7));
    EXPECT_NEAR(signedArea(*out[1]), 1.0, 1e-12);
}

TEST(Quillon, EachSubjectIsIntersectedOnItsOwnInSubjectOrder) {
    // Two regions sharing the edge x = 1; a merging engine would return one 2 x 1 piece.
    const auto out = run(1000000, {box(-5, 0.25, 5, 0.75)}, {box(1, 0, 2, 1), box(0, 0, 1, 1)});
    // The right-hand square is passed first, so the probes below fail if pieces come back sorted
    // by position. The strip is 0.5 high and cuts 1 x 0.5 from each unit square.
    ASSERT_EQ(out.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(signedArea(*out[k]), 0.5, 1e-12);
    }
    EXPECT_TRUE(evenOddInside({1.5, 0.5}, *out[0]));
    EXPECT_TRUE(evenOddInside({0.5, 0.5}, *out[1]));
}

TEST(Quillon, AddCopiesThePolygon) {
    osg::ref_ptr<osg::Vec2dArray> a = ring(box(1, 1, 3, 3));
    Quillon q(1000000);
    q.addClip(ring(box(0, 0, 2, 2)));
    q.addSubject(a);
    const Points other = {{10, 10}, {11, 10}, {11, 11}};
    // The refill moves the array's points to around (10, 10), away from the clip. Had the engine
    // kept a pointer instead of a copy, the intersection would be empty.
    a->assign(other.begin(), other.end());
    q.addSubject(nullptr);
    Quillon::Polygons out;
    ASSERT_TRUE(q.execute(Quillon::Intersection, out, 0, 0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(signedArea(*out[0]), 1.0, 1e-12);
}

TEST(Quillon, StoredClosingVertexGivesTheSameResult) {
    Points closed = box(1, 1, 3, 3);
    closed.push_back(closed.front());
    const auto open = run(1000000, {box(0, 0, 2, 2)}, {box(1, 1, 3, 3)});
    const auto shut = run(1000000, {box(0, 0, 2, 2)}, {closed});
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(shut.size(), 1u);
    // Whole vertex lists are compared, so the start vertex and the order must agree too, not just
    // the region.
    EXPECT_EQ(open[0]->asVector(), shut[0]->asVector());
}

// A hole comes back joined to its outline: one ring whose even-odd interior is the region.
struct HoleCase {
    const char* name;
    std::vector<Points> subjects;
    std::vector<Points> clips;
    int op;
    std::vector<double> areas;       // expected ring areas, in order
    std::vector<osg::Vec2d> inside;  // in exactly one ring
    std::vector<osg::Vec2d> outside; // in no ring
};

TEST(Quillon, HolesAreJoinedToTheirOutline) {
    // Probes surround each hole, so a bridge that cuts off part of the region shows up. In the
    // island case even-odd counts the nested squares: one cover is in, two are out, three are in
    // again. The concave outline is 6 x 4 less a 5 x 1 notch, 19, and the hole takes 1 more.
    const std::vector<HoleCase> cases = {
        {"square minus an inner square (100 - 4)",
         {box(0, 0, 10, 10)},
         {box(4, 4, 6, 6)},
         Quillon::Difference,
         {96},
         {{1, 1}, {5, 3}, {5, 7}, {3, 5}, {7, 5}, {9.9, 5}},
         {{5, 5}, {11, 5}}},
        {"two holes at the same level (40 - 1 - 1)",
         {box(0, 0, 10, 4)},
         {box(2, 1, 3, 2), box(6, 1, 7, 2)},
         Quillon::Difference,
         {38},
         {{1, 1.5}, {4.5, 1.5}, {8, 1.5}, {2.5, 3}, {6.5, 0.5}},
         {{2.5, 1.5}, {6.5, 1.5}}},
        {"ring with an island: even-odd union of nested squares (64, then 4)",
         {box(0, 0, 10, 10), box(2, 2, 8, 8), box(4, 4, 6, 6)},
         {},
         Quillon::Union,
         {64, 4},
         {{1, 5}, {5, 5}, {9, 9}},
         {{3, 5}, {5, 7}}},
        {"hole on the right of a concave outline (19 - 1)",
         {{{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 2}, {6, 2}, {6, 4}, {0, 4}}},
         {box(3, 2.5, 4, 3.5)},
         Quillon::Difference,
         {18},
         {{0.5, 1.5}, {5, 3}, {2, 3}, {5, 0.5}},
         {{3.5, 3}, {3, 1.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quillon q(1000000);
        for (const auto& s : c.subjects) {
            q.addSubject(ring(s));
        }
        for (const auto& k : c.clips) {
            q.addClip(ring(k));
        }
        Quillon::Polygons out;
        ASSERT_TRUE(q.execute(c.op, out, Quillon::EvenOdd, Quillon::EvenOdd));
        expectRingConvention(out);
        // Fatal, because the loop below indexes the expected areas by ring number.
        ASSERT_EQ(out.size(), c.areas.size());
        for (std::size_t k = 0; k < out.size(); ++k) {
            EXPECT_NEAR(signedArea(*out[k]), c.areas[k], 1e-9);
        }
        for (const auto& p : c.inside) {
            int n = 0;
            for (const auto& r : out) {
                // Each hit adds 1, so the check for exactly one catches overlapping rings as well
                // as gaps.
                n += evenOddInside(p, *r);
            }
            EXPECT_EQ(n, 1) << p.x() << " " << p.y();
        }
        for (const auto& p : c.outside) {
            for (const auto& r : out) {
                EXPECT_FALSE(evenOddInside(p, *r)) << p.x() << " " << p.y();
            }
        }
    }
}

TEST(Quillon, AGridOfAlignedHolesIsJoinedIntoOneRing) {
    // 4 x 3 square holes in rows and columns, so that many vertices share their x or y: the
    // bridges of one row run along the same line. Expected area 20 x 15 less 12 unit squares.
    Quillon q(1000000);
    q.addSubject(ring(box(0, 0, 20, 15)));
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The holes start at x = 2, 6, 10, 14 and y = 2, 6, 10, so the last one ends at (15,
            // 11), well within the outline.
            q.addClip(ring(box(2 + 4 * i, 2 + 4 * j, 3 + 4 * i, 3 + 4 * j)));
        }
    }
    Quillon::Polygons out;
    ASSERT_TRUE(q.execute(Quillon::Difference, out, Quillon::EvenOdd, Quillon::EvenOdd));
    expectRingConvention(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(signedArea(*out[0]), 300 - 12, 1e-9);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // For every hole the probes take its centre, the gap to its right and the gap above
            // it; the gaps must stay part of the region whichever way the bridges run.
            const double x = 2 + 4 * i, y = 2 + 4 * j;
            EXPECT_FALSE(evenOddInside({x + 0.5, y + 0.5}, *out[0])) << i << " " << j;
            EXPECT_TRUE(evenOddInside({x + 2, y + 0.5}, *out[0])) << i << " " << j;
            EXPECT_TRUE(evenOddInside({x + 0.5, y + 1.7}, *out[0])) << i << " " << j;
        }
    }
}

TEST(Quillon, PiecesTouchingAtAVertexComeBackSeparately) {
    // A box cut by a bow-tie of two triangles meeting at (1, 1), given as one ring.
    const auto out = run(1000000, {{{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}}, {box(-1, -1, 3, 3)});
    // The ring passes (1, 1) twice. Each triangle has base 2 and height 1, so area 1; one ring of
    // area 2 through the shared point would fail here.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(signedArea(*out[0]), 1.0, 1e-12);
    EXPECT_NEAR(signedArea(*out[1]), 1.0, 1e-12);
}

TEST(Quillon, ScaleIsLoweredWhereCoordinatesWouldOverflow) {
    // 2^50 is about 1.126e15. A size of 5e12 at coordinate 100 needs 5e14 steps and is kept, while
    // at 1e6 it would need 5e18 and is lowered.
    const double maxSteps = std::ldexp(1.0, 50);
    EXPECT_EQ(Quillon::effectiveScale(1000000, 1e6), 1e6);
    EXPECT_EQ(Quillon::effectiveScale(5000000000000ULL, 100.0), 5e12);
    EXPECT_EQ(Quillon::effectiveScale(5000000000000ULL, 1e6), maxSteps / 1e6);
    EXPECT_EQ(Quillon::effectiveScale(0, 2.0), maxSteps / 2.0);
    // A largest coordinate of zero must not end in a division by zero; the requested size stands.
    EXPECT_EQ(Quillon::effectiveScale(5000000000000ULL, 0.0), 5e12);

    // Millimetre models of walls kilometres long, with the callers' size arguments: 5e12 times
    // 2e7 mm would be 1e20, past the engine's 64-bit range.
    struct Case {
        std::uint64_t size;
        double half; // half-width of the clip box, mm
    };
    for (const Case& c : {Case{5000000000000ULL, 2e7}, Case{5000000000000ULL, 1e6}, Case{1000000, 1e6},
                          Case{1000000, 1e9}, Case{5000000000000ULL, 1.0}}) {
        SCOPED_TRACE(c.half);
        const double h = c.half;
        // Subject: a thin strip 1/1000 of the box high, reaching past it on both sides.
        const auto out = run(c.size, {box(-h, -h, h, h)}, {box(-2 * h, 0, 2 * h, h / 1000)});
        ASSERT_EQ(out.size(), 1u);
        // Dividing by the expected 2h x h/1000 makes the tolerance relative, so one bound serves
        // boxes from 1 to 1e9.
        EXPECT_NEAR(signedArea(*out[0]) / (2 * h * h / 1000), 1.0, 1e-12);
    }
}

TEST(Quillon, BadInputFailsAndLeavesTheResultsAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Points subject;
        int op, subjectFill, clipFill;
    };
    // Code 0 means Intersection and EvenOdd, so each row has just one thing wrong. 4 and -1 lie
    // directly outside the valid range 0 to 3.
    const std::vector<Case> cases = {
        {"not a number", {{0, 0}, {nan, 0}, {1, 1}}, 0, 0, 0},
        {"infinite", {{0, 0}, {inf, 0}, {1, 1}}, 0, 0, 0},
        {"unknown operation", box(0, 0, 1, 1), 4, 0, 0},
        {"negative operation", box(0, 0, 1, 1), -1, 0, 0},
        {"unknown subject fill", box(0, 0, 1, 1), 0, 4, 0},
        {"unknown clip fill", box(0, 0, 1, 1), 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quillon q(1000000);
        q.addClip(ring(box(0, 0, 2, 2)));
        q.addSubject(ring(c.subject));
        // The list starts with one ring so that a failed call that cleared it would be noticed, as
        // well as one that added to it.
        Quillon::Polygons out{ring({{7, 7}, {8, 7}, {8, 8}})};
        EXPECT_FALSE(q.execute(c.op, out, c.subjectFill, c.clipFill));
        EXPECT_EQ(out.size(), 1u);
    }
}

TEST(Quillon, DegenerateSubjectsGiveNothing) {
    const auto out =
        run(1000000, {box(0, 0, 2, 2)}, {{}, {{1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}});
    EXPECT_TRUE(out.empty());
}

} // namespace
