#pragma once
// A layout that places its items from left to right in insertion order and starts a new line
// whenever the next item would pass the right edge, like words in a paragraph. A line always
// holds at least one item, so an item wider than the layout stays on its line. Items keep their
// size hints; the height the items need depends on the width (heightForWidth).
//
// The layout owns its items and deletes them with itself. The contents margins enlarge the
// minimum size; the items are placed from the top-left corner of the rectangle the layout is
// given.

#include "ambrel_export.h"

#include <QLayout>
#include <QList>

class AMBREL_EXPORT iFlowLayout : public QLayout {
public:
    explicit iFlowLayout(int spacing = -1);
    iFlowLayout(QWidget* parent, int margin = -1, int spacing = -1);
    ~iFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    // Null for an index outside the list.
    QLayoutItem* itemAt(int index) const override;
    // Removes the item and hands it to the caller; null (and nothing removed) for an index
    // outside the list.
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    // The height the items take in a rectangle of width w; moves nothing.
    int heightForWidth(int w) const override;
    // The largest minimum size of the items, enlarged by the contents margins.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (or only measures them with heightOnly) and returns the height
    // used from the rectangle's top.
    int doLayout(const QRect& rect, bool heightOnly) const;

    QList<QLayoutItem*> m_items;
};
