// The anchor renderers in the running program: the start-up routine in this process (plug-ins
// from <build>/bin/plugins) on an X server of its own with openbox. Two anchors on a wall of ten
// piles at 0.5 m (a fixture wall, drawn as a slab by renderers of this test) are drawn in the
// model view in 2D (<build>/screenshots/anchors-on-wall.png) and with the 3D renderers in an
// oblique view (anchors-on-wall-3d.png).
#include "plugins/Bevrin/tests/BevrinTestSupport.h"
#include "plugins/tests/ShotSupport.h"

#include "product/app/veskMain.h"

#include "framework/gui/shell/iViewerContainer.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"
#include "product/model/pAnchorGroup.h"

#include <osg/Geode>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>


using bevrin_test::tPileRowWall;
using ferrow_test::tTestWall;
using plugin_test::drawnPixels;
using plugin_test::runFrames;
using plugin_test::screenshotPath;
using plugin_test::shot;

namespace {

// The fixture wall drawn as a slab: 0.6 m thick, from its head 10 m down, across its width
// (numpiles x pilesdistance) from z = 0 to z = -width, where the anchors leave it.
osg::ref_ptr<osg::Geode> wallSlab(iGeometricGroup* object) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    auto* wall = dynamic_cast<tPileRowWall*>(object);
    if (!wall)
        return geode;
    const double width = wall->get_numpiles() * wall->get_pilesdistance();
    osg::ref_ptr<osg::ShapeDrawable> slab =
        new osg::ShapeDrawable(new osg::Box(osg::Vec3(0, -5, -width / 2), 0.6f, 10.0f, width));
    slab->setColor(osg::Vec4(0.55f, 0.45f, 0.35f, 1.0f));
    geode->addDrawable(slab.get());
    return geode;
}

} // namespace

class tSlab2DRenderer : public m2DBaseRenderer {
    KORRIN_CLASS(tSlab2DRenderer, m2DBaseRenderer, 1)
public:
    tSlab2DRenderer() = default;
    tSlab2DRenderer(const tSlab2DRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : m2DBaseRenderer(source, copyop) {}

protected:
    ~tSlab2DRenderer() override = default;
    void rebuildGeometry(iGeometricGroup* object) override { addChild(wallSlab(object).get()); }
};

class tSlab3DRenderer : public m3DBaseRenderer {
    KORRIN_CLASS(tSlab3DRenderer, m3DBaseRenderer, 1)
public:
    tSlab3DRenderer() = default;
    tSlab3DRenderer(const tSlab3DRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : m3DBaseRenderer(source, copyop) {}

protected:
    ~tSlab3DRenderer() override = default;
    void rebuildGeometry(iGeometricGroup* object) override { addChild(wallSlab(object).get()); }
};

KORRIN_REGISTER(tTestWall)
KORRIN_REGISTER(tPileRowWall)
KORRIN_REGISTER(tSlab2DRenderer)
KORRIN_REGISTER(tSlab3DRenderer)

namespace {

osg::ref_ptr<pAnchorGroup> addAnchor(iGeometricsLayer* layer, tPileRowWall* wall, double depth, double angle,
                                     int number) {
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    layer->addChildObject(wall, anchor.get(), true);
    anchor->set_target(wall);
    anchor->set_dist_wall_top(depth);
    anchor->set_angleDeg(angle);
    anchor->set_cableDiam(0.12);
    anchor->set_freelength(6.0);
    anchor->set_bulbDiam(0.4);
    anchor->set_bulblength(5.0);
    anchor->set_number(number);
    return anchor;
}

} // namespace

TEST(AnchorsShot, TwoRowsOfAnchorsOnAWall) {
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
        ASSERT_TRUE(Kestrum::findClass("pAnchorGroup3DRenderer"));

        iGeometryRendererManager::registerGeometricRenderer("tPileRowWall", "tSlab2DRenderer", 1);
        iGeometryRendererManager::registerGeometricRenderer("tPileRowWall", "tSlab3DRenderer", 1);
        osg::ref_ptr<tPileRowWall> wall = new tPileRowWall;
        wall->set_numpiles(10);
        wall->set_pilesdistance(0.5);
        layer->addObject(wall.get(), true);
        osg::ref_ptr<pAnchorGroup> upper = addAnchor(layer, wall.get(), 1.5, 20.0, 3);
        osg::ref_ptr<pAnchorGroup> lower = addAnchor(layer, wall.get(), 4.0, 35.0, 5);
        runFrames(layer);

        QWidget* window = Sarnet::getMainWindow();
        ASSERT_NE(window, nullptr);
        const QList<iViewerContainer*> views = window->findChildren<iViewerContainer*>();
        ASSERT_FALSE(views.isEmpty());
        iViewer* viewer = views.front()->getViewer();
        ASSERT_NE(viewer, nullptr);
        QTest::qWait(200);

        const auto redraw = [&] {
            for (iGeometricGroup* object : {static_cast<iGeometricGroup*>(wall.get()),
                                            static_cast<iGeometricGroup*>(upper.get()),
                                            static_cast<iGeometricGroup*>(lower.get())})
                object->updateGeometry(true);
        };
        redraw();
        viewer->setViewLookup(iView::Top);
        viewer->zoomBounds({wall.get(), upper.get(), lower.get()});
        const QImage flat = shot(*viewer);
        ASSERT_FALSE(flat.isNull());
        EXPECT_TRUE(flat.save(screenshotPath("anchors-on-wall.png")));

        // The upper bulb lies about (6 + 2.5) m down the anchor at 20 degrees from its head 1.5 m
        // below the wall head; the space between the two anchors' free lengths far from the wall
        // is empty.
        const QRgb background = flat.pixel(2, 2);
        const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
        const osg::Vec3d bulb(8.5 * c20, -1.5 - 8.5 * s20, 0);
        EXPECT_GT(drawnPixels(flat, *viewer, bulb - osg::Vec3d(0.1, 0.1, 0), bulb + osg::Vec3d(0.1, 0.1, 0), background),
                  4);
        EXPECT_EQ(drawnPixels(flat, *viewer, {10.0, 0.5, 0}, {11.0, 1.5, 0}, background), 0);

        viewer->setRendererMaskEnabled(8, true);
        viewer->setRendererMaskEnabled(32, false);
        redraw();
        viewer->zoomBounds({wall.get(), upper.get(), lower.get()});
        // Seen from above, in front and on the anchors' side.
        const osg::Vec3d centre(5.0, -4.0, -2.5);
        viewer->setViewMatrix(osg::Matrixd::lookAt(centre + osg::Vec3d(30, 20, 40), centre, osg::Vec3d(0, 1, 0)));
        const QImage solid = shot(*viewer);
        ASSERT_FALSE(solid.isNull());
        EXPECT_TRUE(solid.save(screenshotPath("anchors-on-wall-3d.png")));
        EXPECT_NE(solid, flat);

        // The create tab with the group "Vincoli" and its button "Tirante".
        auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
        ASSERT_TRUE(ui && ui->getRibbonBar());
        QTabWidget* tabs = ui->getRibbonBar()->tabWidget();
        const int create = Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab");
        ASSERT_GE(create, 0);
        tabs->setCurrentIndex(create);
        QTest::qWait(100);
        QToolButton* tirante = nullptr;
        for (QToolButton* button : tabs->widget(create)->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction() == Sarnet::getAction("pCreateAnchorGroupIA"))
                tirante = button;
        ASSERT_NE(tirante, nullptr);
        EXPECT_TRUE(tirante->isVisible());
        EXPECT_EQ(tirante->text(), "Tirante");
        EXPECT_TRUE(window->grab().save(screenshotPath("anchors-ribbon.png")));
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    EXPECT_TRUE(ran);
}
