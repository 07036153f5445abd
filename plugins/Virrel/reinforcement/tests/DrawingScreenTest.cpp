// The test drawing through the scene canvas in a plain viewer on a display of its own: the
// picture is saved as screenshots/drawing-engine.png, and a few places are checked for the
// colour of their pen (the bar and the circle blue, the dashes red with white gaps, ink where
// the labels stand).

#include "TestDrawing.h"

#include "framework/wirecanvas/iOsgWireCanvas.h"
#include "plugins/Virrel/reinforcement/CanvasEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <osg/Camera>
#include <osg/GraphicsContext>
#include <osg/Group>
#include <osg/Image>
#include <osgViewer/Viewer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int imageWidth = 1200;
constexpr double margin = 0.4; // drawing units around the engine's box

struct Rgb {
    int r, g, b;
};

class DrawingView {
public:
    DrawingView(osg::Node* scene, const Box2d& box) {
        scale = imageWidth / (box.width() + 2 * margin);
        imageHeight = static_cast<int>(std::ceil((box.height() + 2 * margin) * scale));
        left = box.xmin - margin;
        bottom = box.ymin - margin;

        osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
        traits->readDISPLAY();
        traits->setUndefinedScreenDetailsToDefaultScreen();
        traits->width = imageWidth;
        traits->height = imageHeight;
        traits->pbuffer = true;
        traits->doubleBuffer = false;
        context = osg::GraphicsContext::createGraphicsContext(traits.get());
        if (!context)
            return;
        viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
        osg::Camera* camera = viewer.getCamera();
        camera->setGraphicsContext(context.get());
        camera->setViewport(0, 0, imageWidth, imageHeight);
        camera->setClearColor(osg::Vec4(1, 1, 1, 1));
        camera->setViewMatrix(osg::Matrixd::identity());
        camera->setProjectionMatrixAsOrtho(left, left + imageWidth / scale, bottom,
                                           bottom + imageHeight / scale, -10, 10);
        image->allocateImage(imageWidth, imageHeight, 1, GL_RGBA, GL_UNSIGNED_BYTE);
        camera->attach(osg::Camera::COLOR_BUFFER, image.get());
        viewer.setSceneData(scene);
        viewer.realize();
        viewer.frame();
        viewer.frame();
    }

    bool ready() const { return context.valid(); }

    // The picture, top row first.
    QImage picture() const {
        QImage out(imageWidth, imageHeight, QImage::Format_RGB32);
        for (int y = 0; y < imageHeight; ++y)
            for (int x = 0; x < imageWidth; ++x) {
                const unsigned char* p = image->data(x, imageHeight - 1 - y);
                out.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        return out;
    }

    // Whether a pixel within `radius` pixels of the drawing point (x, y) passes `test`.
    bool anyNear(double x, double y, int radius, const std::function<bool(Rgb)>& test) const {
        const int cx = static_cast<int>(std::lround((x - left) * scale));
        const int cy = static_cast<int>(std::lround((y - bottom) * scale));
        for (int py = std::max(0, cy - radius); py <= std::min(imageHeight - 1, cy + radius); ++py)
            for (int px = std::max(0, cx - radius); px <= std::min(imageWidth - 1, cx + radius); ++px) {
                const unsigned char* p = image->data(px, py);
                if (test(Rgb{p[0], p[1], p[2]}))
                    return true;
            }
        return false;
    }

    int imageHeight = 0;

private:
    double scale = 1, left = 0, bottom = 0;
    osg::ref_ptr<osg::GraphicsContext> context;
    osgViewer::Viewer viewer;
    osg::ref_ptr<osg::Image> image = new osg::Image;
};

bool blue(Rgb c) {
    return c.b > 150 && c.r < 120 && c.g < 120;
}
bool red(Rgb c) {
    return c.r > 150 && c.g < 120 && c.b < 120;
}
bool ink(Rgb c) {
    return c.r < 160 || c.g < 160 || c.b < 160;
}

} // namespace

TEST(DrawingOnScreen, SceneCanvasShowsTheDrawing) {
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    iOsgWireCanvas canvas(scene.get());
    CanvasEngine engine(&canvas);
    testdrawing::draw(engine);
    ASSERT_FALSE(engine.box.isEmpty());

    DrawingView view(scene.get(), engine.box);
    ASSERT_TRUE(view.ready()) << "no graphics context on this display";

    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(view.picture().save(folder + "/drawing-engine.png"));

    // The bar (pen 3, blue): the left leg, the bottom, a hook end; the circle (pen 7, blue).
    EXPECT_TRUE(view.anyNear(0, 1.5, 2, blue));
    EXPECT_TRUE(view.anyNear(3, 0, 2, blue));
    EXPECT_TRUE(view.anyNear(0.28, 2, 2, blue));
    EXPECT_TRUE(view.anyNear(2, 1.45, 2, blue));
    // The dashes (pen 6, red): ink in the middle of each dash, none in the middle of the gaps.
    for (double x : {0.75, 2.25, 3.75})
        EXPECT_TRUE(view.anyNear(x, 2.6, 2, red)) << "dash at " << x;
    for (double x : {0.0, 1.5, 3.0})
        EXPECT_FALSE(view.anyNear(x, 2.6, 3, red)) << "gap at " << x;
    // Labels: the main label below the bottom of the bar, the left leg's outside the U, and the
    // dimension texts above their line.
    EXPECT_TRUE(view.anyNear(2, -0.25, 12, blue));
    EXPECT_TRUE(view.anyNear(-0.2, 1, 8, blue));
    EXPECT_FALSE(view.anyNear(0.25, 1, 8, ink)) << "the left leg's label is inside the U";
    EXPECT_TRUE(view.anyNear(2.5, -0.8, 8, ink));
}
