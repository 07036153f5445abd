/*
 * Sets up the application around a plug-in, has the real loader load it and then runs the tests in
 * that one process. main prepares a temporary home and plug-in folder, builds the managers, window
 * and facade, loads the plug-ins while an observer logs each start and end, and tears everything
 * down in a fixed order after the tests. The tests share one host record and one running
 * application, so what a test leaves behind is visible to the next. The ribbon query reads the
 * live main UI and reports what it finds as counts, titles and actions.
 */
#include "plugins/Lorvin/tests/LorvinHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/ui/mKarvoLayersManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>

#include <memory>

// The plug-in under test and the ribbon group that lorvinRibbon() reports; the loads plug-in's
// tests use the same host with their own.
#ifndef LORVIN_HOST_PLUGIN
#define LORVIN_HOST_PLUGIN "libLorvin.so"
#endif
#ifndef LORVIN_HOST_GROUP
// Compared with the id of each ribbon group, so it has to match that id exactly.
#define LORVIN_HOST_GROUP "Ferrow::mKarvoMainUI::mKarvoRibbonStratigrafie"
#endif

namespace {

LorvinHost host;

// Runs during findAndLoadPlugins and appends to the shared log, so the order of the entries is the
// load order.
class RecordingObserver : public iPluginsLoadCallBack {
public:
    void beginInitPlugin(const QString& file) override { host.log.push_back("begin " + file.toStdString()); }
    void endInitPlugin(const QString& file, bool ok) override {
        host.log.push_back("end " + file.toStdString() + (ok ? " true" : " false"));
    }
};

} // namespace

LorvinHost& lorvinHost() {
    return host;
}

// Returns whatever was found up to the first missing piece: without the main UI everything stays
// zero or empty, without the group the tab's count and title are still filled in.
LorvinRibbon lorvinRibbon() {
    LorvinRibbon out;
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    if (!ui || !ui->getRibbonBar())
        return out;
    iRibbonBar* bar = ui->getRibbonBar();
    // -1 means not found yet. The first matching tab is used, but the loop goes on counting, so
    // that a tab created twice shows as 2.
    int tab = -1;
    for (int i = 0; i < bar->tabWidget()->count(); ++i)
        if (bar->getTabId(i) == "Sarnet::SarnetMainUI::iRibbonCreateTab") {
            ++out.tabs;
            if (tab == -1)
                tab = i;
        }
    if (tab == -1)
        return out;
    out.tabTitle = bar->tabWidget()->tabText(tab);
    iRibbonWidget* group = nullptr;
    // Tries a fixed range of 64 indexes and skips empty ones, so a gap does not hide a later
    // group.
    for (int i = 0; i < 64; ++i) {
        iRibbonWidget* candidate = bar->getRibbon(tab, i);
        if (candidate && candidate->getId() == LORVIN_HOST_GROUP) {
            ++out.groups;
            if (!group)
                group = candidate;
        }
    }
    if (!group)
        return out;
    out.groupTitle = group->getTitle();
    // Grid order: item n at row n mod maxRow, column n div maxRow.
    for (int n = 0;; ++n) {
        // With a maxRow of 3, item 4 is looked up at row 1, column 1. The first cell without a
        // tool button ends the list.
        QLayoutItem* item = group->grid()->itemAtPosition(n % group->getMaxRow(), n / group->getMaxRow());
        auto* button = item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
        if (!button)
            break;
        out.buttons.push_back(button->defaultAction());
    }
    return out;
}

int main(int argc, char** argv) {
    // Takes the GoogleTest options out of argc and argv before the application sees them.
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    QTemporaryDir plugins;
    if (!home.isValid() || !plugins.isValid())
        return 2;
    // Must precede the application object, so that whatever it looks up under HOME lands in the
    // temporary folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("I_NO_PLUGINS");
    host.pluginPath = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/plugins/" LORVIN_HOST_PLUGIN;
    // The loader gets a folder holding only links made here, so no other plug-in of the build is
    // picked up.
    if (!QFile::exists(host.pluginPath) || !QFile::link(host.pluginPath, plugins.filePath(LORVIN_HOST_PLUGIN)))
        return 3;
    // A plug-in to load before it, when the program has one.
    const QString first = QString::fromUtf8(LORVIN_HOST_FIRST_PLUGIN);
#ifdef LORVIN_HOST_FIRST_LINK
    // Under a name of its own, so that it sorts before the plug-in under test.
    const QString firstLink = QString::fromUtf8(LORVIN_HOST_FIRST_LINK);
#else
    const QString firstLink = QFileInfo(first).fileName();
#endif
    if (!first.isEmpty() && !QFile::link(first, plugins.filePath(firstLink)))
        return 3;

    // Static, because the application is given its address.
    static iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "http://www.tovask.example"};
    iApplication application(argc, argv, &info);
    auto layers = std::make_unique<mKarvoLayersManager>();
    if (LORVIN_HOST_GEOMETRICS)
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
#ifdef LORVIN_HOST_LAYERS
    // Plain layers under these names (comma-separated), as other plug-ins would add them.
    for (const QString& name : QString(LORVIN_HOST_LAYERS).split(',', Qt::SkipEmptyParts))
        iLayersManager::registerNodeLayerClass("iNodeLayer", name.toStdString());
#endif
    auto interactors = std::make_unique<iInteractorManager>();
    auto window = std::make_unique<SarnetMainWindow>();
#ifndef LORVIN_HOST_NO_MAINUI
    window->addUi(new SarnetMainUI("dEdivoru"), "Vesk", "dEdivoru", QIcon());
#endif
    // The facade receives plain pointers to the objects above, which is why it is the first of
    // them to be released below.
    auto facade = std::make_unique<Sarnet>(&application, window.get(), layers.get(), interactors.get());

    iApplication::addPluginsPath(plugins.path());
    RecordingObserver observer;
    application.findAndLoadPlugins(argc, argv, &observer);

    // The result is kept so that the teardown runs before main returns.
    const int result = RUN_ALL_TESTS();
    // Plug-ins go first, while the window, managers and layers still exist; the layers' objects
    // are freed before their manager.
    application.freePlugins();
    facade.reset();
    window.reset();
    interactors.reset();
    layers->freeLayerObjects();
    layers.reset();
    return result;
}
