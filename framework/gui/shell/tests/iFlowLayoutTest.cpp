// The flow layout: items placed like words in a paragraph, its height for a width, removal by
// index and its minimum size.

#include "framework/gui/shell/iFlowLayout.h"

#include <QSpacerItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A layout of fixed-size items (spacers keep the rectangle they are given).
std::unique_ptr<iFlowLayout> layoutOf(const std::vector<QSize>& sizes, int margin, int spacing) {
    // The layout gets a null parent, so no widget owns it and the returned unique_ptr can delete
    // it.
    auto layout = std::make_unique<iFlowLayout>(nullptr, margin, spacing);
    for (const QSize& size : sizes)
        layout->addItem(new QSpacerItem(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
    return layout;
}

TEST(iFlowLayout, PlacesItemsLeftToRightAndWrapsAtTheRightEdge) {
    struct Row {
        const char* what;
        int width;
        std::vector<QSize> sizes;
        std::vector<QPoint> expected;
        int height;
    };
    // With spacing 5 the second item spans x 45 to 85. In the first row a third would start at 90
    // and end at 130, so it goes to y 20 + 5 = 25 and the height is 25 + 20 = 45. In the two edge
    // rows that same end of 85 is compared with 85 (width 86, stays) and with 84 (width 85,
    // wraps).
    const Row rows[] = {
        {"two on the first line, the third wraps",
         100,
         {{40, 20}, {40, 20}, {40, 20}},
         {{0, 0}, {45, 0}, {0, 25}},
         45},
        // The right edge is the rectangle's last pixel column (width - 1); an item wraps once its
        // end passes it.
        {"an item with one pixel to spare stays", 86, {{40, 20}, {40, 20}}, {{0, 0}, {45, 0}}, 20},
        {"an item reaching the edge wraps", 85, {{40, 20}, {40, 20}}, {{0, 0}, {0, 25}}, 45},
        {"the tallest item sets the line height",
         100,
         {{40, 10}, {40, 30}, {40, 20}},
         {{0, 0}, {45, 0}, {0, 35}},
         55},
        {"a first item wider than the rectangle stays on the first line",
         100,
         {{150, 20}, {40, 20}},
         {{0, 0}, {0, 25}},
         45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto layout = layoutOf(row.sizes, 0, 5);
        // This has to come before setGeometry(): the next check relies on the items still having
        // their initial null rectangle.
        EXPECT_EQ(layout->heightForWidth(row.width), row.height);
        // Measuring moves nothing.
        EXPECT_EQ(layout->itemAt(0)->geometry(), QRect());
        layout->setGeometry(QRect(0, 0, row.width, row.height));
        // The loop indexes expected and sizes by the layout's count, so a mismatch must stop the
        // test here.
        ASSERT_EQ(layout->count(), int(row.expected.size()));
        for (int i = 0; i < layout->count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(layout->itemAt(i)->geometry(),
                      QRect(row.expected[std::size_t(i)], row.sizes[std::size_t(i)]));
        }
    }
}

TEST(iFlowLayout, PlacesFromTheRectanglesCorner) {
    auto layout = layoutOf({{40, 20}, {40, 20}, {40, 20}}, 0, 5);
    // The second item starts at 10 + 40 + 5 = 55. The third would end at 140, past the right edge
    // at 109, so it returns to x 10 at y 30 + 20 + 5 = 55.
    layout->setGeometry(QRect(10, 30, 100, 50));
    EXPECT_EQ(layout->itemAt(1)->geometry().topLeft(), QPoint(55, 30));
    EXPECT_EQ(layout->itemAt(2)->geometry().topLeft(), QPoint(10, 55));
}

TEST(iFlowLayout, TakeAtOutsideTheListReturnsNullAndChangesNothing) {
    auto layout = layoutOf({{40, 20}, {40, 20}, {40, 20}}, 0, 5);
    QLayoutItem* first = layout->itemAt(0);
    EXPECT_EQ(layout->takeAt(5), nullptr);
    EXPECT_EQ(layout->takeAt(-1), nullptr);
    EXPECT_EQ(layout->itemAt(3), nullptr);
    EXPECT_EQ(layout->count(), 3);
    // A successful takeAt() passes ownership to the caller, hence the unique_ptr. Comparing with
    // the pointer saved earlier also shows that the failed calls did not reorder the list.
    std::unique_ptr<QLayoutItem> taken(layout->takeAt(0));
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(layout->count(), 2);
}

TEST(iFlowLayout, MinimumSizeHoldsEveryItemPlusTwiceTheMargin) {
    auto layout = layoutOf({{40, 20}, {70, 10}, {30, 35}}, 7, 5);
    // Width and height are maxima taken separately: 70 comes from the second item, 35 from the
    // third, and the margin of 7 counts on both sides. The spacing of 5 plays no part.
    EXPECT_EQ(layout->minimumSize(), QSize(70 + 14, 35 + 14));
    EXPECT_EQ(layout->sizeHint(), layout->minimumSize());
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->expandingDirections(), Qt::Orientations());
}

} // namespace
