// The catalogues in the real program: the start-up routine in this process with the real plug-ins
// of <build>/bin/plugins, on an X server of its own with openbox. Every catalogue layer exists
// under its class name; a soil is made with the "Nuovo" button of the soils' palette, saved, and
// found again after a new document and a load; a screenshot shows the palette.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "platform/ferrow/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

namespace {

std::vector<mTerrenoGroup*> soilsOf(iNodeLayer* layer) {
    std::vector<mTerrenoGroup*> out;
    iClassNameSet classes{"mTerrenoGroup"};
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    for (const auto& node : nodes)
        if (auto* soil = dynamic_cast<mTerrenoGroup*>(node.get()))
            out.push_back(soil);
    return out;
}

void road(const QString& folder) {
    for (const char* name :
         {"mLoadConditionsLayer", "mMaterialsLayer", "mReinforcementSetLayer", "mScenariLayer",
          "mSpettriLayer", "mTerreniLayer", "mCriterionsLayer", "mSectionsLayer", "mCenterGridsLayer"}) {
        iNodeLayer* layer = iLayersManager::getLayer(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_STREQ(layer->getClassName(), name);
    }

    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById("Ferrow::mKarvoMainUI::mTabbedViewElementsGroup");
    ASSERT_GE(group, 0);
    const int index = ui->findTabbedViewById(group, "Sodrik::mTerreniView");
    ASSERT_GE(index, 0);
    ui->getTabbedView()->showView(group, index);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    auto* palette = dynamic_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    QTest::qWait(300);
    ASSERT_TRUE(palette->isVisible());

    // A soil from the palette's "Nuovo" button.
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_TRUE(soilsOf(soils).empty());
    QToolButton* create = palette->getNewObjectButton();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(create->isVisible());
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::qWait(300);
    ASSERT_EQ(soilsOf(soils).size(), 1u);
    soilsOf(soils)[0]->set_name("Sabbia limosa");
    QTest::qWait(300);

    const QString shots =
        QFileInfo(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots").filePath();
    QDir().mkpath(shots);
    EXPECT_TRUE(palette->window()->screen()->grabWindow(0).save(shots + "/catalogue-soils.png"));

    // Saved, a new document, loaded again: the soil is back in its catalogue.
    iLayersManager* manager = iLayersManager::getInstance();
    const std::string path = QDir(folder).filePath("terreni.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    manager->emptyAllLayers();
    QTest::qWait(100);
    EXPECT_TRUE(soilsOf(soils).empty());
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    QTest::qWait(100);
    soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_NE(soils, nullptr);
    const auto loaded = soilsOf(soils);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->get_name(), "Sabbia limosa");
}

} // namespace

TEST(CatalogueRoad, TheLayersExistAndASoilIsMadeSavedAndLoaded) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road(home.path());
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
