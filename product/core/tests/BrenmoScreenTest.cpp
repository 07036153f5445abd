// On a real X server: pictures of the product window and of the about box while the credits
// move, saved under <build>/screenshots/.

#include "product/core/ondrelAboutBox.h"

#include "framework/gui/shell/tests/WindowTest.h"

#include <gtest/gtest.h>

#include <QMetaObject>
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

} // namespace
