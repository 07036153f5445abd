/*
 * Keeps the elements of one UI mode and moves them in and out of the shared main window. The
 * window and its central layout are held once for all modes, so the window has to be set before a
 * mode is constructed. Docks, tool bars and status widgets that belong to the mode are listed
 * through track(), which also drops them when they are destroyed elsewhere. hide() stores the
 * visibility on the elements themselves; show() reads it back and rebuilds the menu bar from
 * m_menus. Assignments to m_statusBar sit between two signals, by which iMainWindow exchanges the
 * bar in its bottom layout.
 */
#include "framework/gui/shell/iMainUI.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/iSlidingDockGadget.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

AMBREL_REGISTER(iMainUI)

const char* const iMainUI::IdProperty = "_mainuiid";
// Written by recordAndHide() and read by recordedState(). A dynamic property lets docks, tool bars
// and plain widgets carry the state without a common base class.
const char* const iMainUI::PrevStateProperty = "__muiprevstate";

namespace {
// The QPointer turns null when the window is destroyed, which is why callers test mainWindow()
// before each use.
QPointer<QMainWindow>& s_mainWin() {
    static QPointer<QMainWindow> window;
    return window;
}
QPointer<QHBoxLayout>& s_mainLayout() {
    static QPointer<QHBoxLayout> layout;
    return layout;
}

// The recorded visibility of an element, true when it has none.
bool recordedState(const QWidget* widget) {
    const QVariant state = widget->property(iMainUI::PrevStateProperty);
    return state.isValid() ? state.toBool() : true;
}

// With force a widget that is hidden now is still recorded as visible, so the next show() reveals
// it. Without force a tool bar the user has closed records false and stays closed after a switch
// away and back.
void recordAndHide(QWidget* widget, bool force) {
    if (!widget)
        return;
    // The state has to be read before hide(), which would otherwise make it false every time.
    // isHidden() is used because isVisible() is also false for a widget whose window is not on
    // screen yet.
    widget->setProperty(iMainUI::PrevStateProperty, force ? true : !widget->isHidden());
    widget->hide();
}
} // namespace

// Null is accepted and only clears the stored window. The central layout is made here only for a
// window without a central widget; otherwise mainLayout() keeps its former value, which is null if
// no frame was ever made.
void iMainUI::setMainWindow(QMainWindow* window) {
    s_mainWin() = window;
    if (window && !window->centralWidget()) {
        auto* frame = new QFrame;
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The window owns the frame from here on, and the layout dies with the frame, which resets
        // the stored layout pointer.
        window->setCentralWidget(frame);
        s_mainLayout() = layout;
    }
}

QMainWindow* iMainUI::mainWindow() {
    return s_mainWin();
}

QHBoxLayout* iMainUI::mainLayout() {
    return s_mainLayout();
}

iMainUI::iMainUI(const std::string& id) {
    setProperty(IdProperty, QString::fromStdString(id));
    QMainWindow* window = mainWindow();
    if (window)
        window->installEventFilter(this);

    // The gadget is made before the bar that holds it, and its signals drive the exchange of
    // status bars in beginProgress() and endProgress().
    m_progressGadget = new iProgressGadget(window, this, {}, true);
    connect(m_progressGadget, &iProgressGadget::beginProgress, this, &iMainUI::beginProgress);
    connect(m_progressGadget, &iProgressGadget::endProgress, this, &iMainUI::endProgress);
    m_progressStatusBar = new QStatusBar;
    m_progressStatusBar->hide();
    m_progressStatusBar->addPermanentWidget(m_progressGadget, 100);

    m_slidingGadget = new iSlidingDockGadget(window, this);
    // This overload also lists the gadget in m_toolbars, so hide(), show() and removeAll() reach
    // it there as well.
    addToolBar(Qt::LeftToolBarArea, m_slidingGadget);
}

iMainUI::~iMainUI() {
    if (QMainWindow* window = mainWindow())
        window->removeEventFilter(this);
    // The progress bar (with the gadget in it) is the mode's own; the other elements belong to
    // the window they were added to.
    delete m_progressStatusBar.data();
    // Deleting the bar has normally deleted the gadget as its child, and the QPointer is then
    // null, so this does nothing. It matters only if the gadget was moved to another parent.
    delete m_progressGadget.data();
}

// Lists an element and watches for its destruction. Each call makes one more connection, so the
// dock and tool bar callers test contains() first. The reference to the list stays valid because
// the list is a member and the connection, bound to this mode, ends with it.
template <class T> void iMainUI::track(QList<T*>& list, T* item) {
    list.append(item);
    // An element deleted elsewhere leaves the mode, so no switch touches it afterwards.
    connect(item, &QObject::destroyed, this, [this, &list, item] {
        // When destroyed is emitted the derived parts of the element are already gone, so the
        // handler may compare its address but must not call its methods.
        list.removeAll(item);
        if (static_cast<QToolBar*>(m_slidingGadget) == static_cast<QObject*>(item))
            m_slidingGadget = nullptr;
    });
}

QString iMainUI::getMainUIID() const {
    const QVariant id = property(IdProperty);
    return id.isValid() ? id.toString() : QString();
}

// ---- menus -----------------------------------------------------------------------------------

QAction* iMainUI::addMenu(QMenu* menu) {
    if (!menu)
        return nullptr;
    // Later menus go just before the last entry. Adding A, B and C in turn gives [A], then [B, A]
    // with B at index 0, then [B, C, A] with C at index 1.
    if (m_menus.isEmpty())
        m_menus.append(menu);
    else
        m_menus.insert(m_menus.size() - 1, menu);
    return menu->menuAction();
}

QAction* iMainUI::insertMenu(int index, QMenu* menu) {
    if (!menu)
        return nullptr;
    // With three menus, -1 and 7 append, 3 also ends up last through insert(), and -5 is raised to
    // 0 and goes first.
    if (index == -1 || index > m_menus.size())
        m_menus.append(menu);
    else
        m_menus.insert(qMax(index, 0), menu);
    return menu->menuAction();
}

// ---- tool bars -------------------------------------------------------------------------------

void iMainUI::addToolBar(QToolBar* toolBar) {
    if (toolBar && mainWindow())
        mainWindow()->addToolBar(Qt::TopToolBarArea, toolBar);
}

QToolBar* iMainUI::addToolBar(const QString& title) {
    auto* toolBar = new QToolBar;
    toolBar->setWindowTitle(title);
    addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

void iMainUI::addToolBar(Qt::ToolBarArea area, QToolBar* toolBar) {
    if (!toolBar)
        return;
    if (mainWindow())
        mainWindow()->addToolBar(area, toolBar);
    // Adding a listed tool bar again only moves it to the new area; a second entry would make
    // removeAll() delete it twice.
    if (!m_toolbars.contains(toolBar))
        track(m_toolbars, toolBar);
}

void iMainUI::addToolBarBreak(Qt::ToolBarArea area) {
    if (mainWindow())
        mainWindow()->addToolBarBreak(area);
}

void iMainUI::removeToolBar(QToolBar* toolBar) {
    if (!toolBar)
        return;
    m_toolbars.removeAll(toolBar);
    // Drops the handler made by track(), so a bar that is added again later has one handler and
    // not two.
    disconnect(toolBar, &QObject::destroyed, this, nullptr);
    if (mainWindow())
        mainWindow()->removeToolBar(toolBar);
}

// ---- docks -----------------------------------------------------------------------------------

void iMainUI::addDockWidget(Qt::DockWidgetArea area, iDockWidget* dock, Qt::Orientation orientation) {
    if (!dock)
        return;
    if (mainWindow())
        mainWindow()->addDockWidget(area, dock, orientation);
    if (!m_docks.contains(dock))
        track(m_docks, dock);
}

void iMainUI::addDockWidget(Qt::DockWidgetArea area, iDockWidget* dock) {
    if (!dock)
        return;
    if (mainWindow())
        mainWindow()->addDockWidget(area, dock);
    if (!m_docks.contains(dock))
        track(m_docks, dock);
}

void iMainUI::addSlidingDockWidget(Qt::DockWidgetArea area, iDockWidget* dock, const QString& title,
                                   const QString& toolTip, const QIcon& icon) {
    if (!dock)
        return;
    // In this fallback the title, tool tip and icon are not used, as a normal dock takes none of
    // them here.
    if (!m_slidingGadget || area != Qt::LeftDockWidgetArea) {
        addDockWidget(area, dock);
        return;
    }
    // The dock is listed but not added to the window here; the gadget takes charge of it. Being in
    // m_docks, it is still covered by hide(), show() and removeAll().
    if (!m_docks.contains(dock))
        track(m_docks, dock);
    m_slidingGadget->addDockWidget(dock, title, toolTip, icon);
}

// ---- central widget, status ------------------------------------------------------------------

QWidget* iMainUI::centralWidget() {
    return m_centralWidget;
}

void iMainUI::setCentralWidget(QWidget* widget) {
    if (m_centralWidget) {
        if (mainLayout())
            mainLayout()->removeWidget(m_centralWidget);
        // Taking a widget out of a layout neither hides it nor changes its parent, so without this
        // call it would stay visible in the frame. It is not deleted.
        m_centralWidget->hide();
    }
    m_centralWidget = widget;
    if (widget && mainLayout())
        mainLayout()->addWidget(widget, 0);
}

// The order matters to iMainWindow, which asks statusBar() in both handlers: at the first signal
// it must still get the old bar, to take it out of the layout, and at the second the new one, to
// insert it.
void iMainUI::setStatusBar(QStatusBar* statusBar) {
    Q_EMIT beginStatusBarChange(this);
    m_statusBar = statusBar;
    if (statusBar)
        statusBar->setSizeGripEnabled(false);
    Q_EMIT statusBarChanged(this);
}

iProgressGadget* iMainUI::progressGadget() const {
    return m_progressGadget;
}

QStatusBar* iMainUI::statusBar() const {
    return m_statusBar;
}

void iMainUI::addStatusWidget(QWidget* widget, int stretch) {
    if (!m_statusBar || !widget)
        return;
    m_statusBar->addWidget(widget, stretch);
    track(m_statusWidgets, widget);
}

void iMainUI::addStatusPermanentWidget(QWidget* widget, int stretch) {
    if (!m_statusBar || !widget)
        return;
    m_statusBar->addPermanentWidget(widget, stretch);
    track(m_statusWidgets, widget);
}

void iMainUI::removeStatusWidget(QWidget* widget) {
    if (!m_statusBar || !widget)
        return;
    // QStatusBar only hides the widget; the caller still has to reuse or delete it.
    m_statusBar->removeWidget(widget);
    m_statusWidgets.removeAll(widget);
    disconnect(widget, &QObject::destroyed, this, nullptr);
}

void iMainUI::setSlidingDockGadget(iSlidingDockGadget* gadget, Qt::ToolBarArea) {
    // Without this return, setting the same gadget again would delete it and then go on using it.
    if (gadget == m_slidingGadget)
        return;
    if (iSlidingDockGadget* old = m_slidingGadget) {
        // Cleared by hand because removeToolBar() disconnects the handler that would otherwise
        // reset the pointer on deletion.
        m_slidingGadget = nullptr;
        removeToolBar(old);
        delete old;
    }
    m_slidingGadget = gadget;
    if (gadget)
        addToolBar(Qt::LeftToolBarArea, gadget);
}

void iMainUI::removeAll() {
    // Copies: deleting an element takes it out of its list.
    const QList<iDockWidget*> docks = m_docks;
    const QList<QToolBar*> toolbars = m_toolbars;
    const QList<QWidget*> statusWidgets = m_statusWidgets;
    m_docks.clear();
    m_toolbars.clear();
    m_statusWidgets.clear();
    // The gadget is deleted with the tool bars, where it is listed, so the pointer is dropped
    // beforehand.
    m_slidingGadget = nullptr;
    qDeleteAll(docks);
    qDeleteAll(toolbars);
    qDeleteAll(statusWidgets);
    if (mainWindow())
        mainWindow()->menuBar()->clear();
    // Only the list is emptied; the QMenu objects are not deleted. The mode also keeps its pointer
    // to the central widget.
    m_menus.clear();
    if (m_centralWidget && mainLayout())
        mainLayout()->removeWidget(m_centralWidget);
}

// ---- hiding and showing ----------------------------------------------------------------------

void iMainUI::hide(bool force) {
    if (QMainWindow* window = mainWindow()) {
        // The bar does not own the menus added to it, so they outlive it. show() puts them from
        // m_menus into the new bar that menuBar() creates on demand.
        window->menuBar()->clear();
        window->setMenuBar(nullptr);
    }
    for (iDockWidget* dock : m_docks)
        recordAndHide(dock, force);
    for (QToolBar* toolBar : m_toolbars)
        recordAndHide(toolBar, force);
    recordAndHide(m_statusBar, force);
    recordAndHide(m_centralWidget, force);
    // The tool-bar loop has already hidden a listed gadget, so without force this records false.
    // That has no effect on show(), which goes by isEmpty() for the gadget.
    recordAndHide(m_slidingGadget, force);
}

void iMainUI::show() {
    for (iDockWidget* dock : m_docks) {
        // The gadget shows its pinned docks on demand.
        if (m_slidingGadget && dock->isPinned() && m_slidingGadget->dockList().contains(dock))
            continue;
        // Reached by docks that are not pinned and by docks the gadget does not hold.
        dock->setVisible(recordedState(dock));
    }
    for (QToolBar* toolBar : m_toolbars)
        toolBar->setVisible(recordedState(toolBar));
    if (m_statusBar)
        m_statusBar->setVisible(recordedState(m_statusBar));
    if (QMainWindow* window = mainWindow())
        for (QMenu* menu : m_menus)
            window->menuBar()->addMenu(menu);
    if (m_centralWidget)
        m_centralWidget->setVisible(recordedState(m_centralWidget));
    // Has to follow the tool-bar loop, which has just applied the recorded state to the gadget;
    // this call overrides it.
    if (m_slidingGadget)
        m_slidingGadget->setVisible(!m_slidingGadget->isEmpty());
    if (QMainWindow* window = mainWindow())
        window->updateGeometry();
}

// ---- progress --------------------------------------------------------------------------------

void iMainUI::beginProgress() {
    // A second begin while the progress bar already stands in keeps the mode's own bar saved.
    if (m_progressStatusBar && m_statusBar == m_progressStatusBar)
        return;
    // The mode's own bar is kept aside for endProgress(). If it is deleted during the progress,
    // the QPointer turns null and the mode is left without a bar.
    m_savedStatusBar = m_statusBar;
    if (m_savedStatusBar)
        m_savedStatusBar->hide();
    Q_EMIT beginStatusBarChange(this);
    m_statusBar = m_progressStatusBar;
    if (m_statusBar)
        m_statusBar->setSizeGripEnabled(false);
    Q_EMIT statusBarChanged(this);
    // Shown last because the bar is created without a parent. The handler of statusBarChanged puts
    // it into the window's layout; shown before that, it would open as a window of its own.
    if (m_progressStatusBar)
        m_progressStatusBar->show();
}

void iMainUI::endProgress() {
    // An end without a begin changes nothing, and a bar set through setStatusBar() during the
    // progress is not replaced by the saved one.
    if (m_statusBar != m_progressStatusBar)
        return;
    Q_EMIT beginStatusBarChange(this);
    m_statusBar = m_savedStatusBar;
    if (m_statusBar)
        m_statusBar->setSizeGripEnabled(false);
    Q_EMIT statusBarChanged(this);
    if (m_savedStatusBar)
        m_savedStatusBar->show();
    if (m_progressStatusBar)
        m_progressStatusBar->hide();
}

// ---- events, view menu -----------------------------------------------------------------------

bool iMainUI::eventFilter(QObject* watched, QEvent* event) {
    // Every mode filters the same window, so hidden modes write the tip to their own bars too. The
    // timeout 0 keeps the message until the next one, and an empty tip clears it.
    if (event->type() == QEvent::StatusTip && m_statusBar)
        m_statusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip(), 0);
    // The base class returns false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void iMainUI::fillViewMenuItems(QMenu* menu) {
    if (!menu)
        return;
    // The toggle actions belong to their docks and tool bars, so clearing the menu removes them
    // from it without deleting them.
    menu->clear();
    for (iDockWidget* dock : m_docks)
        if (!dock->isPinned())
            menu->addAction(dock->toggleViewAction());
    menu->addSeparator();
    for (QToolBar* toolBar : m_toolbars)
        if (toolBar != m_slidingGadget)
            menu->addAction(toolBar->toggleViewAction());
}
