// A plug-in that loads before the pile-wall plug-in (its file name sorts first) and makes the tab
// "Crea" and the group "Paratie" with a button of its own.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"

#include <QAction>
#include <QIcon>

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    const int tab = Sarnet::addRibbonTab("dEdivoru", "Crea", "Sarnet::SarnetMainUI::iRibbonCreateTab", QIcon());
    const int group = Sarnet::addRibbon("dEdivoru", tab, "Paratie", "Ferrow::mKarvoMainUI::mKarvoRibbonMuri");
    QAction* action = Sarnet::addAction("primo", "Primo", "", "", "", "", "");
    return Sarnet::insertRibbonAction("dEdivoru", tab, group, action, "", 0, 0);
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    info->name = "Primo";
}

} // extern "C"
