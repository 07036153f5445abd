/*
 * Drives the splash from code that holds the GUI thread: status texts and the initial show pump
 * the event queue themselves, while the fade only sleeps between opacity changes.
 */
#include "product/app/pSplashScreen.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QColor>
#include <QCoreApplication>
#include <QThread>

pSplashScreen::pSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags) : QSplashScreen(pixmap, flags) {}

pSplashScreen::~pSplashScreen() = default;

void pSplashScreen::showStatus(const QString& text) {
    showMessage(text, Qt::AlignRight, QColor(255, 255, 255, 255));
    // Queued timers and slots can also run here, before the caller continues.
    QCoreApplication::processEvents();
}

void pSplashScreen::beginInitPlugin(const QString& fileName) {
    showStatus(lingwe::tr8("Caricamento Plugin: %1").arg(fileName, 0, QLatin1Char(' ')));
}

void pSplashScreen::endInitPlugin(const QString&, bool) {}

namespace vesk {

void fadeInSplash(QSplashScreen& splash, const std::function<void(double)>& observe) {
    const auto set = [&](double opacity) {
        splash.setWindowOpacity(opacity);
        // Calling an empty std::function, the default argument, would throw
        // std::bad_function_call.
        if (observe)
            observe(opacity);
    };
    set(0);
    splash.show();
    QCoreApplication::processEvents();
    // The last x is about 0.95, so full opacity comes only from the closing set(1).
    for (double x = 0; x < 1; x += 0.05) {
        QThread::msleep(30);
        set(x);
    }
    set(1);
}

} // namespace vesk
