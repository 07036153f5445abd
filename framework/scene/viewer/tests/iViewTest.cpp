/*
 * Checks the view class on its own, with no window or renderer: its defaults, the camera and
 * working plane that each standard lookup gives, and what resetting, saving and copying do to its
 * two states. The expected numbers sit in one hand-written table, and the main test walks a single
 * view through its rows, comparing camera vectors, matrices and plane with them. The small helpers
 * above the tests compare vectors, matrix rows, whole matrices and whole states. Most of the tests
 * rest on one rule: choosing a valid lookup also makes the resulting state the home.
 */
#include "framework/scene/viewer/iView.h"

#include "framework/scene/interaction/iInputPlane.h"

#include <gtest/gtest.h>

#include <osg/Matrixd>
#include <osg/Vec3d>

#include <string>

namespace {

// A plain aggregate of doubles, so that the table rows can be written as nested braces and the
// expected values don't pass through the OSG vector types under test.
struct Vec {
    double x, y, z;
};

// Right-handed cross product, used to check the table itself. For lookup 0, (0,-1,0) × (0,0,1)
// gives (-1,0,0), which is that row's camera z.
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The actual value arrives as floats. Near 100 neighbouring floats lie about 7.6e-6 apart, more
// than the tolerance, so an eye at ±100 passes only when it is exact.
void expectVec(const osg::Vec3f& actual, const Vec& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y, 1e-6) << what;
    EXPECT_NEAR(actual.z(), expected.z, 1e-6) << what;
}

// Both sides are small whole numbers here, so comparison within a few units in the last place is
// enough, and a zero of either sign counts as equal.
void expectSame(const Vec& a, const Vec& b, const char* what) {
    EXPECT_DOUBLE_EQ(a.x, b.x) << what;
    EXPECT_DOUBLE_EQ(a.y, b.y) << what;
    EXPECT_DOUBLE_EQ(a.z, b.z) << what;
}

// OSG matrices transform row vectors, so rows 0 to 2 hold the axes with w = 0 and row 3 holds the
// translation with w = 1. The caller picks the tolerance; 0.0 asks for an exact match.
void expectRow(const osg::Matrixd& m, int row, const Vec& v, double w, double tol, const char* what) {
    EXPECT_NEAR(m(row, 0), v.x, tol) << what << " row " << row;
    EXPECT_NEAR(m(row, 1), v.y, tol) << what << " row " << row;
    EXPECT_NEAR(m(row, 2), v.z, tol) << what << " row " << row;
    EXPECT_NEAR(m(row, 3), w, tol) << what << " row " << row;
}

void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, double tol, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tol) << what << " (" << r << "," << c << ")";
}

// Compares without tolerance, which suits its use here: one state is expected to be a copy of the
// other, not a recomputation. A field added to the state must be added here too, or a difference
// in it goes unnoticed.
void expectStatesEqual(const iView::iViewState& a, const iView::iViewState& b) {
    EXPECT_EQ(a.zNear, b.zNear);
    EXPECT_EQ(a.zFar, b.zFar);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.projectionMatrix, b.projectionMatrix);
    EXPECT_EQ(a.cameraMatrix, b.cameraMatrix);
    EXPECT_EQ(a.viewMatrix, b.viewMatrix);
    EXPECT_EQ(a.eye, b.eye);
    EXPECT_EQ(a.xAxis, b.xAxis);
    EXPECT_EQ(a.yAxis, b.yAxis);
    EXPECT_EQ(a.zAxis, b.zAxis);
}

// The standard lookups as the views are specified: camera eye and axes (x to the right, y up, z
// towards the eye), working plane x axis, y axis and normal, every plane through the origin.
// Lookups 7 and 8 are never shown: 7 takes the axes of the top view, 8 those of lookup 1.
struct LookupRow {
    // The number cast to the lookup enumeration and passed to the static lookup functions, so it
    // must agree with the enumeration's values.
    int lookup;
    const char* label;
    Vec eye, x, y, z;
    // The plane's frame is kept apart from the camera's because the two can differ. In lookup 3
    // the camera's x is (1,0,0) while the plane's is (-1,0,0), and the plane normal (0,0,1) is
    // opposite to the camera's z.
    Vec planeX, planeY, planeNormal;
};

const LookupRow kRows[] = {
    {0, "Sinistra", {-100, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    {1, "Destra", {100, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {2, "Alto", {0, 0, 100}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {3, "Basso", {0, 0, -100}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    {4, "Fronte", {0, -100, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {5, "Dietro", {0, 100, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {6, "Parallela", {0, 0, 100}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {7, "Prospettica", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {8, "", {100, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
};

// Taking the array by reference keeps its length in the type, so only arrays of exactly three
// floats are accepted.
Vec toVec(const float (&v)[3]) {
    return {v[0], v[1], v[2]};
}

} // namespace

TEST(StandardViews, ANewViewIsTheParallelLookupWithHomeEqualToCurrentAndAPlaneOnXY) {
    iView view;
    EXPECT_EQ(view.lookup, iView::Parallel);
    // Ties the enumerator to its number, since the table test reaches lookups by casting integers.
    EXPECT_EQ(int(view.lookup), 6);
    EXPECT_EQ(view.projectionType, 1);
    EXPECT_EQ(view.state.zNear, 0.01);
    EXPECT_EQ(view.state.zFar, 10000.0);
    EXPECT_EQ(view.state.left, -8.0);
    EXPECT_EQ(view.state.top, 8.0);
    EXPECT_EQ(view.state.right, 8.0);
    EXPECT_EQ(view.state.bottom, -8.0);
    EXPECT_EQ(view.state.distance, 100.0);
    EXPECT_TRUE(view.state.projectionMatrix.isIdentity());
    expectVec(view.state.eye, {0, 0, 100}, "eye");
    expectStatesEqual(view.home, view.state);

    ASSERT_NE(view.getInputPlane(), nullptr);
    expectVec(view.getInputPlane()->getNormal(), {0, 0, 1}, "plane normal");
    EXPECT_TRUE(view.getInputPlane()->getMatrix().isIdentity());
}

TEST(StandardViews, EveryLookupRowGivesItsCameraFrameAndWorkingPlane) {
    iView view;
    // One view serves all rows in turn, so a lookup that failed to overwrite an axis or plane
    // vector would show the preceding row's value and fail.
    for (const LookupRow& row : kRows) {
        SCOPED_TRACE("lookup " + std::to_string(row.lookup));
        view.setViewLookup(iView::iViewLookup(row.lookup));
        EXPECT_EQ(int(view.lookup), row.lookup);
        EXPECT_STREQ(iView::getLookupLabel(row.lookup), row.label);

        // The camera frame of the row, also as the rows of the camera matrix.
        expectVec(view.state.eye, row.eye, "eye");
        expectVec(view.state.xAxis, row.x, "x axis");
        expectVec(view.state.yAxis, row.y, "y axis");
        expectVec(view.state.zAxis, row.z, "z axis");
        const osg::Matrixd& camera = view.state.cameraMatrix;
        // The camera rows are compared exactly, while the plane's matrix further down is allowed
        // 1e-6.
        expectRow(camera, 0, row.x, 0, 0.0, "camera");
        expectRow(camera, 1, row.y, 0, 0.0, "camera");
        expectRow(camera, 2, row.z, 0, 0.0, "camera");
        expectRow(camera, 3, row.eye, 1, 0.0, "camera");

        // The view matrix undoes the camera matrix; a camera at the eye sees it at the origin.
        expectMatrixNear(camera * view.state.viewMatrix, osg::Matrixd::identity(), 1e-12, "camera * view");
        // Multiplying from the left applies the translation as well. For lookup 2, the point
        // (0,0,100) must land on (0,0,0) in view space.
        const osg::Vec3d eyeInView = osg::Vec3d(row.eye.x, row.eye.y, row.eye.z) * view.state.viewMatrix;
        EXPECT_NEAR(eyeInView.length(), 0.0, 1e-9);

        // Right-handed frames: x × y = z, for the camera and for the plane.
        expectSame(cross(row.x, row.y), row.z, "camera x × y");
        expectSame(cross(row.planeX, row.planeY), row.planeNormal, "plane x × y");

        // The working plane's matrix is the row's plane frame.
        const iInputPlane* plane = view.getInputPlane();
        const osg::Matrixd pm = plane->getMatrix();
        expectRow(pm, 0, row.planeX, 0, 1e-6, "plane");
        expectRow(pm, 1, row.planeY, 0, 1e-6, "plane");
        expectRow(pm, 2, row.planeNormal, 0, 1e-6, "plane");
        expectRow(pm, 3, {0, 0, 0}, 1, 1e-6, "plane");
        expectVec(plane->getNormal(), row.planeNormal, "plane normal");

        // The code's own table holds the same numbers.
        const iView::iLookupFrame* frame = iView::getLookupFrame(row.lookup);
        // Stops before the frame is dereferenced, because an index outside the table gives null.
        ASSERT_NE(frame, nullptr);
        expectSame(toVec(frame->eye), row.eye, "table eye");
        expectSame(toVec(frame->planeOrigin), {0, 0, 0}, "table plane origin");
        expectSame(toVec(frame->planeYAxis), row.planeY, "table plane y");

        // Checked inside the loop, so the home must follow every lookup change and not just the
        // first.
        expectStatesEqual(view.home, view.state);
    }
}

TEST(StandardViews, LookupsOutsideTheTableChangeNothing) {
    iView view;
    view.setViewLookup(iView::Front);
    // Copied by value, so it keeps the front view's numbers whatever the two calls below do to the
    // view.
    const iView::iViewState before = view.state;
    // 9 is the first number past the last row and -1 the last one before the first, so both ends
    // of the range check are exercised.
    view.setViewLookup(iView::iViewLookup(9));
    view.setViewLookup(iView::iViewLookup(-1));
    EXPECT_EQ(view.lookup, iView::Front);
    expectStatesEqual(view.state, before);
    expectVec(view.getInputPlane()->getNormal(), {0, 1, 0}, "plane normal");
    EXPECT_EQ(iView::getLookupFrame(9), nullptr);
    EXPECT_STREQ(iView::getLookupLabel(-1), "");
}

TEST(StandardViews, SetViewLookupKeepsExtentsDistanceClipPlanesAndProjection) {
    iView view;
    view.state.zNear = 0.5;
    view.state.zFar = 500.0;
    view.state.left = -3.0;
    view.state.top = 2.0;
    view.state.right = 4.0;
    view.state.bottom = -1.0;
    view.state.distance = 42.0;
    // The arguments run left, right, bottom, top, near, far and repeat the fields set above. The
    // extents are deliberately unequal in size, so a swapped pair would be noticed.
    const osg::Matrixd projection = osg::Matrixd::ortho(-3, 4, -1, 2, 0.5, 500);
    view.state.projectionMatrix = projection;

    view.setViewLookup(iView::Left);
    EXPECT_EQ(view.state.zNear, 0.5);
    EXPECT_EQ(view.state.zFar, 500.0);
    EXPECT_EQ(view.state.left, -3.0);
    EXPECT_EQ(view.state.top, 2.0);
    EXPECT_EQ(view.state.right, 4.0);
    EXPECT_EQ(view.state.bottom, -1.0);
    EXPECT_EQ(view.state.distance, 42.0);
    EXPECT_EQ(view.state.projectionMatrix, projection);
    // ... and they are now the home too.
    EXPECT_EQ(view.home.left, -3.0);
    EXPECT_EQ(view.home.distance, 42.0);
}

TEST(StandardViews, ResetToHomeRestoresAndSaveAsHomeMovesTheHome) {
    iView view;
    view.setViewLookup(iView::Top);
    // Taken from the current state, which equals the home at this point because the lookup has
    // just been set.
    const iView::iViewState home = view.state;

    // A zoom: the extents and the distance change.
    view.state.left = -16.0;
    view.state.right = 16.0;
    view.state.top = 12.0;
    view.state.bottom = -12.0;
    view.state.distance = 250.0;
    view.resetToHome();
    expectStatesEqual(view.state, home);

    // Traces the order: -2 and 7 are saved as home, -9 and 9 then replace them in the current
    // state, and the reset brings back -2 and 7.
    view.state.left = -2.0;
    view.state.distance = 7.0;
    view.saveAsHome();
    view.state.left = -9.0;
    view.state.distance = 9.0;
    view.resetToHome();
    EXPECT_EQ(view.state.left, -2.0);
    EXPECT_EQ(view.state.distance, 7.0);
    // Neither touches the lookup, the projection type or the plane.
    EXPECT_EQ(view.lookup, iView::Top);
    EXPECT_EQ(view.projectionType, 1);
    expectVec(view.getInputPlane()->getNormal(), {0, 0, 1}, "plane normal");
}

TEST(StandardViews, CopiesTakeTheStatesAndShareTheWorkingPlane) {
    iView view;
    view.setViewLookup(iView::Back);
    view.projectionType = 0;
    // Set after the lookup, so the state holds 12 while the home still holds 100. A copy that
    // filled both from one source would fail.
    view.state.distance = 12.0;

    iView copy(view);
    EXPECT_EQ(copy.lookup, iView::Back);
    EXPECT_EQ(copy.projectionType, 0);
    EXPECT_EQ(copy.state.distance, 12.0);
    expectStatesEqual(copy.home, view.home);
    EXPECT_EQ(copy.getInputPlane(), view.getInputPlane());

    iView assigned;
    // A second reference keeps the former plane alive after the assignment, so its count can still
    // be read; 1 means that only this pointer is left.
    osg::ref_ptr<iInputPlane> ownPlane = assigned.getInputPlane();
    assigned = view;
    EXPECT_EQ(assigned.getInputPlane(), view.getInputPlane());
    EXPECT_EQ(ownPlane->referenceCount(), 1) << "the former plane is released";

    // The shared plane follows whichever copy changes lookup.
    copy.setViewLookup(iView::Left);
    // The original was on the back view with plane normal (0,1,0) and gets no call of its own; its
    // plane turns to (1,0,0) through the copy alone.
    expectVec(view.getInputPlane()->getNormal(), {1, 0, 0}, "shared plane normal");
}
