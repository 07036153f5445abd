// The entry points of the loads plug-in and its init: the registrations that wire its classes
// into the framework, by class name, from the tables of QuendoTables.cpp. A registration that
// names a class the process does not have (yet) is refused or skipped by the registry it goes
// to; its result is not looked at. The plug-in binds no text domain of its own: its texts are
// found in the domains already bound.

#include "plugins/Quendo/QuendoTables.h"
#include "plugins/Quendo/mLoadConditionRMaskManager.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAction>
#include <QIcon>
#include <QString>

#include <set>
#include <string>

namespace {

using lingwe::tr8;

void addRibbon() {
    using namespace quendo;
    int tab = Sarnet::findRibbonTab(MainUI, CreateTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8(CreateTabTitle), CreateTabId, QIcon());
    int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8(GroupTitle), GroupId);
    for (const RibbonAction& row : ribbonActions()) {
        QAction* action = Sarnet::addInteractorAction(row.interactorClass, row.interactorClass, tr8(row.text),
                                                      tr8(row.statusTip), iGetClassIcon(row.iconClass),
                                                      tr8(row.toolTip), QString(), QString());
        Sarnet::insertRibbonAction(MainUI, tab, group, action, QString(), 0, 0);
    }
}

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    using namespace quendo;
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    if (!dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")))
        return iPluginInitFailure("no geometrics layer \"iGeometricsLayer\"");

    for (const ClassText& row : classIcons())
        iAddClassIcon(row.className, row.text);

    for (const ToolBinding& row : toolBindings()) {
        Kestrum::setClassAlias(row.interactorClass, iTranslate(row.alias));
        iControlBarManager::registerInteractorItemClass(row.interactorClass, row.panelClass);
    }

    addRibbon();

    for (const RendererFamily& family : rendererFamilies()) {
        for (const std::string& objectClass : korrin::classFamily(family.familyClass)) {
            iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), family.renderer3D, 1);
            iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), family.renderer2D, 1);
            iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), InfoRenderer, 1);
        }
        Kestrum::setClassAlias(family.renderer3D, iTranslate(family.alias));
    }

    for (const std::string& objectClass : korrin::classFamily(GeometryCallbackBase))
        iGeometricsLayer::registerGeometryCallback(objectClass.c_str(), GeometryCallback, CallbackId);

    for (const PropertyLabel& row : propertyLabels())
        Kestrum::setPropertyInfo(row.className, row.property, iTranslate(row.label), iTranslate(row.category),
                                 iTranslate(row.description), "", "");

    for (const ClassText& row : loadAliases())
        Kestrum::setClassAlias(row.className, iTranslate(row.text));

    iPropertyEditor::registerPropertyItemClass(AxisType, AxisItem, "");

    for (const std::string& objectClass : korrin::classFamily(EditorCallbackBase))
        iPropertyEditor::registerPropertyEditorCallback(objectClass.c_str(), EditorCallback);

    iExceptionManager::registerExceptionHandler(CheckKey, CheckClass);
    return true;
}

// The conditions filter follows the load conditions from here on (when their layer exists).
IPLUGIN_ENTRY_POINT void iPluginPostInit() {
    mLoadConditionRMaskManager::instance().bindToConditionsLayer();
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore carichi");
    info->version = "3.0.0";
    info->description = iTranslate("Gestisce i carichi sul terrapieno e sul muro");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
