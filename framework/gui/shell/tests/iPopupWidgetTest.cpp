// The popup: placement inside the screen, closing by an outside click and by Escape, and its
// content. Each test deletes its popups: they watch every event of the application.

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The available area leaves out task bars and similar, which is why it is used and not the full
// screen size.
QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A popup of a known size with a content widget.
std::unique_ptr<iPopupWidget> makePopup(QWidget** content = nullptr) {
    // The fixed content size makes the popup wide and tall enough to cross the edges in the
    // placement test. The content is passed to the popup, so a pointer taken through the parameter
    // is good as long as the popup lives and keeps it.
    auto popup = std::make_unique<iPopupWidget>();
    popup->setTitle("Risultati");
    auto* list = new QLabel("contenuto");
    list->setFixedSize(180, 120);
    popup->setWidget(list);
    if (content)
        *content = list;
    return popup;
}

} // namespace

TEST(iPopupWidget, StaysTwoPixelsInsideTheAvailableWidthAndHeight) {
    const QRect screen = available();
    // On a narrower screen the popup could be pushed against the left edge too, and the expected
    // positions would not hold.
    ASSERT_GT(screen.width(), 400);
    struct Row {
        QPoint at;
        bool movesLeft, movesUp;
    };
    // One row for each combination of the two directions, since they are corrected independently.
    // On a screen 1000 wide, a popup 200 wide asked at x 970 would end at 1170; it moves to x 798,
    // so that it ends at 998.
    const Row rows[] = {
        {QPoint(screen.width() - 30, screen.height() - 20), true, true},
        {QPoint(screen.width() - 30, 10), true, false},
        {QPoint(10, screen.height() - 5), false, true},
        {QPoint(20, 30), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x() << "," << row.at.y());
        auto popup = makePopup();
        popup->exec(row.at);
        ASSERT_TRUE(popup->isVisible());
        // The size is read after exec(), when the layout has been applied.
        const QSize size = popup->size();
        // Where no move is expected, the popup has to stand exactly at the point asked.
        EXPECT_EQ(popup->x() + size.width(), row.movesLeft ? screen.width() - 2 : row.at.x() + size.width());
        EXPECT_EQ(popup->y() + size.height(), row.movesUp ? screen.height() - 2 : row.at.y() + size.height());
    }
    // Shown again after being moved out, it comes back inside as well.
    auto popup = makePopup();
    popup->exec(QPoint(20, 20));
    popup->hide();
    // Moved while hidden, so the correction has to happen on show() and not just in exec().
    popup->move(screen.width() + 50, 40);
    popup->show();
    EXPECT_EQ(popup->x() + popup->width(), screen.width() - 2);
}

TEST(iPopupWidget, AClickOutsideClosesItUnlessItIsNotCloseable) {
    for (bool closeable : {true, false}) {
        SCOPED_TRACE(closeable);
        QWidget* content = nullptr;
        auto popup = makePopup(&content);
        // Clicking it checks that "inside" covers descendants at any depth, not just direct
        // children.
        auto* inner = new QPushButton("dentro", content); // a grandchild of the popup
        popup->setCloseable(closeable);
        // A separate window of the same application, so that its events pass through the popup's
        // application-wide watch.
        QWidget other;
        other.setGeometry(available().width() / 2, 300, 150, 100);
        other.show();
        popup->exec(QPoint(10, 10));
        QSignalSpy closed(popup.get(), &iPopupWidget::closed);

        QTest::mousePress(content, Qt::LeftButton);
        QTest::mouseRelease(content, Qt::LeftButton);
        QTest::mouseClick(inner, Qt::LeftButton);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(closed.count(), 0);

        // A press without a release is enough to close the popup.
        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(popup->isVisible(), !closeable);
        EXPECT_EQ(closed.count(), closeable ? 1 : 0);

        // Escape closes a popup on screen either way.
        popup->show();
        // In the closeable case the press outside has already given one signal.
        closed.clear();
        // The key goes to another window and still closes the popup, which does not need the
        // focus.
        QTest::keyClick(&other, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(closed.count(), 1);

        // A hidden popup ignores Escape: it reports closed() no more.
        QTest::keyClick(&other, Qt::Key_Escape);
        // Sent to the popup's own content too, so the check on visibility has to hold for both
        // receivers.
        QTest::keyClick(content, Qt::Key_Escape);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST(iPopupWidget, BothCloseButtonsCloseIt) {
    auto popup = makePopup();
    popup->exec(QPoint(40, 40));
    QSignalSpy closed(popup.get(), &iPopupWidget::closed);
    QPushButton* chiudi = buttonWithText<QPushButton>(popup.get(), "Chiudi");
    ASSERT_NE(chiudi, nullptr);
    QTest::mouseClick(chiudi, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(closed.count(), 1);

    // The same popup can be shown again after it was closed, and the spy goes on counting: one
    // signal so far, two after the cross.
    popup->exec(QPoint(40, 40));
    QPushButton* cross = nullptr;
    // The cross carries no text, which is what tells it from "Chiudi".
    for (QPushButton* button : popup->findChildren<QPushButton*>())
        if (button->text().isEmpty())
            cross = button;
    ASSERT_NE(cross, nullptr);
    EXPECT_LE(cross->maximumWidth(), 16);
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(closed.count(), 2);

    popup->setCloseButtonVisible(false);
    EXPECT_FALSE(popup->getCloseButtonVisible());
    popup->setCloseButtonVisible(true);
    EXPECT_TRUE(popup->getCloseButtonVisible());
    EXPECT_EQ(popup->getTitle(), "Risultati");
    EXPECT_EQ(popup->windowFlags(), Qt::WindowFlags(0x2080B));
}

TEST(iPopupWidget, ANewContentReplacesAndDeletesTheOldOne) {
    iPopupWidget popup;
    popup.setTitle("Colori");
    // The QPointers show which content has been deleted without touching freed memory.
    QPointer<QLabel> a = new QLabel("primo");
    popup.setWidget(a);
    QPointer<QLabel> b = new QLabel("secondo contenuto");
    b->setMinimumSize(220, 60);
    popup.setWidget(b);
    // No event loop has run since the replacement, so the old content is deleted at once and not
    // later.
    EXPECT_TRUE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // Without a test for the same pointer, the replacement would delete the very widget it was
    // given.
    popup.setWidget(b); // the same content again changes nothing
    ASSERT_FALSE(b.isNull());

    QLayout* layout = popup.layout();
    // The new content takes the middle place, between the title row and the group with the button;
    // appending it would put it below the button.
    ASSERT_EQ(layout->count(), 3);
    EXPECT_NE(layout->itemAt(0)->layout(), nullptr); // the title row
    EXPECT_EQ(layout->itemAt(1)->widget(), b.data());
    auto* group = qobject_cast<QGroupBox*>(layout->itemAt(2)->widget());
    ASSERT_NE(group, nullptr);
    EXPECT_NE(buttonWithText<QPushButton>(group, "Chiudi"), nullptr);

    popup.exec(QPoint(50, 50));
    EXPECT_TRUE(b->isVisible());
    // Geometry is read after exec(), because the layout places its items when the popup is shown.
    const QRect title = layout->itemAt(0)->geometry();
    EXPECT_GE(b->geometry().top(), title.bottom());
    EXPECT_LE(b->geometry().bottom(), group->geometry().top());
    saveScreenshot(popup, "iPopupWidget");
}
