// The transform tools on a real viewer (Xvfb, Mesa's software renderer): the move tool on the
// front view's working plane, the line and plane drags under the camera ray, and the drag-tool
// use of the translation manipulators.
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iRotateScaleMirrorIA.h"
#include "framework/scene/interaction/iTransformIA.h"
#include "framework/scene/interaction/tests/TransformTestSupport.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace transform_test;

namespace {

const double kPi = 3.14159265358979323846;

class TransformViewerTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        viewer = viewer_test::makeSettledViewer(layer, 400, 300);
        ASSERT_NE(viewer->getCamera(), nullptr);
    }
    void TearDown() override {
        viewer.reset();
        LayerFixture::TearDown();
    }
    void look(iView::iViewLookup lookup) {
        viewer->setViewLookup(lookup);
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
        ASSERT_NE(viewer->getIPlane(), nullptr);
    }
    // The cursor point over a world point of the working plane.
    iIAPoint onPlane(const osg::Vec3d& world) {
        const osg::Vec3d local = world * viewer->getIPlane()->getInverseWorldMatrix();
        EXPECT_NEAR(local.z(), 0.0, 1e-5) << "not on the working plane";
        const osg::Vec3d window = viewer_test::windowPosition(*viewer, world);
        return iIAPoint(osg::Vec3f(), osg::Vec3f(window), osg::Vec3f(local), osg::Vec3f(world));
    }
    template <class Tool> void bind(Tool& tool) {
        tool.setViewer(viewer.get());
        tool.setGeometricsLayer(layer);
    }

    std::unique_ptr<iViewer> viewer;
};

} // namespace

// On the front view the cursor moved up by one unit moves the object up (world +z) by one unit.
TEST_F(TransformViewerTest, MoveOnTheFrontViewFollowsTheCursorInWorldCoordinates) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(1, 2, 3));
    look(iView::Front);
    ASSERT_FALSE(viewer->getIPlane()->getWorldMatrix().isIdentity());
    const osg::Vec3d origin = osg::Vec3d(0, 0, 0) * viewer->getIPlane()->getWorldMatrix();
    const iIAPoint from = onPlane(origin);
    const iIAPoint to = onPlane(origin + osg::Vec3d(0, 0, 1));
    // Up on the screen, not sideways.
    EXPECT_GT(to.getWindowPos().y(), from.getWindowPos().y() + 1);
    EXPECT_NEAR(to.getWindowPos().x(), from.getWindowPos().x(), 1e-3);

    iTranslateIA tool;
    bind(tool);
    tool.start();
    tool.release(from);
    tool.move(to);
    tool.release(to);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(1, 2, 4)));
}

// On the front view a rotation from the plane's x axis to its y axis turns the objects about the
// plane's normal, world (0, 1, 0), through the picked point.
TEST_F(TransformViewerTest, RotateOnTheFrontViewTurnsAboutThePlaneNormal) {
    look(iView::Front);
    const osg::Matrixd w = viewer->getIPlane()->getWorldMatrix();
    const osg::Vec3d x = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), w);
    const osg::Vec3d y = osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), w);
    const osg::Vec3d axis = x ^ y;
    ASSERT_TRUE(pointsNear(osg::Vec3d(std::abs(axis.x()), std::abs(axis.y()), std::abs(axis.z())), {0, 1, 0}, 1e-6));
    const osg::Vec3d origin = osg::Vec3d(1, 1, 0) * w;
    const osg::Matrixd start = osg::Matrixd::translate(origin + x * 2.0);
    iGeometricGroup* a = add("A", start);

    iRotateIA tool;
    bind(tool);
    tool.start();
    tool.release(onPlane(origin));
    tool.release(onPlane(origin + x * 2.0));
    tool.move(onPlane(origin + y * 3.0));
    // The quarter turn that takes the plane's x axis onto its y axis, about the origin.
    osg::Matrixd turn;
    turn.makeRotate(x, y);
    const osg::Matrixd expected =
        start * osg::Matrixd::translate(-origin) * turn * osg::Matrixd::translate(origin);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), expected));
    EXPECT_TRUE(pointsNear(a->getWorldMatrix().getTrans(), origin + y * 2.0));
    tool.release(onPlane(origin + y * 3.0));
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), expected));
}

// A line drag along local x of an object whose local x is world y moves it along world y only;
// the result depends on the cursor only, not on the moves before.
TEST_F(TransformViewerTest, LineDragFollowsTheObjectsAxis) {
    const osg::Matrixd start = osg::Matrixd::rotate(kPi / 2, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(1, 1, 0);
    iGeometricGroup* a = add("A", start);
    look(iView::Top);
    iTranslate1DIA tool;
    bind(tool);
    tool.setOrigin({0, 0, 0});
    tool.setDirection({1, 0, 0});
    tool.start();
    tool.release(onPlane({1, 1, 0}));
    EXPECT_TRUE(pointsNear(osg::Vec3d(tool.getStartPoint()), {1, 1, 0}));

    struct Case {
        osg::Vec3d cursor;
        osg::Vec3d delta;
    } cases[] = {{{4, 3, 0}, {0, 2, 0}}, {{-2, -5, 0}, {0, -6, 0}}, {{1, 1, 0}, {0, 0, 0}}, {{7, 1.5, 0}, {0, 0.5, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x());
        tool.move(onPlane(c.cursor));
        EXPECT_TRUE(pointsNear(osg::Vec3d(tool.getDelta()), c.delta));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), start * osg::Matrixd::translate(c.delta)));
    }
    // The same cursor again and again: the same matrix each time.
    tool.move(onPlane({4, 3, 0}));
    const osg::Matrixd once = a->getWorldMatrix();
    for (int i = 0; i < 5; ++i) {
        tool.move(onPlane({4, 3, 0}));
        EXPECT_EQ(a->getWorldMatrix(), once);
    }
    tool.release(onPlane({4, 3, 0}));
    EXPECT_EQ(tool.getState(), iInteractor::StateEnded);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), start * osg::Matrixd::translate(0, 2, 0)));
}

// A plane drag on the XY plane of the object follows the cursor; repeated moves do not add up.
TEST_F(TransformViewerTest, PlaneDragFollowsTheCursorOnThePlane) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 0, 0));
    look(iView::Top);
    iTranslate2DIA tool;
    bind(tool);
    EXPECT_EQ(tool.getPlaneNormal(), osg::Vec3f(1, 0, 0));
    tool.setPlane({0, 0, 0}, {0, 0, 1});
    tool.start();
    tool.release(onPlane({2, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        tool.move(onPlane({5, -1, 0}));
        EXPECT_TRUE(pointsNear(osg::Vec3d(tool.getDelta()), {3, -1, 0}));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(5, -1, 0)));
    }
}

// A ray parallel to the line, or to the plane, leaves the objects where they are.
TEST_F(TransformViewerTest, RayParallelToTheLineOrPlaneMovesNothing) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 1, 0));
    look(iView::Top);
    {
        // The line along z points at the eye.
        iTranslate1DIA tool;
        bind(tool);
        tool.setDirection({0, 0, 1});
        tool.start();
        tool.release(onPlane({2, 1, 0}));
        tool.move(onPlane({5, 5, 0}));
        tool.move(onPlane({-3, 2, 0}));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 1, 0), 1e-9));
        tool.cancel();
    }
    {
        // The plane x = 2 seen edge-on.
        iTranslate2DIA tool;
        bind(tool);
        tool.setPlane({0, 0, 0}, {1, 0, 0});
        tool.start();
        tool.release(onPlane({2, 1, 0}));
        tool.move(onPlane({5, 5, 0}));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 1, 0), 1e-9));
        tool.cancel();
    }
}

// As the translation manipulators use it: push, start, release at the press; the drag follows
// and the mouse release ends the tool, which the manager then removes.
TEST_F(TransformViewerTest, DragToolRecipe) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(0, 3, 0));
    look(iView::Top);
    iInteractorManager manager;
    // The event handler makes the viewer of the press current; the push binds the tool to it.
    manager.setCurrentViewer(viewer.get());
    auto* tool = new iTranslate1DIA;
    tool->setGeometricsLayer(layer);
    tool->setKeyModifiers(0);
    tool->setOrigin({0, 0, 0});
    tool->setDirection({1, 0, 0});
    tool->setAllowConstructionLines(false);
    ASSERT_TRUE(manager.pushInteractor(tool, true));
    ASSERT_EQ(tool->getViewer(), viewer.get());
    tool->start();
    tool->release(onPlane({0, 3, 0}));
    EXPECT_EQ(tool->getCurrentStep(), 1);
    tool->move(onPlane({2.5, 9, 0}));
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2.5, 3, 0)));
    tool->release(onPlane({2.5, 9, 0}));
    EXPECT_EQ(tool->getState(), iInteractor::StateEnded);
    manager.loop();
    EXPECT_EQ(manager.getCount(), 0);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2.5, 3, 0)));
}
