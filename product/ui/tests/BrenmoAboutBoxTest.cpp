// The about box: the picture with the credits moving over it, driven through its timers.

#include "product/ui/ondrelAboutBox.h"
#include "product/ui/pOndrelMainWindow.h"

#include "framework/mainui/SarnetLayersManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace {

// A box over no window, its credits replaced by a document exactly 400 pixels high.
class AboutBox : public testing::Test {
protected:
    void SetUp() override {
        box = std::make_unique<ondrelAboutBox>(nullptr, Qt::SplashScreen);
        label = box->label();
        ASSERT_NE(label, nullptr);
    }
    void fixedHeightDocument() {
        QTextDocument* document = label->document();
        document->setPlainText("x");
        QTextFrameFormat format = document->rootFrame()->frameFormat();
        format.setMargin(0);
        format.setHeight(QTextLength(QTextLength::FixedLength, 400));
        document->rootFrame()->setFrameFormat(format);
        ASSERT_EQ(label->document()->size().height(), 400.0);
    }
    static void fire(QTimer* timer) {
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    }
    void showBox() {
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    }

    std::unique_ptr<ondrelAboutBox> box;
    iAboutLabel* label = nullptr;
};

TEST_F(AboutBox, IsAFramelessSplashScreenMadeByTheProductWindow) {
    EXPECT_EQ(box->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));

    SarnetLayersManager layers;
    pOndrelMainWindow window;
    auto* own = window.findChild<ondrelAboutBox*>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parentWidget(), &window);
    EXPECT_EQ(own->windowType(), Qt::SplashScreen);
    EXPECT_FALSE(own->isVisible());
    layers.freeLayerObjects();
}

TEST_F(AboutBox, TheCreditsStandStillForTwoSecondsAfterTheShow) {
    EXPECT_EQ(box->startTimer()->interval(), 2000);
    EXPECT_FALSE(box->startTimer()->isActive());
    showBox();
    EXPECT_TRUE(box->startTimer()->isActive());
    EXPECT_FALSE(label->scrollTimer()->isActive());
    EXPECT_EQ(label->scrollOffset(), 0);

    fire(box->startTimer());
    EXPECT_FALSE(box->startTimer()->isActive());
    EXPECT_TRUE(label->scrollTimer()->isActive());
    EXPECT_EQ(label->scrollTimer()->interval(), 40);
    EXPECT_EQ(label->scrollOffset(), 0);
}

TEST_F(AboutBox, EachTickRaisesTheTextByOnePixelUntilItHasScrolledOut) {
    fixedHeightDocument();
    QSignalSpy stopped(label, &iAboutLabel::scrollStopped);
    box->startScroll();
    for (int tick = 1; tick < 400; ++tick) {
        fire(label->scrollTimer());
        ASSERT_EQ(label->scrollOffset(), tick);
    }
    EXPECT_TRUE(label->scrollTimer()->isActive());
    EXPECT_EQ(stopped.count(), 0);
    fire(label->scrollTimer()); // the 400th
    EXPECT_EQ(label->scrollOffset(), 0);
    EXPECT_FALSE(label->scrollTimer()->isActive());
    EXPECT_EQ(stopped.count(), 1);
    // The box does not start again by itself.
    EXPECT_FALSE(box->startTimer()->isActive());
    box->slotScrollStopped();
    EXPECT_TRUE(box->startTimer()->isActive());
}

TEST_F(AboutBox, StartScrollWhileMovingRestartsAtTheBottom) {
    fixedHeightDocument();
    box->startScroll();
    for (int tick = 0; tick < 25; ++tick)
        fire(label->scrollTimer());
    ASSERT_EQ(label->scrollOffset(), 25);
    box->startTimer()->start();
    box->startScroll();
    EXPECT_EQ(label->scrollOffset(), 0);
    EXPECT_TRUE(label->scrollTimer()->isActive());
    EXPECT_FALSE(box->startTimer()->isActive());
    fire(label->scrollTimer());
    EXPECT_EQ(label->scrollOffset(), 1);
}

TEST_F(AboutBox, AMousePressClosesIt) {
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        showBox();
        if (moving) {
            box->startScroll();
            fire(label->scrollTimer());
        }
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(200, 150));
        EXPECT_FALSE(box->isVisible());
    }
}

// The credits text: the version string in place of "%1", the product's line, white.
TEST_F(AboutBox, TheCreditsNameTheVersion) {
    const QString html = iAboutLabel::creditsHtml();
    EXPECT_TRUE(html.startsWith("<font color = #FFF><b>Vesk - 1.0.4</b>"));
    EXPECT_TRUE(html.contains("Modellazione e calcolo paratie."));
    EXPECT_FALSE(html.contains("%1"));
    EXPECT_TRUE(label->document()->toPlainText().startsWith("Vesk - 1.0.4"));
    // Taller than the window it scrolls through, so it really moves.
    EXPECT_GT(label->document()->size().height(), 80.0);
}

// White pixels are the credits' alone: none outside the clip rectangle, where the grab is the
// picture, and some inside it, at the start and after the text has moved.
TEST_F(AboutBox, TheCreditsAreDrawnOnlyInsideTheirRectangle) {
    const QImage picture = QPixmap(":/images/general/pabout.png").toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    showBox();
    ASSERT_EQ(label->size(), picture.size());
    const QRect clip(65, 290, 300, 80);
    for (int offset : {0, 30}) {
        SCOPED_TRACE(offset);
        label->setScrollOffset(offset);
        const QImage grab = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(grab.size(), picture.size());
        int whiteInside = 0, differentOutside = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                const QRgb pixel = grab.pixel(x, y);
                if (clip.contains(x, y))
                    whiteInside += pixel == qRgb(255, 255, 255);
                else
                    differentOutside += pixel != picture.pixel(x, y);
            }
        EXPECT_GT(whiteInside, 20);
        EXPECT_EQ(differentOutside, 0);
    }
}

} // namespace
