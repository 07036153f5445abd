#pragma once
// The facade of the user interface. The launcher, the product core and the plug-ins reach the
// main window, its UI modes, the action registry and the start-up entries only through the
// static operations of this class.
//
// The launcher sets name, version and project extension, constructs exactly one facade over
// the application, the main window, the layers manager and the interactor manager, loads the
// plug-ins (which use the statics), calls postInitialize and then showMainWindow. The
// process-wide state (name, version, extension, application, window, actions map, start-up
// entries) lives as long as the library; the facade object releases only its translator.
//
// Every ribbon and palette operation names its UI mode by main UI id and acts only on a mode
// of the class "SarnetMainUI" or of a class derived from it. When the id names no such mode,
// nothing changes and the result is -1 for the index operations, null for findRibbonWidget and
// false for insertRibbonAction and insertRibbonWidget, so a caller can tell that its button was
// never placed.
//
// The actions in the map are children of the main window; the map only refers to them. A
// later action under the same id takes the map entry and leaves the earlier one alive.
// getAction of an absent id leaves a null entry under it: code that walks the map skips nulls.
//
// Registered as "Sarnet" (parent "Kestrum", version 1). A facade made by name through the
// registry stores nothing in the process-wide state and installs no translator.
//
// GUI thread only; the process-wide state has no lock.

#include "sarnet_export.h"

#include "framework/gui/shell/iStartupCBItem.h"
#include "platform/kestrum/Kestrum.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QIcon;
class QTranslator;
class QWidget;
class iApplication;
class iBaseView;
class iInteractorManager;
class iLayersManager;
class iMainUI;
class SarnetMainWindow;

class SARNET_EXPORT Sarnet : public Kestrum {
    KESTRUM_DECLARE(Sarnet, Kestrum, 1)

public:
    // What the registry's factory makes: a facade that touches no process-wide state.
    Sarnet();
    // In this order: stores the application and the window; gives the window the layers
    // manager; hands the interactor manager to the window and gives it the layers manager;
    // installs Qt's catalogue <application folder>/locale/qt_it.qm when it loads; adds
    // <application folder>/qplugins to Qt's library paths; switches off the menu and combo
    // box effects and the sliding docks' animation; records itself as the instance; hides
    // the window.
    Sarnet(iApplication* application, SarnetMainWindow* mainWindow, iLayersManager* layersManager,
           iInteractorManager* interactorManager);
    // Removes the translator it installed (the instance record is cleared when it is this one).
    ~Sarnet() override;
    Sarnet(const Sarnet&) = delete;
    Sarnet& operator=(const Sarnet&) = delete;

    // The window's own post step, UI mode 0 and the layer "iGeometricsLayer" made current,
    // then the application's post step (the app-init callbacks) when it is an iApplication.
    void postInitialize();
    // Shows the main window maximised.
    void showMainWindow();

    // The facade constructed by the launcher (null before, and after it is gone).
    static Sarnet* getInstance();

    // ---- application -------------------------------------------------------------------------
    static void setAppName(const QString& name);
    static QString getAppName();
    static void setAppVersion(const QString& version);
    static QString getAppVersion();
    // Without the dot.
    static void setHandledFileExtension(const QString& extension);
    static QString getHandledFileExtension();
    // "<name> - <version>".
    static QString getAppVersionString();

    static iApplication* getApplication();
    // The window given to the constructor, else the window constructed last.
    static SarnetMainWindow* getMainWindow();
    static iLayersManager* getLayersManager();
    static iInteractorManager* getInteractorManager();

    // ---- actions -----------------------------------------------------------------------------
    static QMap<QString, QAction*>& getMainActionsMap();
    // A new action, child of the main window (no parent before there is one): text, status
    // tip, icon, the extended tool tip of text and description, the shortcut (Qt's portable
    // key text; empty for none) and the help page; stored under the id.
    static QAction* addAction(const QString& id, const QString& text, const QString& statusTip,
                              const QString& iconPath, const QString& description, const QString& shortcut,
                              const QString& helpPage);
    // As addAction, with the property "interactorClass"; an empty help page becomes the class
    // name. Triggering it makes the main window create the tool by name and push it.
    static QAction* addInteractorAction(const QString& id, const QString& interactorClass,
                                        const QString& text, const QString& statusTip,
                                        const QString& iconPath, const QString& description,
                                        const QString& shortcut, const QString& helpPage);
    // The action stored under the id; null, leaving a null entry, when there is none.
    static QAction* getAction(const QString& id);

    // ---- UI modes ----------------------------------------------------------------------------
    static iMainUI* getMainUI(const QString& mainUIId);
    static void addUi(iMainUI* ui, const QString& id, const QString& title, const QIcon& icon);

    // ---- ribbon and palettes (on a main UI mode, see above) ----------------------------------
    static void addCentralView(const QString& mainUIId, iBaseView* view, const QString& title);
    static int addRibbonTab(const QString& mainUIId, const QString& title, const QString& tabId,
                            const QIcon& icon);
    static int findRibbonTab(const QString& mainUIId, const QString& tabId);
    static int insertRibbon(const QString& mainUIId, int tab, int position, const QString& title,
                            const QString& groupId);
    static int addRibbon(const QString& mainUIId, int tab, const QString& title, const QString& groupId);
    static int findRibbon(const QString& mainUIId, int tab, const QString& groupId);
    static bool insertRibbonAction(const QString& mainUIId, int tab, int group, QAction* action,
                                   const QString& itemId, int row, int column);
    static bool insertRibbonWidget(const QString& mainUIId, int tab, int group, QWidget* widget,
                                   const QString& itemId, int row, int column);
    static QWidget* findRibbonWidget(const QString& mainUIId, int tab, int group, const QString& itemId);
    static int insertTabbedGroup(const QString& mainUIId, int position, const QString& title,
                                 const QString& groupId, const QIcon& icon, const QString& toolTip);
    static int findTabbedGroupById(const QString& mainUIId, const QString& groupId);
    static int insertTabbedView(const QString& mainUIId, int group, int position, iBaseView* view,
                                const QString& title, const QString& viewId, const QIcon& icon,
                                const QString& toolTip);
    static int findTabbedViewById(const QString& mainUIId, int group, const QString& viewId);

    // ---- start-up entries --------------------------------------------------------------------
    // False, adding nothing, when the registry knows no class callbackClass or an entry with
    // the id exists; otherwise appends the entry.
    static bool registerStartupCallBack(const std::string& id, const std::string& title,
                                        const std::string& description, const std::string& iconPath,
                                        const std::string& callbackClass, void* data);
    // In registration order.
    static const std::vector<iStartupCBItem>& getStartupCbItems();

private:
    std::unique_ptr<QTranslator> m_translator;
    bool m_launcher = false;
};
