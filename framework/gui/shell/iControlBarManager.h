#pragma once
// The control bar: the strip of the main window that shows one option panel (iControlBarItem) at
// a time. While a tool runs it shows the panel registered for the tool's class; otherwise the
// panel registered for the class of the objects selected in its layer (one class only: a mixed
// selection shows nothing). A panel wider than the bar scrolls, by dragging it or with the
// horizontal scroll bar that then shows under it (the bar growing by the scroll bar's height).
//
// The main-UI framework makes the bar, gives it the ids of the UI modes it belongs to
// (setMainUIIds: empty means every mode; otherwise panels are shown only while the main window
// shows one of them), binds it to the current layer (setViewModel) and connects the interactor
// manager's tool-started signal to interactorStarted and its tool-removing signal to
// interactorFinished. The bar connects the current-tool-changing signal itself, when an
// interactor manager exists as it is constructed.
//
// A tool panel keeps its options in the state file (iSettings) named "<panel class>_<tool
// class>": read when the panel is shown for the tool, written when the current tool is about to
// change while its tool is current, and when its tool ends. Object panels (shown for a
// selection, with no tool of their own) have no state file: they are never read nor written.
//
// Registrations (process-wide, for the process's life; class names in UTF-8):
//   registerInteractorItemClass(tool class, panel class)   the first panel of a tool class stays;
//   registerObjectItemClass(object class, panel class)     the same for object classes;
//   registerItemInitCallBack(panel class, callback class)  extension objects of a panel class
//       (iControlBarItemCallBack), created by name for each panel of exactly that class and
//       called after it was built, loaded or saved; the last registered is called first.
//
// Registered as "iControlBarManager" (parent "iBaseView", version 1). GUI thread only.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QHBoxLayout;
class iControlBarItem;
class iControlBarItemCallBack;
class iInteractor;
class iScrollWidget;
class iSettings;

class AMBREL_EXPORT iControlBarManager : public QWidget, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iControlBarManager, iBaseView, 1)

public:
    iControlBarManager();
    ~iControlBarManager() override;

    // ---- registration --------------------------------------------------------------------
    // False, keeping the first, when the tool class has a panel already; any panel class name
    // is taken.
    static bool registerInteractorItemClass(const char* toolClass, const char* panelClass);
    // The same for document object classes.
    static bool registerObjectItemClass(const char* objectClass, const char* panelClass);
    // False when the class registry knows either class not; true, adding nothing, for a pair
    // registered already.
    static bool registerItemInitCallBack(const char* panelClass, const char* callBackClass);
    // The panel class of an object class; false when it has none.
    static bool getObjectItemClass(const char* objectClass, std::string& panelClass);
    // The panel class of a tool class; false when it has none.
    static bool getInteractorItemClass(const char* toolClass, std::string& panelClass);

    // ---- binding -------------------------------------------------------------------------
    void setMainUIIds(const std::vector<std::string>& ids) { m_mainUIIds = ids; }
    const std::vector<std::string>& getMainUIIds() const { return m_mainUIIds; }
    // Binds the bar to a layer: its selection-changed, selected-objects-removed and
    // all-objects-removed signals then show the selection's panel. Null removes the panel.
    void setViewModel(iBaseModel* model) override;

    // The panel shown, null when the bar is empty.
    iControlBarItem* getCurrentControlItem() const;
    // The folder widget that holds the panel.
    QHBoxLayout* hostLayout() const { return m_host; }
    iScrollWidget* scrollWidget() const { return m_scroll; }

    // The state-file name of a panel for a tool: "<panel class>_<tool class>".
    static QString stateName(const iControlBarItem* panel, const iInteractor* tool);

    // ---- slots of the interactor manager and the layer -------------------------------------
    // Shows the panel of the current tool, when its class has one.
    void interactorStarted();
    // Saves the state of the panel of the tool being removed, then shows the selection's panel;
    // after an immediate tool that ran over a running tool, that tool's panel stays.
    void interactorFinished();
    // Shows the selection's panel unless a running tool holds the bar.
    void layerSelectionChanged();

protected:
    // Saves the panel's state before the current tool changes.
    void slotCurrentInteractorChanging();
    // Empties the host: each panel is hidden, detached and deleted later; nothing is saved.
    void removeCurrentControl();
    void setCurrentControl(QWidget* widget);
    // Whether panels may be shown in the main window's current UI mode.
    bool canInstantiateControlBarItem() const;
    void callRegisteredItemsInitCB(iControlBarItem* item);
    void callRegisteredItemsLoadStateCB(iControlBarItem* item, iSettings& settings);
    void callRegisteredItemsSaveStateCB(iControlBarItem* item, iSettings& settings);
    // The panel's callback of that class; else a new one made by name and attached to it. Null
    // when the class makes no callback.
    iControlBarItemCallBack* instantiateCallBackItem(const char* className, iControlBarItem* item);

private:
    // The bar's height: the panel's least height (60 pixels at least), and the height of the horizontal scroll bar besides while
    // the panel is wider than the bar, so that the scroll bar shows under the whole panel.
    void fitHeight();
    // Writes the panel's state file for the tool, then runs the save callbacks.
    void saveItemState(iControlBarItem* item, iInteractor* tool);
    // A new panel of the class, null (the object discarded) when the class makes none.
    static iControlBarItem* createItem(const QString& panelClass);
    // The callback classes of the panel's exact class, the last registered first.
    static std::vector<std::string> callBackClasses(const iControlBarItem* item);

    static QMap<QString, QString>& _tbariamap();
    static QMap<QString, QString>& _tbarobjmap();
    static QMultiMap<std::string, std::string>& _cbitemscallbacks();

    std::vector<std::string> m_mainUIIds;
    QHBoxLayout* m_host = nullptr;
    iScrollWidget* m_scroll = nullptr;
};
