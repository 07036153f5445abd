// The builders' pictures in a plain viewer on a display of its own (Xvfb, Mesa's software
// renderer): the outlines with a diagram, two resultant arrows and the legend; the
// safety-factor map with missing nodes, the slices of the critical circle, its radii and the
// legend. Saved under <build>/screenshots and checked where it matters.
#include "plugins/Virrel/results/pDiagramBuilders.h"
#include "plugins/Virrel/results/pSafetyMapBuilders.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <osg/Viewport>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace virrel;

namespace {

const ColourList kColours{{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
constexpr int kWidth = 900;
constexpr int kHeight = 640;

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

osg::ref_ptr<osg::Vec3dArray> polygon(std::initializer_list<osg::Vec3d> points) {
    return new osg::Vec3dArray(points.begin(), points.end());
}

xClipData slice(std::initializer_list<std::pair<double, double>> mm, double lx, double ly) {
    xClipData clip;
    for (auto [x, y] : mm)
        clip.polygon.push_back(xClipData::Point{x, y});
    clip.barycentre = xClipData::Point{lx, ly};
    return clip;
}

class BuildersScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        viewer = std::make_unique<iViewer>();
        viewer->resize(kWidth, kHeight);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->init();
        viewer->setViewModel(layer);
        if (viewer->getGLWindow()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->getGLWindow()));
        }
        QTest::qWait(20);
        viewer->resizeGL(kWidth, kHeight);
        viewer->setLookupSwitchAnimate(false);
        viewer->setViewLookup(iView::Top);
        viewer->showGlobalAxis(false);
    }
    void TearDown() override {
        scene = nullptr;
        viewer.reset();
    }
    // Shows the content, zoomed to `frame` (the content itself when none).
    void show(osg::Group* content, osg::Node* frame = nullptr) {
        scene = content;
        layer->getIPlanes()->addChild(content);
        viewer->zoomBounds({osg::ref_ptr<osg::Node>(frame ? frame : content)});
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
    }
    QImage frame(const QString& name) {
        for (int i = 0; i < 3; ++i) {
            viewer->updateGL();
            QTest::qWait(30);
        }
        QWindow* window = viewer->getGLWindow();
        QImage image =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        image.save(screenshotPath(name));
        return image;
    }
    // The window pixel (from the top left) of a model point.
    QPoint pixelOf(const osg::Vec3d& world) {
        osg::Camera* camera = viewer->getCamera();
        const osg::Matrixd m = camera->getViewMatrix() * camera->getProjectionMatrix() *
                               camera->getViewport()->computeWindowMatrix();
        const osg::Vec3d w = world * m;
        return QPoint(int(std::lround(w.x())), int(std::lround(camera->getViewport()->height() - w.y())));
    }
    static bool near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
               std::abs(qBlue(a) - qBlue(b)) < 12;
    }
    // True when any pixel of the rectangle differs from the background.
    static bool anyNotBackground(const QImage& image, const QRect& rect, QRgb background) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (!near(image.pixel(x, y), background))
                    return true;
        return false;
    }

    std::unique_ptr<iLayersManager> manager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iViewer> viewer;
    osg::ref_ptr<osg::Group> scene;
    osg::ref_ptr<osg::Camera> legendCamera;
};

} // namespace

TEST_F(BuildersScreenshotTest, DiagramOutlinesArrowsAndLegend) {
    osg::ref_ptr<pSheetPilingGroup> wall = Kestrum::create<pSheetPilingGroup>("pPileSheetPilingGroup");
    ASSERT_TRUE(wall.valid());
    layer->addObject(wall.get(), true);
    wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, -10, 0}, {0.3, -10, 0}, {0.3, 0, 0}});
    osg::ref_ptr<mStratoTerrenoGroup> upper = new mStratoTerrenoGroup, lower = new mStratoTerrenoGroup;
    upper->getClippedBoundary().push_back(polygon({{-8, 0, 0}, {-0.3, 0, 0}, {-0.3, -4, 0}, {-8, -4, 0}}));
    upper->getClippedBoundary().push_back(polygon({{0.3, -3, 0}, {8, -3, 0}, {8, -4, 0}, {0.3, -4, 0}}));
    lower->getClippedBoundary().push_back(
        polygon({{-8, -4, 0}, {-0.3, -4, 0}, {-0.3, -10, 0}, {0.3, -10, 0}, {0.3, -4, 0}, {8, -4, 0}, {8, -12, 0},
                 {-8, -12, 0}}));
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    layer->addObject(upper.get(), true);
    layer->addObject(lower.get(), true);
    layer->addObject(stratigraphy.get(), true);
    stratigraphy->setListaStrati({mStratoObserver(upper.get()), mStratoObserver(lower.get())});
    // The layer draws nothing of its own here: only the builders' nodes are seen.
    for (osg::Node* node : {static_cast<osg::Node*>(wall.get()), static_cast<osg::Node*>(upper.get()),
                            static_cast<osg::Node*>(lower.get()), static_cast<osg::Node*>(stratigraphy.get())})
        node->setNodeMask(0);

    osg::ref_ptr<osg::Group> content = new osg::Group;
    osg::ref_ptr<osg::Group> outlines = buildOutlineGroup();
    ASSERT_TRUE(outlines.valid());
    content->addChild(outlines.get());

    // A moment-like diagram down the wall: M(z) = z(z − 6)(10 − z)/4, which changes sign at 6.
    DiagramRecord moment;
    moment.start = osg::Vec3f(0, 0, 0);
    moment.end = osg::Vec3f(0, -10, 0);
    double low = 1e9, high = -1e9, largest = 0;
    for (int k = 0; k <= 20; ++k) {
        const double z = 0.5 * k;
        const double m = z * (z - 6) * (10 - z) / 4;
        moment.positions.push_back(z);
        moment.values.push_back(m);
        low = std::min(low, m);
        high = std::max(high, m);
        largest = std::max(largest, std::fabs(m));
    }
    content->addChild(buildDiagramGroup({moment}, kColours, low, high, 3.0 / largest).get());
    content->addChild(buildResultantArrow({-0.3, -3, 0}, {1500, 0, 0}, 1.0 / 1500, 0.4).get());
    content->addChild(buildResultantArrow({0.3, -8, 0}, {-2, 0, 0}, 1.0 / 2, 0.4).get());
    show(content.get());
    buildLegendOverlay(viewer.get(), legendCamera, kColours, low, high, "M");

    const QImage image = frame("diagram-builders.png");
    ASSERT_FALSE(image.isNull());
    const QRgb background = image.pixel(pixelOf({-7.5, 1.5, 0}));
    // The legend's bar at the right edge.
    EXPECT_TRUE(anyNotBackground(image, QRect(kWidth - 50, kHeight / 2 - 100, 30, 200), background));
    // The diagram's fill at z = 3 (M = −15.75, drawn at −x) and at z = 8 (M = 8, at +x).
    EXPECT_FALSE(near(image.pixel(pixelOf({-1.0, -3, 0})), background));
    EXPECT_FALSE(near(image.pixel(pixelOf({0.8, -8, 0})), background));
}

TEST_F(BuildersScreenshotTest, SafetyMapWithMissingNodesSlicesRadiiAndLegend) {
    // A 10 × 10 grid from (1, 1) with step 0.5; the results lack the top-left corner node and a
    // few others, as centres outside the ground.
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    grid->set_orig(osg::Vec2d(1, 1));
    grid->set_step(0.5);
    grid->set_nxsteps(10);
    grid->set_nysteps(10);
    xSlopeStability record;
    const std::vector<int> missing{110, 109, 99, 120};
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i) {
            const int k = j * 11 + i;
            if (std::find(missing.begin(), missing.end(), k) != missing.end())
                continue;
            const double x = 1 + 0.5 * i, y = 1 + 0.5 * j;
            const double sf = 1.2 + 0.08 * std::hypot(x - 3.5, y - 3.0);
            record.get_gridPointRes().emplace_back(0.0, 0.0, xPoint2d(x * 1000, y * 1000), sf, 6000.0);
        }
    record.getstabChekData().xc = 3500;
    record.getstabChekData().yc = 3000;
    record.getStripesMin() = {
        {slice({{-3000, 0}, {-1800, 0}, {-1800, -2600}, {-3000, -1600}}, -2400, -1000)},
        {slice({{-1800, 0}, {-600, 0}, {-600, -3300}, {-1800, -2600}}, -1200, -1400)},
        {slice({{-300, 0}, {900, 0}, {900, -3600}, {-300, -3500}}, 300, -1700)},
        {slice({{900, 0}, {2100, 0}, {2100, -3400}, {900, -3600}}, 1500, -1700)},
        {slice({{2100, 0}, {3300, 0}, {3300, -2800}, {2100, -3400}}, 2700, -1500)},
    };
    double low = 0, high = 0;
    osg::ref_ptr<osg::Group> content = new osg::Group;
    osg::ref_ptr<osg::Group> map = buildSafetyFactorMap(record, grid.get(), kColours, low, high);
    ASSERT_TRUE(map.valid());
    content->addChild(map.get());
    content->addChild(buildSlipSurfaces(record, true, 14.0).get()); // labels keep 14 pixels
    // Zoomed to the map and the slices: the screen-sized labels have no model extent.
    osg::ref_ptr<osg::Group> extent = new osg::Group;
    extent->addChild(map.get());
    extent->addChild(buildSlipSurfaces(record, false, 14.0).get());
    show(content.get(), extent.get());
    buildLegendOverlay(viewer.get(), legendCamera, kColours, low, high, "SF");

    const QImage image = frame("safety-map-builders.png");
    ASSERT_FALSE(image.isNull());
    const QRgb background = image.pixel(pixelOf({-2.0, 5.5, 0}));
    EXPECT_TRUE(anyNotBackground(image, QRect(kWidth - 50, kHeight / 2 - 100, 30, 200), background));
    // Over the missing top-left node the map is transparent; a node with a result is coloured.
    EXPECT_TRUE(near(image.pixel(pixelOf({1.06, 5.94, 0})), background));
    EXPECT_FALSE(near(image.pixel(pixelOf({1.25, 1.25, 0})), background));
}
