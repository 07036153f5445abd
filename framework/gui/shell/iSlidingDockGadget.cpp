/*
 * Keeps a tab for each dock in a vertical tool bar and slides the dock, a floating window, in and
 * out beside it. Tabs and m_docks run in parallel: index i means the same dock in both, and
 * m_curIndex is the dock that the animation and the delayed hide work on. A tab click goes through
 * eventFilter to showDock or hideCurrent; an animated move then runs from beginDockAnim over the
 * ticks of progressAnim to endDockAnim. One timer serves both the animation and the delayed hide,
 * so starting either cancels the other.
 */
#include "framework/gui/shell/iSlidingDockGadget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iMainUI.h"

#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

AMBREL_REGISTER(iSlidingDockGadget)

const char* const iSlidingDockGadget::OrigPosProperty = "_dockorigpos";
// A mark kept in the position property of a dock that was hidden while pinned: there is no place
// to go back to. rememberedPos recognises it by its x alone.
const QPoint iSlidingDockGadget::PinnedPos(-99999, -99999);

namespace {
// Both effects and animation on at load time.
int s_activeFx = 3;
bool s_animEnabled = true;

// The effects form a bit mask: 3 is 1 | 2, fade and slide together, and 0 makes animates() false,
// so docks then show and hide at once.
constexpr int FadeFx = 1;
constexpr int SlideFx = 2;
constexpr int AutoHideMs = 2000;
constexpr int TickMs = 10;
constexpr int MinDockWidth = 220;
} // namespace

int iSlidingDockGadget::activeFx() {
    return s_activeFx;
}
// One setting for all gadgets. progressAnim reads it at each tick, so a change also reaches an
// animation that is already running.
void iSlidingDockGadget::setActiveFx(int effects) {
    s_activeFx = effects;
}
bool iSlidingDockGadget::animEnabled() {
    return s_animEnabled;
}
void iSlidingDockGadget::setAnimEnabled(bool enabled) {
    s_animEnabled = enabled;
}

iSlidingDockGadget::iSlidingDockGadget(QWidget* parent, iMainUI* owner) : QToolBar(parent), m_owner(owner) {
    m_tabBar = new QTabBar(this);
    m_tabBar->setMouseTracking(true);
    m_tabBar->setShape(QTabBar::RoundedWest);
    m_tabBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabBar->installEventFilter(this);
    addWidget(m_tabBar);
    setAllowedAreas(Qt::AllToolBarAreas);
    setOrientation(Qt::Vertical);
    setMovable(false);
    // Without docks there is nothing to offer; addDockWidget shows the bar again.
    hide();
}

iSlidingDockGadget::~iSlidingDockGadget() {
    freeTimer();
    for (iDockWidget* dock : m_docks) {
        // The docks are not deleted here and may live on. Cutting both ties now also keeps a late
        // destroyed signal from calling dockDestroyed when m_docks is already gone.
        dock->removeEventFilter(this);
        disconnect(dock, nullptr, this, nullptr);
    }
}

void iSlidingDockGadget::addDockWidget(iDockWidget* dock, const QString& title, const QString& toolTip,
                                       const QIcon& icon) {
    if (!dock || m_docks.contains(dock))
        return;
    show();
    dock->setPinnable(true);
    // Done before insertDockAt makes the connections, so this first change does not reach the
    // gadget's own pinnedStateChanged, which would show and slide out a dock that has no tab yet.
    dock->setPinned(true); // updates the buttons and emits pinnedStateChanged
    dock->setAllowSelfHide(false);
    dock->hide();
    QMainWindow* window = iMainUI::mainWindow();
    if (!window)
        window = qobject_cast<QMainWindow*>(parentWidget());
    if (window)
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(true);
    // Hidden once more, so that the dock starts out of sight whatever docking and floating did to
    // its visibility.
    dock->hide();
    dock->setIcon(icon);
    dock->setToolTip(toolTip);
    const int tab = m_tabBar->addTab(icon, title);
    m_tabBar->setTabToolTip(tab, toolTip);
    // addTab appends and returns the index of the new tab; the dock goes to the same index to keep
    // both lists in step.
    insertDockAt(tab, dock);
}

void iSlidingDockGadget::insertDockAt(int index, iDockWidget* dock) {
    if (!dock || m_docks.contains(dock))
        return;
    // An index outside the list is moved to the nearest end: with 3 docks, 7 becomes 3 and the
    // dock is appended.
    index = qBound(0, index, int(m_docks.size()));
    m_docks.insert(index, dock);
    // The current dock moves up when one is inserted at or before it: current 2 with an insertion
    // at 1 becomes 3. A current index of -1 stays, as index is never below 0 here.
    if (m_curIndex >= index)
        ++m_curIndex;
    // The tool bar measured its tab bar before this tab: let it measure again.
    m_tabBar->updateGeometry();
    if (layout())
        layout()->invalidate();
    updateGeometry();
    dock->setFocusPolicy(Qt::StrongFocus);
    dock->installEventFilter(this);
    connect(dock, &iDockWidget::pinnedStateChanged, this, &iSlidingDockGadget::pinnedStateChanged);
    connect(dock, &iDockWidget::hideClicked, this, &iSlidingDockGadget::hideClicked);
    connect(dock, &QObject::destroyed, this, &iSlidingDockGadget::dockDestroyed);
}

// The signal comes from the QObject destructor, when the dock part no longer exists, so the
// pointer is only compared and no dock method is called.
void iSlidingDockGadget::dockDestroyed(QObject* dock) {
    for (int i = 0; i < m_docks.size(); ++i) {
        if (static_cast<QObject*>(m_docks[i]) != dock)
            continue;
        if (i == m_curIndex) {
            freeTimer();
            m_animating = false;
            m_curIndex = -1;
        } else if (i < m_curIndex) {
            // A dock before the current one has gone: with the current index at 3 and dock 1
            // destroyed, the same current dock is now at 2.
            --m_curIndex;
        }
        m_docks.removeAt(i);
        m_tabBar->removeTab(i);
        return;
    }
}

iMainUI* iSlidingDockGadget::owner() const {
    return m_owner;
}

// Gives null for an index outside the list, so callers can pass on the -1 of a failed search or of
// no current dock untested.
iDockWidget* iSlidingDockGadget::dockAt(int index) const {
    return index >= 0 && index < m_docks.size() ? m_docks[index] : nullptr;
}

int iSlidingDockGadget::getDockIndex(iDockWidget* dock) const {
    return dock ? int(m_docks.indexOf(dock)) : -1;
}

bool iSlidingDockGadget::animates(bool animate) {
    return animate && s_animEnabled && s_activeFx != 0;
}

// False, with pos untouched, when the gadget has not hidden the dock yet or last hid it while
// pinned.
bool iSlidingDockGadget::rememberedPos(iDockWidget* dock, QPoint& pos) {
    const QVariant value = dock->property(OrigPosProperty);
    if (!value.isValid() || value.toPoint().x() == PinnedPos.x())
        return false;
    pos = value.toPoint();
    return true;
}

void iSlidingDockGadget::freeTimer() {
    if (!m_timer)
        return;
    // The timer may be the one whose timeout is running: it goes once control is back.
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

// The timer repeats, as the animation needs. The delayed hide still happens once, because
// hideCurrent begins by freeing the timer.
void iSlidingDockGadget::startGadgetTimer(int interval, void (iSlidingDockGadget::*slot)()) {
    freeTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, slot);
    m_timer->start();
}

void iSlidingDockGadget::hideAll() {
    freeTimer();
    for (iDockWidget* dock : m_docks) {
        // Unpinned docks are left standing; only pinned ones give way to the dock shown next.
        if (!dock->isPinned())
            continue;
        dock->setProperty(OrigPosProperty, PinnedPos);
        dock->hide();
    }
}

void iSlidingDockGadget::hideCurrent() {
    freeTimer();
    if (currentDock())
        hideDock(m_curIndex, true);
}

void iSlidingDockGadget::hideDock(int index, bool animate) {
    iDockWidget* dock = dockAt(index);
    if (!dock)
        return;
    // The position has to be stored before the animation starts, since sliding out moves the dock
    // away from it.
    dock->setProperty(OrigPosProperty, dock->isPinned() ? PinnedPos : dock->pos());
    // progressAnim moves the current dock and no other, so a dock at another index is simply
    // hidden.
    if (animates(animate) && index == m_curIndex)
        beginDockAnim(SlideOut);
    else
        dock->hide();
}

void iSlidingDockGadget::showDock(int index, bool animate) {
    iDockWidget* dock = dockAt(index);
    if (!dock)
        return;
    // Two pinned docks would cover the same place beside the gadget, so the former one goes at
    // once, without animation.
    if (iDockWidget* current = currentDock(); current && current->isPinned())
        current->hide();
    freeTimer();
    m_animating = false;
    m_curIndex = index;

    // A floating dock is placed in screen coordinates, hence the mapping to global positions.
    const QPoint gadget = mapToGlobal(QPoint(0, 0));
    QWidget* central = m_owner ? m_owner->centralWidget() : nullptr;
    const QPoint top = central ? central->mapToGlobal(QPoint(0, 0)) : gadget;
    const int height = central ? central->height() : this->height();
    dock->setMinimumWidth(MinDockWidth);
    dock->setMinimumHeight(height);

    // An unpinned dock goes back where the gadget last hid it; any other beside the gadget, at
    // the top of the central widget. The slide ends where the immediate show puts it.
    QPoint remembered;
    const bool backToPlace = !dock->isPinned() && rememberedPos(dock, remembered);
    // For example, a gadget at x 100 that is 24 wide gives a target x of 124; a dock 220 wide
    // starts its slide at 100 - 220 = -120.
    const QPoint target = backToPlace ? remembered : QPoint(gadget.x() + width(), top.y());
    if (animates(animate)) {
        // Made transparent before show(), so the dock does not flash at full opacity at its
        // starting place.
        dock->setWindowOpacity(0.0);
        if (backToPlace)
            placeDock(dock, QPoint(remembered.x() - dock->width(), remembered.y()));
        else
            placeDock(dock, QPoint(gadget.x() - dock->width(), top.y()));
        dock->show();
        watchFirstExposure(dock);
        dock->setFocus(Qt::OtherFocusReason);
        beginDockAnim(SlideIn);
    } else {
        placeDock(dock, target);
        dock->show();
        watchFirstExposure(dock);
        dock->setFocus(Qt::OtherFocusReason);
    }
}

void iSlidingDockGadget::placeDock(iDockWidget* dock, const QPoint& at) {
    m_placed = at;
    dock->move(at);
}

// Called after show(), because a dock that was never shown has no native window before. Installing
// the filter again on a window that has it does not double it.
void iSlidingDockGadget::watchFirstExposure(iDockWidget* dock) {
    m_placing = true;
    if (QWindow* window = dock->windowHandle())
        window->installEventFilter(this);
}

void iSlidingDockGadget::beginDockAnim(AnimType kind) {
    freeTimer();
    iDockWidget* dock = currentDock();
    if (!dock)
        return;
    m_animType = kind;
    // The animation counts in its own x, so a position reported by the window system on the way
    // cannot disturb the steps.
    m_animX = dock->x();
    m_animating = true;
    // Integer division: a dock 220 wide moves 14 pixels a tick. From -120 to 124 are 244 pixels,
    // so the 18th tick passes the limit (252) and is cut back to it.
    m_animStep = dock->width() / 15;
    startGadgetTimer(TickMs, &iSlidingDockGadget::progressAnim);
}

void iSlidingDockGadget::progressAnim() {
    iDockWidget* dock = currentDock();
    if (!dock)
        return;
    qreal opacity = dock->windowOpacity();
    const QPoint gadget = mapToGlobal(QPoint(0, 0));
    const int effects = s_activeFx;

    if (m_animType == SlideOut) {
        // With both effects on, whichever finishes first ends the slide-out: full transparency
        // here, or the dock's left edge arriving one dock width left of the gadget below.
        if (effects & FadeFx) {
            if (opacity < 0.001) {
                endDockAnim();
                return;
            }
            dock->setWindowOpacity(opacity - 0.05);
        }
        if (!(effects & SlideFx))
            return;
        // These moves bypass placeDock, so m_placed keeps the place where the dock was last shown.
        m_animX -= m_animStep;
        if (m_animX > gadget.x() - dock->width())
            dock->move(m_animX, dock->y());
        else
            endDockAnim();
        return;
    }

    QPoint remembered;
    const bool backToPlace = !dock->isPinned() && rememberedPos(dock, remembered);
    // Must agree with the target in showDock. It is worked out anew at each tick, so a pinned dock
    // still arrives beside the gadget if the window moves meanwhile.
    const int limit = backToPlace ? remembered.x() : gadget.x() + width();
    bool complete = false;
    if (effects & SlideFx)
        m_animX += m_animStep;
    else
        m_animX = limit;
    // A step of 0 (a dock narrower than 15 pixels) would never arrive.
    if (m_animX >= limit || m_animStep <= 0) {
        m_animX = limit;
        complete = true;
    }
    // Without the fade the opacity counts as reached, so the arrival of the slide alone decides
    // the end.
    if (!(effects & FadeFx))
        opacity = 1.0;
    // Qt limits the opacity to 1.0, so the last step may go above it. The fade needs at least
    // twenty steps of 0.05 and can go on after the slide has arrived; both must be done before the
    // animation ends.
    dock->setWindowOpacity(opacity + 0.05);
    // The height the show asked for, not the one the window system may have reported on the
    // way (see watchFirstExposure).
    placeDock(dock, QPoint(m_animX, m_placed.y()));
    if (opacity >= 1.0 && complete)
        endDockAnim();
}

void iSlidingDockGadget::endDockAnim() {
    freeTimer();
    m_animating = false;
    if (iDockWidget* dock = currentDock()) {
        if (m_animType == SlideOut)
            dock->hide();
        // Restored after the hide, so the dock does not light up for a moment, and a later show
        // without animation finds it opaque.
        dock->setWindowOpacity(1.0);
    }
}

void iSlidingDockGadget::pinnedStateChanged(iDockWidget* dock) {
    freeTimer();
    if (dock && dock->isPinned()) {
        const int index = getDockIndex(dock);
        if (index >= 0) {
            // Set before showDock, so the current dock that it hides first is this one. The
            // immediate show moves the dock beside the gadget, and the slide-out then starts from
            // there.
            m_curIndex = index;
            showDock(index, false);
            hideDock(index, true);
        }
    }
    Q_EMIT dockStateChanged();
}

void iSlidingDockGadget::hideClicked(iDockWidget* dock) {
    const int index = getDockIndex(dock);
    if (index < 0)
        return;
    // hideDock animates only the current dock, so the clicked one becomes current first.
    m_curIndex = index;
    hideDock(index, true);
}

bool iSlidingDockGadget::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWindowType()) {
        // The first exposure of a dock's window after its show. A dock's native window is made
        // at its first show; the window manager frames and maps it where it was asked to stand,
        // but the position reported on the way may be the frame's before it was placed ((0,0)),
        // and Qt then believes the dock at the screen's corner: what opens from the dock's
        // buttons (the palette's "Nuovo" menu) opens there. Asked for once more, the position is
        // the one on screen again.
        auto* window = static_cast<QWindow*>(watched);
        iDockWidget* dock = currentDock();
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            if (m_placing && dock && dock->windowHandle() == window) {
                m_placing = false;
                // Only a top-level dock has its position in screen coordinates, as m_placed is;
                // for a docked one the comparison would mean nothing.
                if (dock->isWindow() && dock->pos() != m_placed)
                    dock->move(m_placed);
            }
        }
        return QToolBar::eventFilter(watched, event);
    }
    if (watched == m_tabBar) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Another button or a click beside the tabs gives -1, for which dockAt returns null,
            // so nothing happens.
            const int index = mouse->button() == Qt::LeftButton ? m_tabBar->tabAt(mouse->pos()) : -1;
            if (iDockWidget* dock = dockAt(index)) {
                m_tabBar->setCurrentIndex(index);
                m_curIndex = index;
                if (!dock->isVisible()) {
                    // m_curIndex already names the clicked dock, so showDock can no longer find
                    // the former one; hideAll takes care of it when it is pinned.
                    hideAll();
                    showDock(index, true);
                } else {
                    hideCurrent();
                }
            }
        }
        return QToolBar::eventFilter(watched, event);
    }
    // Moving and focusing a dock during an animation can send it these same events. Handling them
    // would stop the shared timer or start the delayed hide in its place, leaving the slide
    // halfway.
    if (m_animating || !watched->inherits("iDockWidget"))
        return QToolBar::eventFilter(watched, event);
    auto* dock = static_cast<iDockWidget*>(watched);
    const int index = getDockIndex(dock);
    if (index < 0 || !dock->isVisible() || !dock->isPinned())
        return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Leave:
        // The dock goes 2000 ms after the mouse has left it, unless the mouse enters again in time
        // and the Enter case frees the timer.
        startGadgetTimer(AutoHideMs, &iSlidingDockGadget::hideCurrent);
        break;
    case QEvent::Enter:
        freeTimer();
        break;
    case QEvent::FocusOut:
        // Focus may have gone to a child inside the dock, so it stays while the cursor is over it.
        // The cursor is mapped into the dock because rect() is in its own coordinates.
        if (!dock->rect().contains(dock->mapFromGlobal(QCursor::pos())))
            hideDock(index, false);
        break;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}
