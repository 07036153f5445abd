#include "framework/gui/shell/iPopupWidget.h"

#include <algorithm>

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

iPopupWidget::iPopupWidget(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowShadeButtonHint) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);

    auto* titleRow = new QHBoxLayout;
    m_title = new QLabel(this);
    titleRow->addWidget(m_title);
    m_closeButton = new QPushButton(this);
    m_closeButton->setMaximumSize(16, 16);
    m_closeButton->setIcon(style()->standardPixmap(QStyle::SP_TitleBarCloseButton));
    titleRow->addWidget(m_closeButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addLayout(titleRow);

    m_closeGroup = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(m_closeGroup);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    auto* chiudi = new QPushButton(lingwe::tr8("Chiudi"), m_closeGroup);
    groupLayout->addWidget(chiudi, 0, Qt::AlignRight);
    m_layout->addWidget(m_closeGroup, 0, Qt::AlignVCenter);

    connect(m_closeButton, &QPushButton::clicked, this, &iPopupWidget::closeWidget);
    connect(chiudi, &QPushButton::clicked, this, &iPopupWidget::closeWidget);

    qApp->installEventFilter(this);
}

iPopupWidget::~iPopupWidget() {
    qApp->removeEventFilter(this);
}

void iPopupWidget::setWidget(QWidget* w) {
    if (m_layout->count() == 3) {
        QLayoutItem* item = m_layout->itemAt(1);
        if (item->widget() == w)
            return;
        item = m_layout->takeAt(1);
        delete item->widget();
        delete item;
    }
    if (w)
        m_layout->insertWidget(1, w);
}

void iPopupWidget::exec(const QPoint& pos) {
    move(pos);
    show();
    keepOnScreen();
}

void iPopupWidget::setTitle(const QString& title) {
    m_title->setText(title);
}

QString iPopupWidget::getTitle() const {
    return m_title->text();
}

void iPopupWidget::setCloseButtonVisible(bool visible) {
    m_closeGroup->setVisible(visible);
}

bool iPopupWidget::getCloseButtonVisible() const {
    return !m_closeGroup->isHidden();
}

void iPopupWidget::closeWidget() {
    Q_EMIT closed();
    close();
}

void iPopupWidget::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    keepOnScreen();
    m_placed = pos();
    m_placing = true;
}

void iPopupWidget::keepOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QPoint position = pos();
    const QSize extent = size();
    // The width and height of the available area, not its right and bottom edges.
    if (position.x() + extent.width() >= available.width())
        position.rx() -= position.x() + extent.width() - available.width() + 2;
    if (position.y() + extent.height() >= available.height())
        position.ry() -= position.y() + extent.height() - available.height() + 2;
    // A popup larger than the screen keeps its top-left corner (its title row and close button)
    // on the screen.
    position.setX(std::max(position.x(), available.left()));
    position.setY(std::max(position.y(), available.top()));
    if (position != pos())
        move(position);
}

bool iPopupWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Expose:
        // The first exposure after a show: the window manager has framed and mapped the popup
        // where it was asked to stand, but the position the windowing system reported on the
        // way may be the frame's before it was placed (the popup's own corner, (0,0) or
        // so). Asked for once more, the position is the one on screen again, in the popup's
        // coordinates and in the window manager's answer alike, so that what opens from the
        // popup's widgets (a combo box's list) opens at them.
        if (m_placing && watched == windowHandle() && windowHandle()->isExposed()) {
            m_placing = false;
            if (pos() != m_placed)
                move(m_placed);
        }
        break;
    case QEvent::KeyPress:
        // Only a popup on screen reacts: a hidden one that closed long ago must not report
        // closed() again.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isVisible())
            closeWidget();
        break;
    case QEvent::MouseButtonPress: {
        if (!m_closeable || watched == this || !watched->isWidgetType())
            break;
        for (QObject* up = watched->parent(); up; up = up->parent())
            if (up == this)
                return false; // inside the content
        // A press in another popup on screen (a chooser opened over this one) is no press
        // outside: this popup stays open under it.
        if (auto* window = qobject_cast<iPopupWidget*>(static_cast<QWidget*>(watched)->window()))
            if (window != this && window->isVisible())
                break;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        if (isVisible() && !QRect(pos(), size()).contains(global))
            closeWidget();
        break;
    }
    default:
        break;
    }
    return false;
}
