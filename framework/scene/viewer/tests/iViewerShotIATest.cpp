// The screenshot tool on a real viewer (Xvfb, Mesa's software renderer): one green quad over the
// background of a 300 x 200 top view. Saved files are read back with Qt and with Python's
// imaging library; HOME points at a folder of the test build, the tool's default folder.
#include "framework/scene/viewer/iViewerShotIA.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iScreenShotHandler.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int W = 300, H = 200;

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// What Python's imaging library reads in a file: "FORMAT MODE W H", then one "r g b" line per
// asked pixel (x, y from the top left).
QStringList readWithPil(const QString& path, const std::vector<QPoint>& pixels) {
    const char* python = std::getenv("VESK_PYTHON");
    EXPECT_TRUE(python && *python) << "VESK_PYTHON is not set: the outside check cannot run";
    if (!python || !*python)
        return {};
    QStringList args{"-c",
                     "import sys\n"
                     "from PIL import Image\n"
                     "im = Image.open(sys.argv[1])\n"
                     "print(im.format, im.mode, im.size[0], im.size[1])\n"
                     "rgb = im.convert('RGB')\n"
                     "for a in sys.argv[2:]:\n"
                     "    x, y = map(int, a.split(','))\n"
                     "    print(*rgb.getpixel((x, y)))\n",
                     path};
    for (const QPoint& p : pixels)
        args << QString("%1,%2").arg(p.x()).arg(p.y());
    QProcess process;
    process.start(QString::fromLocal8Bit(python), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

struct MessageSpy : sigslot::has_slots<> {
    void message(QString text, iInteractor::MessageType type) {
        if (type == iInteractor::MsgError)
            errors.push_back(text);
    }
    QStringList errors;
};

class ViewerShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(QDir::homePath()));
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        // A green square 4 x 4 about the origin, unlit.
        quad = new osg::Geode;
        osg::Geometry* g =
            osg::createTexturedQuadGeometry(osg::Vec3(-2, -2, 0), osg::Vec3(4, 0, 0), osg::Vec3(0, 4, 0));
        osg::ref_ptr<osg::Vec4Array> green = new osg::Vec4Array;
        green->push_back(osg::Vec4(0, 1, 0, 1));
        g->setColorArray(green.get(), osg::Array::BIND_OVERALL);
        quad->addDrawable(g);
        quad->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF |
                                                              osg::StateAttribute::PROTECTED |
                                                              osg::StateAttribute::OVERRIDE);
        layer->addObject(quad.get(), false);

        viewer = std::make_unique<iViewer>();
        viewer->resize(W, H);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->init();
        viewer->setViewModel(layer);
        ASSERT_NE(viewer->getGLWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->getGLWindow()));
        QTest::qWait(20);
        viewer->resizeGL(W, H);
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
        viewer->setLookupSwitchAnimate(false);
        viewer->setViewLookup(iView::Top);
        userGrid = new iGridGroup;
        viewer->setGrid(userGrid.get());
        viewer->showGlobalAxis(true);
        userClear = viewer->getCamera()->getClearColor();

        manager = std::make_unique<iInteractorManager>();
        manager->setCurrentViewer(viewer.get());
        // The quad's corners in window pixels (y up), so that the tests know where it is drawn.
        const osg::Vec3d a = project(osg::Vec3d(-2, -2, 0)), b = project(osg::Vec3d(2, 2, 0));
        quadRect = QRect(QPoint(int(a.x()), H - int(b.y())), QPoint(int(b.x()), H - int(a.y())));
        ASSERT_TRUE(QRect(0, 0, W, H).contains(quadRect)) << "the quad must lie inside the view";
        ASSERT_GT(quadRect.width(), 20);
    }
    void TearDown() override {
        while (manager->getCount() > 0)
            manager->popInteractor();
        manager.reset();
        viewer.reset();
    }

    osg::Vec3d project(const osg::Vec3d& world) {
        osg::Camera* camera = viewer->getCamera();
        return world * camera->getViewMatrix() * camera->getProjectionMatrix() *
               camera->getViewport()->computeWindowMatrix();
    }
    // A point of the tool at window position (x, y), y up.
    static iIAPoint at(float x, float y) {
        return iIAPoint(osg::Vec3f(), osg::Vec3f(x, y, 0), osg::Vec3f(), osg::Vec3f());
    }
    iViewerShotIA* pushShotTool() {
        auto* tool = new iViewerShotIA;
        tool->sigMessageChanged.connect(&spy, &MessageSpy::message);
        EXPECT_TRUE(manager->pushInteractor(tool));
        tool->start();
        return tool;
    }
    // Press at (x0, y0), move and release at (x1, y1): window positions, y up.
    static void drag(iInteractor* tool, float x0, float y0, float x1, float y1) {
        tool->click(at(x0, y0));
        tool->move(at((x0 + x1) / 2, (y0 + y1) / 2));
        tool->move(at(x1, y1));
        tool->release(at(x1, y1));
    }
    // Two frames: the band's outline effect checks what the context supports in the first frame
    // that meets it and draws from the next one on.
    QImage drawnFrame() {
        viewer->updateGL();
        viewer->updateGL();
        QWindow* window = viewer->getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool bandInView() const { return viewer->getViewLayer()->containsNode(bandCamera.get()); }
    // The view as the user had it: grid, clear colour, axes and no band.
    void expectViewRestored() {
        EXPECT_EQ(viewer->getGrid(), userGrid.get());
        EXPECT_EQ(viewer->getCamera()->getClearColor(), userClear);
        EXPECT_TRUE(viewer->isGlobalAxisVisible());
        EXPECT_FALSE(bandInView());
    }
    std::vector<iImageGroup*> imagesIn(iNodeLayer* images) {
        std::vector<osg::ref_ptr<osg::Node>> nodes;
        images->getObjectsList(images->getRoot(), nodes);
        std::vector<iImageGroup*> out;
        for (auto& n : nodes)
            if (auto* image = dynamic_cast<iImageGroup*>(n.get()))
                out.push_back(image);
        return out;
    }
    iNodeLayer* registerImagesLayer() {
        return iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
    }

    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<osg::Geode> quad;
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> manager;
    osg::ref_ptr<iGridGroup> userGrid;
    osg::Vec4 userClear;
    osg::ref_ptr<osg::Camera> bandCamera;
    QRect quadRect;
    MessageSpy spy;
};

bool isWhite(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}
bool isGreen(QRgb c) {
    return qRed(c) < 10 && qGreen(c) > 245 && qBlue(c) < 10;
}

} // namespace

// First in the file: in a process of its own (as ctest runs it) these are the first tools made.
TEST(ViewerShotNames, DefaultsAndACounterThatNeverResets) {
    const QRegularExpression pattern("^Immagine_(\\d+)_\\d\\d\\.\\d\\d\\.\\d{4}\\.\\d\\d\\.\\d\\d$");
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        auto tool = std::make_unique<iViewerShotIA>();
        const QRegularExpressionMatch match = pattern.match(QString::fromStdString(tool->get_imgname()));
        ASSERT_TRUE(match.hasMatch()) << tool->get_imgname();
        numbers[i] = match.captured(1).toInt();
        if (i == 0) {
            EXPECT_EQ(tool->get_destpath(), QDir::homePath().toStdString());
            EXPECT_EQ(tool->get_suffix(), ".png");
            EXPECT_TRUE(tool->get_sfondo());
            EXPECT_EQ(tool->get_color(), osg::Vec4f(1, 1, 1, 1));
            EXPECT_TRUE(tool->isStacked());
            EXPECT_FALSE(tool->getAcceptSnap());
        }
    }
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[1], 1);
    // The first two are gone; the count goes on.
    EXPECT_EQ(numbers[2], 2);
}

// Closing without a drag: the whole view, on white, as a PNG of RGB pixels in the home folder,
// recorded in the images layer; the capture line on standard output; later frames still drawn.
TEST_F(ViewerShotTest, WholeViewOnWhite) {
    iNodeLayer* images = registerImagesLayer();
    ASSERT_NE(images, nullptr);
    const QImage before = drawnFrame();
    iViewerShotIA* tool = pushShotTool();
    bandCamera = tool->getRubberBand().camera;
    ASSERT_TRUE(bandInView());
    const std::string name = tool->get_imgname();

    testing::internal::CaptureStdout();
    manager->closeCurrentInteractor();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Capture: size=300x200, format=GL_RGB\n"), std::string::npos) << out;
    EXPECT_TRUE(spy.errors.isEmpty()) << spy.errors.join("; ").toStdString();

    const QString path = QDir::homePath() + "/" + QString::fromStdString(name) + ".png";
    EXPECT_EQ(tool->getLastPath(), path.toStdString());
    QImage saved(path);
    ASSERT_FALSE(saved.isNull()) << path.toStdString();
    EXPECT_EQ(saved.size(), QSize(W, H));
    EXPECT_FALSE(saved.hasAlphaChannel());
    saved.save(screenshotPath("viewer-shot-whole.png"));
    const QPoint centre = quadRect.center();
    EXPECT_TRUE(isGreen(saved.pixel(centre))) << std::hex << saved.pixel(centre);
    for (const QPoint p :
         {QPoint(5, 5), QPoint(W - 5, 5), QPoint(5, H - 5), QPoint(quadRect.left() - 10, centre.y())})
        EXPECT_TRUE(isWhite(saved.pixel(p))) << p.x() << "," << p.y() << " " << std::hex << saved.pixel(p);

    const QStringList pil = readWithPil(path, {centre, QPoint(5, 5)});
    ASSERT_EQ(pil.size(), 3) << pil.join("|").toStdString();
    EXPECT_EQ(pil[0], "PNG RGB 300 200");
    const QStringList green = pil[1].split(' ');
    ASSERT_EQ(green.size(), 3);
    EXPECT_LT(green[0].toInt(), 10);
    EXPECT_GT(green[1].toInt(), 245);
    EXPECT_EQ(pil[2], "255 255 255");

    const std::vector<iImageGroup*> recorded = imagesIn(images);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]->get_name(), name);
    EXPECT_EQ(recorded[0]->get_filename(), path.toStdString());
    EXPECT_NE(recorded[0]->getImage(), nullptr) << recorded[0]->getLastError();

    // The tool is done and popped; the view is the user's again, and frames are still drawn by
    // the capture's renderer.
    EXPECT_EQ(tool->getState(), iInteractor::StateClosed);
    manager->loop();
    EXPECT_EQ(manager->getCount(), 0);
    expectViewRestored();
    EXPECT_NE(dynamic_cast<iScreenShotHandler::CustomRenderer*>(viewer->getCamera()->getRenderer()), nullptr);
    const QImage after = drawnFrame();
    after.save(screenshotPath("viewer-shot-after.png"));
    EXPECT_TRUE(after == before) << "the view drawn after the tool differs from the one before it";
    EXPECT_TRUE(isGreen(after.pixel(centre)));
    QFile::remove(path);
}

// A drag either way gives one rectangle; the band shows on screen while dragging but not in the
// file, where the scene's own pixels are.
TEST_F(ViewerShotTest, DraggedRectangleEitherWay) {
    iNodeLayer* images = registerImagesLayer();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Window positions (y up) from left of the quad to its centre, in two opposite drags.
    const float x0 = float(quadRect.left() - 30), x1 = float(quadRect.center().x());
    const float yLow = float(H - quadRect.bottom() - 10), yHigh = float(H - quadRect.center().y());
    QImage shots[2];
    for (int run = 0; run < 2; ++run) {
        iViewerShotIA* tool = pushShotTool();
        bandCamera = tool->getRubberBand().camera;
        tool->set_destpath(folder.path().toStdString());
        tool->set_imgname(run == 0 ? "forward" : "backward");
        if (run == 0)
            drag(tool, x0, yHigh, x1, yLow); // top left to bottom right
        else
            drag(tool, x1, yLow, x0, yHigh); // bottom right to top left
        EXPECT_EQ(tool->get_left(), int(x0));
        EXPECT_EQ(tool->get_right(), int(x1));
        EXPECT_EQ(tool->get_top(), int(H - yHigh));
        EXPECT_EQ(tool->get_bottom(), int(H - yLow));
        EXPECT_EQ(tool->getCurrentStep(), 0);
        EXPECT_EQ(tool->getState(), iInteractor::StateWorking);

        // On screen the band tints the white background red, left of the quad.
        const QPoint probe(quadRect.left() - 15, quadRect.center().y() + 5);
        if (run == 0) {
            const QImage live = drawnFrame();
            live.save(screenshotPath("viewer-shot-band.png"));
            const QRgb tinted = live.pixel(probe);
            EXPECT_GT(qRed(tinted), 230) << std::hex << tinted;
            EXPECT_LT(qGreen(tinted), 215) << std::hex << tinted;
        }
        manager->closeCurrentInteractor();
        manager->loop();
        EXPECT_EQ(manager->getCount(), 0);
        shots[run] = QImage(folder.filePath(run == 0 ? "forward.png" : "backward.png"));
        ASSERT_FALSE(shots[run].isNull());
        EXPECT_EQ(shots[run].size(), QSize(int(x1) - int(x0), int(yHigh) - int(yLow)));
        // The band's place in the file: the white background, and the quad's green.
        const QPoint inFile = probe - QPoint(int(x0), H - int(yHigh));
        EXPECT_TRUE(isWhite(shots[run].pixel(inFile))) << std::hex << shots[run].pixel(inFile);
        EXPECT_TRUE(isGreen(shots[run].pixel(shots[run].width() - 3, 3)));
    }
    shots[0].save(screenshotPath("viewer-shot-rectangle.png"));
    EXPECT_EQ(shots[0].convertToFormat(QImage::Format_RGB32), shots[1].convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(imagesIn(images).size(), 2u);
}

// A line drawing, saved with "sfondo" on and off: the line is in the file, dark, as on screen;
// the background is white with "sfondo" on and the view's own colour with it off.
TEST_F(ViewerShotTest, LineDrawingWithAndWithoutPlainBackground) {
    registerImagesLayer();
    quad->setNodeMask(0);
    // A dark vertical line at x = -6, from y = -3 to 3.
    osg::ref_ptr<osg::Geode> line = new osg::Geode;
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> ends = new osg::Vec3Array;
    ends->push_back(osg::Vec3(-6, -3, 0));
    ends->push_back(osg::Vec3(-6, 3, 0));
    g->setVertexArray(ends.get());
    g->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
    osg::ref_ptr<osg::Vec4Array> dark = new osg::Vec4Array;
    dark->push_back(osg::Vec4(0, 0.1f, 0.1f, 1));
    g->setColorArray(dark.get(), osg::Array::BIND_OVERALL);
    line->addDrawable(g.get());
    layer->addObject(line.get(), false);
    // The line's column, found in the view as drawn before the tool (the projection puts it on
    // a pixel edge); a point of the background 15 pixels to its right.
    const osg::Vec3d mid = project(osg::Vec3d(-6, 0, 0));
    const QImage before = drawnFrame();
    QPoint onLine(int(mid.x()), H - int(mid.y()));
    for (int dx = -2; dx <= 2; ++dx)
        if (qGray(before.pixel(int(mid.x()) + dx, onLine.y())) < qGray(before.pixel(onLine)))
            onLine.setX(int(mid.x()) + dx);
    ASSERT_LT(qGray(before.pixel(onLine)), 80) << "the line is not in the view";
    const QPoint aside = onLine + QPoint(15, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "sfondo on" : "sfondo off");
        iViewerShotIA* tool = pushShotTool();
        bandCamera = tool->getRubberBand().camera;
        tool->set_destpath(folder.path().toStdString());
        tool->set_imgname(plain ? "plain" : "view");
        tool->set_sfondo(plain);
        const QImage live = drawnFrame();
        manager->closeCurrentInteractor();
        manager->loop();
        const QString path = folder.filePath(plain ? "plain.png" : "view.png");
        QImage saved(path);
        ASSERT_EQ(saved.size(), QSize(W, H));
        saved.save(screenshotPath(plain ? "viewer-shot-line-plain.png" : "viewer-shot-line-view.png"));
        EXPECT_LT(qGray(saved.pixel(onLine)), 80) << std::hex << saved.pixel(onLine);
        EXPECT_EQ(saved.pixel(onLine) & 0xFFFFFFu, live.pixel(onLine) & 0xFFFFFFu);
        EXPECT_EQ(saved.pixel(aside) & 0xFFFFFFu, live.pixel(aside) & 0xFFFFFFu);
        EXPECT_EQ(isWhite(saved.pixel(aside)), plain) << std::hex << saved.pixel(aside);
        const QStringList pil = readWithPil(path, {onLine});
        ASSERT_EQ(pil.size(), 2) << pil.join("|").toStdString();
        const QStringList rgb = pil[1].split(' ');
        ASSERT_EQ(rgb.size(), 3);
        EXPECT_LT(rgb[0].toInt() + rgb[1].toInt() + rgb[2].toInt(), 240) << pil[1].toStdString();
    }
}

// "sfondo" and "color" while the tool runs, then cancel.
TEST_F(ViewerShotTest, BackgroundSwitchAndCancel) {
    registerImagesLayer();
    QTemporaryDir folder;
    iViewerShotIA* tool = pushShotTool();
    tool->set_destpath(folder.path().toStdString());
    bandCamera = tool->getRubberBand().camera;
    ASSERT_TRUE(bandInView());
    // On: a grid of its own showing nothing, the clear colour white, no axes.
    ASSERT_NE(viewer->getGrid(), nullptr);
    EXPECT_NE(viewer->getGrid(), userGrid.get());
    EXPECT_FALSE(viewer->getGrid()->get_planevisible());
    EXPECT_FALSE(viewer->getGrid()->get_gridvisible());
    EXPECT_FALSE(viewer->getGrid()->get_axisvisible());
    EXPECT_EQ(viewer->getCamera()->getClearColor(), osg::Vec4(1, 1, 1, 1));
    EXPECT_FALSE(viewer->isGlobalAxisVisible());

    tool->set_sfondo(false);
    EXPECT_EQ(viewer->getGrid(), userGrid.get());
    EXPECT_EQ(viewer->getCamera()->getClearColor(), userClear);
    EXPECT_TRUE(viewer->isGlobalAxisVisible());
    EXPECT_TRUE(bandInView());

    const osg::Vec4f blue(0.1f, 0.2f, 0.9f, 1.f), red(0.9f, 0.1f, 0.1f, 1.f);
    tool->set_color(blue);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), userClear);
    tool->set_sfondo(true);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), blue);
    EXPECT_EQ(viewer->getGrid()->get_bg(), blue);
    EXPECT_FALSE(viewer->isGlobalAxisVisible());
    tool->set_color(red);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), red);
    const QImage drawn = drawnFrame();
    drawn.save(screenshotPath("viewer-shot-background.png"));
    const QRgb bg = drawn.pixel(5, 5);
    EXPECT_NEAR(qRed(bg), 230, 2);
    EXPECT_NEAR(qGreen(bg), 26, 2);

    drag(tool, 10, 10, 60, 60);
    manager->cancelCurrentInteractor();
    expectViewRestored();
    EXPECT_EQ(tool->getState(), iInteractor::StateCanceled);
    // The property links are gone with the run.
    tool->set_color(blue);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), userClear);
    manager->loop();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Without the images layer nothing is written, and the tool closes.
TEST_F(ViewerShotTest, NoImagesLayerNoFile) {
    QTemporaryDir folder;
    iViewerShotIA* tool = pushShotTool();
    bandCamera = tool->getRubberBand().camera;
    tool->set_destpath(folder.path().toStdString());
    testing::internal::CaptureStdout();
    manager->closeCurrentInteractor();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(spy.errors.isEmpty());
    manager->loop();
    EXPECT_EQ(manager->getCount(), 0);
    expectViewRestored();
}

// A file that cannot be written: the error names the path, no image object, the view restored,
// the tool closed and popped.
TEST_F(ViewerShotTest, FilesThatCannotBeWritten) {
    iNodeLayer* images = registerImagesLayer();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Permission bits do not stop the super-user: then a folder that nobody can write to.
    QString readOnly = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    if (geteuid() == 0)
        readOnly = "/proc";
    struct Case {
        const char* what;
        QString destpath;
        std::string imgname;
        std::string suffix;
    };
    const Case cases[] = {
        {"read-only folder", readOnly, "shot", ".png"},
        {"missing folder", folder.filePath("missing/deeper"), "shot", ".png"},
        {"no image format", folder.path(), "shot", ".xyz"},
        {"empty name", folder.path(), "", ".png"},
        {"empty folder", "", "shot", ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy.errors.clear();
        iViewerShotIA* tool = pushShotTool();
        bandCamera = tool->getRubberBand().camera;
        tool->set_destpath(c.destpath.toStdString());
        tool->set_imgname(c.imgname);
        tool->set_suffix(c.suffix);
        drag(tool, 20, 20, 120, 90);
        manager->closeCurrentInteractor();
        const QString path = c.destpath + "/" + QString::fromStdString(c.imgname + c.suffix);
        ASSERT_EQ(spy.errors.size(), 1);
        EXPECT_TRUE(spy.errors[0].contains(path)) << spy.errors[0].toStdString();
        EXPECT_TRUE(spy.errors[0].startsWith("Impossibile salvare l'immagine "))
            << spy.errors[0].toStdString();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(imagesIn(images).empty());
        EXPECT_EQ(tool->getState(), iInteractor::StateClosed);
        expectViewRestored();
        manager->loop();
        EXPECT_EQ(manager->getCount(), 0);
    }
    QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
