#include "product/app/veskMain.h"

#include "product/app/VeskClassSetup.h"
#include "product/app/pSplashScreen.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iSelectIA.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoLayersManager.h"
#include "family/ui/mKarvoMainUI.h"
#include "product/ui/pOndrelMainWindow.h"
#include "translation/Lingwe.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QString>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// The application's own information record, filled once before the application object.
iPluginInfoData applicationInfo{};

// The selection tool at the bottom of the tool stack, in the model view: the viewer's event
// handler hands the view's events (press, drag, Delete, wheel, middle button) to the current
// tool, and with an empty stack it has none. Persistent, so that every pick ends in the idle
// tool again, a tool pushed by a command lands on top of it and cancelling only resets it; the
// model view's viewer is the manager's viewer from the start, so that a command such as
// "Zoom tutto" reaches the view before the pointer has been over it.
void pushSelectionTool(iInteractorManager& manager) {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    if (auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(pOndrelMainWindow::MainUIId)))
        if (iViewerContainer* view = ui->modelView())
            if (iViewer* viewer = view->getViewer())
                manager.setCurrentViewer(viewer);
    auto* tool = new iSelectIA;
    tool->setPersistent(true);
    tool->setGeometricsLayer(layer);
    if (!manager.pushInteractor(tool, false))
        delete tool;
}

} // namespace

int veskMain(int& argc, char** argv, const VeskStartHooks* hooks) {
    // 1. The product's text domain.
    iBindLocale("Vesk");

    // 2. The family layers manager: the process-wide layers manager for the whole run.
    mKarvoLayersManager layersManager;

    // 3. The geometrics layer; being the first layer, it becomes the current one.
    iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    if (hooks && hooks->afterLayers)
        hooks->afterLayers();

    // 4. The interactor manager, bound to the layers manager.
    iInteractorManager interactorManager;
    interactorManager.setLayersManager(&layersManager);

    // 5. Name, version and project-file extension of the application.
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    Sarnet::setHandledFileExtension("vsk");

    // 6. The application information record (the description translated).
    applicationInfo.name = "Vesk";
    applicationInfo.version = "1.0.4";
    applicationInfo.description = iTranslate("Modellazione e calcolo paratie");
    applicationInfo.company = "Tovask";
    applicationInfo.webAddress = "http://www.tovask.example";

    // 7. The application object; Qt may take its own arguments out of argc and argv.
    iApplication application(argc, argv, &applicationInfo);

    // 8. The product main window, no parent and no window flags; first shown at step 21.
    pOndrelMainWindow mainWindow(nullptr, Qt::WindowFlags());

    // 9. The splash screen over the product picture (the pixmap is dropped at once).
    pSplashScreen splash(QPixmap(":/images/general/psplash.png"), Qt::WindowFlags());

    // 10. Shown at opacity 0, then faded in over about 600 ms without processing events.
    vesk::fadeInSplash(splash);

    // 11. First message.
    splash.showStatus(tr8("Inizializzazione..."));

    // 12. Qt's application name is the facade's.
    QCoreApplication::setApplicationName(Sarnet::getAppName());

    // 13. The facade over the application, the main window and the two managers.
    Sarnet facade(&application, &mainWindow, &layersManager, &interactorManager);

    // 14. Second message.
    splash.showStatus(tr8("Caricamento Plugins..."));

    // 15. The manipulators manager, bound to the geometrics layer when there is one.
    GantorManager manipulatorsManager;
    if (auto* geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")))
        manipulatorsManager.setGeometricsLayer(geometrics);

    // 16. The plug-ins, the splash naming each one as it initialises.
    application.findAndLoadPlugins(argc, argv, &splash);

    // 17. The facade's post step: window set-up, first UI mode, current layer, start-up callbacks.
    facade.postInitialize();

    // 17a. The selection tool, the base of the tool stack.
    pushSelectionTool(interactorManager);

    // 18. The dimension classes leave the selection and snap filters.
    vesk::flagDimensionClasses();

    // 19. The splash closes over the main window.
    splash.finish(Sarnet::getMainWindow());

    // 20. Properties the product does not let the user edit, per class family.
    vesk::hideClassFamilyProperties();

    // 21. The main window, maximised.
    facade.showMainWindow();

    // 22. The event loop; its result is the routine's.
    if (hooks && hooks->beforeEventLoop)
        hooks->beforeEventLoop();
    const int result = QApplication::exec();

    // 23. The stack unwinds in reverse order of construction: manipulators manager, facade,
    //     splash, main window, application (it frees the plug-ins), interactor manager, layers
    //     manager.
    return result;
}
