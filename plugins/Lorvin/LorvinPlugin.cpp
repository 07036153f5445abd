// The entry points of the stratigraphy plug-in and its init: the registrations that wire its
// classes into the framework, by class name, from the tables of LorvinTables.cpp. A
// registration that names a class the process does not have (yet) is refused or skipped by the
// registry it goes to; its result is not looked at.

#include "plugins/Lorvin/LorvinTables.h"

#include "family/model/mGeometricObjectsManager.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/ui/mInfoRenderer.h"
#include "framework/cadsupport/fassot/Fassot.h"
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

// Owned by this file: created by iPluginInit(), deleted by iPluginFree() or by a repeated init,
// and null before the first init and after a free.
mGeometricObjectsManager* objectsManager = nullptr;

using lingwe::tr8;

// Expands the base class into the classes registered at the time of the call and gives each one
// the renderers in array order: a family of two classes and three renderers makes six
// registrations. A class registered later is not reached.
void registerRenderers(const lorvin::RendererFamily& family) {
    for (const std::string& objectClass : korrin::classFamily(family.baseClass))
        for (const char* renderer : family.renderers)
            iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), renderer, 1);
}

void addRibbon() {
    using namespace lorvin;
    // Both lookups return -1 when nothing is found. An existing tab or group is reused, so the
    // buttons can join a tab that something else has already made.
    int tab = Sarnet::findRibbonTab(MainUI, CreateTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8(CreateTabTitle), CreateTabId, QIcon());
    int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8(GroupTitle), GroupId);
    for (const RibbonAction& row : ribbonActions()) {
        const QString statusTip = tr8(row.statusTip);
        QAction* action = Sarnet::addInteractorAction(row.interactorClass, row.interactorClass, tr8(row.text),
                                                      statusTip, iGetClassIcon(row.iconClass), statusTip,
                                                      QString(), QString());
        Sarnet::insertRibbonAction(MainUI, tab, group, action, QString(), 0, 0);
    }
}

} // namespace

extern "C" {

// Nothing to prepare: the work needs the layers, which iPluginInit() checks for.
IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

// Both requirements are tested before anything is registered, so a failed init leaves no
// registrations behind. After that the order matters in places: locale before texts, icons before
// the ribbon, the dimension library before its renderers.
IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    using namespace lorvin;
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    // A missing layer and a layer of another type under this name both give null here and fail
    // alike.
    if (!dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")))
        return iPluginInitFailure("no geometrics layer \"iGeometricsLayer\"");

    // Comes ahead of the iTranslate and tr8 calls below, so that their texts are looked up with
    // this locale bound.
    iBindLocale("Karvo");

    // Deleting null does nothing, so a first init and a repeated one take the same path, and a
    // repeated one replaces the manager instead of leaking it.
    delete objectsManager;
    objectsManager = new mGeometricObjectsManager;
    objectsManager->initLayersConnections();

    iExceptionManager::registerExceptionHandler(CheckKey, CheckClass);

    for (const ClassText& row : objectAliases())
        Kestrum::setClassAlias(row.className, iTranslate(row.text));
    for (const ClassText& row : classIcons())
        iAddClassIcon(row.className, row.text);

    // After the class icons, because each button asks iGetClassIcon() for the icon of its row's
    // class while it is being built.
    addRibbon();

    // These name the tool classes and are separate from the button texts: mCreateStratMonteIA is
    // "Stratigrafia di monte" on its button and "Crea stratigrafia monte" as an alias.
    for (const ClassText& row : toolAliases())
        Kestrum::setClassAlias(row.className, iTranslate(row.text));

    for (const ClassPair& row : controlBarPanels())
        iControlBarManager::registerInteractorItemClass(row.objectClass, row.otherClass);

    for (const ClassPair& row : geometryCallbacks())
        iGeometricsLayer::registerGeometryCallback(row.objectClass, row.otherClass, CallbackId);

    registerRenderers(soilRenderers());
    Kestrum::setClassAlias(InfoCallbackClass, iTranslate(InfoCallbackAlias));
    mInfoRenderer::registerInfoHandlerCallBack(InfoObjectClass, InfoCallbackClass);
    registerRenderers(groundwaterRenderers());
    for (const ClassText& row : rendererAliases())
        Kestrum::setClassAlias(row.className, row.text);

    for (const ClassPair& row : propertyItems())
        iPropertyEditor::registerPropertyItemClass(row.objectClass, row.otherClass, "");

    for (const PropertyLabel& row : propertyLabels())
        Kestrum::setPropertyInfo(row.className, row.property, iTranslate(row.label), iTranslate(row.category),
                                 iTranslate(row.description), "", "");

    // This callback is bound to one class by name, while the loop below asks for the whole family
    // of mStratoBaseGroup, so a layer class registered before the init is included without an edit
    // here.
    iPropertyEditor::registerPropertyEditorCallback("mStratoPerPuntiGroup", "mPropEditorStratoPerPuntiGCb");
    for (const std::string& layerClass : korrin::classFamily(mStratoBaseGroup::staticClassName()))
        iPropertyEditor::registerPropertyEditorCallback(layerClass.c_str(), "mPropEditorStratoBaseGCb");

    // The dimension renderers come with the library Fassot, loaded with the plug-in.
    Fassot_init();
    // In this table objectClass is the base of a family, not a single class: every registered
    // class in the family of iLinearQuote gets iLinearQuoteRenderer.
    for (const ClassPair& row : dimensionRenderers())
        for (const std::string& quoteClass : korrin::classFamily(row.objectClass))
            iGeometryRendererManager::registerGeometricRenderer(quoteClass.c_str(), row.otherClass, 1);
    return true;
}

// Resetting the pointer makes a second call harmless and lets a later init start as the first one
// did. Only the manager is released here; the registrations are not undone.
IPLUGIN_ENTRY_POINT void iPluginFree() {
    delete objectsManager;
    objectsManager = nullptr;
}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    // With no record to fill, the call does nothing. Otherwise the name and the description are
    // translated at the time of the call, and the other fields are fixed texts.
    if (!info)
        return;
    info->name = iTranslate("Gestore stratigrafia");
    info->version = "3.0.0";
    info->description = iTranslate("Crea e gestisce la stratigrafia");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
