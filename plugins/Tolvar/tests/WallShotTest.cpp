// The wall of piles in the running program's model view: the start-up routine in this process
// (plug-ins from <build>/bin/plugins) on an X server of its own with openbox. A wall of four
// piles with a rectangular section, made by class name as the plug-in registers it, is saved
// in the section view (<build>/screenshots/tolvar-wall-2d.png) and with the 3D renderers
// (tolvar-wall-3d.png).
#include "product/app/veskMain.h"

#include "product/model/pSheetPilingGroup.h"

#include "framework/gui/shell/iViewerContainer.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "family/model/mSectionGroup.h"

#include <gtest/gtest.h>

#include <osgGA/CameraManipulator>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QString screenshotPath(const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

QImage shot(iViewer& viewer) {
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(50);
        viewer.updateGL();
    }
    QWindow* window = viewer.getGLWindow();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void runFrames(iGeometricsLayer* layer) {
    for (int i = 0; i < 4; ++i) {
        layer->beginFrame();
        layer->finalizeAll();
        QTest::qWait(10);
    }
}

// The pixels in the window rectangle between two world points that pass the test.
template <class Test> int countPixels(const QImage& image, iViewer& viewer, const osg::Vec3d& a, const osg::Vec3d& b, Test test) {
    const osg::Vec3d pa = viewer_test::windowPosition(viewer, a);
    const osg::Vec3d pb = viewer_test::windowPosition(viewer, b);
    const int x0 = std::max(0, int(std::min(pa.x(), pb.x())));
    const int x1 = std::min(image.width() - 1, int(std::max(pa.x(), pb.x())));
    const int y0 = std::max(0, image.height() - 1 - int(std::max(pa.y(), pb.y())));
    const int y1 = std::min(image.height() - 1, image.height() - 1 - int(std::min(pa.y(), pb.y())));
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

// The wall's neutral grey as the view's light shows it (the background is blue-grey).
bool grey(QRgb pixel) {
    return std::abs(qRed(pixel) - qGreen(pixel)) < 12 && std::abs(qGreen(pixel) - qBlue(pixel)) < 12 &&
           qRed(pixel) > 60 && qRed(pixel) < 250;
}

} // namespace

TEST(WallShot, AWallOfPilesInTheModelView) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    bool ran = false;
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        ran = true;
        struct EndLoop {
            ~EndLoop() {
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        } endLoop;
        auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        // The wall as the program knows it: by class name, its values by property name.
        osg::ref_ptr<pSheetPilingGroup> wall = Kestrum::create<pSheetPilingGroup>("pPileSheetPilingGroup");
        ASSERT_NE(wall, nullptr);
        osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
        section->set_base(0.8);
        section->set_height(0.6);
        layer->addObject(wall.get(), true);
        wall->setPropertyValue("pilesection", mSectionObserver(section.get()));
        wall->setPropertyValue("numpiles", std::int32_t(4));
        wall->setPropertyValue("pileslength", 8.0);
        wall->setPropertyValue("baseTrave", 1.4);
        wall->setPropertyValue("altezzaTrave", 1.0);
        runFrames(layer);

        QWidget* window = Sarnet::getMainWindow();
        ASSERT_NE(window, nullptr);
        const QList<iViewerContainer*> views = window->findChildren<iViewerContainer*>();
        ASSERT_FALSE(views.isEmpty());
        iViewer* viewer = views.front()->getViewer();
        ASSERT_NE(viewer, nullptr);
        QTest::qWait(200);

        wall->updateGeometry(true);
        viewer->setViewLookup(iView::Top);
        viewer->zoomBounds({wall.get()});
        const QImage flat = shot(*viewer);
        ASSERT_FALSE(flat.isNull());
        EXPECT_TRUE(flat.save(screenshotPath("tolvar-wall-2d.png")));
        const QRgb background = flat.pixel(2, 2);
        // The band of the piles (0.8 wide) down to -8, the beam (1.4 wide) at the head, nothing
        // beside the band below the beam.
        EXPECT_GT(countPixels(flat, *viewer, {-0.3, -2, 0}, {0.3, -7, 0}, grey), 100);
        EXPECT_GT(countPixels(flat, *viewer, {-0.65, -0.1, 0}, {-0.45, -0.9, 0}, grey), 10);
        EXPECT_EQ(countPixels(flat, *viewer, {-0.65, -2, 0}, {-0.5, -7, 0},
                              [background](QRgb p) { return p != background; }),
                  0);

        viewer->setRendererMaskEnabled(8, true);
        viewer->setRendererMaskEnabled(32, false);
        viewer->setViewLookup(iView::Perspective);
        wall->updateGeometry(true);
        viewer->zoomBounds({wall.get()});
        // From the front right, above the head: the row of piles runs away to the left.
        const osg::Matrixd view = osg::Matrixd::lookAt(osg::Vec3d(13, 5, 11), osg::Vec3d(0, -4, -2), osg::Vec3d(0, 1, 0));
        if (viewer->getCameraManipulator())
            viewer->getCameraManipulator()->setByInverseMatrix(view);
        viewer->setViewMatrix(view);
        const QImage solid = shot(*viewer);
        ASSERT_FALSE(solid.isNull());
        EXPECT_TRUE(solid.save(screenshotPath("tolvar-wall-3d.png")));
        int drawn = 0;
        for (int y = 0; y < solid.height(); ++y)
            for (int x = 0; x < solid.width(); ++x)
                drawn += solid.pixel(x, y) != solid.pixel(2, 2);
        EXPECT_GT(drawn, 2000);
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    EXPECT_TRUE(ran);
}
