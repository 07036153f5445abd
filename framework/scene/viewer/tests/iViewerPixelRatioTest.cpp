// The viewer at a pixel ratio of 2 (the process runs with QT_SCALE_FACTOR=2 on a real X server):
// the framebuffer, the viewports, the pointer positions, the on-screen buttons and a captured
// frame all count device pixels, so that a click lands on what is drawn under the pointer.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/viewer/iScreenShotHandler.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerButtons.h"
#include "framework/scene/viewer/iViewerEventHandler.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osgGA/GUIEventHandler>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QString ratioScreenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// An unlit red square, 2 x 2 about (3, 2, 0), in the view's own layer.
osg::ref_ptr<osg::Geode> redSquare() {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::Geometry* quad =
        osg::createTexturedQuadGeometry(osg::Vec3(2, 1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0));
    osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
    colour->push_back(osg::Vec4(1, 0, 0, 1));
    quad->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(quad);
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return geode;
}

// The normalised position of each press the viewer's handlers see.
struct PressRecorder : public osgGA::GUIEventHandler {
    std::vector<osg::Vec2f> presses;
    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override {
        if (ea.getEventType() == osgGA::GUIEventAdapter::PUSH)
            presses.emplace_back(ea.getXnormalized(), ea.getYnormalized());
        return false;
    }
};

struct PressCounter : public sigslot::has_slots<> {
    int count = 0;
    void hit() { ++count; }
};

TEST(ViewerAtPixelRatioTwo, ClicksButtonsAndCapturesCountDevicePixels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the test runs with QT_SCALE_FACTOR=2";
    iLayersManager manager;
    auto* layer = dynamic_cast<iGeometricsLayer*>(
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    std::unique_ptr<iViewer> viewer = viewer_test::makeSettledViewer(layer, 400, 300);
    viewer->setViewLookup(iView::Top);
    viewer->getViewLayer()->addChild(redSquare());
    // The view's own handler, as the view's container adds it: the on-screen buttons are its.
    viewer->addEventHandler(new iViewerEventHandler);
    QWindow* window = viewer->getGLWindow();
    ASSERT_NE(window, nullptr);

    // 400 x 300 widget pixels are 800 x 600 device pixels, for the framebuffer and both cameras.
    EXPECT_EQ(viewer->pixelRatio(), 2.0);
    EXPECT_EQ(viewer->framebufferSize(), QSize(800, 600));
    const osg::GraphicsContext::Traits* traits = viewer->getGraphicsWindow()->getTraits();
    EXPECT_EQ(traits->width, 800);
    EXPECT_EQ(traits->height, 600);
    EXPECT_EQ(viewer->getCamera()->getViewport()->width(), 800);
    EXPECT_EQ(viewer->getCamera()->getViewport()->height(), 600);
    EXPECT_EQ(viewer->getUICamera()->getViewport()->width(), 800);

    // A real click at the square's centre, in widget pixels, picks the square.
    const osg::Vec3d centre = viewer_test::windowPosition(*viewer, osg::Vec3d(3, 2, 0)); // device, y up
    const QPoint click(int(centre.x() / 2.0), int((600.0 - centre.y()) / 2.0));
    osg::ref_ptr<PressRecorder> recorder = new PressRecorder;
    viewer->addEventHandler(recorder.get());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, click);
    for (int i = 0; i < 3 && recorder->presses.empty(); ++i) {
        QTest::qWait(20);
        viewer->updateGL();
    }
    ASSERT_EQ(recorder->presses.size(), 1u);
    std::multiset<osgUtil::LineSegmentIntersector::Intersection> hits;
    EXPECT_TRUE(viewer->getLineSegmentIntersections(recorder->presses[0], hits));
    // A click a square's width to its left misses it (at ratio 1 the same point, taken as device
    // pixels, would sit in the window's lower-left quarter).
    recorder->presses.clear();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      click - QPoint(int(centre.x() - viewer_test::windowPosition(*viewer, {1, 2, 0}).x()), 0));
    viewer->updateGL();
    ASSERT_EQ(recorder->presses.size(), 1u);
    hits.clear();
    EXPECT_FALSE(viewer->getLineSegmentIntersections(recorder->presses[0], hits));
    viewer->removeEventHandler(recorder.get());

    // The buttons keep 24 widget pixels a side and the 8-pixel margin at the window's corners.
    viewer->mouseEnterEvent();
    iViewerButtonsLayout* layout = viewer->getButtonsLayout();
    ASSERT_FALSE(layout->getButtons(iViewerButtonsLayout::TopLeft).empty());
    ASSERT_FALSE(layout->getButtons(iViewerButtonsLayout::TopRight).empty());
    auto* first = static_cast<iViewerBaseButton*>(layout->getButtons(iViewerButtonsLayout::TopLeft)[0].get());
    auto* last = static_cast<iViewerBaseButton*>(layout->getButtons(iViewerButtonsLayout::TopRight).back().get());
    EXPECT_EQ(first->getWidth(), 48);
    EXPECT_EQ(first->getHeight(), 48);
    EXPECT_EQ(first->getX(), 16);
    EXPECT_EQ(first->getY(), 600 - 16 - 48);
    EXPECT_EQ(last->getX(), 800 - 16 - 48);
    EXPECT_EQ(last->getY(), 600 - 16 - 48);
    // A press at the first button's centre in widget pixels, (8 + 12, 8 + 12), presses it.
    ASSERT_TRUE(first->getVisible());
    PressCounter pressed;
    first->sigPressed.connect(&pressed, &PressCounter::hit);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    viewer->updateGL();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    viewer->updateGL();
    EXPECT_EQ(pressed.count, 1);
    first->sigPressed.disconnect(&pressed);

    // A captured frame is the whole framebuffer, the square where it is drawn.
    viewer->mouseLeaveEvent();
    viewer->updateGL();
    osg::ref_ptr<osg::Image> frame = new osg::Image;
    {
        viewer->makeGLCurrent();
        iScreenShotHandler handler(viewer.get());
        handler.capture(frame.get());
    }
    ASSERT_EQ(frame->s(), 800);
    ASSERT_EQ(frame->t(), 600);
    const osg::Vec4 atSquare = frame->getColor(int(centre.x()), int(centre.y()));
    EXPECT_GT(atSquare.r(), 0.9f);
    EXPECT_LT(atSquare.g(), 0.1f);
    // What the X server shows: the square under the pointer's widget position.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown.save(ratioScreenshotPath("viewer-ratio-2.png")));
    ASSERT_EQ(shown.size(), QSize(800, 600));
    EXPECT_GT(QColor(shown.pixel(click * 2)).red(), 200);
    EXPECT_LT(QColor(shown.pixel(click * 2)).green(), 40);
}

} // namespace
