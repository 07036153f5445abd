// The measurement plug-in's entry points: the button "Misura distanza" in the group "Utilita'"
// of the tools tab, and the tool's name and icon. It binds no text domain of its own.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QIcon>

namespace {

// The lookups in iPluginInit pass these ids, not the translated titles, so finding an existing tab
// or group does not depend on the language.
const char* const ErdlanMainUI = "dEdivoru";
const char* const ErdlanToolsTab = "Sarnet::SarnetMainUI::iRibbonToolsTab";
const char* const ErdlanGroup = "Vorlak::SarnetMainUI::iRibbonToolsUtils";
const char* const ErdlanTool = "iMeasureDistanceIA";

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

// The class check comes before anything is added, so a refused init leaves no icon, tab, group or
// action from this function behind.
IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    // Has to come before addInteractorAction below, which gets its icon path from
    // iGetClassIcon(ErdlanTool).
    iAddClassIcon(ErdlanTool, ":/images/measuredist.png");
    // A result of -1 means the tab does not exist yet. The title is used only when the tab is made
    // here; a tab that is already there keeps its own, and the same goes for the group below.
    int tab = Sarnet::findRibbonTab(ErdlanMainUI, ErdlanToolsTab);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(ErdlanMainUI, iTranslate("&Strumenti"), ErdlanToolsTab, QIcon());
    int group = Sarnet::findRibbon(ErdlanMainUI, tab, ErdlanGroup);
    if (group == -1)
        group = Sarnet::addRibbon(ErdlanMainUI, tab, iTranslate("Utilita'"), ErdlanGroup);
    const QString tip = iTranslate("Misura la distanza tra due punti");
    // The class name is passed twice: Sarnet::getAction finds the action by it, and the action's
    // "interactorClass" property holds it.
    QAction* action = Sarnet::addInteractorAction(ErdlanTool, ErdlanTool, iTranslate("Misura distanza"), tip,
                                                  iGetClassIcon(ErdlanTool), tip, QString(), QString());
    Sarnet::insertRibbonAction(ErdlanMainUI, tab, group, action, QString(), -1, -1);
    Kestrum::setClassAlias(ErdlanTool, iTranslate("Misura distanza"));
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    // A null pointer is accepted and nothing is written.
    if (!info)
        return;
    info->name = iTranslate("Utilita' geometriche");
    info->version = "1.0.0";
    info->description = iTranslate("Utilita' geometriche");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
