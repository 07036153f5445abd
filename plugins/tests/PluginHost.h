#pragma once
// The plug-in test host: what the launcher sets up before it loads the plug-ins (application
// object, family layers manager, interactor manager, main window, facade), with the plug-in under
// test loaded by the application's plug-in loader from a folder of its own, and then the tests.
// Compiled once (the static library VeskPluginHost); each host test program's one-line main
// (written by vesk_plugin_host_tests in cmake/Vesk.cmake) passes its settings in.

#include "framework/gui/shell/iApplication.h"

#include <QString>

#include <string>
#include <vector>

struct PluginHostSettings {
    // The plug-in under test: its file name in <build>/bin/plugins.
    const char* plugin;
    // The id of the ribbon group that pluginRibbon() reports ("" for none).
    const char* group;
    // The layer "iGeometricsLayer" registered before the load.
    bool geometrics;
    // A plug-in to load before it, relative to the build root ("" for none), and the name it is
    // linked under in the host's plug-in folder ("" for its own file name).
    const char* firstPlugin;
    const char* firstLink;
    // Plain layers under these names (comma-separated), as other plug-ins would add them.
    const char* layers;
    // The main UI "dEdivoru" in the main window.
    bool mainUi;
};

// Sets the host up, runs every test and takes the host down; the exit status of the tests, or
// 2 without temporary folders, 3 when the plug-ins cannot be linked into the host's folder.
int runPluginHostTests(int argc, char** argv, const PluginHostSettings& settings);

struct PluginHost {
    // The settings the host was made with.
    PluginHostSettings settings{};
    // The plug-in as built (<build>/bin/plugins/<file>).
    QString pluginPath;
    // The observer's notifications during the load: "begin <file>", "end <file> true|false".
    std::vector<std::string> log;
};

PluginHost& pluginHost();

class QAction;

// What the ribbon of the main UI "dEdivoru" shows of the settings' group.
struct PluginRibbon {
    int tabs = 0;   // tabs with the id of "Crea"
    int groups = 0; // groups with the group's id in that tab
    QString tabTitle;
    QString groupTitle;
    std::vector<QAction*> buttons; // the default actions of the group's buttons, in grid order
};

PluginRibbon pluginRibbon();
