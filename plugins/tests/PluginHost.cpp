/*
 * Builds the application around the plug-in under test, runs the tests inside it and takes it down
 * in a fixed order. runPluginHostTests() links the wanted plug-ins into a temporary folder,
 * creates the managers, window and facade, and then loads from that folder. Settings, plug-in path
 * and load log live in one file-wide host object, which the tests read through pluginHost().
 * pluginRibbon() looks at the live ribbon at the moment of the call, so it is of use only while
 * the tests run.
 */
#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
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
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

PluginHost host;

class RecordingObserver : public iPluginsLoadCallBack {
public:
    void beginInitPlugin(const QString& file) override { host.log.push_back("begin " + file.toStdString()); }
    // Two entries per plug-in: a load of two leaves four, with the results at indexes 1 and 3.
    void endInitPlugin(const QString& file, bool ok) override {
        host.log.push_back("end " + file.toStdString() + (ok ? " true" : " false"));
    }
};

} // namespace

PluginHost& pluginHost() {
    return host;
}

// Each early return hands back what was found so far: a missing UI leaves everything at zero, a
// missing group still reports the tabs and their title.
PluginRibbon pluginRibbon() {
    PluginRibbon out;
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    if (!ui || !ui->getRibbonBar())
        return out;
    iRibbonBar* bar = ui->getRibbonBar();
    int tab = -1;
    // Counts every match but keeps the first, so a tab made twice shows as 2.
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
    // Empty places are skipped rather than ending the search, which covers indexes 0 to 63.
    for (int i = 0; i < 64; ++i) {
        iRibbonWidget* candidate = bar->getRibbon(tab, i);
        if (candidate && candidate->getId() == host.settings.group) {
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
        // With three rows, n = 4 is row 1, column 1. The first cell without a tool button ends the
        // list.
        QLayoutItem* item = group->grid()->itemAtPosition(n % group->getMaxRow(), n / group->getMaxRow());
        auto* button = item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
        if (!button)
            break;
        out.buttons.push_back(button->defaultAction());
    }
    return out;
}

int runPluginHostTests(int argc, char** argv, const PluginHostSettings& settings) {
    // Stored first, because pluginRibbon() takes the group id from here.
    host.settings = settings;
    const QString plugin = QString::fromUtf8(settings.plugin);
    // Takes the test framework's own options out of argv before the application sees the
    // arguments.
    testing::InitGoogleTest(&argc, argv);
    // Declared before the application, so both folders are deleted after it is gone.
    QTemporaryDir home;
    QTemporaryDir plugins;
    if (!home.isValid() || !plugins.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("I_NO_PLUGINS");
    const QString build = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
    host.pluginPath = build + "/bin/plugins/" + plugin;
    if (!QFile::exists(host.pluginPath) || !QFile::link(host.pluginPath, plugins.filePath(plugin)))
        return 3;
    // A plug-in to load before it, when the program has one, under a name of its own when it
    // has to sort before the plug-in under test.
    const QString first = QString::fromUtf8(settings.firstPlugin);
    if (!first.isEmpty()) {
        // An empty firstLink falls back to the file name: "a/b.so" is linked as "b.so". Neither
        // pointer may be null.
        const QString link =
            *settings.firstLink ? QString::fromUtf8(settings.firstLink) : QFileInfo(first).fileName();
        if (!QFile::link(build + "/" + first, plugins.filePath(link)))
            return 3;
    }

    static iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask",
                                "http://www.tovask.example"};
    iApplication application(argc, argv, &info);
    auto layers = std::make_unique<mKarvoLayersManager>();
    if (settings.geometrics)
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    // An empty setting registers no layer, and "a,,b" registers two.
    for (const QString& name : QString::fromUtf8(settings.layers).split(',', Qt::SkipEmptyParts))
        iLayersManager::registerNodeLayerClass("iNodeLayer", name.toStdString());
    auto interactors = std::make_unique<iInteractorManager>();
    auto window = std::make_unique<SarnetMainWindow>();
    if (settings.mainUi)
        window->addUi(new SarnetMainUI("dEdivoru"), "Vesk", "dEdivoru", QIcon());
    auto facade = std::make_unique<Sarnet>(&application, window.get(), layers.get(), interactors.get());

    iApplication::addPluginsPath(plugins.path());
    RecordingObserver observer;
    application.findAndLoadPlugins(argc, argv, &observer);

    const int result = RUN_ALL_TESTS();
    // Plug-ins are released while the window and layers still exist. The facade goes next, as it
    // was given plain pointers to the others, and the layers' objects are freed before their
    // manager.
    application.freePlugins();
    facade.reset();
    window.reset();
    interactors.reset();
    layers->freeLayerObjects();
    layers.reset();
    return result;
}
