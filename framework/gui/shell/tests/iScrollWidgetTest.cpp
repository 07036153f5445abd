// The drag-to-scroll container: the content follows the mouse along the allowed directions, and
// a release or the pointer leaving the content ends the drag.

#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <memory>

namespace {

// A large content with a grid drawn on it.
class Grid : public QWidget {
protected:
    // Lines every 40 pixels give an 800 by 600 content 20 verticals, x 0 to 760, and 15
    // horizontals, y 0 to 560. With both bars at 100 the view begins between two lines, and the
    // label near the top-left corner is scrolled out of sight.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(250, 250, 240));
        painter.setPen(QColor(120, 140, 200));
        for (int x = 0; x < width(); x += 40)
            painter.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 40)
            painter.drawLine(0, y, width(), y);
        painter.drawText(10, 25, "Gruppo 1");
    }
};

// Sends a mouse event to the content at a global position.
void send(QWidget* content, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The local position is worked out at the moment of sending, so it follows the scrolling: a
    // global point that was local x 150 becomes local x 180 once the horizontal bar has gone up by
    // 30.
    QMouseEvent event(type, QPointF(content->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    // Delivery is synchronous, so the bars and the cursor can be read right after the call.
    QApplication::sendEvent(content, &event);
}

// A content much larger than its 200 by 150 view, with both bars at 100, leaves room to scroll
// either way; the values expected below, from 75 to 130, never meet an end of the range.
struct Fixture {
    Fixture() {
        scroll = std::make_unique<iScrollWidget>();
        content = new Grid;
        content->resize(800, 600);
        scroll->setWidget(content);
        scroll->resize(200, 150);
        // Shown before the bars are set: a scroll bar clamps its value to its range, so 100 holds
        // only once the layout has given the bars a range that reaches it.
        scroll->show();
        scroll->horizontalScrollBar()->setValue(100);
        scroll->verticalScrollBar()->setValue(100);
    }
    std::unique_ptr<iScrollWidget> scroll;
    // Not deleted by the fixture: setWidget hands the content over to the scroll widget.
    QWidget* content;
};

} // namespace

TEST(iScrollWidget, TheContentFollowsTheMouseAlongTheAllowedDirections) {
    struct Row {
        bool horizontal, vertical;
        QPoint drag;       // pointer movement
        int dx, dy;        // expected change of the bars
    };
    // The bars move against the pointer, as the content is pulled along: 30 to the left raises the
    // horizontal bar from 100 to 130, 25 to the right lowers it to 75. A direction that is not
    // allowed expects 0 whatever the pointer does.
    const Row rows[] = {
        {true, true, QPoint(-30, 0), 30, 0},    {true, true, QPoint(-30, -20), 30, 20},
        {false, true, QPoint(-30, -20), 0, 20}, {true, false, QPoint(25, -20), -25, 0},
        {false, false, QPoint(-30, -20), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.horizontal << row.vertical << " " << row.drag.x() << "," << row.drag.y());
        // A new fixture for each row puts the bars back at 100 and leaves no drag state behind.
        Fixture f;
        f.scroll->setAllowHorizontalDragging(row.horizontal);
        f.scroll->setAllowVerticalDragging(row.vertical);
        QScrollBar* h = f.scroll->horizontalScrollBar();
        QScrollBar* v = f.scroll->verticalScrollBar();
        // Taken after the fixture has scrolled: local (150, 150) then lies 50 pixels inside the
        // view on both axes.
        const QPoint start = f.content->mapToGlobal(QPoint(150, 150));
        send(f.content, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(f.scroll->cursor().shape(), Qt::ClosedHandCursor);
        // In two steps, as the mouse reports it.
        send(f.content, QEvent::MouseMove, start + row.drag / 2, Qt::NoButton, Qt::LeftButton);
        // This offset is the whole drag measured from the start, not from the half-way point. A
        // drag of 25 is halved to a rounded 13 and the second step brings the other 12, so the
        // total still has to be 25.
        send(f.content, QEvent::MouseMove, start + row.drag, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(h->value(), 100 + row.dx);
        EXPECT_EQ(v->value(), 100 + row.dy);
        // On a release the button that went up is named as the cause but is no longer among the
        // buttons held.
        send(f.content, QEvent::MouseButtonRelease, start + row.drag, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(f.scroll->cursor().shape(), Qt::ArrowCursor);
        // After the release a move does nothing.
        send(f.content, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        // The move went back to the start point, so a drag still alive would have returned the
        // bars to 100.
        EXPECT_EQ(h->value(), 100 + row.dx);
        EXPECT_EQ(v->value(), 100 + row.dy);
    }
}

TEST(iScrollWidget, LeavingTheContentEndsTheDrag) {
    Fixture f;
    QScrollBar* h = f.scroll->horizontalScrollBar();
    const QPoint start = f.content->mapToGlobal(QPoint(150, 150));
    send(f.content, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(f.content, QEvent::MouseMove, start - QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h->value(), 110);
    // The button goes up outside the content: only the leave event reaches it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.content, &leave);
    EXPECT_EQ(f.scroll->cursor().shape(), Qt::ArrowCursor);
    send(f.content, QEvent::MouseMove, start - QPoint(40, 0), Qt::NoButton, Qt::NoButton);
    // A drag still alive would give 140 here, 40 pixels left of the start.
    EXPECT_EQ(h->value(), 110);
    // A right-button press does not start a drag.
    send(f.content, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    send(f.content, QEvent::MouseMove, start - QPoint(40, 0), Qt::NoButton, Qt::RightButton);
    // A drag begun by the right button would have added 40 and given 150.
    EXPECT_EQ(h->value(), 110);
}

TEST(iScrollWidget, TheBarsAreThinAndTheContentIsShown) {
    Fixture f;
    EXPECT_EQ(f.scroll->widget(), f.content);
    // Qt leaves tracking off by default and the fixture does not set it, so the scroll widget has
    // switched it on.
    EXPECT_TRUE(f.content->hasMouseTracking());
    EXPECT_TRUE(f.content->isVisible());
    auto* h = qobject_cast<iScrollBar*>(f.scroll->horizontalScrollBar());
    auto* v = qobject_cast<iScrollBar*>(f.scroll->verticalScrollBar());
    ASSERT_TRUE(h && v);
    // Only the thickness of 10 matters in the hint; the length of 1 is a minimum that the layout
    // stretches.
    EXPECT_EQ(v->sizeHint(), QSize(10, 1));
    EXPECT_EQ(h->sizeHint(), QSize(1, 10));
    EXPECT_EQ(v->width(), 10);
    EXPECT_EQ(h->height(), 10);
    f.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QApplication::processEvents();
    EXPECT_FALSE(h->isVisible());
    // The content is wider than the view, so this policy brings the bar back for the screenshot.
    f.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QApplication::processEvents();
    saveScreenshot(*f.scroll, "iScrollWidget");
}
