// A plug-in that loads before the clip-box plug-in (its file name sorts first) and makes the view
// tab as the product's main window does ("&Vista") and the group "Box di taglio" with a button of
// its own.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"

#include <QAction>
#include <QIcon>

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    const int tab =
        Sarnet::addRibbonTab("dEdivoru", "&Vista", "Sarnet::SarnetMainUI::iRibbonViewTab", QIcon());
    const int group = Sarnet::addRibbon("dEdivoru", tab, "Taglio", "Zarrow::iClipBoxRibbon");
    QAction* action = Sarnet::addAction("primo", "Primo", "", "", "", "", "");
    return Sarnet::insertRibbonAction("dEdivoru", tab, group, action, "", 0, 0);
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    info->name = "Primo";
}

} // extern "C"
