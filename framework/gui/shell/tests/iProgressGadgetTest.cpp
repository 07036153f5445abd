// The progress gadget: its rich information text, refreshing every n-th report, cancelling with
// and without permission, the cursors it pushes and pops, and keeping input away while a progress
// runs. Each test deletes its gadget: it watches every event of the application.

#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The gadget's children, which remain its property; the pointers are good as long as the gadget
// lives.
struct Parts {
    QLabel* label;
    QProgressBar* bar;
    QPushButton* button;
};

// The children are found by type, which works while the gadget has one of each. A missing child
// gives null, and the first test asserts that there is none.
Parts partsOf(iProgressGadget& gadget) {
    return {gadget.findChild<QLabel*>(), gadget.findChild<QProgressBar*>(), gadget.findChild<QPushButton*>()};
}

// The shape of the top override cursor, or -1 when none is set.
int topCursor() {
    // Qt keeps override cursors on a stack and reports the top one, so a begin or end that is not
    // balanced shows up here.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

// The event is delivered directly, so the gadget sees the pointer enter or leave its button
// without a real move.
void hover(QWidget* widget, QEvent::Type type) {
    QHoverEvent event(type, QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(widget, &event);
}

// Counts the input events a widget receives.
class InputCounter : public QWidget {
public:
    // A press and a release count separately, so one complete click adds 2 to mouse.
    int keys = 0, mouse = 0;

protected:
    // Counting at event() catches what reaches the widget before it is handed to a handler; input
    // consumed by an application filter does not get this far.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            ++keys;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick)
            ++mouse;
        return QWidget::event(e);
    }
};

} // namespace

TEST(iProgressGadget, TheInformationTextIsOrangeFollowedByAColon) {
    iProgressGadget gadget;
    const Parts parts = partsOf(gadget);
    // The other tests use these pointers without checking them.
    ASSERT_TRUE(parts.label && parts.bar && parts.button);
    EXPECT_EQ(parts.button->text(), "Annulla");
    EXPECT_GE(parts.label->minimumWidth(), 100);
    gadget.setInfoText("Calcolo");
    EXPECT_EQ(parts.label->text(), ""); // shown at the next refresh
    gadget.begin();
    // A value of 0 refreshes the display, which brings out the text set before begin().
    gadget.setValue(0);
    EXPECT_EQ(parts.label->text(), "<font color = \"#F49C1C\">Calcolo: </font>");
    gadget.end();
}

TEST(iProgressGadget, TheDisplayChangesEveryIntervalThReport) {
    // With and without cancelling (which also processes events at each report).
    for (bool allowCancel : {false, true}) {
        SCOPED_TRACE(allowCancel);
        iProgressGadget gadget;
        gadget.setAllowCancel(allowCancel);
        const Parts parts = partsOf(gadget);
        gadget.setRange(0, 20);
        gadget.begin();
        // Set after begin() and before the first report, so the whole count runs with 5.
        gadget.setRefreshInterval(5);
        gadget.setInfoText("0");
        // Gives a known start: 0 is shown, and the count towards the interval begins here.
        gadget.setValue(0);
        EXPECT_EQ(parts.label->text(), "<font color = \"#F49C1C\">0: </font>");
        std::vector<int> shown;
        for (int value = 1; value <= 10; ++value) {
            // The text is set before the value, so the report that refreshes the bar finds the new
            // text ready for the label.
            gadget.setInfoText(QString::number(value));
            gadget.setValue(value);
            const bool barShows = parts.bar->value() == value;
            // The surrounding signs make the match exact: a bare "1" would also be found in the
            // colour code and in "10".
            const bool labelShows = parts.label->text().contains(QString(">%1:").arg(value));
            // Bar and label must change at the same report; a text ahead of its bar would describe
            // another step.
            EXPECT_EQ(barShows, labelShows) << value;
            if (barShows)
                shown.push_back(value);
        }
        // Ten reports at an interval of 5 refresh at the fifth and the tenth; the eight between
        // leave bar and label as they were.
        EXPECT_EQ(shown, (std::vector<int>{5, 10}));
        // A value of 0 is always shown.
        gadget.setValue(0);
        EXPECT_EQ(parts.bar->value(), 0);
        gadget.end();
        // Outside a progress a value is ignored.
        gadget.setValue(7);
        EXPECT_EQ(parts.bar->value(), 0);
    }
}

TEST(iProgressGadget, EscapeWithCancellingAllowedEndsTheProgressAndPopsOnlyItsOwnCursors) {
    // Lies at the bottom of the cursor stack, so that popping one cursor too many would be seen.
    QApplication::setOverrideCursor(Qt::CrossCursor); // someone else's
    {
        iProgressGadget gadget;
        gadget.setAllowCancel(true);
        const Parts parts = partsOf(gadget);
        QSignalSpy canceled(&gadget, &iProgressGadget::sigCanceled);
        QSignalSpy ended(&gadget, &iProgressGadget::endProgress);
        QSignalSpy begun(&gadget, &iProgressGadget::beginProgress);
        QWidget other;

        EXPECT_TRUE(gadget.canceled()); // before any progress
        gadget.begin();
        EXPECT_EQ(begun.count(), 1);
        // begin() clears the canceled state, which is true before the first progress; otherwise a
        // loop that polls it would stop at once.
        EXPECT_FALSE(gadget.canceled());
        EXPECT_TRUE(gadget.progressing());
        EXPECT_EQ(topCursor(), Qt::WaitCursor);
        hover(parts.button, QEvent::HoverEnter);
        // The stack is now cross, wait, busy, the last two pushed by the gadget.
        EXPECT_EQ(topCursor(), Qt::BusyCursor);

        // The key is sent to another widget: the gadget catches it through its watch on the
        // application.
        QTest::keyClick(&other, Qt::Key_Escape);
        EXPECT_FALSE(gadget.progressing());
        EXPECT_TRUE(gadget.canceled());
        EXPECT_EQ(canceled.count(), 1);
        // An allowed cancel also ends the progress, so both signals come, and with two cursors
        // popped the cross is on top again.
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(topCursor(), Qt::CrossCursor);
        // The button stays disabled with its changed text until the next begin() restores both.
        EXPECT_FALSE(parts.button->isEnabled());
        EXPECT_EQ(parts.button->text(), "Annullato...");

        // Leaving the button afterwards, and an end() after the cancel, pop nothing more.
        hover(parts.button, QEvent::HoverLeave);
        gadget.end();
        // The late end() finds no progress running and emits nothing.
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(topCursor(), Qt::CrossCursor);

        // Without the pointer over the button only the wait cursor goes.
        gadget.begin();
        EXPECT_TRUE(parts.button->isEnabled());
        EXPECT_EQ(parts.button->text(), "Annulla");
        QTest::keyClick(&other, Qt::Key_Escape);
        EXPECT_EQ(canceled.count(), 2);
        EXPECT_EQ(ended.count(), 2);
        // Here one cursor had been pushed. Popping two, as in the first round, would take away the
        // cross as well.
        EXPECT_EQ(topCursor(), Qt::CrossCursor);
    }
    // The gadget is already destroyed at the end of the inner block, so this removes the test's
    // own cursor and -1 shows that nothing else was left.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(topCursor(), -1);
}

TEST(iProgressGadget, ACancelNotAllowedOnlyMarksTheProgress) {
    QApplication::setOverrideCursor(Qt::CrossCursor);
    {
        // setAllowCancel() is not called: by default a cancel is not allowed.
        iProgressGadget gadget;
        const Parts parts = partsOf(gadget);
        QSignalSpy canceled(&gadget, &iProgressGadget::sigCanceled);
        QSignalSpy ended(&gadget, &iProgressGadget::endProgress);
        QWidget other;
        gadget.begin();
        QTest::keyClick(&other, Qt::Key_Escape);
        // The request is recorded though the progress runs on, so the working code can ask for it
        // and decide by itself.
        EXPECT_TRUE(gadget.canceled());
        EXPECT_TRUE(gadget.progressing());
        EXPECT_EQ(canceled.count(), 0);
        EXPECT_EQ(ended.count(), 0);
        // Disabled after the first request, although the progress continues.
        EXPECT_FALSE(parts.button->isEnabled());
        EXPECT_EQ(topCursor(), Qt::WaitCursor);
        gadget.setValue(3); // the progress goes on
        EXPECT_EQ(parts.bar->value(), 3);

        gadget.end();
        EXPECT_EQ(ended.count(), 1);
        // The mark outlives end(), so a caller can still learn afterwards that a cancel was asked
        // for.
        EXPECT_TRUE(gadget.canceled());
        // Here end() gives the button back its state and text, since the cancel did not finish the
        // progress.
        EXPECT_TRUE(parts.button->isEnabled());
        EXPECT_EQ(parts.button->text(), "Annulla");
        EXPECT_EQ(topCursor(), Qt::CrossCursor);
    }
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(topCursor(), -1);
}

TEST(iProgressGadget, TheButtonCancelsWhenReleased) {
    iProgressGadget gadget;
    gadget.setAllowCancel(true);
    const Parts parts = partsOf(gadget);
    QSignalSpy canceled(&gadget, &iProgressGadget::sigCanceled);
    gadget.begin();
    // The click gets through although a progress is running: the gadget's own button is exempt
    // from the block on input.
    QTest::mouseClick(parts.button, Qt::LeftButton);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(gadget.progressing());
    EXPECT_EQ(topCursor(), -1);
}

TEST(iProgressGadget, TwoEndsEmitEndProgressOnce) {
    iProgressGadget gadget;
    QSignalSpy ended(&gadget, &iProgressGadget::endProgress);
    // Outside a progress, end() has no effect and emits nothing.
    gadget.end(); // outside a progress
    gadget.begin();
    gadget.begin(); // a second begin pushes no second wait cursor
    gadget.end();
    gadget.end();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(gadget.progressing());
    EXPECT_FALSE(gadget.canceled());
    // One end() was enough to leave no cursor, so the second begin() had pushed none.
    EXPECT_EQ(topCursor(), -1);
}

TEST(iProgressGadget, WhileAProgressRunsKeysAreConsumedAndPostedInputIsDropped) {
    // The run without a progress is the control: it shows that the same input arrives when nothing
    // blocks it.
    for (bool running : {true, false}) {
        SCOPED_TRACE(running);
        auto gadget = std::make_unique<iProgressGadget>();
        QLineEdit field;
        InputCounter other;
        if (running)
            gadget->begin();

        // These keys are sent directly, not posted, so they test the consuming of events as they
        // pass.
        QTest::keyClicks(&field, "ab");
        EXPECT_EQ(field.text(), running ? "" : "ab");

        // Input already posted to another widget, then any event of that widget passes.
        QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        // Posted events wait in the queue, which owns them, until processEvents() or until they
        // are removed.
        QCoreApplication::postEvent(&other, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&other, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(1, 1),
                                                            QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                                                            Qt::NoModifier));
        QEvent poke(QEvent::User);
        // This harmless event gives the gadget the occasion to drop the key and mouse input still
        // queued for the same widget.
        QApplication::sendEvent(&other, &poke);
        QCoreApplication::processEvents();
        // With no progress, the one key press and the two mouse events (press and release) arrive.
        EXPECT_EQ(other.keys, running ? 0 : 1);
        EXPECT_EQ(other.mouse, running ? 0 : 2);

        gadget->end();
        // The gadget is deleted here, so the last key also checks that its watch on the
        // application ends with it.
        gadget.reset();
        QTest::keyClicks(&field, "c");
        // The field holds "" or "ab" from before, according to the run, so only the ending is
        // compared.
        EXPECT_TRUE(field.text().endsWith("c"));
    }
}

TEST(iProgressGadget, TheCompactRowKeepsToOneLineOfText) {
    QWidget window;
    // The last argument asks for the compact row. The window is the parent and deletes the gadget.
    auto* gadget = new iProgressGadget(&window, nullptr, {}, true);
    gadget->setGeometry(0, 0, 560, 30);
    const Parts parts = partsOf(*gadget);
    const QFontMetrics metrics(gadget->font());
    // The width follows the font: room for three times these 21 letters, whatever the font size.
    EXPECT_EQ(parts.label->minimumWidth(), 3 * metrics.horizontalAdvance("ABCDEFGHILMNOPQRSTUVZ"));
    // Bar and button are limited to one text line plus 6 pixels: a font height of 15 allows 21.
    EXPECT_EQ(parts.bar->maximumHeight(), metrics.height() + 6);
    EXPECT_EQ(parts.button->maximumHeight(), metrics.height() + 6);
    EXPECT_EQ(gadget->getOwner(), nullptr);

    // The extra 260 pixels leave room for the bar and the button beside the label at its minimum
    // width.
    window.resize(parts.label->minimumWidth() + 260, 40);
    window.show();
    // No layout holds the gadget, so it has to be fitted to the window by hand.
    gadget->setGeometry(window.rect());
    gadget->setRange(0, 10);
    gadget->setInfoText("Verifica armature");
    gadget->begin();
    gadget->setValue(4);
    saveScreenshot(window, "iProgressGadget");
    // Ends the progress before the window is destroyed, which takes the wait cursor off the stack.
    gadget->end();
}
