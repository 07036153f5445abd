#pragma once
// What the loader test programs share. Each program has its own application object (made by
// LoaderTestMain.cpp, information "Vesk" 1.0.4, HOME a fresh temporary folder, LANG "it") and
// defines the two hooks below; its plug-in folder is TEST_PLUGIN_FOLDER.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/tests/plugins/PluginLog.h"

#include <QString>

#include <string>
#include <vector>

// Runs before the application object exists.
void loaderTestBeforeApplication();
// Runs right after it is made.
void loaderTestAfterApplication(iApplication& application);

iApplication& testApplication();
int& testArgc();
char** testArgv();

// The entries of the log that start with one of the prefixes ("pre ", "init ", ...), in order.
std::vector<std::string> logEntries(const std::vector<std::string>& prefixes);

// The warnings about plug-ins ("Plug-in ...") written to the program's log (qWarning) since the
// program started, in order.
std::vector<std::string> loggedWarnings();

// Whether the library at `path` is loaded in the process now.
bool isLibraryLoaded(const QString& path);

// Every loader test observer appends its notifications to the plug-in log.
class LoggingObserver : public iPluginsLoadCallBack {
public:
    void beginInitPlugin(const QString& fileName) override;
    void endInitPlugin(const QString& fileName, bool ok) override;
    void postInitPlugin(const QString& fileName) override;
};
