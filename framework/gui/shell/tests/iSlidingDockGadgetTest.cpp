// Docks with the compact title bar, and the sliding dock gadget: tab clicks, auto-hide, the
// fade and slide animation, pinning and the close button.

#include "framework/gui/shell/tests/MainWindowTest.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

// ---- the title bar -----------------------------------------------------------------------------

TEST(DockTitleBar, ButtonsFollowTheFeaturesAndThePinnableFlag) {
    // The first three members are what the dock is given; the last four are the button states
    // expected from it: pin shown, pin checked, float shown, close shown.
    struct Case {
        bool pinnable, pinned;
        QDockWidget::DockWidgetFeatures features;
        bool pin, checked, floating, close;
    };
    // In the second row the dock is pinnable, not pinned and only closable, so the pin button
    // shows unchecked, the float button is gone and the close button stays. In the last row
    // nothing shows, yet the pin button is checked: it follows the pinned state even while it is
    // hidden.
    const Case cases[] = {
        {false, false, QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable, false, false, true,
         true},
        {true, false, QDockWidget::DockWidgetClosable, true, false, false, true},
        {true, true, QDockWidget::DockWidgetFloatable, true, true, true, false},
        {false, true, QDockWidget::NoDockWidgetFeatures, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Packs the row into one number for the failure message, with the two flags in the low
        // bits. For the third row Qt's floatable flag is 4, so the trace reads 4 * 4 + 2 + 1 = 19.
        SCOPED_TRACE(int(c.features) * 4 + c.pinnable * 2 + c.pinned);
        iDockWidget dock("Pannello", nullptr);
        // Connected before the setters so that no emission is missed. One signal is expected in
        // each row, whether it pins or unpins the new dock.
        QSignalSpy pinned(&dock, &iDockWidget::pinnedStateChanged);
        dock.setFeatures(c.features);
        dock.setPinnable(c.pinnable);
        dock.setPinned(c.pinned);
        EXPECT_EQ(pinned.count(), 1); // the pin button following does not set the dock again
        iDockWidgetTitleBar* bar = dock.customTitleBar();
        ASSERT_NE(bar, nullptr);
        // The dock is never shown here, so isVisible() would be false for all the buttons.
        // isVisibleTo(bar) tells whether a button would appear once its bar does.
        EXPECT_EQ(bar->pinButton()->isVisibleTo(bar), c.pin);
        EXPECT_EQ(bar->pinButton()->isChecked(), c.checked);
        EXPECT_EQ(bar->floatButton()->isVisibleTo(bar), c.floating);
        EXPECT_EQ(bar->closeButton()->isVisibleTo(bar), c.close);
    }
}

TEST(DockTitleBar, TheCloseButtonHidesOrOnlyAsks) {
    // With self-hiding allowed the click hides the dock and emits nothing. Without it the dock
    // stays visible and only hideClicked goes out, leaving the hiding to whoever listens.
    for (bool selfHide : {true, false}) {
        SCOPED_TRACE(selfHide);
        iDockWidget dock("Pannello", new QLabel("contenuto"));
        EXPECT_EQ(dock.objectName(), "Pannello");
        EXPECT_EQ(dock.windowTitle(), "Pannello");
        dock.setAllowSelfHide(selfHide);
        dock.show();
        // The dock has to be on screen first, or the check for a hidden dock after the click would
        // pass without the click doing anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
        QSignalSpy asked(&dock, &iDockWidget::hideClicked);
        QToolButton* close = dock.customTitleBar()->closeButton();
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_EQ(dock.isVisible(), !selfHide);
        EXPECT_EQ(asked.count(), selfHide ? 0 : 1);
    }
}

TEST(DockTitleBar, TheFloatButtonSwitchesFloatingAndTheTitleBarCanBeHidden) {
    QMainWindow window;
    window.setCentralWidget(new QLabel("centro"));
    // The main window becomes the dock's parent in addDockWidget and deletes it, so the test
    // allocates it with new and does not free it.
    auto* dock = new iDockWidget("Pannello", new QLabel("contenuto"));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* floatButton = dock->customTitleBar()->floatButton();
    QTest::mouseClick(floatButton, Qt::LeftButton);
    EXPECT_TRUE(dock->isFloating());
    QTest::mouseClick(floatButton, Qt::LeftButton);
    EXPECT_FALSE(dock->isFloating());

    // QDockWidget takes the room for a custom title bar from the bar's size hints. Hiding the bar
    // is therefore not enough: the hint must also fall to 0 by 0.
    EXPECT_GT(dock->customTitleBar()->minimumSizeHint().height(), 16);
    dock->showTitleBar(false);
    EXPECT_EQ(dock->customTitleBar()->minimumSizeHint(), QSize(0, 0));
    EXPECT_TRUE(dock->customTitleBar()->isHidden());
    // Qt's own title bar for the plain constructor.
    iDockWidget plain;
    EXPECT_EQ(plain.customTitleBar(), nullptr);
    // A dock starts unpinnable and free to hide itself; the sliding gadget reverses both when a
    // dock is added to it.
    EXPECT_FALSE(plain.pinnable());
    EXPECT_TRUE(plain.allowSelfHide());
}

// ---- the sliding dock gadget -------------------------------------------------------------------

namespace {
// One mode with two docks, "Uno" and "Due", in its left-hand gadget, and the window shown. Each
// test starts with both docks hidden and opens them by clicking tabs.
class SlidingDockTest : public MainWindowFixture {
protected:
    SlidingDockTest() {
        mode = addModes({"a"})[0];
        gadget = mode->slidingDockGadget();
        for (const char* title : {"Uno", "Due"}) {
            auto* dock = new iDockWidget(title, new QLabel(title));
            // The width of 300 gives the slide a whole step: 300 / 15 = 20 pixels per tick. The
            // height of 100 does not last, since showing the dock stretches it to the central
            // widget.
            dock->resize(300, 100);
            mode->addSlidingDockWidget(Qt::LeftDockWidgetArea, dock, title, QString("Pannello ") + title,
                                       QIcon());
            docks.push_back(dock);
        }
        showWindow();
        window->setCurrentUI(0);
        // Delivers the pending show and layout events before a test reads positions from the
        // gadget and the central widget.
        QApplication::processEvents();
    }

    // A real click is needed. Setting a QTabBar to the index it already has emits no change, while
    // the tests click the current tab again to hide its dock.
    void clickTab(int index) {
        QTabBar* tabs = gadget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    QPoint gadgetPos() const { return gadget->mapToGlobal(QPoint(0, 0)); }
    // Beside the gadget, at the top of the central widget.
    QPoint besideGadget() const {
        // The x is one past the gadget's last column, so a dock placed there touches the gadget
        // without covering it: a gadget at x 100 and 30 wide gives 130.
        return QPoint(gadgetPos().x() + gadget->width(), mode->central->mapToGlobal(QPoint(0, 0)).y());
    }
    // Runs the animation tick by tick (its own timer stopped); returns the ticks taken.
    int runAnimation(std::vector<int>* xs = nullptr, std::vector<double>* opacities = nullptr) {
        int ticks = 0;
        // The bound ends the loop if the animation never finishes; a test then fails on its later
        // checks instead of hanging.
        while (gadget->isAnimating() && ticks < 500) {
            // Looked up again on each pass because the gadget drops its timer, and timer() becomes
            // null, when the animation is over.
            if (gadget->timer())
                gadget->timer()->stop();
            gadget->progressAnim();
            ++ticks;
            // Recorded after the tick, so the first entry is already one step from the start. This
            // also needs currentDock() to be set still after the last tick of a hide.
            if (xs)
                xs->push_back(gadget->currentDock()->x());
            if (opacities)
                opacities->push_back(gadget->currentDock()->windowOpacity());
        }
        return ticks;
    }

    TestMode* mode = nullptr;
    iSlidingDockGadget* gadget = nullptr;
    // In tab order, so docks[0] belongs to tab 0. The fixture does not delete them.
    std::vector<iDockWidget*> docks;
};
} // namespace

TEST_F(SlidingDockTest, AddedDocksArePinnedHiddenFloatingAndTabbed) {
    EXPECT_TRUE(shown(gadget));
    ASSERT_EQ(gadget->tabBar()->count(), 2);
    EXPECT_EQ(gadget->tabBar()->tabText(1), "Due");
    EXPECT_EQ(gadget->tabBar()->tabToolTip(1), "Pannello Due");
    EXPECT_EQ(gadget->tabBar()->shape(), QTabBar::RoundedWest);
    EXPECT_EQ(window->toolBarArea(gadget), Qt::LeftToolBarArea);
    for (iDockWidget* dock : docks) {
        EXPECT_TRUE(dock->pinnable());
        EXPECT_TRUE(dock->isPinned());
        EXPECT_FALSE(dock->allowSelfHide());
        EXPECT_TRUE(dock->isFloating());
        EXPECT_FALSE(dock->isVisible());
        EXPECT_TRUE(dock->customTitleBar()->pinButton()->isChecked());
    }
    // An index past the tabs gives null. QTabBar makes its first tab current by itself, but that
    // opens nothing, so there is no current dock before a click.
    EXPECT_EQ(gadget->dockAt(5), nullptr);
    EXPECT_EQ(gadget->currentDock(), nullptr);
}

TEST_F(SlidingDockTest, WithoutAnimationATabClickShowsTheDockBesideTheGadgetAndHidesItAgain) {
    // The switch is static: it acts on all gadgets and keeps its value until it is set again.
    iSlidingDockGadget::setAnimEnabled(false);
    clickTab(0);
    iDockWidget* dock = docks[0];
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(gadget->currentDock(), dock);
    EXPECT_EQ(dock->pos(), besideGadget());
    // 220 is the least width the gadget gives a dock; this one is 300 wide and already meets it.
    EXPECT_EQ(dock->minimumWidth(), 220);
    EXPECT_GE(dock->width(), 220);
    EXPECT_EQ(dock->height(), mode->central->height());
    EXPECT_EQ(gadget->timer(), nullptr);

    clickTab(0);
    EXPECT_FALSE(dock->isVisible());
    // A pinned dock stores the marker PinnedPos instead of its coordinates, which is why the next
    // click puts it beside the gadget again.
    EXPECT_EQ(dock->property(iSlidingDockGadget::OrigPosProperty).toPoint(), iSlidingDockGadget::PinnedPos);

    // With the first dock open, a click on the other tab swaps them: one dock hides and the other
    // takes the same place.
    clickTab(0);
    clickTab(1);
    EXPECT_FALSE(docks[0]->isVisible());
    EXPECT_TRUE(docks[1]->isVisible());
    EXPECT_EQ(docks[1]->pos(), besideGadget());
    EXPECT_EQ(gadget->tabBar()->currentIndex(), 1);
}

TEST_F(SlidingDockTest, LeavingAPinnedDockHidesItAfterTwoSecondsUnlessTheMouseComesBack) {
    iSlidingDockGadget::setAnimEnabled(false);
    clickTab(0);
    iDockWidget* dock = docks[0];
    ASSERT_TRUE(dock->isVisible());

    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the timer can be checked on the next line, wherever the real
    // cursor is.
    QApplication::sendEvent(dock, &leave);
    ASSERT_NE(gadget->timer(), nullptr);
    EXPECT_EQ(gadget->timer()->interval(), 2000);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(dock, &enter);
    EXPECT_EQ(gadget->timer(), nullptr);
    // Longer than the 2000 ms interval, so a timer that was not really cancelled would have hidden
    // the dock by now.
    QTest::qWait(2300);
    EXPECT_TRUE(dock->isVisible());

    QApplication::sendEvent(dock, &leave);
    // 1500 ms is still inside the interval, so the dock must be visible. The wait that follows has
    // a wide limit because only the hiding matters, not its exact moment.
    QTest::qWait(1500);
    EXPECT_TRUE(dock->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dock->isVisible(); }, 10000)) << "waited in vain for: !dock->isVisible()";
    EXPECT_EQ(gadget->timer(), nullptr);
}

TEST_F(SlidingDockTest, TheSlideInMovesAFifteenthOfTheWidthPerTickAndEndsAtFullOpacity) {
    clickTab(0);
    iDockWidget* dock = docks[0];
    ASSERT_EQ(dock->width(), 300);
    ASSERT_TRUE(gadget->isAnimating());
    ASSERT_NE(gadget->timer(), nullptr);
    EXPECT_EQ(gadget->timer()->interval(), 10);
    // The slide starts one full dock width left of the gadget and fully transparent: with the
    // gadget at x 400 the dock starts at 100.
    EXPECT_EQ(dock->x(), gadgetPos().x() - 300);
    EXPECT_EQ(dock->windowOpacity(), 0.0);

    std::vector<int> xs;
    std::vector<double> opacities;
    const int start = dock->x();
    const int limit = besideGadget().x();
    const int ticks = runAnimation(&xs, &opacities);
    // Each tick adds 20 pixels until the limit cuts the last step. From -200 to 130 is 330 pixels,
    // so tick 17 would reach 140 and is held at 130; later ticks must stay there while the fade
    // goes on.
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(xs[i], std::min(start + 20 * int(i + 1), limit)) << "tick " << i;
    // The slide arrives first; the fade goes on until the opacity was full.
    EXPECT_GT(ticks, (limit - start + 19) / 20);
    EXPECT_FALSE(gadget->isAnimating());
    EXPECT_EQ(dock->windowOpacity(), 1.0);
    // The reading before the last may already be 1.0, give or take rounding, so it is only bounded
    // from above.
    EXPECT_LT(opacities[opacities.size() - 2], 1.0 + 1e-9);
    EXPECT_EQ(dock->pos(), besideGadget());
    EXPECT_EQ(gadget->timer(), nullptr);

    // Hiding fades and slides it behind the gadget, then leaves it hidden at full opacity.
    gadget->hideCurrent();
    ASSERT_TRUE(gadget->isAnimating());
    // Only the positions are cleared. The opacities of the hide are appended to those of the show
    // and are not checked again.
    xs.clear();
    runAnimation(&xs, &opacities);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs[0], limit - 20);
    EXPECT_LT(xs.back(), xs.front());
    // The right edge must end at the gadget's left edge or at most one 20-pixel step past it.
    EXPECT_LE(dock->x() + dock->width(), gadgetPos().x() + 20);
    EXPECT_FALSE(dock->isVisible());
    // A dock left transparent would stay invisible at the next immediate show, so the opacity has
    // to be restored.
    EXPECT_EQ(dock->windowOpacity(), 1.0);

    // Driven by its own timer the same show ends where the immediate one puts the dock.
    clickTab(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gadget->isAnimating(); }, 10000)) << "waited in vain for: !gadget->isAnimating()";
    EXPECT_EQ(dock->pos(), besideGadget());
    EXPECT_EQ(dock->windowOpacity(), 1.0);
}

TEST_F(SlidingDockTest, NoActiveEffectMakesEveryShowAndHideImmediate) {
    // The animation switch is not touched here: with no effect selected there is nothing to run,
    // and the dock is in place when the click returns.
    iSlidingDockGadget::setActiveFx(0);
    clickTab(1);
    EXPECT_FALSE(gadget->isAnimating());
    EXPECT_TRUE(docks[1]->isVisible());
    EXPECT_EQ(docks[1]->pos(), besideGadget());
    clickTab(1);
    EXPECT_FALSE(gadget->isAnimating());
    EXPECT_FALSE(docks[1]->isVisible());
}

TEST_F(SlidingDockTest, PinningSlidesADockOutAndUnpinningLeavesItInPlace) {
    iSlidingDockGadget::setAnimEnabled(false);
    clickTab(0);
    iDockWidget* dock = docks[0];
    QSignalSpy changed(gadget, &iSlidingDockGadget::dockStateChanged);
    QToolButton* pin = dock->customTitleBar()->pinButton();
    QTest::mouseClick(pin, Qt::LeftButton);
    EXPECT_FALSE(dock->isPinned());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->pos(), besideGadget());
    EXPECT_EQ(changed.count(), 1);

    // Switched on only now, so that pinning the open dock again can be seen to start a slide
    // instead of hiding it at once.
    iSlidingDockGadget::setAnimEnabled(true);
    QTest::mouseClick(pin, Qt::LeftButton);
    EXPECT_TRUE(dock->isPinned());
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(gadget->isAnimating());
    runAnimation();
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(SlidingDockTest, AnUnpinnedDockComesBackWhereItWas) {
    // Both passes use the same dock, so each one must end with it pinned and hidden; otherwise the
    // first click of the next pass would hide it instead of showing it.
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        iSlidingDockGadget::setAnimEnabled(false);
        clickTab(0);
        iDockWidget* dock = docks[0];
        ASSERT_TRUE(dock->isVisible());
        dock->setPinned(false);
        // The offset keeps this place apart from the one beside the gadget, so a dock sent to the
        // default position would be noticed.
        const QPoint place = besideGadget() + QPoint(150, 40);
        dock->move(place);
        gadget->hideCurrent();
        ASSERT_FALSE(dock->isVisible());
        // An unpinned dock stores its real position, where a pinned one stores the marker.
        EXPECT_EQ(dock->property(iSlidingDockGadget::OrigPosProperty).toPoint(), place);

        iSlidingDockGadget::setAnimEnabled(animate);
        clickTab(0);
        if (animate) {
            ASSERT_TRUE(gadget->isAnimating());
            // The slide is measured from the stored place and not from the gadget: it starts one
            // dock width to its left.
            EXPECT_EQ(dock->pos(), place - QPoint(dock->width(), 0));
            runAnimation();
        }
        EXPECT_TRUE(dock->isVisible());
        EXPECT_EQ(dock->pos(), place);
        // Hiding every pinned dock leaves this one alone.
        gadget->hideAll();
        EXPECT_TRUE(dock->isVisible());
        gadget->hideCurrent();
        // Without animation this returns 0 at once, so the same lines serve both passes.
        runAnimation();
        dock->setPinned(true);
        runAnimation();
        ASSERT_FALSE(dock->isVisible());
    }
}

TEST_F(SlidingDockTest, TheCloseButtonOfADockInTheGadgetHidesItThroughTheGadget) {
    iSlidingDockGadget::setAnimEnabled(false);
    clickTab(1);
    iDockWidget* dock = docks[1];
    ASSERT_TRUE(dock->isVisible());
    QSignalSpy asked(dock, &iDockWidget::hideClicked);
    QTest::mouseClick(dock->customTitleBar()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(dock->isVisible());
    // The stored marker shows that the gadget did the hiding; a dock that merely hid itself would
    // not have it.
    EXPECT_EQ(dock->property(iSlidingDockGadget::OrigPosProperty).toPoint(), iSlidingDockGadget::PinnedPos);
}

TEST_F(SlidingDockTest, ADockDeletedElsewhereLeavesTheGadgetAndTheMode) {
    // From here on docks[0] is dangling and must not be used; the lists below are compared with
    // docks[1] only.
    delete docks[0];
    EXPECT_EQ(gadget->dockList(), QList<iDockWidget*>({docks[1]}));
    EXPECT_EQ(gadget->tabBar()->count(), 1);
    EXPECT_EQ(mode->dockslist(), QList<iDockWidget*>({mode->dock, docks[1]}));
    window->setCurrentUI(0);
    // Hiding and showing the mode takes it through its docks again after the deletion.
    mode->hide(false);
    mode->show();
    EXPECT_TRUE(shown(gadget));
}

TEST_F(SlidingDockTest, LosingTheFocusHidesAPinnedDockOnlyWithTheCursorOutside) {
    clickTab(0);
    ASSERT_TRUE(gadget->isAnimating());
    iDockWidget* dock = docks[0];
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    // The dock is 300 wide, so 1000 pixels right of its centre is well outside it.
    QCursor::setPos(dock->geometry().center() + QPoint(1000, 0));
    QApplication::sendEvent(dock, &focusOut); // ignored while the dock slides in
    runAnimation();
    ASSERT_TRUE(dock->isVisible());

    QCursor::setPos(dock->geometry().center());
    // Confirms that the platform really moved the cursor, since the next check depends on it being
    // over the dock.
    ASSERT_EQ(QCursor::pos(), dock->geometry().center());
    QApplication::sendEvent(dock, &focusOut);
    EXPECT_TRUE(dock->isVisible());
    QCursor::setPos(dock->geometry().center() + QPoint(1000, 0));
    QApplication::sendEvent(dock, &focusOut);
    EXPECT_FALSE(dock->isVisible());
    // The animation is on in this test, as the first click showed, yet losing the focus hides the
    // dock without a slide.
    EXPECT_FALSE(gadget->isAnimating());
}
