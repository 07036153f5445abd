// The windows of the start in the real program, on an X server of its own with openbox: the tip
// of the day opens over the main window, "Tutorial" clicked with the pointer opens its window
// over it too, and Alt+F4 on the main window ends the program although both are still open.
// The test program lives in a folder of its own (<build>/tests/startup_windows), where it writes
// the tips file <application folder>/tips/totd.txt and the tutorial's page
// <application folder>/help/it/dhelp/tutorial.html the program reads. Saves
// user-startup-windows.png.
#include "product/app/veskMain.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/mainui/Sarnet.h"
#include "product/ui/pOndrelMainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The client windows in openbox's stacking order, bottom first.
QList<WId> stacking() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(10000);
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    const int hash = text.indexOf('#');
    if (hash < 0)
        return ids;
    for (const QString& part : text.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        ids << WId(part.trimmed().toULong(nullptr, 16));
    return ids;
}

// Whether openbox stacks `upper` above `lower`.
bool above(QWidget* upper, QWidget* lower) {
    const QList<WId> order = stacking();
    const int up = order.indexOf(upper->winId()), down = order.indexOf(lower->winId());
    return up >= 0 && down >= 0 && up > down;
}

int xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments);
}

QWidget* windowTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    return nullptr;
}

} // namespace

TEST(VeskStartupWindows, TipAndTutorialOpenOverTheMainWindowAndClosingItEndsTheProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString appDir = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(appDir + "/tips"));
    QFile tips(appDir + "/tips/totd.txt");
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write("Un <b>suggerimento</b> del giorno.\nUn altro suggerimento.\n");
    tips.close();
    // The tutorial's page: without it "Tutorial" says that it is not installed and opens no window.
    const QString tutorialPage = appDir + "/help/" + iApplication::helpLanguage() + "/dhelp/tutorial.html";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tutorialPage).absolutePath()));
    QFile page(tutorialPage);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html><html><head><title>Tutorial</title></head><body>Tutorial</body></html>");
    page.close();

    bool checked = false;
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        // Should the program not end with its main window, the loop is ended with 7.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
        auto* window = qobject_cast<pOndrelMainWindow*>(Sarnet::getMainWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }, 30000));

        iTipOfTheDay* tip = window->tipOfTheDay();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 30000)) << "the tip of the day did not open";
        EXPECT_TRUE(QTest::qWaitFor([&] { return above(tip, window); }, 10000))
            << "the tip of the day is under the main window";

        // "Tutorial" clicked where it is on the screen.
        QToolButton* button = nullptr;
        for (QToolButton* candidate : window->findChildren<QToolButton*>())
            if (candidate->isVisible() && candidate->text() == "Tutorial")
                button = candidate;
        ASSERT_NE(button, nullptr);
        const QPoint centre = button->mapToGlobal(button->rect().center());
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        QTest::qWait(300);
        xdotool({"click", "1"});
        QWidget* tutorial = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tutorial = windowTitled("Vesk - Tutorial")) != nullptr; }, 30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return above(tutorial, window); }, 10000))
            << "the tutorial is under the main window";
        EXPECT_TRUE(above(tip, window));

        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        QTest::qWait(500);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", folder + "/user-startup-windows.png"}), 0);

        // Alt+F4 on the main window, through openbox.
        const QString id = QString::number(window->winId());
        xdotool({"windowactivate", "--sync", id});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 10000));
        xdotool({"key", "--clearmodifiers", "alt+F4"});
        checked = true;
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0) << "the program did not end with its main window";
    EXPECT_TRUE(checked);
    QFile::remove(appDir + "/tips/totd.txt");
    QDir(appDir + "/help").removeRecursively();
}
