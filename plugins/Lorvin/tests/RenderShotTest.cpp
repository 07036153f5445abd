// The stratigraphy renderers on a real viewer (Xvfb, Mesa's software renderer): two soil layers,
// one with a notch, and the groundwater over them, drawn in a section view (faces with outlines)
// and in a 3D view (prisms). Screenshots: <build>/screenshots/lorvin-renderers-2d.png and
// lorvin-renderers-3d.png.

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <memory>

using ferrow_test::tTestWall;
KORRIN_REGISTER(tTestWall)

namespace {

constexpr int W = 480, H = 360;

osg::ref_ptr<osg::Vec3dArray> polygon(std::initializer_list<osg::Vec2d> points) {
    osg::ref_ptr<osg::Vec3dArray> array = new osg::Vec3dArray;
    for (const osg::Vec2d& p : points)
        array->push_back(osg::Vec3d(p.x(), p.y(), 0.0));
    return array;
}

QString screenshotPath(const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

QImage shot(iViewer& viewer) {
    viewer.updateGL();
    viewer.updateGL();
    QWindow* window = viewer.getGLWindow();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(StratoRenderShot, SectionFacesWithOutlinesAndPrismsIn3D) {
    iLayersManager manager;
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    for (const char* object : {"mStratoPerPuntiGroup", "mStratoRettilineoGroup"})
        for (const char* renderer : {"mStratoGroup2DRenderer", "mStratoGroup3DRenderer"})
            ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer(object, renderer, 1));
    for (const char* renderer : {"mGroundwaterGroup2DRenderer", "mGroundwaterGroup3DRenderer"})
        ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("mGroundwaterGroup", renderer, 1));

    osg::ref_ptr<mStratoPerPuntiGroup> top = new mStratoPerPuntiGroup;
    top->getClippedBoundary() = {polygon({{0, 0}, {6, 1.5}, {12, 1}, {12, -4}, {0, -4}, {0, 0}})};
    osg::ref_ptr<mStratoRettilineoGroup> bottom = new mStratoRettilineoGroup;
    bottom->setColor(osg::Vec4f(0.55f, 0.4f, 0.2f, 1.0f));
    bottom->getClippedBoundary() = {
        polygon({{0, -4}, {12, -4}, {12, -9}, {7, -9}, {6, -6}, {5, -9}, {0, -9}, {0, -4}})};
    osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
    water->getClippedBoundary() = {polygon({{0, -2.5}, {12, -2.5}, {12, -9}, {0, -9}, {0, -2.5}})};
    for (mGeometricVolumeGroup* object : std::initializer_list<mGeometricVolumeGroup*>{top.get(), bottom.get(), water.get()}) {
        object->setWidth(4.0);
        layer->addObject(object, true);
    }

    auto viewer = viewer_test::makeSettledViewer(layer, W, H);
    viewer->addRendererMask(32, "2D", nullptr);
    viewer->addRendererMask(8, "3D", nullptr);
    viewer->setRendererMaskEnabled(8, false);
    viewer->setRendererMaskEnabled(32, true);
    viewer->setViewLookup(iView::Front);
    for (iGeometricGroup* object : std::initializer_list<iGeometricGroup*>{top.get(), bottom.get(), water.get()})
        object->updateGeometry(true);
    viewer->setViewLookup(iView::Top);
    viewer->zoomBounds({top.get(), bottom.get(), water.get()});

    const QImage flat = shot(*viewer);
    ASSERT_FALSE(flat.isNull());
    EXPECT_TRUE(flat.save(screenshotPath("lorvin-renderers-2d.png")));
    // The notch shows the background through the lower layer; the layer around it is drawn.
    const auto pixelAt = [&](const QImage& image, const osg::Vec3d& world) {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, world);
        return QColor(image.pixel(int(p.x()), H - 1 - int(p.y())));
    };
    const QColor background = pixelAt(flat, {-3, -5, 0});
    const QColor lower = pixelAt(flat, {3, -7, 0});
    EXPECT_NE(lower.rgb(), background.rgb());
    EXPECT_NE(pixelAt(flat, {6, -8.5, 0}).rgb(), lower.rgb()); // the notch is not filled
    EXPECT_NE(pixelAt(flat, {3, -1, 0}).rgb(), lower.rgb());   // the upper layer, above the water
    // The dark grey outline (emission 0.15) along the upper layer's left side, above the water.
    const osg::Vec3d edge = viewer_test::windowPosition(*viewer, {0, -1, 0});
    bool outlined = false;
    for (int dx = -3; dx <= 3; ++dx) {
        const QColor c(flat.pixel(int(edge.x()) + dx, H - 1 - int(edge.y())));
        outlined = outlined || (c.red() == c.green() && c.green() == c.blue() && std::abs(c.red() - 38) <= 3);
    }
    EXPECT_TRUE(outlined);

    viewer->setRendererMaskEnabled(32, false);
    viewer->setRendererMaskEnabled(8, true);
    for (iGeometricGroup* object : std::initializer_list<iGeometricGroup*>{top.get(), bottom.get(), water.get()})
        object->updateGeometry(true);
    viewer->setViewLookup(iView::Parallel);
    viewer->zoomBounds({top.get(), bottom.get(), water.get()});
    const QImage solid = shot(*viewer);
    EXPECT_TRUE(solid.save(screenshotPath("lorvin-renderers-3d.png")));
    EXPECT_NE(solid, flat);

    viewer.reset();
    manager.freeLayerObjects();
}

// The uphill stratigraphy of the test wall (head at 0, toe at -10, excavation at -4) with three
// layers (quotas 0, 3 and 8, the last inclined by 10 degrees), its geometry made by its callback
// and drawn in the section view: three bands, cut out left of the wall down to -4. Screenshot:
// <build>/screenshots/stratigraphy-uphill.png.
TEST(StratoRenderShot, UphillStratigraphyOfTheTestWall) {
    iLayersManager manager;
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iNodeLayer", "mMaterialsLayer");
    for (const char* object : {"mStratoPerPuntiGroup", "mStratoRettilineoGroup"})
        iGeometryRendererManager::registerGeometricRenderer(object, "mStratoGroup2DRenderer", 1);
    iGeometricsLayer::registerGeometryCallback("mStratigrafiaMonteGroup", "mStratigrafiaGroupCallback",
                                               "nullcallbackid");
    osg::ref_ptr<ferrow_test::tTestWall> wall = new ferrow_test::tTestWall;
    layer->addObject(wall.get(), true);
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    materials->addObject(soil.get(), true);
    osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
    layer->addObject(strat.get(), true);
    strat->set_wall(mRetainingStructureObserver(wall.get()));
    mStratigraphy records(3);
    records[0].terreno = soil.get();
    records[1].quota = 3.0;
    records[2].quota = 8.0;
    records[2].angle = 10.0;
    strat->set_layersdataarray(records);
    for (int i = 0; i < 3; ++i) {
        layer->beginFrame();
        layer->finalizeAll();
    }
    ASSERT_EQ(strat->getListaStrati().size(), 3u);
    std::vector<iGeometricGroup*> layers;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    for (const auto& entry : strat->getListaStrati()) {
        ASSERT_TRUE(entry.valid());
        layers.push_back(entry.get());
        nodes.emplace_back(entry.get());
    }

    auto viewer = viewer_test::makeSettledViewer(layer, W, H);
    viewer->addRendererMask(32, "2D", nullptr);
    viewer->setRendererMaskEnabled(32, true);
    for (iGeometricGroup* object : layers)
        object->updateGeometry(true);
    viewer->setViewLookup(iView::Top);
    viewer->zoomBounds(nodes);
    const QImage image = shot(*viewer);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenshotPath("stratigraphy-uphill.png")));
    const auto pixelAt = [&](const osg::Vec3d& world) {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, world);
        return QColor(image.pixel(int(p.x()), H - 1 - int(p.y()))).rgb();
    };
    // The excavation left of the wall is empty down to -4: the same colour as outside the model.
    const QRgb outside = pixelAt({-20, 10, 0});
    EXPECT_EQ(pixelAt({-20, -1.5, 0}), outside);
    // The bands: the top layer right of the wall, the middle and the bottom ones below the cut.
    const QRgb band0 = pixelAt({8, -1.5, 0});
    const QRgb band1 = pixelAt({-20, -6, 0});
    const QRgb band2 = pixelAt({-20, -30, 0});
    EXPECT_NE(band0, outside);
    EXPECT_NE(band1, outside);
    EXPECT_NE(band2, outside);
    EXPECT_NE(band0, band1);
    EXPECT_NE(band1, band2);

    viewer.reset();
    manager.freeLayerObjects();
}
