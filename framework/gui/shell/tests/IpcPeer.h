#pragma once
// The independent end of the local-socket exchange in the tests: ipc_peer.py run by Debian's
// own Python, which builds and reads the blocks itself. The Qt event loop keeps running while a
// test waits for the script, so the application's end of the socket is served meanwhile.

#include "platform/os/tests/TestPaths.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

class IpcPeer {
public:
    // Starts `ipc_peer.py <mode> <path>`.
    IpcPeer(const QString& mode, const QString& path = {}) {
        const QString python = qEnvironmentVariable("VESK_PYTHON", "/usr/bin/python3");
        QStringList arguments{QString::fromStdString(vesk_test::sourcePath(IPC_PEER)), mode};
        if (!path.isEmpty())
            arguments << path;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(python.isEmpty() ? QStringLiteral("/usr/bin/python3") : python, arguments);
        if (!process.waitForStarted(10000))
            ADD_FAILURE() << "cannot run " << python.toStdString();
    }
    ~IpcPeer() {
        if (process.state() != QProcess::NotRunning) {
            process.closeWriteChannel();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }

    // The next line the script prints (without the line end), waiting up to `ms` with the
    // event loop running; "<none>" when none came.
    QString line(int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < ms) {
            if (process.state() == QProcess::NotRunning && !process.canReadLine())
                break;
            process.waitForReadyRead(5);
            QCoreApplication::processEvents();
        }
        if (!process.canReadLine()) {
            ADD_FAILURE() << "no answer from the peer; its errors: "
                          << process.readAllStandardError().toStdString();
            return QStringLiteral("<none>");
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    // Sends one command and returns its answer.
    QString command(const QString& text) {
        process.write((text + '\n').toUtf8());
        process.waitForBytesWritten(3000);
        return line();
    }

    // Ends the script's input and returns every line it still prints.
    QStringList finish(int ms = 15000) {
        process.closeWriteChannel();
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < ms) {
            process.waitForFinished(5);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QProcess process;
};
