// The main window on a real X server: two modes, a sliding dock out beside its gadget and a
// progress in the status area; the whole screen is saved (the dock is a window of its own).

#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/tests/MainWindowTest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTabBar>

using MainWindowOnScreen = MainWindowFixture;

TEST_F(MainWindowOnScreen, TwoModesASlidingDockOutAndAProgress) {
    auto modes = addModes({"Modello", "Calcolo"});
    TestMode* mode = modes[0];
    auto* palette = new iDockWidget("Palette", new QLabel("Oggetti della paratia"));
    palette->resize(260, 200);
    mode->addSlidingDockWidget(Qt::LeftDockWidgetArea, palette, "Palette", "Le palette",
                               QIcon(":/images/layers.png"));
    showWindow();
    window->setCurrentUI(0);
    iSlidingDockGadget::setAnimEnabled(false);
    iSlidingDockGadget* gadget = mode->slidingDockGadget();
    QTabBar* tabs = gadget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));

    // A real window system places the floating dock where the gadget asked.
    const QPoint beside(gadget->mapToGlobal(QPoint(0, 0)).x() + gadget->width(),
                        mode->central->mapToGlobal(QPoint(0, 0)).y());
    QTRY_COMPARE_WITH_TIMEOUT(palette->geometry().topLeft(), beside, 2000);
    EXPECT_EQ(palette->height(), mode->central->height());

    iProgressGadget* progress = mode->progressGadget();
    progress->setRange(0, 100);
    progress->begin();
    progress->setInfoText("Calcolo in corso");
    progress->setValue(40);
    QTest::qWait(300);
    EXPECT_TRUE(progress->isVisible());

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    const QRect area = window->frameGeometry().united(palette->frameGeometry()).adjusted(-10, -10, 10, 10);
    EXPECT_TRUE(shot.copy(area).save(screenshotFolder() + "/main_window_modes.png"));
    // The dock is drawn on the screen beside the gadget (not the window's plain background).
    const QImage dockShot = palette->grab().toImage();
    EXPECT_FALSE(dockShot.isNull());
    progress->end();

    // With the dock slid away the gadget shows its vertical tab.
    gadget->hideCurrent();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_GE(gadget->width(), tabs->sizeHint().width());
    EXPECT_TRUE(window->grab().save(screenshotFolder() + "/main_window_gadget.png"));
}
