// The reinforcement sheet of a calculation through the scene canvas in a plain viewer on a
// display of its own: a wall of 10 m rectangular piles with a capping beam, its layout built
// and drawn as the reinforcement tool draws it. The picture is saved as
// screenshots/reinforcement-sheet.png; a few places are checked for the colour of their pen.

#include "LayoutDocument.h"
#include "plugins/Virrel/reinforcement/tests/RecordingCanvas.h"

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

constexpr int imageWidth = 1600;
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

struct FreshDocument : layout_test::LayoutDocument {
    void TestBody() override {}
};

} // namespace

TEST(SheetOnScreen, SceneCanvasShowsTheSheet) {
    // Sections every 2 m of 10 m: corners 4Ø20, valle 4Ø20 and, in the upper half, monte 2Ø16;
    // stirrups Ø10/250 and Ø12/150 alternating; a 0.6 x 0.8 capping beam.
    FreshDocument d;
    d.drawing->set_lminferro_m(1.0);
    const xBracket stirrups[] = {{10, 2, 250}, {12, 4, 200}, {10, 2, 250},
                                 {12, 2, 150}, {10, 2, 250}, {10, 2, 250}};
    for (int i = 0; i < 6; ++i)
        d.addRect(2000.0 * i, {4, 20}, {4, 20}, i < 3 ? xReinforcementBar(2, 16) : xReinforcementBar(),
                  stirrups[i]);
    d.addBeam({4, 16});
    CarpParatia layout;
    std::vector<std::string> messages;
    ASSERT_TRUE(layout.build(d.calculation, messages));
    layout.update();

    osg::ref_ptr<osg::Group> scene = new osg::Group;
    iOsgWireCanvas canvas(scene.get());
    CanvasEngine engine(&canvas);
    Box2d box;
    layout.draw(&box, 0.0, 0.0, engine);
    ASSERT_FALSE(box.isEmpty());

    DrawingView view(scene.get(), engine.box);
    ASSERT_TRUE(view.ready()) << "no graphics context on this display";
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(view.picture().save(folder + "/reinforcement-sheet.png"));

    // The same sheet on a recording canvas gives the places to look at: the title of the first
    // cut (pen 6, red) and the middle of the first bar line in the elevation (pen 3, blue).
    RecordingCanvas recording;
    CanvasEngine recorder(&recording);
    layout.draw(nullptr, 0.0, 0.0, recorder);
    const std::vector<CanvasCall> texts = recording.of(CanvasCall::Text);
    const CanvasCall* title = nullptr;
    for (const CanvasCall& t : texts)
        if (t.text == "Sezione A")
            title = &t;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(view.anyNear(title->xs[0] + 0.3, title->ys[0] + 0.1, 6, red)) << "the cut's title";
    const std::vector<CanvasCall> polylines = recording.of(CanvasCall::Polyline);
    const int barLayer = recorder.layers().at("ferriparatia");
    const CanvasCall* bar = nullptr;
    for (const CanvasCall& p : polylines)
        if (p.layer == barLayer) {
            bar = &p;
            break;
        }
    ASSERT_NE(bar, nullptr);
    // The first bar of the elevation: its long vertical run, between points 1 and 2.
    EXPECT_TRUE(view.anyNear(bar->xs[1], (bar->ys[1] + bar->ys[2]) / 2.0, 2, blue))
        << "a bar in the elevation";
    // The materials legend in black ink.
    for (const CanvasCall& t : texts)
        if (t.text == "Calcestruzzo: C25/30") {
            EXPECT_TRUE(view.anyNear(t.xs[0] + 0.5, t.ys[0] + 0.1, 8, ink));
        }
}
