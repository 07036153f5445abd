/*
 * Spreads menu buttons on a circle around the parent widget and takes them in again. setFlyMenu
 * attaches the menus; execute resets the progress, then lays out at once or starts the timer whose
 * ticks run animateMenu. A layout takes two calls in order: recalcButtonPos turns the progress
 * into radius and positions, then layoutButtons moves and shows the buttons. The shown flag set
 * there arms the application-wide event filter, and closeMenu clears it.
 */
#include "framework/gui/shell/iFlyMenu.h"

#include "framework/gui/shell/AmbrelLibrary.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

AMBREL_REGISTER(iFlyMenu)

namespace {
// Angle between neighbouring directions.
constexpr double kStep = 0.785398;
// The progress advanced by each animation tick.
constexpr double kProgressStep = 0.3;
// Taken off the rounding noise of the progress steps before the radius is truncated (three
// steps of 0.3 add up to slightly less than 0.9).
constexpr double kRadiusNoise = 1e-9;
} // namespace

iFlyMenu::iFlyMenu(QWidget* parent) : QObject(parent) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(30, 30, 30));
    palette.setColor(QPalette::ButtonText, QColor(244, 156, 28));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(244, 156, 28));
    for (auto& button : m_buttons) {
        button = new QPushButton(parent);
        // The flags make each button a window of its own, so move() and pos() work in global
        // coordinates, while the parent widget still owns it.
        button->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        button->setAttribute(Qt::WA_TranslucentBackground);
        // Showing a button must not take the activation from the window being worked in.
        button->setAttribute(Qt::WA_ShowWithoutActivating);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMouseTracking(true);
        button->setMinimumHeight(button->fontMetrics().height() + 16);
        button->setPalette(palette);
        button->hide();
    }
    if (recalcButtonPos())
        layoutButtons();
    // Laying out marks the menu as out, although no button shows (none has a menu yet).
    m_shown = false;
    qApp->installEventFilter(this);
}

iFlyMenu::~iFlyMenu() {
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_timer;
    // The parent widget may have deleted its buttons already; the QPointers are then null and
    // delete does nothing.
    for (auto& button : m_buttons)
        delete button.data();
}

QWidget* iFlyMenu::parentWidget() const {
    return qobject_cast<QWidget*>(parent());
}

QPushButton* iFlyMenu::getButton(int direction) const {
    return direction >= 0 && direction < DirectionCount ? m_buttons[std::size_t(direction)].data() : nullptr;
}

QPoint iFlyMenu::getButtonPos(int direction) const {
    return direction >= 0 && direction < DirectionCount ? m_positions[std::size_t(direction)] : QPoint();
}

void iFlyMenu::setFlyMenu(QMenu* menu, FlyDirection direction, const QIcon& icon) {
    QPushButton* button = getButton(int(direction));
    if (!button)
        return;
    button->setMenu(menu);
    if (!menu)
        return;
    button->setText(menu->title());
    button->setIcon(icon);
    button->hide();
    // Its final size, so that centring it on its position places it right.
    button->adjustSize();
    // Choosing a checkable action can emit both signals, and closeMenu then runs twice. Through
    // toggled, a check state changed by code closes the menu as well.
    for (QAction* action : menu->actions()) {
        connect(action, &QAction::toggled, this, &iFlyMenu::actionExecuted);
        connect(action, &QAction::triggered, this, &iFlyMenu::actionExecuted);
    }
}

bool iFlyMenu::recalcButtonPos() {
    QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QRect rect = parent->rect();
    m_centre = parent->mapToGlobal(rect.center());
    // With a shorter side of 600 the full radius is 200. After three steps the product falls just
    // below 180, and without the added term the truncation would give 179.
    m_radius = int(std::min(parent->width(), parent->height()) / 3.0 * m_progress + kRadiusNoise);
    m_area = QRect(QPoint(m_centre.x() - m_radius, m_centre.y() - m_radius),
                   QPoint(m_centre.x() + m_radius, m_centre.y() + m_radius));
    const double step = m_angleOffset + kStep;
    for (int i = 0; i < DirectionCount; ++i) {
        // Screen y grows downwards, so a positive cosine lies below the centre. At radius 180,
        // direction 1 is offset by (127, 127) and direction 2 by (180, 0); rounding absorbs the
        // error of the shortened angle constant.
        const long dx = std::lround(std::sin(i * step) * m_radius);
        const long dy = std::lround(std::cos(i * step) * m_radius);
        m_positions[std::size_t(i)] = QPoint(m_centre.x() + int(dx), m_centre.y() + int(dy));
    }
    return true;
}

void iFlyMenu::layoutButtons() {
    for (int i = 0; i < DirectionCount; ++i) {
        QPushButton* button = m_buttons[std::size_t(i)];
        if (!button)
            continue;
        const QSize frame = button->frameSize();
        button->move(m_positions[std::size_t(i)] - QPoint(frame.width() / 2, frame.height() / 2));
    }
    // Shown only after all have moved, so that no button appears at its former place first.
    for (auto& button : m_buttons)
        if (button)
            button->setVisible(button->menu() != nullptr);
    m_shown = true;
}

void iFlyMenu::execute() {
    if (!parentWidget())
        return;
    if (!m_animated) {
        m_angleOffset = 0.0;
        m_progress = 1.0;
        recalcButtonPos();
        layoutButtons();
        return;
    }
    // The timer pointer doubles as the mark of a running animation; going on here would throw the
    // progress back to 0.
    if (m_timer)
        return; // an animation runs
    m_angleOffset = 0.0;
    m_progress = 0.0;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &iFlyMenu::animateMenu);
    m_timer->start(15);
}

void iFlyMenu::animateMenu() {
    if (!recalcButtonPos())
        return;
    layoutButtons();
    // Advanced after the layout, so the ticks lay out at 0, 0.3, 0.6 and 0.9; the next value, 1.2,
    // is cut to 1 and ends the timer without another layout.
    m_progress += kProgressStep;
    if (m_progress > 1.0) {
        m_progress = 1.0;
        if (m_timer) {
            m_timer->stop();
            // This may run from the timer's own timeout.
            m_timer->deleteLater();
            // A null pointer lets execute start the next animation.
            m_timer = nullptr;
        }
    }
}

// Computes no positions: the buttons reappear where the last layout put them.
void iFlyMenu::showButtons(bool show) {
    for (auto& button : m_buttons) {
        if (!button)
            continue;
        QMenu* menu = button->menu();
        button->setVisible(show && menu);
        if (menu && !show)
            menu->close();
    }
    m_shown = show;
    if (!show)
        if (QWidget* parent = parentWidget())
            parent->setFocus(Qt::OtherFocusReason);
}

void iFlyMenu::closeMenu() {
    for (auto& button : m_buttons) {
        if (!button)
            continue;
        button->hide();
        if (QMenu* menu = button->menu())
            menu->close();
    }
    m_shown = false;
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
}

void iFlyMenu::actionExecuted() {
    closeMenu();
}

bool iFlyMenu::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes through here; while the buttons are in, it goes on
    // untouched.
    if (!m_shown || !parentWidget())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        for (auto& button : m_buttons) {
            if (!button)
                continue;
            // Both sides are global coordinates. A press on a button goes through to it, so that
            // it can open its menu.
            if (QRect(button->pos(), button->size()).contains(global))
                return false;
            if (QMenu* menu = button->menu(); menu && menu->geometry().contains(global))
                return false;
        }
        closeMenu();
        // The press is consumed: it closes the menu without also acting on the widget under it.
        return true;
    }
    case QEvent::KeyPress:
        closeMenu();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
