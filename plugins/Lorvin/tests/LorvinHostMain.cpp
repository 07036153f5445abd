#include "plugins/Lorvin/tests/LorvinHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "platform/ferrow/ui/mKarvoLayersManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

LorvinHost host;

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

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    QTemporaryDir plugins;
    if (!home.isValid() || !plugins.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("I_NO_PLUGINS");
    host.pluginPath = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/plugins/libLorvin.so";
    if (!QFile::exists(host.pluginPath) || !QFile::link(host.pluginPath, plugins.filePath("libLorvin.so")))
        return 3;

    static iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "http://www.tovask.example"};
    iApplication application(argc, argv, &info);
    auto layers = std::make_unique<mKarvoLayersManager>();
    if (LORVIN_HOST_GEOMETRICS)
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    auto interactors = std::make_unique<iInteractorManager>();
    auto window = std::make_unique<SarnetMainWindow>();
    auto facade = std::make_unique<Sarnet>(&application, window.get(), layers.get(), interactors.get());

    iApplication::addPluginsPath(plugins.path());
    RecordingObserver observer;
    application.findAndLoadPlugins(argc, argv, &observer);

    const int result = RUN_ALL_TESTS();
    application.freePlugins();
    facade.reset();
    window.reset();
    interactors.reset();
    layers->freeLayerObjects();
    layers.reset();
    return result;
}
