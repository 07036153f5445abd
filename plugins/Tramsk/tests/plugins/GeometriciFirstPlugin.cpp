// A plug-in that loads before the primitives plug-in (its file name sorts first) and makes the
// create tab "Crea", the group "Geometrici" and a tool button with the drop-down's id.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"

#include <QIcon>
#include <QToolButton>

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    const int tab =
        Sarnet::addRibbonTab("dEdivoru", "Crea", "Sarnet::SarnetMainUI::iRibbonCreateTab", QIcon());
    const int group = Sarnet::addRibbon("dEdivoru", tab, "Geometrici",
                                        "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics");
    auto* button = new QToolButton;
    button->setText("Primo");
    return Sarnet::insertRibbonWidget("dEdivoru", tab, group, button, "Tramsk::iPrimitivesToolButton", 0, 0);
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    info->name = "Primo";
}

} // extern "C"
