#include "framework/gui/shell/iApplication.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/iCommandLineWidget.h"
#include "framework/gui/shell/iIpcServer.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/scene/document/iSettingsManager.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The process-wide state, each made on first use (registrations may come from static
// initialisers of other libraries, before the application object exists).
QStringList& pluginsPath() {
    static QStringList paths;
    return paths;
}

std::vector<iPlugin>& plugins() {
    static std::vector<iPlugin> list;
    return list;
}

// Empty texts until the application object's constructor resets and fills it.
iPluginInfo& modInfo() {
    static iPluginInfo info = [] {
        iPluginInfo blank;
        blank.name.clear();
        blank.version.clear();
        blank.company.clear();
        return blank;
    }();
    return info;
}

std::vector<std::string>& initCallBacks() {
    static std::vector<std::string> names;
    return names;
}

// Identifiers of loaded plug-ins: 1, 2, ... in load order, never reused in a run.
std::int32_t nextPluginId() {
    static std::int32_t last = 0;
    return ++last;
}

template <class Function> Function resolveEntry(QLibrary& library, const char* name) {
    return reinterpret_cast<Function>(library.resolve(name));
}

// While it exists (a plug-in's pre-init or init runs), the reasons the plug-in gives
// (iPluginInitFailure: warnings of the category IPLUGIN_FAILURE_CATEGORY) are kept for the
// loader's line instead of being written; every other message goes on to the log as before.
class PluginFailureListener {
public:
    PluginFailureListener() {
        reasons().clear();
        previous() = qInstallMessageHandler(&PluginFailureListener::handle);
    }
    ~PluginFailureListener() { qInstallMessageHandler(previous()); }
    PluginFailureListener(const PluginFailureListener&) = delete;
    PluginFailureListener& operator=(const PluginFailureListener&) = delete;

    // The reasons given, in order.
    static QString reason() { return reasons().join("; "); }

private:
    static QStringList& reasons() {
        static QStringList kept;
        return kept;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && std::strcmp(context.category, IPLUGIN_FAILURE_CATEGORY) == 0) {
            reasons() << text;
            return;
        }
        previous()(type, context, text);
    }
};

// One line of the program's log about a plug-in that is dropped.
void logPluginFailure(const QString& path, const char* what, const QString& reason) {
    qWarning("Plug-in %s: %s: %s", qUtf8Printable(path), what,
             qUtf8Printable(reason.isEmpty() ? QStringLiteral("no reason given") : reason));
}

// The record of one loaded plug-in.
iPluginInfo pluginRecord(const iPlugin& plugin) {
    iPluginInfo info;
    iPluginInfoData data{};
    plugin.informations(&data);
    info.fill(data);
    info.fileName = plugin.fileName.toStdString();
    info.pluginId = plugin.id;
    return info;
}

// Dynamic help and the command line: the registered help actions, the help panels and the
// command lines that receive forwarded key presses. Panels and command lines are guarded: one
// destroyed during the run is dropped when next met.
QList<QAction*>& helpActions() {
    static QList<QAction*> actions;
    return actions;
}

QList<QPointer<iDynamicHelp>>& helpHandlers() {
    static QList<QPointer<iDynamicHelp>> panels;
    return panels;
}

QList<QPointer<iCommandLineWidget>>& inputHandlers() {
    static QList<QPointer<iCommandLineWidget>> widgets;
    return widgets;
}

const char* const HelpPageProperty = "idynamichelpurl";

template <class T> void dropDestroyed(QList<QPointer<T>>& list) {
    list.removeAll(QPointer<T>());
}

} // namespace

iApplication::iApplication(int& argc, char** argv, iPluginInfoData* info) : QApplication(argc, argv) {
    addPluginsPath(QCoreApplication::applicationDirPath() + "/plugins");
    iInitLocale();
    // First of all aboutToQuit connections: the settings are written before anything that
    // connects later (the main window) frees the layers.
    connect(this, &QCoreApplication::aboutToQuit, this, &iApplication::aboutToQuit);
    modInfo().reset();
    if (info)
        modInfo().fill(*info);
    // The local-socket server, not listening until a component starts it.
    new iIpcServer(this);
}

iApplication::~iApplication() {
    // The server (and the wait dialog it may own) goes while the Qt application still exists.
    delete findChild<iIpcServer*>(QString(), Qt::FindDirectChildrenOnly);
    freePlugins();
}

void iApplication::aboutToQuit() {
    iSettingsManagerBase::write(getSettingsFilePath().toUtf8().constData());
}

// ---- Event filter, command-line forwarding and dynamic help -------------------------------------

bool iApplication::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && receiver->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(receiver);
        if (widget->focusPolicy() != Qt::NoFocus && !widget->hasFocus())
            return false;
    }
    // Whether a key press is to be copied is decided before delivery: the receiver may be gone
    // afterwards.
    const bool forward = type == QEvent::KeyPress && !inputHandlers().isEmpty() && receiver->isWidgetType() &&
                         iCommandLineWidget::isTargetClassInstalled(receiver->metaObject()->className());
    const bool result = QApplication::notify(receiver, event);
    if (forward) {
        dropDestroyed(inputHandlers());
        const QList<QPointer<iCommandLineWidget>> widgets = inputHandlers();
        for (const QPointer<iCommandLineWidget>& widget : widgets) {
            if (widget && widget->isVisible()) {
                QApplication::notify(widget.data(), event);
                break;
            }
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && !helpHandlers().isEmpty()) {
        const QVariant page = receiver->property(HelpPageProperty);
        if (page.isValid() && !page.toString().isEmpty())
            showHelpPage(helpPageUrl(QString(), page.toString()));
    }
    return result;
}

void iApplication::addDynamicHelpAction(QAction* action, const QString& page) {
    if (!action || page.isEmpty() || helpActions().contains(action))
        return;
    action->setProperty(HelpPageProperty, page);
    // The slots live on the application object; without one the action is only listed.
    if (auto* app = qobject_cast<iApplication*>(QCoreApplication::instance())) {
        connect(action, &QAction::triggered, app, &iApplication::actionTriggered);
        connect(action, &QObject::destroyed, app, &iApplication::actionDestroyed);
    }
    helpActions().append(action);
}

void iApplication::installHelpHandler(iDynamicHelp* panel) {
    if (panel)
        helpHandlers().append(panel);
}

void iApplication::installInputHandler(iCommandLineWidget* widget) {
    if (widget)
        inputHandlers().append(widget);
}

QList<QAction*> iApplication::dynamicHelpActions() {
    return helpActions();
}

QString iApplication::helpLanguage() {
    return iGetCurrentLocale();
}

QString iApplication::helpPageUrl(const QString& language, const QString& page) {
    QString path = QCoreApplication::applicationDirPath() + "/help/";
    if (!language.isEmpty())
        path += language + "/";
    path += "dhelp/" + page + ".html";
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl::fromLocalFile(path).toString();
}

void iApplication::showHelpPage(const QString& url) {
    dropDestroyed(helpHandlers());
    const QList<QPointer<iDynamicHelp>> panels = helpHandlers();
    for (const QPointer<iDynamicHelp>& panel : panels) {
        if (panel && panel->isVisible())
            panel->setCurrentURL(url);
    }
}

void iApplication::actionTriggered() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || helpHandlers().isEmpty())
        return;
    const QVariant page = action->property(HelpPageProperty);
    if (!page.isValid() || page.toString().isEmpty())
        return;
    showHelpPage(helpPageUrl(helpLanguage(), page.toString()));
}

void iApplication::actionDestroyed() {
    // The sender is being destroyed and is no longer a QAction: it is never cast down, only
    // its address is compared with each listed action's QObject part.
    const QObject* gone = sender();
    QList<QAction*>& actions = helpActions();
    for (int i = actions.size() - 1; i >= 0; --i) {
        if (static_cast<QObject*>(actions.at(i)) == gone)
            actions.removeAt(i);
    }
}

// ---- Plug-in folders and lists ----------------------------------------------------------------

bool iApplication::addPluginsPath(const QString& folder) {
    QStringList& paths = pluginsPath();
    if (paths.contains(folder, Qt::CaseSensitive))
        return false;
    paths.append(folder);
    return true;
}

QStringList iApplication::getPluginsPaths() {
    return pluginsPath();
}

std::vector<iPlugin>* iApplication::getPluginList() {
    return &plugins();
}

bool iApplication::getPluginsList(std::vector<iPluginInfo>& out) {
    for (const iPlugin& plugin : plugins())
        out.push_back(pluginRecord(plugin));
    return !out.empty();
}

bool iApplication::getPluginInfoById(std::int32_t id, iPluginInfo& out) {
    for (const iPlugin& plugin : plugins()) {
        if (plugin.id == id) {
            out = pluginRecord(plugin);
            return true;
        }
    }
    return false;
}

bool iApplication::getPluginInfoByName(const QString& fileName, iPluginInfo& out) {
    for (const iPlugin& plugin : plugins()) {
        if (plugin.fileName == fileName) {
            out = pluginRecord(plugin);
            return true;
        }
    }
    return false;
}

bool iApplication::getPluginInfoByFilename(const QString& path, iPluginInfo& out) {
    out.reset();
    if (!QLibrary::isLibrary(path))
        return false;
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
        return false;
    const auto init = resolveEntry<iPluginInitFunction>(library, "iPluginInit");
    const auto free = resolveEntry<iPluginFreeFunction>(library, "iPluginFree");
    const auto informations = resolveEntry<iPluginInformationsFunction>(library, "iPluginInformations");
    if (!init || !free || !informations) {
        library.unload();
        return false;
    }
    iPluginInfoData data{};
    informations(&data);
    out.fill(data); // copies the texts before the library goes
    library.unload();
    return true;
}

// ---- Application information and settings -----------------------------------------------------

void iApplication::getAppInfo(iPluginInfo& out) {
    out = modInfo();
}

QString iApplication::getSettingsDirName() {
    const iPluginInfo& info = modInfo();
    if (info.name.empty() || info.version.empty())
        return QCoreApplication::applicationName();
    return QString::fromStdString(info.name) + QString::fromStdString(info.version).left(1);
}

QString iApplication::getSettingsDirPath() {
    const QString folder = QDir::homePath() + "/." + getSettingsDirName();
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    return folder;
}

QString iApplication::getSettingsFilePath() {
    return getSettingsDirPath() + "/" + getSettingsDirName() + "_Settings.ift";
}

void iApplication::readSettingsFile() {
    iSettingsManagerBase::read(getSettingsFilePath().toUtf8().constData());
}

// ---- Start-up callbacks -----------------------------------------------------------------------

bool iApplication::registerAppInitCallBack(const char* className) {
    if (!className || !kestrum::expectClass(className, "start-up callback", true))
        return false;
    std::vector<std::string>& names = initCallBacks();
    for (const std::string& name : names) {
        if (name == className)
            return false;
    }
    names.emplace_back(className);
    return true;
}

bool iApplication::runAppInitCallBacks(bool postInit) {
    bool ok = true;
    // The count is read again for every name: a callback may register more.
    for (std::size_t i = 0; i < initCallBacks().size(); ++i) {
        const std::string name = initCallBacks()[i];
        std::unique_ptr<Kestrum> object(Kestrum::newClass(name));
        // A class that is not a start-up callback is a caller's mistake: it is skipped.
        auto* callBack = dynamic_cast<iAppInitCallBack*>(object.get());
        if (!callBack)
            continue;
        callBack->setApplication(this);
        if (postInit)
            callBack->appPostInit();
        else if (!callBack->appInit())
            ok = false;
    }
    return ok;
}

void iApplication::postInitialize() {
    runAppInitCallBacks(true);
}

void iApplication::requestExitWhenRunning() {
    // QCoreApplication::exit asked for while no event loop runs is forgotten, and so is one
    // asked for from processEvents outside any loop (a splash screen repainting): the request
    // waits for a running loop.
    QTimer::singleShot(0, this, [this] {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(1);
        else
            requestExitWhenRunning();
    });
}

// ---- Loading ----------------------------------------------------------------------------------

void iApplication::findAndLoadPlugins(int argc, char** argv, iPluginsLoadCallBack* observer) {
    if (qgetenv("I_NO_PLUGINS") == "1")
        return;

    readSettingsFile();

    // Scan (on a copy of the folder list: a plug-in could add folders).
    std::vector<iPlugin>& list = plugins();
    const QStringList folders = pluginsPath();
    for (const QString& folder : folders) {
        const QDir dir(folder); // all entries, sorted by name ignoring case
        for (const QString& entry : dir.entryList()) {
            if (!QLibrary::isLibrary(entry))
                continue;
            auto library = std::make_shared<QLibrary>(dir.absolutePath() + "/" + entry);
            library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!library->load()) {
                logPluginFailure(library->fileName(), "not loaded", library->errorString());
                continue;
            }
            iPlugin plugin;
            plugin.preInit = resolveEntry<iPluginPreInitFunction>(*library, "iPluginPreInit");
            plugin.init = resolveEntry<iPluginInitFunction>(*library, "iPluginInit");
            plugin.free = resolveEntry<iPluginFreeFunction>(*library, "iPluginFree");
            plugin.postInit = resolveEntry<iPluginPostInitFunction>(*library, "iPluginPostInit");
            plugin.informations = resolveEntry<iPluginInformationsFunction>(*library, "iPluginInformations");
            if (!plugin.preInit || !plugin.init || !plugin.free || !plugin.informations) {
                QStringList missing;
                if (!plugin.preInit)
                    missing << "iPluginPreInit";
                if (!plugin.init)
                    missing << "iPluginInit";
                if (!plugin.free)
                    missing << "iPluginFree";
                if (!plugin.informations)
                    missing << "iPluginInformations";
                logPluginFailure(library->fileName(), "not a plug-in", "no entry point " + missing.join(", "));
                library->unload();
                continue;
            }
            plugin.module = std::move(library);
            plugin.fileName = entry;
            plugin.id = nextPluginId();
            list.push_back(std::move(plugin));
        }
    }

    // Pre-init: a refusal unloads that plug-in and starts the pass again from the first.
    for (std::size_t i = 0; i < list.size();) {
        QString reason;
        {
            PluginFailureListener listener;
            if (list[i].preInit()) {
                ++i;
                continue;
            }
            reason = PluginFailureListener::reason();
        }
        logPluginFailure(list[i].module->fileName(), "refused in its pre-init", reason);
        list[i].module->unload();
        list.erase(list.begin() + std::ptrdiff_t(i));
        i = 0;
    }

    // The plug-ins' setting classes are registered now.
    readSettingsFile();

    if (!runAppInitCallBacks(false))
        requestExitWhenRunning();

    // Init: a failure frees the plug-in and drops it; its library stays loaded.
    for (std::size_t i = 0; i < list.size();) {
        const QString fileName = list[i].fileName;
        if (observer)
            observer->beginInitPlugin(fileName);
        QString reason;
        bool ok;
        {
            PluginFailureListener listener;
            ok = list[i].init(argc, argv);
            reason = PluginFailureListener::reason();
        }
        if (ok) {
            if (observer)
                observer->endInitPlugin(fileName, true);
            ++i;
            continue;
        }
        logPluginFailure(list[i].module->fileName(), "init failed", reason);
        list[i].free();
        if (observer)
            observer->endInitPlugin(fileName, false);
        list.erase(list.begin() + std::ptrdiff_t(i));
    }

    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].postInit)
            continue;
        if (observer)
            observer->postInitPlugin(list[i].fileName);
        list[i].postInit();
    }
}

void iApplication::freePlugins() {
    std::vector<iPlugin>& list = plugins();
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].free();
    list.clear();
}
