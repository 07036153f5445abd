// A linear dimension and a flipped leader drawn in a top view on a real viewer (Xvfb), with a
// screenshot under <build>/screenshots/.
#include "FassotTestSupport.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

// The test draws both objects through one layer and reads colours back from a grab of the window,
// so it needs a running display and renderers registered before the first draw.
TEST(FassotViewer, ADimensionAndAFlippedLeaderInATopView) {
    ASSERT_TRUE(fassot_test::registerRenderers());
    iLayersManager layers;
    auto* layer = dynamic_cast<iGeometricsLayer*>(
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);

    osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
    quote->setNormal(osg::Vec3f(0, 0, 1));
    quote->setStartPoint(osg::Vec3f(-3, -1, 0));
    quote->setEndPoint(osg::Vec3f(3, -1, 0));
    quote->set_offset(-1.0);
    quote->set_extlineoffset(0.3);
    quote->set_charsize(0.5);
    quote->setColor(osg::Vec4f(1, 0, 0, 1));
    osg::ref_ptr<iLeader> leader = new iLeader;
    leader->set_position(osg::Vec3f(1.5f, 2.f, 0.f));
    leader->set_bleaderline(1.0);
    leader->set_hleaderline(1.0);
    leader->set_lenlandingline(1.5);
    leader->set_charsize(0.4);
    leader->set_flip(true);
    leader->setColor(osg::Vec4f(0, 0, 1, 1));
    // The casts give the braced list one element type; without them a list of two different
    // pointer types does not compile.
    for (iGeometricGroup* object : {static_cast<iGeometricGroup*>(quote.get()), static_cast<iGeometricGroup*>(leader.get())}) {
        layer->addObject(object, false);
        object->updateGeometry(true);
    }

    auto viewer = viewer_test::makeSettledViewer(layer, 500, 400);
    viewer->setViewLookup(iView::Top);
    viewer->zoomBounds({quote.get(), leader.get()});
    viewer->updateGL();
    QWindow* window = viewer->getGLWindow();
    ASSERT_NE(window, nullptr);
    QImage picture;
    // Each try redraws and grabs again, since a window may need several event rounds before its
    // pixels reach the screen. The probe is the middle of the dimension line: the points lie at y
    // = -1 and the offset is -1, so the line runs at y = -2 with its middle at x = 0.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            viewer->updateGL();
            picture = window->screen()->grabWindow(window->winId()).toImage();
            const osg::Vec3d mid = viewer_test::windowPosition(*viewer, osg::Vec3d(0, -2, 0));
            // Window positions count y from the bottom and image rows count from the top, so the
            // row is flipped: in a picture 400 high, y = 100 reads row 299.
            const QColor c = picture.pixelColor(int(mid.x()), picture.height() - 1 - int(mid.y()));
            return c.red() > 150 && c.green() < 100 && c.blue() < 100;
        },
        20000));
    // The landing line of the flipped leader lies left of its anchor, in blue.
    const osg::Vec3d landing = viewer_test::windowPosition(*viewer, osg::Vec3d(1.5 - 1.75, 3, 0));
    // The anchor is at (1.5, 2). Flipped, the leader goes 1 to the left and 1 up, and the middle
    // of its 1.5 long landing line is 0.75 further left: x = 1.5 - 1.75 = -0.25, y = 3.
    const QColor c = picture.pixelColor(int(landing.x()), picture.height() - 1 - int(landing.y()));
    EXPECT_GT(c.blue(), 150);
    EXPECT_LT(c.red(), 100);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/fassot-dimension-and-flipped-leader.png"));
    // The viewer goes first, so nothing can draw the two objects while they leave the layer.
    viewer.reset();
    layer->removeObject(quote.get(), true);
    layer->removeObject(leader.get(), true);
}

int main(int argc, char** argv) {
    // Qt needs its application object before a window is made, and it takes its own options out of
    // the arguments before GoogleTest reads the rest.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
