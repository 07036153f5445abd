// The start-up routine in this process, on an X server of its own with openbox: what it has
// built when the event loop is about to run, the loop's result, and what is left after it.
// The program lives in <build>/bin beside Vesk, so the plug-ins come from <build>/bin/plugins.
#include "product/app/veskMain.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "family/ui/mKarvoLayersManager.h"
#include "platform/kestrum/Kestrum.h"
#include "product/ui/pOndrelMainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// The splash messages in the order they were shown. The recorder is installed on the
// application as soon as it is constructed (a Qt pre-routine) and follows the first splash
// screen that is shown.
QStringList splashMessages;

class SplashRecorder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_connected)
            if (auto* splash = qobject_cast<QSplashScreen*>(watched)) {
                m_connected = true;
                QObject::connect(splash, &QSplashScreen::messageChanged,
                                 [](const QString& message) { splashMessages << message; });
            }
        return false;
    }

private:
    bool m_connected = false;
};

void installSplashRecorder() {
    qApp->installEventFilter(new SplashRecorder(qApp));
}

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(VeskStart, BuildsTheProcessObjectsShowsTheWindowMaximisedAndReturnsTheLoopResult) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qAddPreRoutine(installSplashRecorder);

    bool afterLayersRan = false;
    bool beforeLoopRan = false;
    VeskStartHooks hooks;
    hooks.afterLayers = [&] {
        afterLayersRan = true;
        // Only the layers manager so far: no Qt application yet.
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
        EXPECT_NE(dynamic_cast<mKarvoLayersManager*>(iLayersManager::getInstance()), nullptr);
        iNodeLayer* current = iLayersManager::getCurrentLayer();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current, iLayersManager::getLayer("iGeometricsLayer"));
        EXPECT_NE(dynamic_cast<iGeometricsLayer*>(current), nullptr);
    };
    hooks.beforeEventLoop = [&] {
        beforeLoopRan = true;
        // The loop is asked to end with 3 however the checks below end.
        struct EndLoop {
            ~EndLoop() {
                QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
            }
        } endLoop;
        EXPECT_EQ(QCoreApplication::applicationName(), "Vesk");
        EXPECT_NE(dynamic_cast<mKarvoLayersManager*>(iLayersManager::getInstance()), nullptr);

        auto* geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
        EXPECT_EQ(iLayersManager::getCurrentLayer(), geometrics);
        ASSERT_NE(GantorManager::getInstance(), nullptr);
        EXPECT_EQ(GantorManager::getInstance()->getGeometricsLayer(), geometrics);

        const QString plugins = QDir(binaryDir() + "/bin/plugins").absolutePath();
        EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).absolutePath(),
                  QDir(binaryDir() + "/bin").absolutePath());
        EXPECT_TRUE(iApplication::getPluginsPaths().contains(plugins))
            << iApplication::getPluginsPaths().join(", ").toStdString();

        iPluginInfo info;
        iApplication::getAppInfo(info);
        EXPECT_EQ(info.name, "Vesk");
        EXPECT_EQ(info.version, "1.0.4");
        EXPECT_EQ(info.description, "Modellazione e calcolo paratie");
        EXPECT_EQ(info.company, "Tovask");
        EXPECT_EQ(info.webAddress, "http://www.tovask.example");

        auto* window = qobject_cast<pOndrelMainWindow*>(Sarnet::getMainWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Vesk - 1.0.4");
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isMaximized());
        // openbox gives the maximised window the whole width of the screen.
        const int screenWidth = window->screen()->geometry().width();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().width() == screenWidth; }, 30000))
            << window->frameGeometry().width() << " of " << screenWidth;

        // The splash is closed.
        int splashes = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QSplashScreen*>(widget)) {
                ++splashes;
                EXPECT_FALSE(widget->isVisible());
            }
        EXPECT_EQ(splashes, 1);
        // Its messages: the two of the start-up, then one per plug-in of bin/plugins.
        ASSERT_GE(splashMessages.size(), 2);
        EXPECT_EQ(splashMessages[0], "Inizializzazione...");
        EXPECT_EQ(splashMessages[1], "Caricamento Plugins...");
        for (int i = 2; i < splashMessages.size(); ++i) {
            const QString prefix = "Caricamento Plugin: ";
            ASSERT_TRUE(splashMessages[i].startsWith(prefix)) << splashMessages[i].toStdString();
            EXPECT_TRUE(QFileInfo::exists(plugins + "/" + splashMessages[i].mid(prefix.size())))
                << splashMessages[i].toStdString();
        }
        // A plug-in whose init failed is dropped from the list, its message stays counted.
        EXPECT_GE(splashMessages.size() - 2, int(iApplication::getPluginList()->size()));

        // The registry work of steps 18 and 20 on the libraries' real classes.
        std::string data;
        Kestrum::getClassUserData("iLinearQuote", data);
        EXPECT_TRUE(endsWith(data, "|iselfilterhidden|isnapfilterhidden")) << data;
        EXPECT_FALSE(iIsPropertyVisible("mCaricoApplicatoGroup", "femtarget"));
        EXPECT_FALSE(iIsPropertyVisible("mGeometricVolumeGroup", "position"));
        EXPECT_TRUE(iIsPropertyVisible("iTransformGroup", "position"));
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 3);
    EXPECT_TRUE(afterLayersRan);
    EXPECT_TRUE(beforeLoopRan);

    // Everything the routine made is gone again.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(Sarnet::getInstance(), nullptr);
    EXPECT_EQ(GantorManager::getInstance(), nullptr);
    EXPECT_EQ(iLayersManager::getInstance(), nullptr);
    // Quitting wrote the settings file.
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/.Vesk1/Vesk1_Settings.ift"));
}
