// Segment tests against the closed form of the shortest line between two lines, containment
// against shapely, free top edges of small section outlines, and Euler angles against the
// rotations they come from.

#include "framework/scene/entities/iAlgoUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <numbers>

namespace {

using std::numbers::pi;
// Radians in one degree: multiply to enter the functions (35 degrees become about 0.611), divide
// to read a result in degrees.
constexpr double degree = pi / 180;

// The tolerance holds for each coordinate on its own, not for the distance between the points. A
// failure is reported at these lines, so callers set a SCOPED_TRACE to name the case.
void expectNear3(const osg::Vec3f& got, const osg::Vec3f& want, double tol = 1e-6) {
    EXPECT_NEAR(got.x(), want.x(), tol);
    EXPECT_NEAR(got.y(), want.y(), tol);
    EXPECT_NEAR(got.z(), want.z(), tol);
}

// --- Segment against segment ----------------------------------------------------------------

// P. Bourke, "The shortest line between two lines in 3D": mua and mub locate the closest
// points pa = p1 + mua (p2 - p1) and pb = p3 + mub (p4 - p3).
TEST(iAlgoUtils, LinelineIntersect3dClosestPoints) {
    struct Case {
        const char* what;
        osg::Vec3f p1, p2, p3, p4;
        double mua, mub;
        osg::Vec3f pa, pb;
    };
    // In the last case the parameters differ, which shows up any swap of the two: pa = (0,0,0) +
    // 0.25 * (4,0,0) = (1,0,0) and pb = (1,-3,0) + 0.75 * (0,4,0) = (1,0,0). The skew case has pa
    // and pb one unit apart and still expects true, so true does not mean that the segments touch.
    const Case cases[] = {
        {"crossing at the middle of both", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0.5, 0.5, {1, 0, 0}, {1, 0, 0}},
        {"skew: the second one above at z = 1", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, 0.5, 0.5, {1, 0, 0}, {1, 0, 1}},
        {"crossing at a quarter and three quarters", {0, 0, 0}, {4, 0, 0}, {1, -3, 0}, {1, 1, 0}, 0.25, 0.75, {1, 0, 0},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::Vec3f pa, pb;
        // -1 is no expected value, so an output that is left unwritten fails the comparison.
        double mua = -1, mub = -1;
        ASSERT_TRUE(iAlgoUtils::linelineIntersect3d(c.p1, c.p2, c.p3, c.p4, pa, pb, mua, mub, 1e-6));
        EXPECT_NEAR(mua, c.mua, 1e-7);
        EXPECT_NEAR(mub, c.mub, 1e-7);
        expectNear3(pa, c.pa);
        expectNear3(pb, c.pb);
    }
}

TEST(iAlgoUtils, LinelineIntersect3dRefusals) {
    struct Case {
        const char* what;
        osg::Vec3f p1, p2, p3, p4;
    };
    // Both parameters must lie strictly between 0 and 1, so contact at an end point is refused
    // too. In the last case x = 3 on a segment from 0 to 2 gives mua = 3 / 2 = 1.5. Parallel
    // segments and segments of zero length have no single pair of closest points to report.
    const Case cases[] = {
        {"touching at the end of the first (mua = 1)", {0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}},
        {"touching at the start of the second (mub = 0)", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}},
        {"sharing an end point", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 5, 0}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}},
        {"on one line", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}},
        {"second of zero length", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"first of zero length", {1, 0, 0}, {1, 0, 0}, {1, -1, 0}, {1, 1, 0}},
        {"lines cross beyond the first segment (mua = 1.5)", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marker (9,9,9) occurs in no case. An exact comparison is right here, because a
        // refusal must leave both points unwritten; mua and mub are not checked after a refusal.
        const osg::Vec3f untouched(9, 9, 9);
        osg::Vec3f pa = untouched, pb = untouched;
        double mua = 0, mub = 0;
        EXPECT_FALSE(iAlgoUtils::linelineIntersect3d(c.p1, c.p2, c.p3, c.p4, pa, pb, mua, mub, 1e-6));
        EXPECT_EQ(pa, untouched);
        EXPECT_EQ(pb, untouched);
    }
}

// --- Segment against polygon ----------------------------------------------------------------

osg::ref_ptr<osg::Vec3Array> outline(std::initializer_list<osg::Vec3f> list) {
    // The returned ref_ptr owns the array. A caller that passes get() on must keep the ref_ptr
    // alive for as long as the raw pointer is used.
    osg::ref_ptr<osg::Vec3Array> a = new osg::Vec3Array;
    for (const osg::Vec3f& p : list)
        a->push_back(p);
    return a;
}

TEST(iAlgoUtils, LineIntersectPolygon3d) {
    // The unit square without its closing point: the edge from (0,1) back to (0,0) is not tested.
    osg::ref_ptr<osg::Vec3Array> open = outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    osg::ref_ptr<osg::Vec3Array> closed = outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    struct Case {
        const char* what;
        // A raw pointer: open and closed above own the arrays and outlive the table.
        osg::Vec3Array* polygon;
        osg::Vec3f p0, p1;
        double tolerance;
        bool hit;
    };
    // The two cases at z = 0.001 differ only in tolerance: the gap to the right side is 0.001,
    // within 0.01 but beyond 0.0001. The last case shows that the edges count and not the area,
    // since a segment wholly inside is no hit.
    const Case cases[] = {
        {"crosses the right side", open.get(), {0.5f, 0.5f, 0}, {2, 0.5f, 0}, 1e-4, true},
        {"crosses only the closing edge of an open outline", open.get(), {-1, 0.5f, 0}, {0.5f, 0.5f, 0}, 1e-4, false},
        {"crosses the closing edge of a closed outline", closed.get(), {-1, 0.5f, 0}, {0.5f, 0.5f, 0}, 1e-4, true},
        {"passes 0.001 above the right side, tolerance 0.01", open.get(), {0.5f, 0.5f, 0.001f}, {2, 0.5f, 0.001f}, 0.01,
         true},
        {"passes 0.001 above the right side, tolerance 0.0001", open.get(), {0.5f, 0.5f, 0.001f}, {2, 0.5f, 0.001f},
         1e-4, false},
        {"inside, crossing nothing", open.get(), {0.2f, 0.2f, 0}, {0.8f, 0.7f, 0}, 1e-4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(iAlgoUtils::lineIntersectPolygon3d(c.polygon, c.p0, c.p1, c.tolerance, 1e-6), c.hit);
    }
    // Outlines with fewer than two points have no edge to cross. The segment runs straight through
    // the single point (0,0,0) with a tolerance of 1, and the answer is still false.
    osg::ref_ptr<osg::Vec3Array> empty = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> one = outline({{0, 0, 0}});
    EXPECT_FALSE(iAlgoUtils::lineIntersectPolygon3d(empty.get(), {-1, 0, 0}, {1, 0, 0}, 1, 1e-6));
    EXPECT_FALSE(iAlgoUtils::lineIntersectPolygon3d(one.get(), {-1, 0, 0}, {1, 0, 0}, 1, 1e-6));
    EXPECT_FALSE(iAlgoUtils::lineIntersectPolygon3d(nullptr, {-1, 0, 0}, {1, 0, 0}, 1, 1e-6));
}

// --- Free top edges -------------------------------------------------------------------------

TEST(iAlgoUtils, ExtractFreeEdgeOnPolygonTop) {
    struct Case {
        const char* what;
        osg::ref_ptr<osg::Vec3Array> polygon;
        // Indices into the outline, two for each free edge: for the unit square 2, 3 means the
        // edge from (1,1) to (0,1).
        std::vector<int> before, after;
        bool result;
    };
    // In the channel, 2, 3 is the flange top from (3,2) to (2,2) and 6, 7 the one from (1,2) to
    // (0,2); the floor would be 4, 5. The one-point cases show that the result tells whether the
    // list holds anything at the end, not whether this call added to it. An empty array gives
    // false even with a filled list.
    const Case cases[] = {
        // The top side 2-3; the bottom is seen from above only through the section.
        {"rectangle 1 x 1", outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), {}, {2, 3}, true},
        // A channel open upwards: the two flange tops are free; the floor of the channel is
        // not (a ray from its corners meets a flange top), nor is the bottom.
        {"channel 3 x 2 with a slot 1 x 1",
         outline({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}}),
         {},
         {2, 3, 6, 7},
         true},
        {"appends to the list without clearing it", outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}),
         {40, 41},
         {40, 41, 2, 3},
         true},
        {"below the x axis: top is 0.01", outline({{0, -2, 0}, {2, -2, 0}, {2, -1, 0}, {0, -1, 0}, {0, -2, 0}}), {}, {2, 3},
         true},
        {"one point: nothing examined", outline({{0, 0, 0}}), {}, {}, false},
        {"one point, list not empty: true, list unchanged", outline({{0, 0, 0}}), {5, 6}, {5, 6}, true},
        {"empty array: false, list untouched", outline({}), {5, 6}, {5, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call appends in place, so it works on a copy of the constant case.
        std::vector<int> indices = c.before;
        EXPECT_EQ(iAlgoUtils::extractfreeEdgeOnPolygonTop(c.polygon.get(), indices), c.result);
        EXPECT_EQ(indices, c.after);
    }
    std::vector<int> untouched = {1};
    EXPECT_FALSE(iAlgoUtils::extractfreeEdgeOnPolygonTop(nullptr, untouched));
    EXPECT_EQ(untouched, std::vector<int>{1});
}

// --- Containment ----------------------------------------------------------------------------

using Ring = osg::ref_ptr<osg::Vec2dArray>;

Ring ring(std::initializer_list<osg::Vec2d> list) {
    Ring a = new osg::Vec2dArray;
    for (const osg::Vec2d& p : list)
        a->push_back(p);
    return a;
}

// Each number is preceded by a space, so an outline can follow the bar directly. The first pair,
// if answered with true, gives the line "1 | 0 0 4 0 4 3 0 3 | 0.5 0.5".
void writeRing(std::ostream& os, const Ring& r) {
    for (const osg::Vec2d& p : *r)
        os << ' ' << p.x() << ' ' << p.y();
}

// Outlines and inner outlines with every point well away from the outer vertices and edges,
// where the crossing rule's asymmetry would decide.
TEST(iAlgoUtils, PolygonInPolygonAgreesWithShapely) {
    const std::vector<Ring> outers = {
        ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}),                                  // rectangle
        ring({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}),                  // L, concave
        ring({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1.5}, {2, 1.5}, {2, 4}, {0, 4}}), // U, concave
        ring({{0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}), // four-point star
        ring({{0, 0}, {5, 0}, {0, 5}, {0, 0}}), // triangle, closed by a repeated point
    };
    // The point (2.3, 2.6) lies in the rectangle but in the notch of the L and of the U, so a test
    // by bounding box would fail. The triangle from (0.3, 0.2) has all three points in the L,
    // while its edge from (3.7, 0.7) to (0.6, 3.6) cuts across the notch.
    const std::vector<Ring> inners = {
        ring({{0.5, 0.5}}),
        ring({{3.3, 2.7}}),
        ring({{2.3, 2.6}}),
        ring({{0.3, 3.7}}),
        ring({{5.3, 3.3}}),
        ring({{3.1, 3.3}}),
        ring({{0.2, 0.3}, {0.7, 0.3}, {0.45, 0.8}}),
        ring({{0.3, 0.2}, {3.7, 0.7}, {0.6, 3.6}}),
        ring({{0.3, 0.4}, {2.7, 0.6}, {0.4, 0.9}}),
        ring({{-0.3, 0.2}, {0.3, -0.2}, {0.1, 0.6}}),
        ring({{1.3, 1.7}, {2.6, 2.2}}),
        ring({{-7.3, 0.1}}),
        ring({{1.7, 0.2}, {2.2, 0.9}, {2.6, 0.3}}),
    };
    // A missing variable fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    ASSERT_TRUE(python && *python) << "VESK_PYTHON is not set: the shapely comparison cannot run";
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    const std::string script = std::string(source) + "/framework/scene/entities/tests/polygon_in_polygon_check.py";
    const std::string data = testing::TempDir() + "korrin_polygon_in_polygon.txt";
    std::ofstream os(data);
    // 17 significant digits bring every double back unchanged, so the script judges the same
    // coordinates as the function did.
    os.precision(17);
    int inside = 0, outside = 0;
    for (const Ring& outer : outers) {
        for (const Ring& inner : inners) {
            const bool answer = iAlgoUtils::polygonInPolygon(*inner, *outer);
            (answer ? inside : outside)++;
            os << (answer ? 1 : 0) << " |";
            writeRing(os, outer);
            os << " |";
            writeRing(os, inner);
            os << '\n';
        }
    }
    // Closing flushes the file before the script opens it, and a failed write shows in the stream
    // state tested next.
    os.close();
    ASSERT_TRUE(os) << "cannot write " << data;
    // Of the 5 x 13 = 65 pairs more than five must fall on each side, so that edits to the tables
    // cannot leave a comparison of one answer only.
    EXPECT_GT(inside, 5);
    EXPECT_GT(outside, 5);

    // The quotes allow spaces in the paths. Error output is joined to the pipe so that a Python
    // traceback appears in the failure message.
    const std::string command = "\"" + std::string(python) + "\" \"" + script + "\" \"" + data + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buf[512];
    // Read to the end before pclose(), or the script could fail while writing to a closed pipe.
    while (std::fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    // The leading space matters: without it "10 disagreements" would match as well.
    EXPECT_NE(output.find(" 0 disagreements"), std::string::npos) << output;
}

TEST(iAlgoUtils, PolygonInPolygonEmptyOutlines) {
    const Ring square = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const Ring empty = ring({});
    // An empty inner outline has no point outside, so it is contained in anything, even in another
    // empty outline. A real point is never inside an empty outer outline. The last line is the
    // control with a proper square.
    EXPECT_TRUE(iAlgoUtils::polygonInPolygon(*empty, *square));
    EXPECT_TRUE(iAlgoUtils::polygonInPolygon(*empty, *empty));
    EXPECT_FALSE(iAlgoUtils::polygonInPolygon(*ring({{0.5, 0.5}}), *empty));
    EXPECT_TRUE(iAlgoUtils::polygonInPolygon(*ring({{0.5, 0.5}}), *square));
}

// --- Euler angles ---------------------------------------------------------------------------

osg::Matrixd rotations(double x, double y, double z) {
    // OSG multiplies row vectors from the left, so the leftmost matrix acts first: the turn about
    // X, then Y, then Z. Angles are in radians.
    return osg::Matrixd::rotate(x, osg::X_AXIS) * osg::Matrixd::rotate(y, osg::Y_AXIS) *
           osg::Matrixd::rotate(z, osg::Z_AXIS);
}

TEST(iAlgoUtils, MatrixAnglesToEulerTable) {
    struct Case {
        const char* what;
        osg::Matrixd m;
        double x, y, z; // degrees
    };
    // At a quarter turn about Y the X and Z turns share one axis and only their combination is
    // fixed, so the case settles on zero for both. In the scaled case the factors 2, 3 and 4
    // multiply the rows of the rotation and the move fills the last row; 60 degrees comes back
    // only if neither reaches the angles.
    const Case cases[] = {
        {"rotate(10, X) x rotate(20, Y) x rotate(30, Z)", rotations(10 * degree, 20 * degree, 30 * degree), 10, 20, 30},
        {"pure rotation about X", osg::Matrixd::rotate(35 * degree, osg::X_AXIS), 35, 0, 0},
        {"pure rotation about Y", osg::Matrixd::rotate(-50 * degree, osg::Y_AXIS), 0, -50, 0},
        {"pure rotation about Z", osg::Matrixd::rotate(135 * degree, osg::Z_AXIS), 0, 0, 135},
        {"negative angles", rotations(-120 * degree, -10 * degree, -170 * degree), -120, -10, -170},
        {"quarter turn about Y (the sine at its limit)", osg::Matrixd::rotate(pi / 2, osg::Y_AXIS), 0, 90, 0},
        {"scaled and moved: the rotation alone", osg::Matrixd::scale(2, 3, 4) * rotations(0, 0, 60 * degree) *
                                                     osg::Matrixd::translate(5, 6, 7),
         0, 0, 60},
        {"identity", osg::Matrixd(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // NAN makes an angle that is never written fail, since no comparison with it holds.
        double x = NAN, y = NAN, z = NAN;
        iAlgoUtils::matrixAnglesToEuler(c.m, x, y, z);
        EXPECT_NEAR(x / degree, c.x, 1e-6);
        EXPECT_NEAR(y / degree, c.y, 1e-6);
        EXPECT_NEAR(z / degree, c.z, 1e-6);
    }
}

// Any rotation comes back from its angles: rotate(x, X) x rotate(y, Y) x rotate(z, Z) rebuilt
// from the result equals the matrix (angles in (-180, 180) x (-90, 90) x (-180, 180)).
TEST(iAlgoUtils, MatrixAnglesToEulerRebuildsTheRotation) {
    for (int i = 0; i < 200; ++i) {
        // The steps share no factor with their ranges, so the angles spread without a random
        // generator and a failure can be repeated. For i = 10 they are -179 + 370 % 358 = -167,
        // -89 + 530 % 178 = 85 and -179 + 710 % 358 = 173 degrees. Y stays within -89 to 88 and so
        // misses the quarter turn, where X and Z are not unique.
        const double ax = (-179 + (i * 37) % 358) * degree;
        const double ay = (-89 + (i * 53) % 178) * degree;
        const double az = (-179 + (i * 71) % 358) * degree;
        const osg::Matrixd m = rotations(ax, ay, az);
        double x, y, z;
        iAlgoUtils::matrixAnglesToEuler(m, x, y, z);
        const osg::Matrixd rebuilt = rotations(x, y, z);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                ASSERT_NEAR(rebuilt(r, col), m(r, col), 1e-9) << "angles " << ax << ' ' << ay << ' ' << az;
        // The angles themselves can be compared only because Y lies strictly between -90 and 90
        // degrees. The other triple for the same rotation, (x + 180, 180 - y, z + 180), has its Y
        // outside that range.
        EXPECT_NEAR(x, ax, 1e-9);
        EXPECT_NEAR(y, ay, 1e-9);
        EXPECT_NEAR(z, az, 1e-9);
    }
}

} // namespace
