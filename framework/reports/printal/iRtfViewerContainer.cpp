#include "framework/reports/printal/iRtfViewerContainer.h"

#include "framework/reports/ter/TerControl.h"

#include <QResizeEvent>

iRtfViewerContainer::iRtfViewerContainer(QWidget* parent) : QWidget(parent) {}

void iRtfViewerContainer::setHwnd(iRtfHandle window) {
    m_window = window;
    if (!m_window)
        return;
    m_window->setParent(this);
    m_window->setGeometry(0, 0, width(), height());
    m_window->setVisible(isVisible());
}

void iRtfViewerContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_window)
        return;
    m_window->setGeometry(0, 0, event->size().width(), event->size().height());
    Q_EMIT resized();
}

void iRtfViewerContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_window)
        m_window->show();
}

void iRtfViewerContainer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_window)
        m_window->hide();
}
