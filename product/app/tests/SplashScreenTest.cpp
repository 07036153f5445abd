// The launcher's splash screen as a real widget (offscreen) over the product picture: the
// fade-in and the status messages.
#include "product/app/pSplashScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTimer>

#include <vector>

namespace {

QPixmap splashPicture() {
    return QPixmap(":/images/general/psplash.png");
}

} // namespace

TEST(VeskSplash, ThePictureIs400By238WithAnAlphaChannel) {
    const QImage image(":/images/general/psplash.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 238));
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(VeskSplash, FadesInFromZeroInTwentyStepsThenOneWithoutProcessingEvents) {
    pSplashScreen splash(splashPicture());
    std::vector<double> opacities;
    int seenByFirstTimer = -1;
    int seenBySecondTimer = -1;
    QElapsedTimer clock;
    clock.start();
    vesk::fadeInSplash(splash, [&](double opacity) {
        opacities.push_back(opacity);
        // Queued before the splash is shown: delivered when the events are processed after the
        // show. Queued at the first step of the fade: delivered only once the fade is over.
        if (opacities.size() == 1)
            QTimer::singleShot(0, [&] { seenByFirstTimer = int(opacities.size()); });
        if (opacities.size() == 2)
            QTimer::singleShot(0, [&] { seenBySecondTimer = int(opacities.size()); });
    });
    const qint64 elapsed = clock.elapsed();

    ASSERT_EQ(opacities.size(), 22u);
    EXPECT_EQ(opacities.front(), 0.0);
    double x = 0;
    for (int i = 0; i < 20; ++i, x += 0.05) {
        EXPECT_EQ(opacities[1 + i], x) << "step " << i;
        EXPECT_NEAR(opacities[1 + i], 0.05 * i, 1e-12) << "step " << i;
    }
    EXPECT_EQ(opacities.back(), 1.0);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    // Twenty pauses of 30 ms (a lower bound only).
    EXPECT_GE(elapsed, 600);

    EXPECT_EQ(seenByFirstTimer, 1);
    EXPECT_EQ(seenBySecondTimer, -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(seenBySecondTimer, 22);
}

namespace {

// The pixels that a message changed on the splash, and how white the whitest of them is.
struct MessageInk {
    QRect bounds;
    int whitest = 0;
};

MessageInk inkBetween(const QImage& before, const QImage& after) {
    MessageInk ink;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb a = after.pixel(x, y);
            if (a == before.pixel(x, y))
                continue;
            ink.bounds |= QRect(x, y, 1, 1);
            ink.whitest = std::max(ink.whitest, std::min({qRed(a), qGreen(a), qBlue(a)}));
        }
    return ink;
}

} // namespace

TEST(VeskSplash, MessagesAreRightAlignedInWhiteAndAPluginsMessageStaysAfterItsInit) {
    pSplashScreen splash(splashPicture());
    splash.show();
    const QImage blank = splash.grab().toImage();
    const int width = blank.width();

    struct Case {
        const char* name;
        std::function<void()> show;
        QString text;
    };
    const std::vector<Case> cases = {
        {"first", [&] { splash.showStatus("Inizializzazione..."); }, "Inizializzazione..."},
        {"second", [&] { splash.showStatus("Caricamento Plugins..."); }, "Caricamento Plugins..."},
        {"plug-in", [&] { splash.beginInitPlugin("libLorvin.so"); }, "Caricamento Plugin: libLorvin.so"},
    };
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(splash.message(), c.text) << c.name;
        const MessageInk ink = inkBetween(blank, splash.grab().toImage());
        ASSERT_FALSE(ink.bounds.isEmpty()) << c.name;
        // Drawn in white (its antialiased edges blend into the picture).
        EXPECT_EQ(ink.whitest, 255) << c.name;
        // Against the right margin (nearer it than the left one), on the top line.
        EXPECT_GE(ink.bounds.right(), width - 12) << c.name;
        EXPECT_LT(width - 1 - ink.bounds.right(), ink.bounds.left()) << c.name;
        EXPECT_LT(ink.bounds.bottom(), blank.height() / 3) << c.name;
    }
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(splash.grab().save(folder + "/vesk-splash.png"));

    // The end of the plug-in's init, failed or not, leaves its message.
    splash.endInitPlugin("libLorvin.so", true);
    EXPECT_EQ(splash.message(), "Caricamento Plugin: libLorvin.so");
    splash.endInitPlugin("libLorvin.so", false);
    EXPECT_EQ(splash.message(), "Caricamento Plugin: libLorvin.so");
    // The default post-init notification changes nothing either.
    splash.postInitPlugin("libLorvin.so");
    EXPECT_EQ(splash.message(), "Caricamento Plugin: libLorvin.so");
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
