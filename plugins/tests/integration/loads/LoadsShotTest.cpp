// The load renderers in the running program: the start-up routine in this process (plug-ins from
// <build>/bin/plugins) on an X server of its own with openbox. One load of each kind is put on
// the test wall and on the top layer of an uphill stratigraphy, all made by class name as the
// plug-ins register them, and the model view is saved in 2D
// (<build>/screenshots/loads-all-kinds.png) and with the 3D renderers instead
// (loads-all-kinds-3d.png).
#include "product/app/veskMain.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "plugins/tests/ShotSupport.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

using ferrow_test::tTestWall;
using plugin_test::countPixels;
using plugin_test::drawnPixels;
using plugin_test::runFrames;
using plugin_test::screenshotPath;
using plugin_test::shot;
KORRIN_REGISTER(tTestWall)

namespace {

// A load made by class name, put under its target.
osg::ref_ptr<mCaricoGroup> addLoad(iGeometricsLayer* layer, const char* className, mGeometricVolumeGroup* target) {
    osg::ref_ptr<mCaricoGroup> load = Kestrum::create<mCaricoGroup>(className);
    if (!load)
        return load;
    layer->addChildObject(target, load.get(), true);
    load->set_target(target);
    return load;
}

// The couples' curved arrows are yellow.
bool yellow(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) > 150 && qBlue(pixel) < 60;
}

} // namespace

TEST(LoadsShot, OneLoadOfEachKindInTheModelView) {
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
        for (const char* name : {"mStratigrafiaMonteGroup", "mCaricoLineareGroup", "mCaricoLineareGroup2DRenderer"})
            ASSERT_TRUE(Kestrum::findClass(name)) << name;

        osg::ref_ptr<tTestWall> wall = new tTestWall;
        layer->addObject(wall.get(), true);
        osg::ref_ptr<mStratigrafiaGroup> stratigraphy = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
        ASSERT_NE(stratigraphy, nullptr);
        layer->addObject(stratigraphy.get(), true);
        stratigraphy->setPropertyValue("wall", mRetainingStructureObserver(wall.get()));
        // A top layer rising to the right and two straight layers below it.
        mStratigraphy records(3);
        records[0].profile = {osg::Vec2d(0, 0), osg::Vec2d(4, 0.5), osg::Vec2d(15, 1)};
        records[1].quota = 4.0;
        records[2].quota = 8.0;
        records[2].angle = 5.0;
        stratigraphy->setPropertyValue("layersdataarray", records);
        runFrames(layer);
        iNodeList layers;
        const iClassNameSet topClass = {"mStratoPerPuntiGroup"};
        layer->getObjectsList(stratigraphy.get(), layers, &topClass);
        ASSERT_EQ(layers.size(), 1u);
        auto* top = dynamic_cast<mGeometricVolumeGroup*>(layers[0].get());
        ASSERT_NE(top, nullptr);

        const auto axisY = mLoadConstraintBaseGroup::AsseY;
        osg::ref_ptr<mCaricoGroup> linear = addLoad(layer, "mCaricoLineareGroup", wall.get());
        osg::ref_ptr<mCaricoGroup> point = addLoad(layer, "mCaricoPuntiformeGroup", wall.get());
        osg::ref_ptr<mCaricoGroup> concentrated = addLoad(layer, "mCoppiaConcentrataGroup", wall.get());
        osg::ref_ptr<mCaricoGroup> distributed = addLoad(layer, "mCoppiaDistribuitaGroup", wall.get());
        osg::ref_ptr<mCaricoGroup> strip = addLoad(layer, "mCaricoNastriformeGroup", top);
        osg::ref_ptr<mCaricoGroup> uniform = addLoad(layer, "mCaricoUniformeGroup", top);
        for (mCaricoGroup* load : {linear.get(), point.get(), concentrated.get(), distributed.get(), strip.get(),
                                   uniform.get()})
            ASSERT_NE(load, nullptr);
        linear->setPropertyValue("asseriferimento", axisY);
        linear->setPropertyValue("pos", 1.5);
        linear->setPropertyValue("forza", osg::Vec2d(-1500, -500));
        point->setPropertyValue("asseriferimento", axisY);
        point->setPropertyValue("pos", 3.5);
        point->setPropertyValue("forza", osg::Vec2d(-1000, 0));
        concentrated->setPropertyValue("pos", 6.0);
        concentrated->setPropertyValue("coppia", 400.0);
        distributed->setPropertyValue("pos", 8.5);
        distributed->setPropertyValue("coppia", -300.0);
        strip->setPropertyValue("x", 2.0);
        strip->setPropertyValue("b", 3.0);
        strip->setPropertyValue("qiniziale", 500.0);
        strip->setPropertyValue("qfinale", 1000.0);
        uniform->setPropertyValue("q", 250.0);
        runFrames(layer);

        QWidget* window = Sarnet::getMainWindow();
        ASSERT_NE(window, nullptr);
        const QList<iViewerContainer*> views = window->findChildren<iViewerContainer*>();
        ASSERT_FALSE(views.isEmpty());
        iViewer* viewer = views.front()->getViewer();
        ASSERT_NE(viewer, nullptr);
        QTest::qWait(200);

        const auto redraw = [&] {
            iNodeList all;
            layer->getObjectsList(layer->getObjects(), all);
            for (const osg::ref_ptr<osg::Node>& node : all)
                if (auto* object = dynamic_cast<iGeometricGroup*>(node.get()))
                    object->updateGeometry(true);
        };
        redraw();
        viewer->setViewLookup(iView::Top);
        viewer->zoomBounds({linear.get(), point.get(), concentrated.get(), distributed.get(), strip.get()});
        const QImage flat = shot(*viewer);
        ASSERT_FALSE(flat.isNull());
        EXPECT_TRUE(flat.save(screenshotPath("loads-all-kinds.png")));

        // The strip load's arrows stand above the layer top between x = 2 and x = 5, where
        // nothing else is drawn.
        const QRgb background = flat.pixel(2, 2);
        EXPECT_GT(drawnPixels(flat, *viewer, {2.2, 0.3, 0}, {4.8, 0.8, 0}, background), 20);
        // The linear load's arrow lies left of the wall.
        EXPECT_GT(drawnPixels(flat, *viewer, {-2.0, -1.3, 0}, {-0.5, -1.7, 0}, background), 5);

        viewer->setRendererMaskEnabled(8, true);
        viewer->setRendererMaskEnabled(32, false);
        redraw();
        const QImage solid = shot(*viewer);
        ASSERT_FALSE(solid.isNull());
        EXPECT_TRUE(solid.save(screenshotPath("loads-all-kinds-3d.png")));
        // The concentrated couple lies at mid-depth: over the model in 2D, behind the soil's
        // front face in 3D.
        EXPECT_GT(countPixels(flat, *viewer, {-0.6, -5.4, 0}, {0.6, -6.6, 0}, yellow), 20);
        EXPECT_EQ(countPixels(solid, *viewer, {-0.6, -5.4, 0}, {0.6, -6.6, 0}, yellow), 0);
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    EXPECT_TRUE(ran);
}
