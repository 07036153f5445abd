// What the road tests in the real program share: the program's own start-up routine run in the
// test's process over a fresh home folder, with `body` called once the event loop runs; the loop
// ends after it, and the program must end with 0. A normal end is over when the routine returns:
// the crash recovery's run marker and its lock are gone then, before the home folder goes and
// long before the process's static destruction.
#pragma once

#include "product/app/veskMain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace plugin_test {

// `body` gets the home folder's path.
inline void runProgram(const std::function<void(const QString&)>& body) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            body(home.path());
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    const QString marker = home.path() + "/.Vesk1/Vesk_1.0.4__iappcursession__";
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(marker + ".lock"));
}

} // namespace plugin_test
