/*
 * Lays out the compact rows of the status bar: a row puts its title label first and then items or
 * other widgets in the order they are appended. Items and other widgets take their height limit
 * from a font height plus the same constant, so both kinds line up.
 */
#include "framework/mainui/QStatusIndicator.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

QStatusIndicatorItem::QStatusIndicatorItem(QAction* action, bool shortText, bool fixedWidth)
    : m_action(action), m_shortText(shortText) {
    setDefaultAction(action);
    const int size = itemSize();
    setMaximumHeight(size);
    if (fixedWidth)
        setMaximumWidth(size);
    setIconSize(QSize(size, size));
}

int QStatusIndicatorItem::itemSize() const {
    return fontMetrics().height() + Extra;
}

void QStatusIndicatorItem::setCheckedAsync(bool checked) {
    // The blocker restores the earlier blocking state when the function returns, so signals a
    // caller had already blocked stay blocked.
    const QSignalBlocker blocker(this);
    setChecked(checked);
}

QStatusIndicator::QStatusIndicator(const QString& title) {
    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    setLayout(m_layout);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_title = new QLabel(QString("%1: ").arg(title));
    m_layout->addWidget(m_title);
    if (title.isEmpty())
        m_title->hide();
}

QStatusIndicatorItem* QStatusIndicator::addAction(QAction* action, bool shortText, bool fixedWidth) {
    auto* item = new QStatusIndicatorItem(action, shortText, fixedWidth);
    m_layout->addWidget(item);
    return item;
}

void QStatusIndicator::addWidget(QWidget* widget, bool fixedWidth) {
    // Measured with the row's font, not the widget's own: a 16 pixel font gives a limit of 18.
    const int size = fontMetrics().height() + QStatusIndicatorItem::Extra;
    widget->setMaximumHeight(size);
    if (fixedWidth)
        widget->setMaximumWidth(size);
    m_layout->addWidget(widget);
}
