#pragma once
// A vertical tool bar on the left edge of the main window with one vertical tab per dock. The
// docks float beside it: clicking a tab slides its dock out (or in again); a pinned dock hides
// by itself two seconds after the mouse left it, or at once when it loses the focus while the
// cursor is outside it. Pinned docks are shown only on demand; an unpinned dock stays where the
// user left it and comes back there.
//
// Docks are floating top-level windows placed in global coordinates: beside the gadget, at the
// top of the owner mode's central widget and as high as it. The animation (every 10 ms) fades
// the dock's window opacity and slides it by a fifteenth of its width per tick; the effects are
// chosen by the process-wide mask activeFx() (1 fade, 2 slide).
//
// A dock given to the gadget stays in it for the gadget's life. Registered as
// "iSlidingDockGadget" (parent "Kestrum", version 1).

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QToolBar>

class QTabBar;
class QTimer;
class iDockWidget;
class iMainUI;

class AMBREL_EXPORT iSlidingDockGadget : public QToolBar, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iSlidingDockGadget, Kestrum, 1)

public:
    enum AnimType { SlideIn = 0, SlideOut = 1 };

    // The dynamic property of a dock holding where it was when the gadget last hid it, and the
    // point it holds when the dock was pinned then.
    static const char* const OrigPosProperty;
    static const QPoint PinnedPos;

    // Hidden, vertical, not movable; `owner` is the mode whose central widget places the docks.
    explicit iSlidingDockGadget(QWidget* parent = nullptr, iMainUI* owner = nullptr);
    ~iSlidingDockGadget() override;

    // Adds a tab for `dock` and shows the gadget. The dock becomes pinnable and pinned, with
    // self-hide off, hidden and floating in the main window's left dock area.
    void addDockWidget(iDockWidget* dock, const QString& title, const QString& toolTip, const QIcon& icon);

    QList<iDockWidget*> dockList() const { return m_docks; }
    // The dock of that tab; null for an index that names none.
    iDockWidget* dockAt(int index) const;
    iDockWidget* currentDock() const { return dockAt(m_curIndex); }
    int currentIndex() const { return m_curIndex; }
    bool isEmpty() const { return m_docks.isEmpty(); }
    iMainUI* owner() const;
    QTabBar* tabBar() const { return m_tabBar; }
    bool isAnimating() const { return m_animating; }
    // The auto-hide or animation timer, null when none runs.
    QTimer* timer() const { return m_timer; }

    static int activeFx();
    static void setActiveFx(int effects);
    static bool animEnabled();
    static void setAnimEnabled(bool enabled);

public Q_SLOTS:
    // Hides every pinned dock at once (unpinned docks stay as they are).
    void hideAll();
    // Hides the current dock, animated.
    void hideCurrent();
    // One tick of the running animation.
    void progressAnim();
    // Pinning a dock of the gadget slides it away; unpinning leaves it where it is.
    void pinnedStateChanged(iDockWidget* dock);
    // The close button of a dock of the gadget: the gadget hides it.
    void hideClicked(iDockWidget* dock);

Q_SIGNALS:
    void dockStateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showDock(int index, bool animate);
    void hideDock(int index, bool animate);
    void beginDockAnim(AnimType kind);
    void endDockAnim();
    void freeTimer();
    int getDockIndex(iDockWidget* dock) const;
    // Enters `dock` into the dock list at `index` (the index its new tab took), with the
    // gadget's event filter and the connections addDockWidget makes.
    void insertDockAt(int index, iDockWidget* dock);

private:
    // Whether the animation runs for a show or hide asked with `animate`.
    static bool animates(bool animate);
    // The remembered position of an unpinned dock, when the gadget hid it at a real place.
    static bool rememberedPos(iDockWidget* dock, QPoint& pos);
    void startGadgetTimer(int interval, void (iSlidingDockGadget::*slot)());
    // Moves the dock to `at`, the place the gadget asked for last.
    void placeDock(iDockWidget* dock, const QPoint& at);
    // After a show: at the first exposure of the dock's window, the dock is moved to the place
    // asked for once more when the program believes it elsewhere.
    void watchFirstExposure(iDockWidget* dock);
    // A dock deleted elsewhere leaves the gadget with its tab.
    void dockDestroyed(QObject* dock);

    AnimType m_animType = SlideIn;
    bool m_animating = false;
    int m_animX = 0;
    int m_animStep = 0;
    int m_curIndex = -1;
    QPoint m_placed;
    bool m_placing = false;
    QList<iDockWidget*> m_docks;
    QPointer<iMainUI> m_owner;
    QTabBar* m_tabBar = nullptr;
    QTimer* m_timer = nullptr;
};
