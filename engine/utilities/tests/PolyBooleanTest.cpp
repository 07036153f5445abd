/*
 * Tests the polygon operations PolyBoolean and PolyIntersect, first on small boxes with known
 * areas and centroids, then against shapely. Operation 0 intersects the clip with the subject, and
 * operation 2 takes the clip away from the subject. Results are appended to the caller's list, so
 * several tests start with a marker box at (7, 7) and check that it stays in front. The last test
 * writes its inputs and the returned rings to a text file, runs a Python script on it and judges
 * the script's exit status and output.
 */
#include "engine/utilities/Geometry.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

using namespace pellik;
using namespace pellik_test;

// Passes on an empty list, so callers check the number of rings first.
void expectClosedCounterClockwise(const PolygonList& rings) {
    for (const auto& r : rings) {
        // A closed triangle already has four entries, its first vertex being repeated. The
        // assertion also keeps front() and back() away from an empty ring.
        ASSERT_GE(r.size(), 4u);
        EXPECT_EQ(r.front()[0], r.back()[0]);
        EXPECT_EQ(r.front()[1], r.back()[1]);
        EXPECT_GT(signedArea(r), 0);
    }
}

TEST(PolyBoolean, OverlappingSquaresGiveOneRingOfArea1) {
    PolygonList out;
    PolyBoolean(box(0, 0, 2, 2), box(1, 1, 3, 3), out, 1000000, 0);
    // An assertion, not an expectation, because out[0] is read below.
    ASSERT_EQ(out.size(), 1u);
    expectClosedCounterClockwise(out);
    EXPECT_NEAR(polyArea(out[0]), 1, 1e-12);
    // The ring is closed and counter-clockwise, so the consecutive-pair centroid is exact.
    Point2d c;
    polyBaricenter(out[0], c);
    EXPECT_NEAR(c[0], 1.5, 1e-12);
    EXPECT_NEAR(c[1], 1.5, 1e-12);
}

TEST(PolyBoolean, AppendsToTheOutputAndAppendsNothingForDisjointSquares) {
    PolygonList out{box(7, 7, 8, 8)};
    // The squares lie one unit apart in x, so only the marker box may remain.
    PolyBoolean(box(0, 0, 1, 1), box(2, 0, 3, 1), out, 1000000, 0);
    ASSERT_EQ(out.size(), 1u);
    PolyBoolean(box(0, 0, 2, 2), box(1, 1, 3, 3), out, 1000000, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][0][0], 7);
    EXPECT_NEAR(polyArea(out[1]), 1, 1e-12);
}

TEST(PolyBoolean, FailureAppendsNothing) {
    PolygonList out{box(7, 7, 8, 8)};
    // One vertex is not a number. The call must neither throw nor leave a partial ring behind the
    // marker.
    PolyBoolean(box(0, 0, 2, 2), poly({{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1, 1}}), out,
                1000000, 0);
    PolyBoolean(box(0, 0, 2, 2), box(1, 1, 3, 3), out, 1000000, 9); // no such operation
    EXPECT_EQ(out.size(), 1u);
}

TEST(PolyIntersect, SeveralSubjectsGiveThePairwisePiecesInSubjectOrder) {
    // A box cut into per-region pieces: three regions, two of them sharing the edge x = 2.
    const Polygon2d clip = box(0.5, 0.5, 3.5, 1.5);
    // The triangle overlaps both boxes. Each subject is clipped on its own and nothing is merged,
    // so three pieces are expected, the third with area (2 + 1.5) / 2 · 0.5 = 0.875.
    const PolygonList subjects = {box(0, 0, 2, 2), box(2, 0, 4, 2), poly({{1, 1}, {3, 1}, {2, 3}})};
    PolygonList all{box(7, 7, 8, 8)};
    PolyIntersect(clip, subjects, all, 1000000, 0);
    PolygonList pairwise{box(7, 7, 8, 8)};
    for (const auto& s : subjects) {
        PolyBoolean(clip, s, pairwise, 1000000, 0);
    }
    ASSERT_EQ(all.size(), 4u);
    ASSERT_EQ(all.size(), pairwise.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        ASSERT_EQ(all[k].size(), pairwise[k].size());
        for (std::size_t i = 0; i < all[k].size(); ++i) {
            // Vertices are compared index by index, so both routes must also agree on the starting
            // vertex and the direction of each ring.
            EXPECT_LT(arma::norm(all[k][i] - pairwise[k][i]), 1e-12);
        }
    }
    // The marker at index 0 is left out: it is an open ring and would fail the closing test.
    expectClosedCounterClockwise(PolygonList(all.begin() + 1, all.end()));
    // Each piece's centroid lies in its own region.
    for (std::size_t k = 0; k < 3; ++k) {
        Point2d c;
        polyBaricenter(all[k + 1], c);
        EXPECT_TRUE(pointInPolygon(c, subjects[k])) << k;
    }
    EXPECT_NEAR(polyArea(all[1]), 1.5, 1e-12);
    EXPECT_NEAR(polyArea(all[2]), 1.5, 1e-12);
}

// Cases compared with shapely: the pieces Pellik returns are written to a file that
// shapely_check.py reads, recomputes and compares.
struct ShapelyCase {
    std::string name;
    int op;
    // 64 bits wide, because the soil strip passes 5e12, beyond the 32-bit range.
    std::uint64_t size;
    Polygon2d clip;
    // With one subject the case runs through PolyBoolean, with several through PolyIntersect.
    PolygonList subjects;
};

std::vector<ShapelyCase> shapelyCases() {
    const Polygon2d u = poly({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}); // U shape
    const Polygon2d comb = poly(
        {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    const Polygon2d star = poly({{0, 3},
                                 {0.8, 0.9},
                                 {3, 0.7},
                                 {1.2, -0.4},
                                 {1.9, -2.6},
                                 {0, -1.3},
                                 {-1.9, -2.6},
                                 {-1.2, -0.4},
                                 {-3, 0.7},
                                 {-0.8, 0.9}});
    // A soil layer in millimetres, kilometres wide, cut by a strip box as the stability check
    // does (size 5e12) and by a water-table box (size 1e6).
    const Polygon2d soil = poly({{-1.2e6, -3.5e4},
                                 {1.5e6, -3.5e4},
                                 {1.5e6, -2.1e4},
                                 {3.3e5, -1.2e4},
                                 {-2.5e5, -1.9e4},
                                 {-1.2e6, -8.0e3}});
    // b = -72000 and t = -14000. The soil surface near x = 1000 is at about -15970 and its base at
    // -35000, so the strip spans the full depth of the layer there.
    const double b = 2 * (-3.5e4 - 1000), t = 2 * (-8.0e3 + 1000);
    // The touching cases share only boundary, so their common area is 0. In the last case the bar
    // cuts the comb into four pieces: the base strip below y = 0.5 and three tooth tips above y =
    // 1.5.
    return {
        {"overlapping squares", 0, 1000000, box(0, 0, 2, 2), {box(1, 1, 3, 3)}},
        {"disjoint squares", 0, 1000000, box(0, 0, 1, 1), {box(2, 0, 3, 1)}},
        {"touching at an edge", 0, 1000000, box(0, 0, 1, 1), {box(1, 0, 2, 1)}},
        {"touching at a corner", 0, 1000000, box(0, 0, 1, 1), {box(1, 1, 2, 2)}},
        {"sharing part of an edge", 0, 1000000, box(0, 0, 2, 1), {box(1, 0, 3, 1)}},
        {"identical", 0, 1000000, box(0, 0, 1, 1), {box(0, 0, 1, 1)}},
        {"nested", 0, 1000000, box(0, 0, 10, 10), {box(2, 3, 4, 5)}},
        {"clockwise inputs", 0, 1000000, reversed(box(0, 0, 2, 2)), {reversed(box(1, 1, 3, 3))}},
        {"concave clip: bar across a U", 0, 1000000, u, {box(-1, 2, 4, 2.5)}},
        {"concave subject: comb in a box", 0, 1000000, box(0.5, 0.5, 4.5, 1.5), {comb}},
        {"concave both: star and U", 0, 1000000, u, {star}},
        {"U touching a box along its inner edge", 0, 1000000, u, {box(1, 1, 2, 2)}},
        {"per-region pieces of a box",
         0,
         1000000,
         box(0.5, 0.5, 3.5, 1.5),
         {box(0, 0, 2, 2), box(2, 0, 4, 2), poly({{1, 1}, {3, 1}, {2, 3}})}},
        {"strip of a kilometre-wide soil layer",
         0,
         5000000000000ULL,
         poly({{1000, t}, {1000, b}, {1909.0909, b}, {1909.0909, t}, {1000, t}}),
         {soil}},
        {"soil layer above the water table",
         0,
         1000000,
         poly({{-1e6, -2e4}, {1e6, -2e4}, {1e6, 1e6}, {-1e6, 1e6}, {-1e6, -2e4}}),
         {soil}},
        {"square minus an inner square leaves a hole", 2, 1000000, box(4, 4, 6, 6), {box(0, 0, 10, 10)}},
        {"comb minus a bar", 2, 1000000, box(-1, 0.5, 6, 1.5), {comb}},
    };
}

// One ring per line: the key, then x and y in turn. Vertices go out as stored, so an open ring
// stays open in the file.
void writeRing(std::ostream& os, const char* key, const Polygon2d& p) {
    os << key;
    for (const auto& v : p) {
        os << ' ' << v[0] << ' ' << v[1];
    }
    os << '\n';
}

TEST(PolyBoolean, AgreesWithShapely) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    // getenv returns null for an unset variable, and building a std::string from null is
    // undefined, so both variables are checked before use.
    ASSERT_TRUE(python && *python) << "VESK_PYTHON is not set: the shapely comparison cannot run";
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    const std::string script = std::string(source) + "/engine/utilities/tests/shapely_check.py";
    const std::string data = testing::TempDir() + "pellik_shapely_cases.txt";

    std::ofstream os(data);
    // 17 significant digits let a double survive the trip through text unchanged.
    os.precision(17);
    for (const auto& c : shapelyCases()) {
        PolygonList out;
        if (c.subjects.size() == 1) {
            PolyBoolean(c.clip, c.subjects[0], out, c.size, c.op);
        } else {
            PolyIntersect(c.clip, c.subjects, out, c.size, c.op);
        }
        // The name contains spaces and so fills the rest of its line. A case without pieces has no
        // result line, and "end" closes the block.
        os << "case " << c.name << "\nop " << c.op << "\nsize " << c.size << '\n';
        writeRing(os, "clip", c.clip);
        for (const auto& s : c.subjects) {
            writeRing(os, "subject", s);
        }
        for (const auto& r : out) {
            writeRing(os, "result", r);
        }
        os << "end\n";
    }
    // Closing flushes the file before the script opens it. A failed flush sets the stream's error
    // state, which the next assertion sees.
    os.close();
    ASSERT_TRUE(os) << "cannot write " << data;

    // The quotes keep paths with spaces whole, and 2>&1 brings the script's error messages into
    // the captured output.
    const std::string command = "\"" + std::string(python) + "\" \"" + script + "\" \"" + data + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buf[512];
    // Read to the end before pclose, so that the script does not block on a full pipe while the
    // test waits for it.
    while (std::fgets(buf, sizeof buf, pipe)) {
        output += buf;
    }
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    EXPECT_NE(output.find("0 disagreements"), std::string::npos) << output;
}

} // namespace
