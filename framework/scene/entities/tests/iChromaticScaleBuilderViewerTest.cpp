// The colour-scale legend placed in real viewers on a display of their own (Xvfb, Mesa's
// software renderer): the screen overlay camera, the scene-space placement, detaching, the
// size of the drawn legend and one drawn frame.
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iChromaticScaleBuilder.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerManager.h"

#include <osg/Camera>
#include <osg/Geode>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

int countIn(osg::Group* group, osg::Node* node) {
    int n = 0;
    for (unsigned int i = 0; i < group->getNumChildren(); ++i)
        n += group->getChild(i) == node ? 1 : 0;
    return n;
}

int camerasIn(osg::Group* group) {
    int n = 0;
    for (unsigned int i = 0; i < group->getNumChildren(); ++i)
        n += dynamic_cast<osg::Camera*>(group->getChild(i)) ? 1 : 0;
    return n;
}

class LegendViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        viewer = makeViewer(600, 400);
        legend = new iChromaticScaleBuilder;
        legend->setValMin(0);
        legend->setValMax(100);
        legend->setNumSteps(4);
        legend->setHeight(300);
        legend->setTitle("FS");
    }
    void TearDown() override {
        legend = nullptr;
        viewer.reset();
    }
    std::unique_ptr<iViewer> makeViewer(int w, int h) {
        auto v = std::make_unique<iViewer>();
        v->resize(w, h);
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        v->init();
        v->setViewModel(layer);
        if (v->getGLWindow()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v->getGLWindow()));
        }
        QTest::qWait(20);
        v->resizeGL(w, h);
        while (v->isLookupAnimationRunning())
            v->lookupAnimation();
        return v;
    }
    QImage drawnFrame(iViewer& v) {
        v.updateGL();
        QWindow* window = v.getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<iLayersManager> manager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iViewer> viewer;
    osg::ref_ptr<iChromaticScaleBuilder> legend;
};

} // namespace

TEST_F(LegendViewerTest, ScreenSpaceCamera) {
    osg::Group* viewLayer = viewer->getViewLayer();
    const int camerasBefore = camerasIn(viewLayer);
    legend->setViewer(viewer.get());
    int w = 0, h = 0;
    legend->getViewportSize(w, h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(legend->getScreenCamera(), nullptr); // nothing before the rebuild

    legend->rebuildGeometry();
    osg::Camera* camera = legend->getScreenCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(countIn(viewLayer, camera), 1);
    EXPECT_EQ(camerasIn(viewLayer), camerasBefore + 1);
    EXPECT_EQ(countIn(camera, legend->getLegendTransform()), 1);
    EXPECT_EQ(camera->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_EQ(camera->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(camera->getClearMask(), GLbitfield(GL_DEPTH_BUFFER_BIT));
    EXPECT_FALSE(camera->getAllowEventFocus());
    EXPECT_TRUE(camera->getViewMatrix().isIdentity());
    // Pixels of the viewport: (600, 400) lands on the top right corner of clip space.
    const osg::Vec3d corner = osg::Vec3d(600, 400, 0) * camera->getProjectionMatrix();
    EXPECT_NEAR(corner.x(), 1.0, 1e-9);
    EXPECT_NEAR(corner.y(), 1.0, 1e-9);
    const osg::Vec3d origin = osg::Vec3d(0, 0, 0) * camera->getProjectionMatrix();
    EXPECT_NEAR(origin.x(), -1.0, 1e-9);
    EXPECT_NEAR(origin.y(), -1.0, 1e-9);

    // The legend transform holds the geode, then the marker transform.
    iTransformGroup* transform = legend->getLegendTransform();
    ASSERT_EQ(transform->getNumChildren(), 2u);
    EXPECT_NE(dynamic_cast<osg::Geode*>(transform->getChild(0)), nullptr);
    EXPECT_EQ(transform->getChild(1), legend->getMarkerTransform());

    // A second rebuild keeps the one camera.
    legend->rebuildGeometry();
    EXPECT_EQ(legend->getScreenCamera(), camera);
    EXPECT_EQ(camerasIn(viewLayer), camerasBefore + 1);
    EXPECT_EQ(transform->getNumChildren(), 2u);

    // resetViewer takes the camera out and lets it go; the viewer stays.
    legend->resetViewer();
    EXPECT_EQ(legend->getScreenCamera(), nullptr);
    EXPECT_EQ(camerasIn(viewLayer), camerasBefore);
    EXPECT_EQ(legend->getViewer(), viewer.get());
}

TEST_F(LegendViewerTest, NothingToDrawKeepsTheMarker) {
    legend->setViewer(viewer.get());
    legend->setNumSteps(0);
    legend->rebuildGeometry();
    iTransformGroup* transform = legend->getLegendTransform();
    ASSERT_EQ(transform->getNumChildren(), 1u);
    EXPECT_EQ(transform->getChild(0), legend->getMarkerTransform());
    float w = -1, h = -1;
    legend->getSize(w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST_F(LegendViewerTest, SwitchingViewersAndSceneSpace) {
    legend->setViewer(viewer.get());
    legend->rebuildGeometry();
    osg::ref_ptr<osg::Camera> oldCamera = legend->getScreenCamera();
    ASSERT_TRUE(oldCamera.valid());

    std::unique_ptr<iViewer> second = makeViewer(300, 200);
    legend->setViewer(second.get());
    EXPECT_EQ(countIn(viewer->getViewLayer(), oldCamera.get()), 0);
    legend->rebuildGeometry();
    ASSERT_NE(legend->getScreenCamera(), nullptr);
    EXPECT_NE(legend->getScreenCamera(), oldCamera.get());
    EXPECT_EQ(countIn(second->getViewLayer(), legend->getScreenCamera()), 1);
    int w = 0, h = 0;
    legend->getViewportSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);

    // Scene space: the camera goes, the legend stands in the view layer once however often it
    // is rebuilt.
    osg::Group* viewLayer = second->getViewLayer();
    legend->setViewSpace(iChromaticScaleBuilder::SceneSpace);
    legend->rebuildGeometry();
    EXPECT_EQ(legend->getScreenCamera(), nullptr);
    EXPECT_EQ(countIn(viewLayer, legend->getLegendTransform()), 1);
    EXPECT_EQ(camerasIn(viewLayer), camerasIn(viewer->getViewLayer()));
    legend->resetViewer();
    EXPECT_EQ(countIn(viewLayer, legend->getLegendTransform()), 0);

    // Back to screen space: under a new camera, no longer in the view layer itself.
    legend->rebuildGeometry();
    legend->setViewSpace(iChromaticScaleBuilder::ScreenSpace);
    EXPECT_EQ(countIn(viewLayer, legend->getLegendTransform()), 0);
    ASSERT_NE(legend->getScreenCamera(), nullptr);
    EXPECT_EQ(countIn(viewLayer, legend->getScreenCamera()), 1);
    EXPECT_EQ(countIn(legend->getScreenCamera(), legend->getLegendTransform()), 1);

    // A viewer that goes away is forgotten.
    second.reset();
    EXPECT_EQ(legend->getViewer(), nullptr);
    legend->rebuildGeometry();
    EXPECT_EQ(legend->getLegendTransform()->getNumChildren(), 0u);
}

TEST_F(LegendViewerTest, SizeAndDrawnFrame) {
    viewer->setLookupSwitchAnimate(false);
    viewer->setViewLookup(iView::Top);
    legend->setViewer(viewer.get());
    legend->setPosition(100, 50);
    legend->setCurrentValue(50);
    legend->showCurrentValue(true);
    legend->rebuildGeometry();

    // The bounds of band, labels, title and marker: from the marker's tail (15 left of the band)
    // to past the widest label, from the bottom label's lower half to the title's top.
    float w = 0, h = 0;
    legend->getSize(w, h);
    EXPECT_GT(w, 15.0f + 30.0f + 6.0f + 20.0f);
    EXPECT_LT(w, 15.0f + 30.0f + 6.0f + 60.0f);
    EXPECT_GT(h, 300.0f + 12.0f);
    EXPECT_LT(h, 300.0f + 12.0f + 20.0f);
    // Without the marker it is narrower by the marker's length.
    legend->showCurrentValue(false);
    float w2 = 0, h2 = 0;
    legend->getSize(w2, h2);
    EXPECT_NEAR(w - w2, 15.0f, 1e-3);
    legend->showCurrentValue(true);

    for (int i = 0; i < 2; ++i)
        iViewerManager::getInstance()->paintViewers();
    const QImage shown = drawnFrame(*viewer);
    ASSERT_EQ(shown.size(), QSize(600, 400));
    EXPECT_TRUE(shown.save(screenshotPath("legend-screen.png")));
    // Pixels y up from the bottom; the band covers x 85..115, y 50..350.
    auto at = [&](int x, int y) { return QColor(shown.pixel(x, 399 - y)); };
    const QColor bottom = at(100, 55), middle = at(100, 200), top = at(100, 345);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 40);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 40);
    EXPECT_LT(middle.blue(), 40);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 60);
    // The marker, black, just left of the band at the value's height.
    const QColor marker = at(80, 200);
    EXPECT_LT(marker.red() + marker.green() + marker.blue(), 60);
}
