// The entry points of the pile-wall plug-in, its init and its post-init: the registrations
// that wire the wall and the classes around it into the framework, by class name, from the
// tables of TolvarTables.cpp. A registration that names a class the process does not have
// (yet) is refused or skipped by the registry it goes to; its result is not looked at.

#include "plugins/Tolvar/TolvarTables.h"

#include "framework/cadsupport/fassot/Fassot.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "platform/kestrum/KestrumDomain.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "platform/kestrum/iClass.h"
#include "product/model/Brenmo.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"
#include "framework/scene/entities/iBaseQuote.h"

#include <QAction>
#include <QIcon>
#include <QString>

#include <set>
#include <string>

namespace {

using lingwe::tr8;

// Applies the text table row by row. The label field has three uses, chosen by the kind: a
// property's label, a class alias, or an icon path, which is passed on untranslated.
void setTexts() {
    using tolvar::TextStep;
    for (const TextStep& step : tolvar::textSteps()) {
        switch (step.kind) {
        case TextStep::Property:
            // A verbatim label skips translation, as for the blank label of "combinations"; the
            // category and the description are translated in either case.
            Kestrum::setPropertyInfo(step.className, step.property,
                                     step.verbatimLabel ? step.label : iTranslate(step.label),
                                     iTranslate(step.category), iTranslate(step.description), "", "");
            break;
        case TextStep::Alias:
            Kestrum::setClassAlias(step.className, iTranslate(step.label));
            break;
        case TextStep::Icon:
            iAddClassIcon(step.className, step.label);
            break;
        }
    }
}

// The reason is translated at this moment and stored with the domain, so this has to run after
// iBindLocale.
void setDomains() {
    for (const tolvar::DomainStep& step : tolvar::domainSteps())
        kestrum::setPropertyDomain(step.className, step.property, step.domain(iTranslate(step.reason)));
}

// Opens one catalogue row. If the layer does not exist the whole row is dropped, including its
// property-editor item.
void openCatalogueLayer(const tolvar::CatalogueLayer& row) {
    iNodeLayer* layer = iLayersManager::getLayer(row.layer);
    if (!layer)
        return;
    for (const char* className : row.classes) {
        // An empty slot is passed over without ending the loop, so a null need not be at the end
        // of the three.
        if (!className)
            continue;
        layer->registerInstantiableClass(className);
        // Without a source class the icon is left as it was, so pAnchorMaterialGroup keeps the one
        // from the text table.
        if (row.iconFrom)
            iAddClassIcon(className, iGetClassIcon(row.iconFrom));
    }
    if (row.itemType)
        iPropertyEditor::registerPropertyItemClass(row.itemType, row.itemClass, "");
}

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

// Both checks come before anything is added to the ribbon or the editor, so a refused init leaves
// no half-built interface; the two library inits have already run by then. After the checks the
// order matters: the locale before the texts, the ribbon group before its action, the wall's icon
// before the action that uses it.
IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    using namespace tolvar;
    Fassot_init();
    Brenmo_Init();
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    // The cast also refuses a layer that has the right name but another type.
    if (!dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")))
        return iPluginInitFailure("no geometrics layer \"iGeometricsLayer\"");
    // Every tr8 and iTranslate below looks its text up in this domain, so it is bound first.
    iBindLocale(TextDomain);

    // The tab and the group are looked up by id and added only when the answer is -1, so an
    // existing "Crea" tab is reused and not doubled.
    int tab = Sarnet::findRibbonTab(MainUI, CreateTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8(CreateTabTitle), CreateTabId, QIcon());
    int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8(GroupTitle), GroupId);

    iHideShowProperty(HiddenClass, HiddenProperty, false);
    iAddClassIcon(WallClass, WallIcon);
    Kestrum::setClassAlias(WallClass, iTranslate(WallAlias));

    // Takes the icon registered for the wall a few lines above; moved before that call, it would
    // ask for an icon not yet there.
    QAction* action = Sarnet::addInteractorAction(ToolClass, ToolClass, tr8(ActionText), tr8(ActionStatusTip),
                                                  iGetClassIcon(WallClass), tr8(ActionToolTip), QString(), QString());
    Sarnet::insertRibbonAction(MainUI, tab, group, action, QString(), 0, 0);

    Kestrum::setClassAlias(ToolClass, iTranslate(ToolAlias));
    iControlBarManager::registerInteractorItemClass(ToolClass, ToolPanel);
    iGeometricsLayer::registerGeometryCallback(WallClass, GeometryCallback, CallbackId);

    // The family is expanded into class names now, so a class that joins it later gets no renderer
    // from this loop.
    for (const std::string& objectClass : korrin::classFamily(iLinearQuote::staticClassName()))
        iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), "iLinearQuoteRenderer", 1);
    for (const std::string& objectClass : korrin::classFamily(iLeader::staticClassName()))
        iGeometryRendererManager::registerGeometricRenderer(objectClass.c_str(), "iLeaderRenderer", 1);
    iGeometryRendererManager::registerGeometricRenderer(WallClass, Renderer2D, 1);
    iGeometryRendererManager::registerGeometricRenderer(WallClass, Renderer3D, 1);

    // The two blocks go to different registries: the calculation's to the post-exception handlers,
    // the check's to the ordinary ones.
    iExceptionManager::registerPostExceptionHandler(CalcKey, CalcClass);
    iExceptionManager::registerExceptionHandler(CheckKey, CheckClass);

    iPropertyEditor::registerPropertyItemClass(CombinationType, CombinationItem, "");
    setTexts();
    setDomains();
    iPropertyEditor::registerPropertyItemClass(IntervalsType, IntervalsItem, "");
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginPostInit() {
    using namespace tolvar;
    for (const CatalogueLayer& row : catalogueLayersBefore())
        openCatalogueLayer(row);
    // The callback is registered for each class name that the family yields at post-init, one by
    // one, between the two groups of layers.
    for (const std::string& spectrum : korrin::classFamily(SpectrumFamily))
        iPropertyEditor::registerPropertyEditorCallback(spectrum.c_str(), SpectrumCallback);
    for (const CatalogueLayer& row : catalogueLayersAfter())
        openCatalogueLayer(row);
}

// Undoes nothing; what init and post-init registered stays in the registries.
IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore paratie di pali");
    info->version = "1.0.0";
    info->description = iTranslate("Crea e gestisce paratie di pali");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
