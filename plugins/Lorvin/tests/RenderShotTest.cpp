// The stratigraphy renderers on a real viewer (Xvfb, Mesa's software renderer): two soil layers,
// one with a notch, and the groundwater over them, drawn in a section view (faces with outlines)
// and in a 3D view (prisms). Screenshots: <build>/screenshots/lorvin-renderers-2d.png and
// lorvin-renderers-3d.png.

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <memory>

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
