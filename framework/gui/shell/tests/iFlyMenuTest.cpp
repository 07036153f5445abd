// The fly menu over a 600 x 300 widget: the buttons flying out on their circle, which of them
// appear, and what closes them. Each test deletes its fly menu: it watches every event of the
// application while it lives. The animation ticks are driven by calling animateMenu().

#include "framework/gui/shell/iFlyMenu.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <numbers>

namespace {


class FlyMenu : public testing::Test {
protected:
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        parent->setFixedSize(600, 300);
        parent->move(100, 80);
        auto* layout = new QVBoxLayout(parent.get());
        edit = new QLineEdit(parent.get());
        layout->addWidget(edit);
        layout->addStretch();
        parent->show();
        parent->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        edit->setFocus();
        fly = std::make_unique<iFlyMenu>(parent.get());
    }
    void TearDown() override {
        fly.reset();
        menus.clear();
        parent.reset();
    }

    // Gives the direction a menu with two actions, titled after the direction.
    QMenu* addMenu(int direction) {
        auto menu = std::make_unique<QMenu>(QString("Menu %1").arg(direction));
        menu->addAction("Prima");
        menu->addAction("Seconda");
        fly->setFlyMenu(menu.get(), iFlyMenu::FlyDirection(direction), QIcon(":/images/settings.png"));
        menus.push_back(std::move(menu));
        return menus.back().get();
    }

    // Stops the animation timer: the test itself calls every tick.
    void holdAnimation() {
        auto* timer = fly->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        timer->stop();
    }

    // The widget's centre on the screen, from its own geometry.
    QPoint screenCentre() const { return parent->mapToGlobal(QPoint(300, 150)); }

    // Every button is centred on the circle of `radius` around the widget's centre, at the angle
    // of its direction: 0 below, counting counter-clockwise. Within 2 pixels: the centre pixel of
    // an even size lies half a pixel before the middle, and positions are whole pixels.
    void expectOnCircle(double radius) {
        const QPoint centre = screenCentre();
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "direction " << i << ", radius " << radius);
            QPushButton* button = fly->getButton(i);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible());
            const QPointF mid = QRectF(button->geometry()).center();
            EXPECT_NEAR(mid.x(), centre.x() + radius * std::sin(i * std::numbers::pi / 4), 2.0);
            EXPECT_NEAR(mid.y(), centre.y() + radius * std::cos(i * std::numbers::pi / 4), 2.0);
        }
    }

    std::unique_ptr<QWidget> parent;
    QLineEdit* edit = nullptr;
    std::unique_ptr<iFlyMenu> fly;
    std::vector<std::unique_ptr<QMenu>> menus;
};

TEST_F(FlyMenu, ButtonsFlyOutToNinetyPercentOfAThirdOfTheSmallerSide) {
    for (int i = 0; i < 8; ++i)
        addMenu(i);
    EXPECT_FALSE(fly->isShown());
    fly->execute();
    EXPECT_TRUE(fly->isAnimationRunning());
    holdAnimation();
    for (double progress : {0.0, 0.3, 0.6, 0.9}) {
        fly->animateMenu();
        EXPECT_TRUE(fly->isShown());
        EXPECT_EQ(fly->getRadius(), int(std::lround(100 * progress)));
        expectOnCircle(100 * progress);
    }
    EXPECT_FALSE(fly->isAnimationRunning());
    EXPECT_DOUBLE_EQ(fly->getProgress(), 1.0);
    EXPECT_EQ(fly->getCentre(), screenCentre() - QPoint(1, 1)); // the centre pixel of an even size
    EXPECT_EQ(fly->getArea(), QRect(fly->getCentre() - QPoint(90, 90), fly->getCentre() + QPoint(90, 90)));
    EXPECT_EQ(fly->getButton(0)->text(), "Menu 0");
    EXPECT_EQ(fly->getButton(0)->windowFlags() & 0xFFF, Qt::WindowFlags(0x80F));
    saveScreenshot(*fly->getButton(2), "fly_menu_button");
}

TEST_F(FlyMenu, WithoutAnimationTheButtonsStandAtTheFullRadiusAtOnce) {
    for (int i = 0; i < 8; ++i)
        addMenu(i);
    fly->setAnimated(false);
    fly->execute();
    EXPECT_FALSE(fly->isAnimationRunning());
    EXPECT_TRUE(fly->isShown());
    EXPECT_EQ(fly->getRadius(), 100);
    expectOnCircle(100);
    // On the screen: 0 below the centre, 2 to its right, 4 above, 6 to its left.
    const QPoint centre = screenCentre();
    EXPECT_GT(fly->getButton(0)->geometry().top(), centre.y());
    EXPECT_GT(fly->getButton(2)->geometry().left(), centre.x());
    EXPECT_LT(fly->getButton(4)->geometry().bottom(), centre.y());
    EXPECT_LT(fly->getButton(6)->geometry().right(), centre.x());
}

TEST_F(FlyMenu, OnlyTheDirectionsWithAMenuAppearAndARunningAnimationIsNotRestarted) {
    addMenu(iFlyMenu::FlyBottom);
    addMenu(iFlyMenu::FlyTop);
    fly->execute();
    holdAnimation();
    fly->animateMenu();
    fly->animateMenu();
    EXPECT_DOUBLE_EQ(fly->getProgress(), 0.6);
    fly->execute(); // during the animation: nothing
    EXPECT_DOUBLE_EQ(fly->getProgress(), 0.6);
    EXPECT_EQ(fly->getRadius(), 30);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fly->getButton(i)->isVisible(), i == 0 || i == 4);
    }
    fly->showButtons(false);
    EXPECT_FALSE(fly->isShown());
    EXPECT_FALSE(fly->getButton(0)->isVisible());
    fly->showButtons(true);
    EXPECT_TRUE(fly->getButton(4)->isVisible());
    EXPECT_FALSE(fly->getButton(1)->isVisible());
}

TEST_F(FlyMenu, AKeyPressClosesTheButtonsAndNeverReachesTheFocusedWidget) {
    addMenu(iFlyMenu::FlyRight);
    // Built and not opened, it lets keys through.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), "a");
    fly->setAnimated(false);
    fly->execute();
    ASSERT_TRUE(fly->getButton(2)->isVisible());
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(edit->text(), "a");
    EXPECT_FALSE(fly->isShown());
    EXPECT_FALSE(fly->getButton(2)->isVisible());
    EXPECT_EQ(parent->focusWidget(), parent.get());
    // Closed, it lets keys through again.
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(edit->text(), "ac");
}

TEST_F(FlyMenu, PressesOnTheButtonsAndTheirMenusKeepThemOutOthersCloseThem) {
    QMenu* menu = addMenu(iFlyMenu::FlyLeft);
    fly->setAnimated(false);
    fly->execute();
    QPushButton* button = fly->getButton(6);
    ASSERT_TRUE(button->isVisible());

    // A press on the screen inside the button, wherever it is delivered.
    const QPoint inside = button->geometry().center();
    QMouseEvent onButton(QEvent::MouseButtonPress, parent->mapFromGlobal(inside), inside, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(parent.get(), &onButton);
    EXPECT_TRUE(fly->isShown());
    EXPECT_TRUE(button->isVisible());

    // A press inside the open menu.
    menu->popup(button->geometry().bottomLeft());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* second = menu->actions().at(1);
    QTest::mousePress(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
    EXPECT_TRUE(fly->isShown());
    EXPECT_TRUE(button->isVisible());
    // Choosing the action closes everything.
    QTest::mouseRelease(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
    EXPECT_FALSE(fly->isShown());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(menu->isVisible());

    // Any other press closes them and gives the focus back to the parent.
    fly->execute();
    edit->setFocus();
    ASSERT_TRUE(fly->isShown());
    QTest::mouseClick(parent.get(), Qt::LeftButton, {}, QPoint(5, 290));
    EXPECT_FALSE(fly->isShown());
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(parent->focusWidget(), parent.get());
}

TEST(FlyMenuByName, WithoutAParentItShowsNothing) {
    std::unique_ptr<Kestrum> made(Kestrum::newClass("iFlyMenu"));
    auto* fly = dynamic_cast<iFlyMenu*>(made.get());
    ASSERT_NE(fly, nullptr);
    QMenu menu("Viste");
    menu.addAction("Alto");
    fly->setFlyMenu(&menu, iFlyMenu::FlyTop, QIcon());
    fly->setAnimated(false);
    fly->execute();
    EXPECT_FALSE(fly->isShown());
    EXPECT_FALSE(fly->getButton(iFlyMenu::FlyTop)->isVisible());
    fly->setAnimated(true);
    fly->execute();
    EXPECT_FALSE(fly->isAnimationRunning());
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Z);
    EXPECT_EQ(edit.text(), "z");
    EXPECT_EQ(fly->getButton(8), nullptr);
}

} // namespace
