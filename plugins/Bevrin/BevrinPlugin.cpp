// The entry points of the anchors plug-in and its init: the product core's start-up, the anchor
// renderers, the ribbon group "Vincoli" of the create tab with the action "Tirante" and the
// anchor tool's panel. A registration that names a class the process does not have (yet) is
// refused by the registry it goes to; its result is not looked at. The constraint and spring
// classes get nothing here: they are made by class name only.

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "product/model/Brenmo.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAction>
#include <QIcon>
#include <QString>

namespace {

const char* const MainUI = "dEdivoru";
const char* const CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
const char* const GroupId = "Bevrin::pOndrelRibbonConstraint";
const char* const AnchorTool = "pCreateAnchorGroupIA";
const char* const AnchorPanel = "pCreateAnchorGroupIACBItem";

using lingwe::tr8;

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    Brenmo_Init();
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    if (!dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")))
        return iPluginInitFailure("no geometrics layer \"iGeometricsLayer\"");
    iBindLocale("Vesk");

    iGeometryRendererManager::registerGeometricRenderer("pAnchorGroup", "pAnchorGroup2DRenderer", 1);
    iGeometryRendererManager::registerGeometricRenderer("pAnchorGroup", "pAnchorGroup3DRenderer", 1);

    int tab = Sarnet::findRibbonTab(MainUI, CreateTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8("Crea"), CreateTabId, QIcon());
    int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8("Vincoli"), GroupId);

    Kestrum::setClassAlias(AnchorTool, iTranslate("Crea Tirante"));
    QAction* action = Sarnet::addInteractorAction(AnchorTool, AnchorTool, tr8("Tirante"), tr8("Crea un tirante"),
                                                  iGetClassIcon("pAnchorGroup"), tr8("Crea un tirante"), QString(),
                                                  QString());
    Sarnet::insertRibbonAction(MainUI, tab, group, action, QString(), 0, 0);
    iControlBarManager::registerInteractorItemClass(AnchorTool, AnchorPanel);
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginPostInit() {}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore vincoli");
    info->version = "1.0.0";
    info->description = iTranslate("Crea e gestisce vincoli");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
