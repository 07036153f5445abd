#pragma once
// The application object. The launcher makes exactly one, before any window, with the command
// line and the application's information record, and destroys it at the end of the run.
//
// It owns the process-wide plug-in machinery: the plug-in folders, the loader, the loaded
// plug-ins and the start-up callback classes. Nearly all of it is static, so plug-ins and other
// libraries use it without holding the object; the statics may be used before the object
// exists (addPluginsPath, registerAppInitCallBack).
//
// The application settings file (the document model's settings layer) is read by the loader
// before the plug-ins load and again after their pre-init, and written when the application is
// about to quit, at
//   <home>/.<getSettingsDirName()>/<getSettingsDirName()>_Settings.ift
// GUI thread only; the static lists are not locked.

#include "ambrel_export.h"
#include "framework/gui/shell/iPluginInfo.h"
#include "platform/nodwell/sigslot.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class iCommandLineWidget;
class iDynamicHelp;

class AMBREL_EXPORT iApplication : public QApplication, public iSlot {
    Q_OBJECT

public:
    // In this order: builds the Qt application over argc and argv; adds the application folder
    // followed by "/plugins" to the plug-in folders (unless it is there already); sets the
    // runtime locale from the environment (iInitLocale); connects aboutToQuit to the slot that
    // writes the settings file (before any later connection, so the settings are written before
    // the main window frees the layers); resets the application information to the defaults
    // and fills it from `info`, which must not be null; makes the local-socket server
    // (iIpcServer) as its child, not listening.
    iApplication(int& argc, char** argv, iPluginInfoData* info);
    // Frees the plug-ins (their free entry points).
    ~iApplication() override;

    // Loads the plug-ins, unless the environment variable I_NO_PLUGINS is "1":
    //  1. reads the settings file;
    //  2. scans every plug-in folder in order, its entries sorted by name ignoring case; each
    //     entry whose name is a library name (".so") is loaded with every symbol resolved at
    //     once (a library with an unresolved symbol fails and is skipped); a library that lacks
    //     iPluginPreInit, iPluginInit, iPluginFree or iPluginInformations is unloaded again;
    //  3. runs every plug-in's pre-init; one that returns false is unloaded and removed and the
    //     pass starts again from the first plug-in;
    //  4. reads the settings file again (the plug-ins' setting classes are there now);
    //  5. runs appInit of every registered start-up callback class, names registered meanwhile
    //     included; a false result makes the event loop end with 1 once it runs;
    //  6. runs every plug-in's init with argc and argv, between the observer's beginInitPlugin
    //     and endInitPlugin; one that fails has its free entry point called and is dropped (its
    //     library stays loaded);
    //  7. runs every post-init that exists, each after the observer's postInitPlugin.
    // Skipped entries and failures are not reported. `observer` may be null.
    virtual void findAndLoadPlugins(int argc, char** argv, iPluginsLoadCallBack* observer);
    // Calls the free entry point of every loaded plug-in in load order and empties the list;
    // the libraries stay loaded.
    virtual void freePlugins();
    // appPostInit of every registered start-up callback class, in registration order (also
    // when I_NO_PLUGINS is "1"). Called once, after the main window is set up.
    void postInitialize();

    // Adds a plug-in folder; false when that exact text (case-sensitive) is already there.
    static bool addPluginsPath(const QString& folder);
    static QStringList getPluginsPaths();
    // The loaded plug-ins, in load order.
    static std::vector<iPlugin>* getPluginList();

    // Appends the record of every loaded plug-in to `out` (which is not cleared); true when
    // `out` is not empty afterwards.
    static bool getPluginsList(std::vector<iPluginInfo>& out);
    // The record of the first loaded plug-in with that identifier, or with that file name
    // (exact); false, leaving `out` untouched, when there is none.
    static bool getPluginInfoById(std::int32_t id, iPluginInfo& out);
    static bool getPluginInfoByName(const QString& fileName, iPluginInfo& out);
    // Loads the library at `path`, asks it for its information and unloads it again: true when
    // it is a library that loads and has iPluginInit, iPluginFree and iPluginInformations.
    // `out` is reset to the defaults first; its fileName and pluginId stay at the defaults.
    static bool getPluginInfoByFilename(const QString& path, iPluginInfo& out);

    // A copy of the application information.
    static void getAppInfo(iPluginInfo& out);
    // The name of the per-user settings folder: the application name followed by the first
    // character of its version (Vesk and 1.0.4 give "Vesk1"), or Qt's application name when
    // either is empty.
    static QString getSettingsDirName();
    // The settings folder (<home>/.<getSettingsDirName()>), made when it does not exist.
    static QString getSettingsDirPath();
    // The application settings file in that folder.
    static QString getSettingsFilePath();

    // Registers a start-up callback class by name (it must derive from iAppInitCallBack):
    // false when the class registry does not know the class or the name is registered already.
    // A name registered after the loader's start-up pass only gets appPostInit.
    static bool registerAppInitCallBack(const char* className);

    // ---- Event filter, command-line forwarding and dynamic help ----
    // Every event of the process passes here:
    //  - a wheel event aimed at a widget that takes the focus but has not got it is dropped
    //    (false, not delivered), so scrolling over a page never turns an unfocused spin box;
    //  - everything else is delivered; then
    //  - a key press aimed at a widget whose class is a command-line target class is delivered
    //    again to the first visible installed command line (and false returned);
    //  - a mouse press on an object with the property "idynamichelpurl" opens its page
    //    <application folder>/help/dhelp/<page>.html in every visible help panel.
    // Only those three event types are looked at further; nothing is allocated for the others.
    bool notify(QObject* receiver, QEvent* event) override;

    // Gives the action the help page `page` (property "idynamichelpurl"): triggering it opens
    // <application folder>/help/<language>/dhelp/<page>.html in every visible help panel.
    // Nothing for an action listed already or an empty page; a destroyed action leaves the list.
    static void addDynamicHelpAction(QAction* action, const QString& page);
    // Adds a help panel / a command line to the lists (a widget may be added twice). The lists
    // hold guarded pointers: one destroyed before the end of the run is skipped and dropped.
    static void installHelpHandler(iDynamicHelp* panel);
    static void installInputHandler(iCommandLineWidget* widget);
    // The actions registered for dynamic help, in registration order.
    static QList<QAction*> dynamicHelpActions();

    // The file address of a help page: the file URL of
    // <application folder>/help/[<language>/]dhelp/<page>.html, the language folder only when
    // `language` is not empty; backslashes become "/".
    static QString helpPageUrl(const QString& language, const QString& page);
    // The language folder of the help: iGetCurrentLocale(), the language part of LANG ("it" for
    // "it_IT.UTF-8", and for "C", "C.UTF-8" or no LANG).
    static QString helpLanguage();

private Q_SLOTS:
    // Writes the settings file (the result is not looked at).
    void aboutToQuit();
    // The help page of the triggered action (the sender) in every visible help panel.
    void actionTriggered();
    // Takes the destroyed action (the sender) out of the list.
    void actionDestroyed();

private:
    // Sends the address to every visible installed help panel, in installation order.
    static void showHelpPage(const QString& url);
    // appInit (or appPostInit) of every registered callback class; false when an appInit
    // failed.
    bool runAppInitCallBacks(bool postInit);
    // Makes the event loop end with 1 as soon as one runs.
    void requestExitWhenRunning();
    static void readSettingsFile();
};
