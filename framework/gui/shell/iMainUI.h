#pragma once
// A UI mode of the main window: one complete arrangement of menus, tool bars, docks, a sliding
// dock gadget, a central widget and a status bar, with a progress gadget for long operations.
// Exactly one mode is shown at a time (iMainWindow switches them). Concrete modes derive from it
// and fill it in their constructors.
//
// Every mode works on the one window set with setMainWindow (mainWindow()), which must exist
// before any mode is made. Hiding a mode records on each dock, tool bar, status bar, central
// widget and sliding dock gadget whether it was visible (the dynamic property "__muiprevstate");
// showing it brings that back, except that the pinned docks of the gadget stay hidden until
// their tab is clicked. Visibility here is a widget's own shown or hidden state
// (!isHidden()), so it does not depend on whether the window itself is on screen.
//
// While the mode's progress gadget runs a progress, a status bar holding the gadget stands in
// for the mode's status bar (the window exchanges them in its bottom area).
//
// The mode's id is the dynamic property "_mainuiid" (a QString). Registered as "iMainUI"
// (parent "Kestrum", version 1); making it by name needs the main window.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QHBoxLayout;
class QIcon;
class QMainWindow;
class QMenu;
class QAction;
class QStatusBar;
class QToolBar;
class QWidget;
class iDockWidget;
class iMainWindow;
class iProgressGadget;
class iSlidingDockGadget;

class AMBREL_EXPORT iMainUI : public QObject, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iMainUI, Kestrum, 1)

public:
    static const char* const IdProperty;
    static const char* const PrevStateProperty;

    // The id becomes "_mainuiid". The mode watches the main window's events (status tips),
    // makes its progress gadget and the status bar that holds it, and a sliding dock gadget in
    // the window's left tool-bar area.
    explicit iMainUI(const std::string& id = std::string());
    ~iMainUI() override;

    // The window that hosts every mode. A window without a central widget gets the central
    // frame whose layout (mainLayout()) holds the modes' central widgets.
    static void setMainWindow(QMainWindow* window);
    static QMainWindow* mainWindow();
    static QHBoxLayout* mainLayout();

    // "_mainuiid", or an empty text when the property is absent.
    QString getMainUIID() const;
    QString title() const { return m_title; }
    void setTitle(QString& title) { m_title = title; }
    void showMainMenu(bool show) { m_showMainMenu = show; }

    // ---- menus (they reach the menu bar only while the mode is shown) ------------------------
    // The first menu ever added stays last: later ones go before it.
    QAction* addMenu(QMenu* menu);
    // -1 appends; any other index inserts there.
    QAction* insertMenu(int index, QMenu* menu);
    QList<QMenu*> menuslist() const { return m_menus; }

    // ---- tool bars ---------------------------------------------------------------------------
    // Only adds the tool bar to the window's top area: it is not the mode's, so it is neither
    // hidden nor shown with the mode.
    virtual void addToolBar(QToolBar* toolBar);
    // A new tool bar with this window title in the top area, the mode's.
    virtual QToolBar* addToolBar(const QString& title);
    virtual void addToolBar(Qt::ToolBarArea area, QToolBar* toolBar);
    virtual void addToolBarBreak(Qt::ToolBarArea area);
    // Takes the tool bar out of the mode and of the window (it is not deleted).
    void removeToolBar(QToolBar* toolBar);
    QList<QToolBar*> toolbarslist() const { return m_toolbars; }

    // ---- docks -------------------------------------------------------------------------------
    virtual void addDockWidget(Qt::DockWidgetArea area, iDockWidget* dock, Qt::Orientation orientation);
    virtual void addDockWidget(Qt::DockWidgetArea area, iDockWidget* dock);
    // Into the sliding dock gadget for the left area; any other area (or a mode without a
    // gadget) adds it as a normal dock of that area, so it is not lost.
    virtual void addSlidingDockWidget(Qt::DockWidgetArea area, iDockWidget* dock, const QString& title,
                                      const QString& toolTip, const QIcon& icon);
    QList<iDockWidget*> dockslist() const { return m_docks; }

    // ---- central widget, status bar ----------------------------------------------------------
    virtual QWidget* centralWidget();
    // The previous central widget leaves the central frame hidden; null only clears it.
    virtual void setCentralWidget(QWidget* widget);
    // Emits beginStatusBarChange(this), takes the bar (size grip off), emits statusBarChanged.
    void setStatusBar(QStatusBar* statusBar);
    QStatusBar* statusBar() const;
    // Added to the mode's status bar and listed; nothing happens while the mode has no bar.
    void addStatusWidget(QWidget* widget, int stretch = 0);
    void addStatusPermanentWidget(QWidget* widget, int stretch = 0);
    void removeStatusWidget(QWidget* widget);
    QList<QWidget*> statuswidgetslist() const { return m_statusWidgets; }

    // The old gadget is removed and deleted; a new one goes to the left tool-bar area (whatever
    // `area` says: the docks' slide geometry assumes the left edge) and into the tool-bar list.
    void setSlidingDockGadget(iSlidingDockGadget* gadget, Qt::ToolBarArea area = Qt::LeftToolBarArea);
    iSlidingDockGadget* slidingDockGadget() const { return m_slidingGadget; }
    iProgressGadget* progressGadget() const;

    // Deletes the mode's docks, tool bars (the gadget among them) and status widgets, empties
    // the menu list and the window's menu bar and takes the central widget out of the frame.
    void removeAll();

    virtual bool canQuit() { return true; }
    // Clears and disposes of the window's menu bar, records the visibility of every element
    // (true for all with `force`) and hides it.
    virtual void hide(bool force);
    // Brings back the recorded visibility; the gadget is shown when it holds a dock.
    virtual void show();
    virtual int buildUI() { return 0; }
    virtual void updateConnections() {}
    virtual void postInitialize() {}
    virtual void activated() {}
    virtual void deactivated() {}
    virtual void postDeinitialize() {}

    // The remembered layer: the model id of the layer current when the mode was last left.
    const std::string& rememberedLayer() const { return m_curLayer; }

public Q_SLOTS:
    void beginProgress();
    void endProgress();

Q_SIGNALS:
    void beginStatusBarChange(iMainUI* ui);
    void statusBarChanged(iMainUI* ui);

protected:
    friend class iMainWindow;

    // Status tips of the window appear on the mode's status bar.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The toggle actions of the docks that are not pinned, a separator, then those of the tool
    // bars other than the sliding dock gadget.
    void fillViewMenuItems(QMenu* menu);

private:
    template <class T> void track(QList<T*>& list, T* item);

    QPointer<QWidget> m_centralWidget;
    QPointer<QStatusBar> m_statusBar;
    QList<iDockWidget*> m_docks;
    QList<QToolBar*> m_toolbars;
    QList<QWidget*> m_statusWidgets;
    QList<QMenu*> m_menus;
    iSlidingDockGadget* m_slidingGadget = nullptr;
    QPointer<QStatusBar> m_progressStatusBar;
    QPointer<QStatusBar> m_savedStatusBar;
    QPointer<iProgressGadget> m_progressGadget;
    QString m_title;
    std::string m_curLayer;
    bool m_showMainMenu = true;
};
