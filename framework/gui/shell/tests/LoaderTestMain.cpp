/*
 * Provides the main function and shared helpers of the loader test programs. It prepares the
 * environment, runs one hook before and one after the application object is built, then runs the
 * tests. The object is reached through a file-level pointer that is set just before the second
 * hook and cleared after the tests, so testApplication must not be called outside that span.
 */
#include "framework/gui/shell/tests/LoaderTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {
iApplication* g_application = nullptr;
int g_argc = 0;
char** g_argv = nullptr;
} // namespace

iApplication& testApplication() {
    return *g_application;
}

int& testArgc() {
    return g_argc;
}

char** testArgv() {
    return g_argv;
}

std::vector<std::string> logEntries(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : pluginLogLines()) {
        for (const std::string& prefix : prefixes) {
            // rfind with position 0 matches only at the start of the line. The break keeps a line
            // from being added twice when several prefixes fit.
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
                break;
            }
        }
    }
    return out;
}

bool isLibraryLoaded(const QString& path) {
    // RTLD_NOLOAD returns a handle only for a library already in the process, so asking does not
    // load it. A handle adds a reference, which dlclose gives back.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

void LoggingObserver::beginInitPlugin(const QString& fileName) {
    pluginLog(("begin " + fileName).toUtf8().constData());
}

void LoggingObserver::endInitPlugin(const QString& fileName, bool ok) {
    pluginLog(("end " + fileName + (ok ? " true" : " false")).toUtf8().constData());
}

void LoggingObserver::postInitPlugin(const QString& fileName) {
    pluginLog(("notify post " + fileName).toUtf8().constData());
}

namespace {
std::vector<std::string> g_warnings;

// Replaces Qt's default message output, so messages that fail the test below are dropped.
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("Plug-in "))
        g_warnings.push_back(text.toStdString());
}
} // namespace

std::vector<std::string> loggedWarnings() {
    return g_warnings;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(keepWarnings);
    // Settings files go to a fresh home; the switch that disables plug-ins starts unset.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("LANG", "it");
    qunsetenv("I_NO_PLUGINS");

    loaderTestBeforeApplication();
    // Static, so the record outlives the application object that receives its address.
    static iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "https://vesk.example"};
    iApplication application(argc, argv, &info);
    g_application = &application;
    g_argc = argc;
    g_argv = argv;
    loaderTestAfterApplication(application);
    const int result = RUN_ALL_TESTS();
    g_application = nullptr;
    return result;
}
