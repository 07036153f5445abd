// The OpenGL host window where no OpenGL can be had (Qt's minimal platform has neither display
// nor OpenGL): initGL fails, no window exists, and the widget's other operations stay harmless.
#include "framework/scene/viewer/iOpenGLAdapterWidget.h"

#include <osgGA/EventQueue>
#include <osgViewer/GraphicsWindow>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class CountingWidget : public iOpenGLAdapterWidget {
public:
    using iOpenGLAdapterWidget::initGL;
    void paintGL() override { ++paints; }
    void resizeGL(int width, int height) override {
        ++resizes;
        iOpenGLAdapterWidget::resizeGL(width, height);
    }
    int paints = 0;
    int resizes = 0;
};

TEST(OpenGLWindowWithoutOpenGL, InitGLFailsAndLeavesNoWindow) {
    ASSERT_EQ(QGuiApplication::platformName(), "minimal");
    CountingWidget widget;
    widget.resize(200, 100);
    widget.show();
    EXPECT_FALSE(widget.initGL());
    EXPECT_EQ(widget.getGLWindow(), nullptr);
    EXPECT_TRUE(widget.findChildren<QWidget*>().isEmpty());
    // A second try fails the same way.
    EXPECT_FALSE(widget.initGL());
    EXPECT_EQ(widget.getGLWindow(), nullptr);

    // Show, hide, resize, update, make current, swap and capture do nothing to a window.
    widget.hide();
    widget.show();
    widget.resize(300, 150);
    widget.updateGL();
    widget.makeGLCurrent();
    widget.swapGLBuffer();
    widget.setCapture();
    widget.releaseCapture();
    QTest::qWait(50);
    EXPECT_EQ(widget.paints, 0);
    EXPECT_EQ(widget.resizes, 0);
    EXPECT_EQ(widget.getGLWindow(), nullptr);
    EXPECT_TRUE(widget.findChildren<QWidget*>().isEmpty());

    // The graphics window is there all the same, with the widget's first size.
    ASSERT_NE(widget.getGraphicsWindow(), nullptr);
    osgGA::EventQueue::Events events;
    widget.getGraphicsWindow()->getEventQueue()->takeEvents(events);
    EXPECT_TRUE(events.empty());
}

} // namespace
