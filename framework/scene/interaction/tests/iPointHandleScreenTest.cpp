// A point handle drawn by a real viewer on a display of its own: the square keeps its size in
// pixels whatever the zoom.

#include "framework/scene/interaction/iBaseHandle.h"

#include <gtest/gtest.h>

#include <osg/Camera>
#include <osg/GraphicsContext>
#include <osg/Image>
#include <osgViewer/Viewer>

#include <algorithm>

namespace {

struct Box {
    int width = 0, height = 0;
};

// One viewer of 200 x 200 pixels drawing the handle with an orthographic camera.
class HandleViewer {
public:
    explicit HandleViewer(iPointHandle* handle) {
        osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
        traits->readDISPLAY(); // the test's own display, not ":0"
        traits->setUndefinedScreenDetailsToDefaultScreen();
        traits->width = 200;
        traits->height = 200;
        traits->pbuffer = true;
        traits->doubleBuffer = false;
        context = osg::GraphicsContext::createGraphicsContext(traits.get());
        if (!context)
            return;
        viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
        osg::Camera* camera = viewer.getCamera();
        camera->setGraphicsContext(context.get());
        camera->setViewport(0, 0, 200, 200);
        camera->setClearColor(osg::Vec4(0, 0, 0, 1));
        camera->setViewMatrix(osg::Matrixd::identity());
        image->allocateImage(200, 200, 1, GL_RGBA, GL_UNSIGNED_BYTE);
        camera->attach(osg::Camera::COLOR_BUFFER, image.get());
        viewer.setSceneData(handle);
        viewer.realize();
    }

    // The box of the pixels that are not the black background, with the view spanning `span`
    // world units across the 200 pixels.
    Box drawnBox(double span) {
        if (!context)
            return {};
        viewer.getCamera()->setProjectionMatrixAsOrtho(-span / 2, span / 2, -span / 2, span / 2, -100, 100);
        viewer.frame();
        viewer.frame();
        int minX = 200, maxX = -1, minY = 200, maxY = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const unsigned char* p = image->data(x, y);
                if (p[0] > 40 || p[1] > 40 || p[2] > 40) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        if (maxX < 0)
            return {};
        return {maxX - minX + 1, maxY - minY + 1};
    }

    bool ready() const { return context.valid(); }

private:
    osg::ref_ptr<osg::GraphicsContext> context;
    osgViewer::Viewer viewer;
    osg::ref_ptr<osg::Image> image = new osg::Image;
};

} // namespace

TEST(PointHandleOnScreen, SameSizeInPixelsAtEveryZoom) {
    osg::ref_ptr<iPointHandle> handle = new iPointHandle;
    handle->updateGeometry(true);
    HandleViewer viewer(handle.get());
    ASSERT_TRUE(viewer.ready()) << "no graphics context on this display";
    const Box near = viewer.drawnBox(10.0);
    const Box far = viewer.drawnBox(1000.0);
    // The 6-unit square is 6 pixels wide (its outline may add a pixel), at both zooms.
    EXPECT_GE(near.width, 6);
    EXPECT_LE(near.width, 7);
    EXPECT_GE(near.height, 6);
    EXPECT_LE(near.height, 7);
    EXPECT_EQ(far.width, near.width);
    EXPECT_EQ(far.height, near.height);
}
