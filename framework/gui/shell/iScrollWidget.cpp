/*
 * Wraps one content widget in a frameless scroll area and turns left-button drags on it into
 * scrolling. setWidget installs this object as the content's event filter; eventFilter then
 * starts, follows and ends the drag, with its state in m_dragging and m_lastPosition. Scrolling
 * goes through the bars' slider positions, so it also works under a policy that hides the bars.
 */
#include "framework/gui/shell/iScrollWidget.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

iScrollBar::iScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QSize iScrollBar::sizeHint() const {
    // 10 pixels across the bar's direction: a horizontal bar of 1 pixel would not show.
    return orientation() == Qt::Vertical ? QSize(10, 1) : QSize(1, 10);
}

iScrollWidget::iScrollWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of both bars, so they are made without a parent.
    m_area->setHorizontalScrollBar(new iScrollBar(Qt::Horizontal));
    m_area->setVerticalScrollBar(new iScrollBar(Qt::Vertical));
    layout->addWidget(m_area);
}

void iScrollWidget::setWidget(QWidget* w) {
    if (QWidget* old = m_area->widget())
        old->removeEventFilter(this);
    m_area->setWidget(w);
    if (!w)
        return;
    w->installEventFilter(this);
    w->setMouseTracking(true);
    // QScrollArea does not itself show a widget added while the area is already visible.
    w->show();
}

QWidget* iScrollWidget::widget() const {
    return m_area->widget();
}

void iScrollWidget::setWidgetResizable(bool resizable) {
    m_area->setWidgetResizable(resizable);
}

void iScrollWidget::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy) {
    m_area->setHorizontalScrollBarPolicy(policy);
}

void iScrollWidget::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy) {
    m_area->setVerticalScrollBarPolicy(policy);
}

QScrollBar* iScrollWidget::horizontalScrollBar() const {
    return m_area->horizontalScrollBar();
}

QScrollBar* iScrollWidget::verticalScrollBar() const {
    return m_area->verticalScrollBar();
}

void iScrollWidget::stopDragging() {
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

bool iScrollWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_area->widget())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // Global coordinates: the content moves under the pointer as it scrolls, so a position
            // relative to it would shift with each step.
            m_lastPosition = mouse->globalPos();
            setCursor(Qt::ClosedHandCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        stopDragging();
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint position = static_cast<QMouseEvent*>(event)->globalPos();
            if (m_horizontalDragging) {
                QScrollBar* bar = horizontalScrollBar();
                // The slider moves against the pointer, so the content follows it: at slider 100,
                // a move from x 300 to x 280 gives 100 + 300 - 280 = 120. Qt keeps the result
                // within the bar's range.
                bar->setSliderPosition(bar->sliderPosition() + m_lastPosition.x() - position.x());
            }
            if (m_verticalDragging) {
                QScrollBar* bar = verticalScrollBar();
                bar->setSliderPosition(bar->sliderPosition() + m_lastPosition.y() - position.y());
            }
            m_lastPosition = position;
        }
        break;
    default:
        break;
    }
    // Not consumed, so the content still gets its own mouse events.
    return false;
}
