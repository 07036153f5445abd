#pragma once
// The frame of one 3D viewer: a row of view tabs above it, each tab a view lookup of the same
// viewer (left, right, top, bottom, front, back, parallel, perspective), with buttons that add a
// tab from a menu of the eight lookups and remove the current one (the last tab stays); a tool
// bar with the view-options button (the viewer's renderer masks in a pop-up), an optional
// clip-box switch and the tool-bar widgets that other libraries register by class name; and a
// fly menu that the Tab key opens over the viewer. The container is a view: a model given to it
// goes on to its viewer.
//
// iRendererMaskWidget is the content of the view-options pop-up: one switch per renderer mask
// of the viewer (sorted by mask number) and, for a mask with an options class the registry
// knows, a button that opens that class's panel.
//
// The container has a class descriptor ("iViewerContainer", parent "iBaseView") but is not made
// by name. GUI thread only.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"
#include "framework/scene/viewer/iView.h"

#include <QGroupBox>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QTabBar;
class QToolBar;
class QVBoxLayout;
class iFlyMenu;
class iViewer;
namespace osg {
class Node;
}

class AMBREL_EXPORT iViewerContainer : public QWidget, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iViewerContainer, iBaseView, 1)

public:
    // Without a viewer the container makes its own (with the standard event handler, then
    // init()); a given viewer is used as it is. The clip-box switch is put on the tool bar only
    // when showClipBoxSwitch is true.
    explicit iViewerContainer(bool showClipBoxSwitch = true, iViewer* viewer = nullptr,
                              QWidget* parent = nullptr);
    ~iViewerContainer() override;

    iViewer* getViewer() const { return m_viewer; }
    iFlyMenu* getFlyMenu() const;
    // Deletes the fly menu set before; the new one (null allowed) becomes a child of the viewer.
    void setFlyMenu(iFlyMenu* menu);

    // Appends a tab titled `title` for `lookup`; it becomes current with makeCurrent, and the
    // first tab always does.
    void addNewView(iView::iViewLookup lookup, const QString& title, bool makeCurrent);
    void setAddViewButtonsVisible(bool visible);
    void setSceneData(osg::Node* node);
    // Binds the container, then its viewer, to the model.
    void setViewModel(iBaseModel* model) override;
    // Puts a separator and one widget of every registered tool-bar class on the tool bar (a
    // class that makes no widget is skipped); nothing when none is registered. Call it once.
    void postInitialize();

    // Adds a tool-bar widget class for the containers initialised from now on; false when the
    // name is there already (or null). The class is not looked up here.
    static bool registerToolBarWidget(const char* className);
    static const std::vector<std::string>& getToolBarWidgetClasses();

    // The lookup of every tab, in tab order.
    const std::vector<iView::iViewLookup>& getViewLookups() const { return m_lookups; }
    QTabBar* getTabBar() const { return m_tabBar; }
    QToolBar* getToolBar() const { return m_toolBar; }
    QPushButton* getClipBoxSwitch() const { return m_clipBoxSwitch; }
    QPushButton* getAddViewButton() const { return m_addViewButton; }
    QPushButton* getRemoveViewButton() const { return m_removeViewButton; }
    QPushButton* getViewOptionsButton() const { return m_viewOptionsButton; }

    // The viewer's clip box changed: the switch follows without emitting.
    void slotClipBoxStateChanged();

public Q_SLOTS:
    void addViewMenuTriggered(QAction* action);
    void changeViewTab(int index);
    void removeCurrentView();
    void showRendererMaskWidget();
    void enableDisableClipBox(bool on);
    void enableDisableBlending(bool on);

protected:
    // Tab pressed on the viewer opens the fly menu (and goes no further) while one is set.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::vector<std::string>& toolBarWidgetClasses();

    QPointer<iFlyMenu> m_flyMenu;
    iViewer* m_viewer = nullptr;
    QTabBar* m_tabBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_tabRowLayout = nullptr;
    QPushButton* m_clipBoxSwitch = nullptr;
    QHBoxLayout* m_rightLayout = nullptr;
    QPushButton* m_addViewButton = nullptr;
    QPushButton* m_removeViewButton = nullptr;
    QPushButton* m_viewOptionsButton = nullptr;
    std::vector<iView::iViewLookup> m_lookups;
};

class AMBREL_EXPORT iRendererMaskWidget : public QGroupBox {
    Q_OBJECT

public:
    explicit iRendererMaskWidget(iViewer* viewer);
    ~iRendererMaskWidget() override;

    QButtonGroup* getMaskButtons() const { return m_maskButtons; }
    QButtonGroup* getOptionButtons() const { return m_optionButtons; }

public Q_SLOTS:
    // Switches the button's mask on the viewer and has the renderers rebuilt.
    void maskButtonClicked(QAbstractButton* button);
    // Opens the options panel of the button's class in a pop-up at the button's top-right corner.
    void maskOptButtonClicked(QAbstractButton* button);

private:
    QPointer<iViewer> m_viewer;
    QButtonGroup* m_maskButtons = nullptr;
    QButtonGroup* m_optionButtons = nullptr;
};
