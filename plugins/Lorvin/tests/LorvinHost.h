#pragma once
// The host of the entry-point tests: what the launcher sets up before it loads the plug-ins
// (application object, family layers manager, interactor manager, main window, facade), with or
// without the layer "iGeometricsLayer" (LORVIN_HOST_GEOMETRICS), and the stratigraphy plug-in
// loaded by the application's plug-in loader from a folder of its own. Made by LorvinHostMain.cpp
// before the tests run.

#include "framework/gui/shell/iApplication.h"

#include <QString>

#include <string>
#include <vector>

struct LorvinHost {
    // The plug-in as built (<build>/bin/plugins/libLorvin.so).
    QString pluginPath;
    // The observer's notifications during the load: "begin <file>", "end <file> true|false".
    std::vector<std::string> log;
};

LorvinHost& lorvinHost();

class QAction;

// What the ribbon of the main UI "dEdivoru" shows of the stratigraphy group.
struct LorvinRibbon {
    int tabs = 0;   // tabs with the id of "Crea"
    int groups = 0; // groups with the stratigraphy id in that tab
    QString tabTitle;
    QString groupTitle;
    std::vector<QAction*> buttons; // the default actions of the group's buttons, in grid order
};

LorvinRibbon lorvinRibbon();
