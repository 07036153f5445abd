// The uphill stratigraphy of the test wall (head at 0, toe at -10, excavation at -4; layers at
// quotas 0, 3 and 8, the last inclined by 10 degrees) with a groundwater 2 m below the head, the
// geometry made by the callbacks and drawn in the section view: the translucent water lies over
// the soil from -2 down to the model's bottom at -60, cut out in the excavation down to -4.
// Screenshot: <build>/screenshots/stratigraphy-groundwater.png.

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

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

using ferrow_test::tTestWall;
KORRIN_REGISTER(tTestWall)

namespace {

constexpr int W = 560, H = 420;

QImage shot(iViewer& viewer) {
    viewer.updateGL();
    viewer.updateGL();
    QWindow* window = viewer.getGLWindow();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void frames(iGeometricsLayer* layer) {
    for (int i = 0; i < 3; ++i) {
        layer->beginFrame();
        layer->finalizeAll();
    }
}

} // namespace

TEST(GroundwaterShot, TheWaterLiesOverTheSoilDownToTheModelsBottom) {
    iLayersManager manager;
    auto* layer =
        dynamic_cast<iGeometricsLayer*>(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iNodeLayer", "mMaterialsLayer");
    for (const char* object : {"mStratoPerPuntiGroup", "mStratoRettilineoGroup"})
        iGeometryRendererManager::registerGeometricRenderer(object, "mStratoGroup2DRenderer", 1);
    iGeometryRendererManager::registerGeometricRenderer("mGroundwaterGroup", "mGroundwaterGroup2DRenderer", 1);
    iGeometricsLayer::registerGeometryCallback("mStratigrafiaMonteGroup", "mStratigrafiaGroupCallback",
                                               "nullcallbackid");
    iGeometricsLayer::registerGeometryCallback("mGroundwaterGroup", "mGroundwaterGroupCallback", "nullcallbackid");

    osg::ref_ptr<tTestWall> wall = new tTestWall;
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
    frames(layer);
    ASSERT_EQ(strat->getListaStrati().size(), 3u);
    std::vector<iGeometricGroup*> objects;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    for (const auto& entry : strat->getListaStrati()) {
        ASSERT_TRUE(entry.valid());
        objects.push_back(entry.get());
        nodes.emplace_back(entry.get());
    }

    auto viewer = viewer_test::makeSettledViewer(layer, W, H);
    viewer->addRendererMask(32, "2D", nullptr);
    viewer->setRendererMaskEnabled(32, true);
    for (iGeometricGroup* object : objects)
        object->updateGeometry(true);
    viewer->setViewLookup(iView::Top);
    viewer->zoomBounds(nodes);
    const QImage dry = shot(*viewer);

    osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
    layer->addChildObject(strat.get(), water.get(), true);
    water->set_target(mStratigrafiaObserver(strat.get()));
    water->set_quota(2.0);
    frames(layer);
    ASSERT_EQ(water->getClippedBoundary().size(), 1u);
    water->updateGeometry(true);
    const QImage wet = shot(*viewer);
    ASSERT_FALSE(wet.isNull());
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(wet.save(folder + "/stratigraphy-groundwater.png"));

    const auto pixel = [&](const QImage& image, const osg::Vec3d& world) {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, world);
        return QColor(image.pixel(int(p.x()), H - 1 - int(p.y()))).rgb();
    };
    // Above the water table and in the excavation nothing changes.
    for (const osg::Vec3d& p : {osg::Vec3d(8, -1, 0), osg::Vec3d(-20, -3, 0), osg::Vec3d(-20, 10, 0)})
        EXPECT_EQ(pixel(wet, p), pixel(dry, p)) << p.x() << " " << p.y();
    // Below it the soil shows through the water, in every layer down to the bottom.
    for (const osg::Vec3d& p : {osg::Vec3d(8, -2.5, 0), osg::Vec3d(-20, -6, 0), osg::Vec3d(-20, -30, 0),
                                osg::Vec3d(10, -59, 0)}) {
        EXPECT_NE(pixel(wet, p), pixel(dry, p)) << p.x() << " " << p.y();
        EXPECT_NE(pixel(wet, p), pixel(wet, {-20, 10, 0})) << p.x() << " " << p.y();
    }
    // Two layers under water keep their own colours.
    EXPECT_NE(pixel(wet, {-20, -6, 0}), pixel(wet, {-20, -30, 0}));

    viewer.reset();
    manager.freeLayerObjects();
}
