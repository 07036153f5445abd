#pragma once
// The main UI mode of the application window:
//  - the tool bar "Ribbon bar" (neither floatable nor movable) at the top, holding the ribbon
//    and, behind it, the group "Ricerca" with the object search field; a tool-bar break; the
//    tool bar "Control bar" on the row under it;
//  - the control bar (iControlBarManager, serving this mode's id) follows the current layer and
//    the running tool;
//  - the dock "Proprieta'" with the property grid in the right area; while the editing manager
//    edits, the grid shows its working layer, and the current layer again when editing ends;
//  - the palettes: the tabbed-views gadget in the left tool-bar area and the popup "Tavolozze"
//    that mirrors its groups (one group box per palette group, one button per view);
//  - the central tab widget of views, tabs at the bottom; a new current layer selects the first
//    tab whose view shows it, without the tab widget's currentChanged;
//  - the status bar: the history button (position 0) and the message label (position 1) with
//    the running tool's messages, coloured by type and prefixed with the tool's alias, and a
//    numbered history of at most 101 lines (the 102nd empties it first).
// While the mode is active and the process-wide layers manager is a SarnetLayersManager (or
// derives from it), every edit in the property grid stores one undo step before the write,
// and the grid follows the current layer.
//
// The facade (Sarnet) routes every ribbon and palette operation here; the operations take
// their arguments unchanged. Registered as "SarnetMainUI" (parent "iMainUI", version 1); made by
// name it has an empty id. It needs the main window (iMainUI::setMainWindow) to exist.
//
// GUI thread only.

#include "sarnet_export.h"

#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iPopupWidget.h"

#include <QPointer>
#include <QStringList>

#include <string>

class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QVBoxLayout;
class iBaseModel;
class iBaseView;
class iControlBarManager;
class iDockWidget;
class iPropertyEditor;
class iRibbonBar;
class iRibbonWidget;
class iSearchWidget;
class iTabbedViewsGadget;
class SarnetLayersManager;

class SARNET_EXPORT SarnetMainUI : public iMainUI {
    Q_OBJECT
    KESTRUM_DECLARE(SarnetMainUI, iMainUI, 1)

public:
    // The most history lines kept: one more empties the history first.
    static constexpr int HistoryLimit = 100;

    explicit SarnetMainUI(const std::string& mainUIId = std::string());
    ~SarnetMainUI() override;

    // ---- ribbon ------------------------------------------------------------------------------
    int addRibbonTab(const QString& title, const QString& id, const QIcon& icon);
    int findRibbonTab(const QString& id) const;
    // A new group iRibbonWidget(title, id) before the group at `position` when that names a
    // group of the tab, else after the last one; where it went.
    int insertRibbon(int tab, int position, const QString& title, const QString& id);
    int addRibbon(int tab, const QString& title, const QString& id);
    int findRibbon(int tab, const QString& id) const;
    // False when (tab, group) names no ribbon group, else true.
    bool insertRibbonAction(int tab, int group, QAction* action, const QString& id, int row, int column);
    bool insertRibbonWidget(int tab, int group, QWidget* widget, const QString& id, int row, int column);
    // Null also when there is no such group.
    QWidget* findRibbonWidget(int tab, int group, const QString& id) const;

    // ---- palettes ----------------------------------------------------------------------------
    // -1 when a group with the id exists.
    int insertTabbedGroup(int position, const QString& title, const QString& id, const QIcon& icon,
                          const QString& toolTip);
    int insertTabbedView(int group, int position, iBaseView* view, const QString& title, const QString& id,
                         const QIcon& icon, const QString& toolTip);
    int findTabbedGroupById(const QString& id) const;
    int findTabbedViewById(int group, const QString& id) const;

    // ---- central views -----------------------------------------------------------------------
    // A tab with the title when the view is a widget; nothing otherwise.
    void addCentralView(iBaseView* view, const QString& title);

    iRibbonBar* getRibbonBar() const { return m_ribbonBar; }
    iTabbedViewsGadget* getTabbedView() const { return m_tabbedViews; }
    iPropertyEditor* getPropertyEditor() const { return m_propertyEditor; }
    iDockWidget* getPropertyDock() const { return m_propertyDock; }
    QToolBar* getRibbonToolBar() const { return m_ribbonToolBar; }
    QToolBar* getControlToolBar() const { return m_controlToolBar; }
    iControlBarManager* getControlBar() const { return m_controlBar; }
    iRibbonWidget* getSearchGroup() const { return m_searchGroup; }
    iSearchWidget* getSearchWidget() const { return m_searchWidget; }
    QTabWidget* getCentralTabs() const { return m_centralTabs; }
    QLabel* getMessageLabel() const { return m_messageLabel; }
    QPushButton* getHistoryButton() const { return m_historyButton; }
    iPopupWidget* getHistoryPopup() const { return m_historyPopup; }
    QTextEdit* getHistoryText() const { return m_historyText; }
    const QStringList& getMessageHistory() const { return m_history; }
    iPopupWidget* getPalettesPopup() const { return m_palettesPopup; }
    QWidget* getPalettesContainer() const { return m_palettesContainer; }
    // Whether the grid's edits reach the layers manager now (between activated and deactivated).
    bool undoChainConnected() const { return m_undoManager != nullptr; }

    // The grid follows the current layer and its edits store undo steps, when the layers
    // manager is a SarnetLayersManager; connected once however often the mode is activated.
    void activated() override;
    // Removes exactly the connections activated made.
    void deactivated() override;
    // The control bar drops every connection of its own and its layer.
    void postDeinitialize() override;

    // The layers manager's current layer changed (model may be null).
    void slotCurrentLayerChanged(iBaseModel* model);
    // The interactor manager's message: the running tool's alias before the coloured text.
    void slotInteractorMessageChanged(QString message, int type);
    // Editing began: the grid shows the editing manager's working layer.
    void slotBeginEditingState();
    // Editing ended: the grid shows the current layer again.
    void slotEndEditingState();

public Q_SLOTS:
    // The coloured text alone (type 0 plain, 1 yellow, 2 red).
    void slotWriteStatusMessage(const QString& message, int type);
    // The history joined by "<br>", opened under the history button, its end in view.
    void showIaHistory();
    // Opens the palettes popup at the cursor.
    void showToolBoxes();
    // The view of the selected central tab is looked up; nothing else happens.
    void currentTabChanged(int index);

protected Q_SLOTS:
    void tbvGroupAdded(int group);
    void tbvViewAdded(int group, int view);
    void tbvViewActionToggled();

protected:
    // The ribbon groups made here report their size changes (fitRibbonHeight).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The coloured text of a message of that type.
    static QString colouredText(const QString& message, int type);
    // Shows the line and appends it, numbered, to the history.
    void writeStatusLine(const QString& line);
    // The group box of the palettes popup for the group; null when there is none.
    QGroupBox* palettesGroupBox(int group) const;

private:
    // The ribbon is as high as its tab bar and its tallest group: its pages do not ask for the
    // height of what they hold.
    void fitRibbonHeight();
    void buildRibbonBar();
    void buildControlBar();
    void buildStatusBar();
    void buildPropertyEditor();

    iTabbedViewsGadget* m_tabbedViews = nullptr;
    QPointer<iPopupWidget> m_palettesPopup;
    QWidget* m_palettesContainer = nullptr;
    QVBoxLayout* m_palettesLayout = nullptr;
    QTabWidget* m_centralTabs = nullptr;
    QToolBar* m_ribbonToolBar = nullptr;
    iRibbonBar* m_ribbonBar = nullptr;
    iRibbonWidget* m_searchGroup = nullptr;
    iSearchWidget* m_searchWidget = nullptr;
    QToolBar* m_controlToolBar = nullptr;
    iControlBarManager* m_controlBar = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_historyButton = nullptr;
    QPointer<iPopupWidget> m_historyPopup;
    QTextEdit* m_historyText = nullptr;
    QStringList m_history;
    iPropertyEditor* m_propertyEditor = nullptr;
    iDockWidget* m_propertyDock = nullptr;
    // The layers manager the grid is connected to while the mode is active.
    SarnetLayersManager* m_undoManager = nullptr;
};
