/*
 * Builds the compact title bar of a dock and keeps its three buttons in step with the dock's
 * state. Clicks travel from the buttons to the dock's slots; the dock stores the pin flag and
 * calls back into the bar, which reads pinnable, pinned and feature flags afresh and keeps no copy
 * of them. The bar finds its dock through its parent, so it works only as a direct child of an
 * iDockWidget. A dock built by the parent-only constructor has no such bar, and the bar-related
 * calls then pass over it.
 */
#include "framework/gui/shell/iDockWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionDockWidget>
#include <QStylePainter>
#include <QToolButton>

AMBREL_REGISTER(iDockWidget)

namespace {
constexpr int buttonSide = 16;

// The button starts hidden, so nothing shows until updateButtons has read the dock's flags.
// Without a focus policy, a click leaves the keyboard focus where it was.
QToolButton* makeButton(QWidget* parent, const QIcon& icon, const QString& toolTip) {
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMaximumSize(buttonSide, buttonSide);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->hide();
    return button;
}
} // namespace

// ---- iDockWidgetTitleBar ---------------------------------------------------------------------

iDockWidgetTitleBar::iDockWidgetTitleBar(QWidget* dockWidget) : QWidget(dockWidget) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_pin = makeButton(this, QIcon(":/images/pin.png"), tr("Nascondi Automaticamente"));
    m_pin->setCheckable(true);
    m_float = makeButton(this, style()->standardIcon(QStyle::SP_TitleBarNormalButton), tr("Floating"));
    m_close = makeButton(this, style()->standardIcon(QStyle::SP_TitleBarCloseButton), tr("Chiudi"));
    layout->addWidget(m_pin);
    layout->addWidget(m_float);
    layout->addWidget(m_close);

    // The cast in dock() already succeeds here, because the dock creates the bar in its own
    // constructor body, when it is an iDockWidget to Qt. With another parent the buttons stay
    // unconnected and hidden.
    if (iDockWidget* owner = dock()) {
        connect(m_pin, &QToolButton::toggled, owner, &iDockWidget::setPinned);
        connect(m_close, &QToolButton::clicked, owner, &iDockWidget::closeDock);
        // The float button switches the dock between floating and docked.
        connect(m_float, &QToolButton::clicked, owner, [owner] { owner->setFloating(!owner->isFloating()); });
    }
}

iDockWidget* iDockWidgetTitleBar::dock() const {
    return qobject_cast<iDockWidget*>(parentWidget());
}

void iDockWidgetTitleBar::updateButtons() {
    iDockWidget* owner = dock();
    if (!owner)
        return;
    m_pin->setVisible(owner->pinnable());
    {
        // The pin follows the dock; its toggled signal would set the dock again.
        const QSignalBlocker block(m_pin);
        m_pin->setChecked(owner->isPinned());
    }
    m_float->setVisible(owner->features().testFlag(QDockWidget::DockWidgetFloatable));
    m_close->setVisible(owner->features().testFlag(QDockWidget::DockWidgetClosable));
}

// Hiding the bar reduces its hint to zero, so the dock's layout keeps no strip for it. Otherwise,
// with a style margin of 2, the side is 2 * 2 + 16 = 20 pixels.
QSize iDockWidgetTitleBar::minimumSizeHint() const {
    const iDockWidget* owner = dock();
    if (owner && !owner->isTitleBarVisible())
        return QSize(0, 0);
    const int side =
        2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, this) + buttonSide;
    return QSize(side, side);
}

QSize iDockWidgetTitleBar::sizeHint() const {
    return minimumSizeHint();
}

void iDockWidgetTitleBar::mousePressEvent(QMouseEvent* event) {
    event->ignore();
}

void iDockWidgetTitleBar::paintEvent(QPaintEvent*) {
    iDockWidget* owner = dock();
    if (!owner)
        return;
    QStylePainter painter(this);
    QStyleOptionDockWidget option;
    option.initFrom(owner);
    int buttons = 0;
    // Each shown button takes 16 pixels off the right of the title: three buttons on a bar 200
    // wide leave 152 for the text. isVisibleTo asks about the button's own state, whether or not
    // the bar is on screen.
    for (const QToolButton* button : {m_pin, m_float, m_close})
        buttons += button->isVisibleTo(this) ? 1 : 0;
    option.rect = rect().adjusted(0, 0, -buttonSide * buttons, 0);
    option.title = owner->windowTitle();
    option.closable = owner->features().testFlag(QDockWidget::DockWidgetClosable);
    option.movable = owner->features().testFlag(QDockWidget::DockWidgetMovable);
    option.floatable = owner->features().testFlag(QDockWidget::DockWidgetFloatable);
    painter.drawControl(QStyle::CE_DockWidgetTitle, option);
}

// ---- iDockWidget -----------------------------------------------------------------------------

iDockWidget::iDockWidget(const QString& title, QWidget* widget, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags) {
    setObjectName(title);
    setWindowTitle(objectName());
    if (widget)
        setWidget(widget);
    setTitleBarWidget(new iDockWidgetTitleBar(this));
    connect(this, &QDockWidget::featuresChanged, this, &iDockWidget::updateTitleButtons);
    updateTitleButtons();
    Q_EMIT pinnedStateChanged(this);
}

iDockWidget::iDockWidget(QWidget* parent) : QDockWidget(parent) {}

iDockWidgetTitleBar* iDockWidget::customTitleBar() const {
    return qobject_cast<iDockWidgetTitleBar*>(titleBarWidget());
}

void iDockWidget::updateTitleButtons() {
    if (iDockWidgetTitleBar* bar = customTitleBar())
        bar->updateButtons();
}

void iDockWidget::showTitleBar(bool visible) {
    // Set before updateGeometry, since the size hints read this flag.
    m_titleBarVisible = visible;
    if (iDockWidgetTitleBar* bar = customTitleBar()) {
        bar->setVisible(visible);
        bar->updateGeometry();
    }
}

// Emits even when the flag is unchanged. A click on the pin arrives here through toggled and does
// not come round again, as updateButtons sets the pin with its signals blocked.
void iDockWidget::setPinned(bool pinned) {
    m_pinned = pinned;
    updateTitleButtons();
    Q_EMIT pinnedStateChanged(this);
}

void iDockWidget::closeDock() {
    updateTitleButtons();
    if (m_allowSelfHide)
        hide();
    else
        Q_EMIT hideClicked(this);
}
