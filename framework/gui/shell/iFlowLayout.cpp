/*
 * Breaks a list of items into lines with one routine, doLayout, that both measures and places. Qt
 * asks heightForWidth what a width would need and calls setGeometry with the real rectangle; both
 * take the same walk through the list, so the measured height matches the placed lines for an
 * equal width.
 */
#include "framework/gui/shell/iFlowLayout.h"

#include <algorithm>

iFlowLayout::iFlowLayout(int spacing) {
    setSpacing(spacing);
}

iFlowLayout::iFlowLayout(QWidget* parent, int margin, int spacing) : QLayout(parent) {
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

iFlowLayout::~iFlowLayout() {
    // Deleting the layout item of a widget leaves the widget itself alone; that belongs to its
    // parent.
    qDeleteAll(m_items);
    m_items.clear();
}

void iFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int iFlowLayout::count() const {
    return m_items.size();
}

QLayoutItem* iFlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* iFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations iFlowLayout::expandingDirections() const {
    return {};
}

bool iFlowLayout::hasHeightForWidth() const {
    return true;
}

int iFlowLayout::heightForWidth(int w) const {
    return doLayout(QRect(0, 0, w, 0), true);
}

QSize iFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize iFlowLayout::sizeHint() const {
    return minimumSize();
}

void iFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int iFlowLayout::doLayout(const QRect& rect, bool heightOnly) const {
    const int s = spacing();
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        // nextX includes the spacing after the item, hence the test on nextX - s. In a width of
        // 100 with spacing 5, items of 40 by 20 start at 0 and 45; the third would end at 130, so
        // it moves to x 0, y 25, and the returned height is 45.
        int nextX = x + hint.width() + s;
        // A new line, unless this item is the first of its line.
        if (nextX - s > rect.right() && lineHeight > 0) {
            x = rect.x();
            y += lineHeight + s;
            nextX = x + hint.width() + s;
            lineHeight = 0;
        }
        if (!heightOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}
