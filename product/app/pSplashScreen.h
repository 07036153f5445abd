#pragma once
// The launcher's splash screen: the product picture, faded in at start-up, with a white,
// right-aligned status line that names each plug-in while the plug-ins initialise. It closes
// over the main window (QSplashScreen::finish). No fields and no meta-object of its own.

#include "framework/gui/shell/iPluginInfo.h"

#include <QSplashScreen>

#include <functional>

class pSplashScreen : public QSplashScreen, public iPluginsLoadCallBack {
public:
    explicit pSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags = {});
    ~pSplashScreen() override;

    // Shows `text` aligned right (Qt::AlignRight) in white, then processes pending events so
    // that it is painted before whatever comes next runs.
    void showStatus(const QString& text);

    // The translation of "Caricamento Plugin: %1" with the library's file name, as a status.
    void beginInitPlugin(const QString& fileName) override;
    // Leaves the message as it is: it stays until the next plug-in's or the splash closes.
    void endInitPlugin(const QString& fileName, bool ok) override;
};

namespace vesk {

// The fade-in of the splash: opacity 0, shown, pending events processed; then, from x = 0
// adding 0.05 in double while x < 1 (20 steps), a pause of 30 ms on the GUI thread and the
// opacity set to x; then the opacity 1. No events are processed during the fade.
// `observe`, when given, is called with each value right after it is set (Qt keeps the window
// opacity in 8 bits, so the exact values are only seen there).
void fadeInSplash(QSplashScreen& splash, const std::function<void(double)>& observe = {});

} // namespace vesk
