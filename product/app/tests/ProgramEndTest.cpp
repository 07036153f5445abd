// The end of the real program when it does not return from its event loop: the start-up routine
// with every plug-in of <build>/bin/plugins, run by this test as a child process of itself over
// a fresh HOME. The child opens a project and shows its main window; then
//   - it calls exit(3) from the event loop: the process ends with 3, not with a signal (the
//     exit handlers must not tear down layers that the views still listen to);
//   - the X server under it is stopped (an Xvfb of the test's own): Qt ends the process with its
//     own exit code, never with SIGSEGV or another signal.
// The program lives in <build>/bin beside Vesk.

#include "product/app/veskMain.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace {

QString project() {
    return QStringLiteral(VESK_END_PROJECT);
}

// The child: the program with the project open and its window shown, then `then`.
int childRun(const std::function<void()>& then) {
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [then] {
        QTimer::singleShot(0, [then] {
            iLayersManager* manager = iLayersManager::getInstance();
            if (!manager || !manager->load(QFile::encodeName(project()).toStdString()))
                std::exit(90);
            // Let the views draw and the property grid follow the document.
            QTest::qWait(1500);
            if (!Sarnet::getMainWindow() || !Sarnet::getMainWindow()->isVisible())
                std::exit(91);
            then();
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    return veskMain(argc, argv, &hooks);
}

struct Ended {
    bool finished = false;
    bool crashed = false;
    int code = 0;
    QByteArray output;
};

Ended runChild(const QString& stage, QProcessEnvironment env, const std::function<void(QProcess&)>& whileRunning = {}) {
    QTemporaryDir home;
    env.insert("HOME", home.path());
    env.insert("VESK_END_STAGE", stage);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
                {"--gtest_filter=" + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                 "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
    Ended ended;
    if (!child.waitForStarted(10000))
        return ended;
    if (whileRunning)
        whileRunning(child);
    ended.finished = child.waitForFinished(120000);
    if (!ended.finished) {
        child.kill();
        child.waitForFinished();
    }
    ended.crashed = child.exitStatus() == QProcess::CrashExit;
    ended.code = child.exitCode();
    ended.output = child.readAll();
    return ended;
}

// In the sanitizer build a report ends the child too (abort, or an exit code of its own): none
// may be in its output.
void expectNoSanitizerReport(const Ended& ended) {
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
        EXPECT_FALSE(ended.output.contains(report)) << ended.output.toStdString();
}

} // namespace

TEST(ProgramEnd, ExitFromTheEventLoopEndsWithItsCode) {
    if (qgetenv("VESK_END_STAGE") == "exit") {
        childRun([] { std::exit(3); });
        return;
    }
    const Ended ended = runChild("exit", QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(ended.finished) << ended.output.toStdString();
    EXPECT_FALSE(ended.crashed) << "signal " << ended.code << "\n" << ended.output.toStdString();
    EXPECT_EQ(ended.code, 3) << ended.output.toStdString();
    expectNoSanitizerReport(ended);
}

TEST(ProgramEnd, DisplayStoppedUnderTheProgramEndsWithoutASignal) {
    if (qgetenv("VESK_END_STAGE") == "display") {
        childRun([] {
            QFile ready(QString::fromLocal8Bit(qgetenv("VESK_END_READY")));
            if (ready.open(QIODevice::WriteOnly))
                ready.write("ready");
            ready.close();
            QTest::qWait(60000);
            std::exit(92); // the display did not go
        });
        return;
    }
    // An X server of the test's own, which the test stops.
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(server.waitForReadyRead(20000));
    const QByteArray display = server.readAll().trimmed();
    ASSERT_FALSE(display.isEmpty());

    QTemporaryDir scratch;
    const QString ready = scratch.path() + "/ready";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(display));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VESK_END_READY", ready);
    const Ended ended = runChild("display", env, [&](QProcess& child) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ready) || child.state() == QProcess::NotRunning; },
                                    90000));
        server.terminate();
        server.waitForFinished(10000);
    });
    if (server.state() != QProcess::NotRunning) {
        server.kill();
        server.waitForFinished();
    }
    ASSERT_TRUE(ended.finished) << ended.output.toStdString();
    EXPECT_FALSE(ended.crashed) << "signal " << ended.code << "\n" << ended.output.toStdString();
    EXPECT_NE(ended.code, 92) << "the program went on without its display";
    EXPECT_NE(ended.code, 90);
    EXPECT_NE(ended.code, 91);
    expectNoSanitizerReport(ended);
    ::testing::Test::RecordProperty("exit_code", ended.code);
}
