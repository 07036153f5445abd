// The three-axis manipulator on a selected object of a real viewer (Xvfb): its arrows keep their
// size on the screen, a press on an arrow starts the drag along it through the viewer's event
// handler, and a screenshot under <build>/screenshots/.
#include "framework/cadsupport/gantor/Gantor.h"
#include "framework/cadsupport/gantor/iTranslate1DManipulator.h"
#include "framework/cadsupport/gantor/iTranslate3DManipulator.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iTransformIA.h"
#include "framework/scene/viewer/iViewerEventHandler.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <osg/Geode>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using EA = osgGA::GUIEventAdapter;

// A grey plate of 2 by 2 about its origin, just below its XY plane (the manipulator's parts at
// z = 0 are not inside it).
class tCrate : public iTransformGroup {
    KORRIN_CLASS(tCrate, iTransformGroup, 1)
public:
    tCrate() {
        auto* box = new osg::ShapeDrawable(new osg::Box(osg::Vec3(0, 0, -0.16f), 2.f, 2.f, 0.3f));
        box->setColor(osg::Vec4(0.6f, 0.6f, 0.6f, 1.f));
        auto* geode = new osg::Geode;
        geode->addDrawable(box);
        addChild(geode);
    }
    tCrate(const tCrate& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iTransformGroup(s, c) {}

protected:
    ~tCrate() override = default;
};

// The idle tool under the drags.
class tIdle : public iInteractor {
    KESTRUM_DECLARE(tIdle, iInteractor, 1)
public:
    tIdle() {
        setNumSteps(1);
        setPersistent(true);
    }
};

KORRIN_REGISTER(tCrate)
KESTRUM_REGISTER(tIdle)

} // namespace

TEST(GantorViewer, TheThreeAxisManipulatorOnASelectedObject) {
    Gantor_init();
    ASSERT_TRUE(GantorManager::registerObjectManipulator("tCrate", "iTranslate3DManipulator", ""));
    iLayersManager layers;
    auto* layer = dynamic_cast<iGeometricsLayer*>(
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<tCrate> crate = new tCrate;
    crate->setPosition({1, 1, 0});
    layer->addObject(crate.get(), false);

    auto viewer = viewer_test::makeSettledViewer(layer, 500, 400);
    ASSERT_EQ(viewer->getCurrentViewLookup(), iView::Top);
    iInteractorManager tools;
    tools.setCurrentViewer(viewer.get());
    ASSERT_TRUE(tools.pushInteractor(new tIdle));
    GantorManager manipulators;
    manipulators.setGeometricsLayer(layer);
    layer->addObjectSelection(crate.get());
    auto* m = dynamic_cast<iTranslate3DManipulator*>(manipulators.getCurrentManipulator());
    ASSERT_NE(m, nullptr);
    viewer->zoomBounds({crate.get()});

    // Seen from the top, X runs right and Y up. The arrows are 50 pixels long whatever the zoom:
    // the X arrow's shaft lies 40 pixels right of the origin (beyond the 30-pixel square), the Y
    // arrow's 40 pixels above it.
    const osg::Vec3d origin = viewer_test::windowPosition(*viewer, {1, 1, 0});
    const osg::Vec3d xShaft = origin + osg::Vec3d(40, 0, 0);
    const osg::Vec3d yShaft = origin + osg::Vec3d(0, 40, 0);
    ASSERT_GT((viewer_test::windowPosition(*viewer, {2, 1, 0}) - origin).x(), 5.0);

    QWindow* window = viewer->getGLWindow();
    ASSERT_NE(window, nullptr);
    QImage picture;
    auto colourAt = [&](const osg::Vec3d& w) {
        return picture.pixelColor(int(w.x()), picture.height() - 1 - int(w.y()));
    };
    auto isRed = [](const QColor& c) { return c.red() > 120 && c.green() < 80 && c.blue() < 80; };
    auto isGreen = [](const QColor& c) { return c.green() > 120 && c.red() < 80 && c.blue() < 80; };
    const bool drawn = QTest::qWaitFor(
        [&] {
            viewer->updateGL();
            picture = window->screen()->grabWindow(window->winId()).toImage();
            return isRed(colourAt(xShaft)) && isGreen(colourAt(yShaft));
        },
        20000);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/gantor-three-axis-manipulator.png"));
    ASSERT_TRUE(drawn) << "x shaft " << colourAt(xShaft).name().toStdString() << ", y shaft "
                       << colourAt(yShaft).name().toStdString();
    // Beyond the tip (about 50 + 9 pixels) the arrow ends: no red 90 pixels out.
    EXPECT_FALSE(isRed(colourAt(origin + osg::Vec3d(90, 0, 0))));

    // Zoomed out (each extent four times) the arrow keeps its length on the screen.
    const double width = viewer->getCurrentView()->state.right - viewer->getCurrentView()->state.left;
    viewer->zoomFactor(1.0);
    ASSERT_GT(viewer->getCurrentView()->state.right - viewer->getCurrentView()->state.left, 3.5 * width);
    const osg::Vec3d farOrigin = viewer_test::windowPosition(*viewer, {1, 1, 0});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            viewer->updateGL();
            picture = window->screen()->grabWindow(window->winId()).toImage();
            return isRed(colourAt(farOrigin + osg::Vec3d(40, 0, 0)));
        },
        20000));
    EXPECT_FALSE(isRed(colourAt(farOrigin + osg::Vec3d(90, 0, 0))));

    // A press on the X arrow: the event handler starts the line drag, which the move follows
    // along X only.
    viewer->zoomBounds({crate.get()});
    viewer->updateGL();
    osg::ref_ptr<iViewerEventHandler> handler = new iViewerEventHandler;
    auto send = [&](EA::EventType type, const osg::Vec3d& w, int button, int mask) {
        osg::ref_ptr<EA> ea = new EA;
        ea->setEventType(type);
        ea->setInputRange(0, 0, 500, 400);
        ea->setMouseYOrientation(EA::Y_INCREASING_UPWARDS);
        ea->setX(float(w.x()));
        ea->setY(float(w.y()));
        ea->setButton(button);
        ea->setButtonMask(mask);
        return handler->handle(*ea, *viewer, nullptr, nullptr);
    };
    send(EA::MOVE, xShaft, 0, 0);
    EXPECT_TRUE(send(EA::PUSH, xShaft, EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON));
    EXPECT_TRUE(send(EA::RELEASE, xShaft, EA::LEFT_MOUSE_BUTTON, 0));
    ASSERT_EQ(tools.getCount(), 2);
    auto* drag = dynamic_cast<iTranslate1DIA*>(tools.getCurrentInteractor());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->getDirection(), osg::Vec3f(1, 0, 0));
    EXPECT_EQ(drag->getCurrentStep(), 1);
    EXPECT_EQ(drag->getGeometricsLayer(), layer);
    EXPECT_TRUE(m->inProgress());

    const osg::Vec3d unit = viewer_test::windowPosition(*viewer, {2, 1, 0}) - origin;
    send(EA::DRAG, origin + unit * 2.0 + osg::Vec3d(0, 40, 0), 0, EA::LEFT_MOUSE_BUTTON);
    send(EA::RELEASE, origin + unit * 2.0 + osg::Vec3d(0, 40, 0), EA::LEFT_MOUSE_BUTTON, 0);
    const osg::Vec3f moved = crate->getPosition();
    EXPECT_NEAR(moved.x(), 3.f, 0.05f);
    EXPECT_NEAR(moved.y(), 1.f, 1e-4f);
    EXPECT_NEAR(moved.z(), 0.f, 1e-4f);
    tools.loop();
    EXPECT_EQ(tools.getCount(), 1);

    // The manipulator follows the object; seen axonometrically it shows its three arrows and
    // three squares. The Z arrow is blue.
    m = dynamic_cast<iTranslate3DManipulator*>(manipulators.getCurrentManipulator());
    ASSERT_NE(m, nullptr);
    viewer->setViewLookup(iView::Parallel);
    viewer->zoomBounds({crate.get()});
    const osg::Vec3d there = viewer_test::windowPosition(*viewer, {3, 1, 0});
    auto bluePixels = [&] {
        int count = 0;
        for (int dx = -70; dx <= 70; ++dx)
            for (int dy = -70; dy <= 70; ++dy) {
                const QColor c = colourAt(there + osg::Vec3d(dx, dy, 0));
                count += c.blue() > 120 && c.red() < 80 && c.green() < 80;
            }
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            viewer->updateGL();
            picture = window->screen()->grabWindow(window->winId()).toImage();
            return bluePixels() > 40;
        },
        20000));
    EXPECT_TRUE(picture.save(folder + "/gantor-three-axis-manipulator-axonometric.png"));

    while (tools.getCount() > 0) {
        tools.getCurrentInteractor()->setPersistent(false);
        tools.popInteractor();
    }
    viewer.reset();
    layer->clearObjectSelection();
    layer->removeAllObjects();
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
