// On a real X server: pictures of the product window and of the about box while the credits
// move, saved under <build>/screenshots/.

#include "product/ui/ondrelAboutBox.h"
#include "product/ui/pOndrelMainWindow.h"
#include "product/ui/pOndrelUI.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/ui/mKarvoLayersManager.h"

#include "framework/gui/shell/tests/WindowTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

TEST(ProductScreens, AboutBoxWhileTheCreditsMove) {
    ondrelAboutBox box(nullptr, Qt::SplashScreen);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.startScroll();
    for (int tick = 0; tick < 42; ++tick)
        ASSERT_TRUE(QMetaObject::invokeMethod(box.label()->scrollTimer(), "timeout", Qt::DirectConnection));
    ASSERT_EQ(box.label()->scrollOffset(), 42);
    box.label()->scrollTimer()->stop();
    box.repaint();
    saveScreenshot(box, "product_about_box");
}

// The product window as the launcher makes it, maximised, with the tab "&File" of the family
// main UI and then the tab "&Vista" current; grabbed from the screen, so the viewer's own window
// is in the picture.
TEST(ProductScreens, ProductWindow) {
    auto layers = std::make_unique<mKarvoLayersManager>();
    ASSERT_NE(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"), nullptr);
    auto interactors = std::make_unique<iInteractorManager>();
    interactors->setLayersManager(layers.get());
    auto window = std::make_unique<pOndrelMainWindow>();
    auto facade = std::make_unique<Sarnet>(qobject_cast<iApplication*>(qApp), window.get(), layers.get(),
                                           interactors.get());
    facade->postInitialize();
    facade->showMainWindow();
    // Without a window manager nothing maximises the window: the size of a small screen.
    window->setGeometry(0, 0, 1240, 860);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    if (iTipOfTheDay* tip = window->tipOfTheDay())
        tip->hide(); // the first show's tip of the day would cover the view
    auto* ui = dynamic_cast<pOndrelUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    QTabWidget* tabs = ui->getRibbonBar()->tabWidget();
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    const struct {
        const char* tabId;
        const char* file;
    } shots[] = {{"Ferrow::mKarvoMainUI::mKarvoRibbonFileTab", "product_window_file_tab"},
                 {"Sarnet::SarnetMainUI::iRibbonViewTab", "product_window_view_tab"}};
    for (const auto& shot : shots) {
        const int tab = ui->findRibbonTab(shot.tabId);
        ASSERT_GE(tab, 0);
        tabs->setCurrentIndex(tab);
        QTest::qWait(800); // a few ticks of the main loop, for the picture only
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window->winId());
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + "/" + shot.file + ".png"));
    }
    facade.reset();
    window.reset();
    interactors.reset();
    layers->freeLayerObjects();
    layers.reset();
}

} // namespace
