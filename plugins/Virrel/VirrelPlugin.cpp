// The entry points of the calculations plug-in and its init: the layer of the calculation
// objects and its palette, the actions of the calculation commands and of the results tools,
// the class aliases that name the commands' undo steps and the option panels, and the ribbon
// group "Calcolo" of the "Analisi" tab with the data check, the calculation and the removal of
// results. There is no post-init. Registrations are made once for the process; a failed init
// undoes nothing.

#include "plugins/Virrel/pCalcCommands.h"
#include "plugins/Virrel/pCalculationsLayer.h"
#include "plugins/Virrel/pCalculationsView.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/kestrum/iClass.h"
#include "product/model/pCalculationChoice.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAction>
#include <QIcon>
#include <QString>

namespace {

using lingwe::tr8;

constexpr const char* MainUI = "dEdivoru";
constexpr const char* AnalysisGroup = "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup";
constexpr const char* PaletteId = "Virrel::pCalculationsView";
constexpr const char* CalcBaseClass = "mCalcBaseGroup";
constexpr const char* CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
constexpr const char* AnalysisTabId = "Virrel::iRibbonAnalysisTab";
constexpr const char* CalcGroupId = "Virrel::pOndrelRibbonCalc";

struct ToolAction {
    const char* id;
    const char* toolClass;
    const char* text;
    const char* statusTip;
    const char* description;
    const char* icon; // null: the class icon of the calculation objects
    const char* alias;
    const char* panel; // null: none
};

const ToolAction ToolActions[] = {
    {"Virrel::calculate", "pCalculateIA", "Calcolo", "Esegui calcolo", "Esegui calcolo", nullptr, "Calcolo",
     nullptr},
    {"Virrel::removecalcresults", "pRemoveCalcResultsIA", "Elimina risultati",
     "Elimina i risultati per i calcoli selezionati", "Elimina i risultati per i calcoli selezionati",
     ":/images/delete_results.png", "Elimina risultati", nullptr},
    {"Virrel::diagrammi", "pDiagrammiIA", "Diagrammi", "Visualizza diagrammi", "Visualizza diagrammi",
     ":/images/diagrammi.png", "Diagrammi", "pDiagrammiIACBItem"},
    {"Virrel::relazionecalcolo", "pRelazioneCalcoloIA", "Stampa relazione", "Stampa relazione di calcolo",
     "Stampa la relazione di calcolo", ":/images/print.png", "Stampa relazione di calcolo",
     "pRelazioneCalcoloIACBItem"},
    {"Virrel::armatura", "pSetReinforcementIA", "Armatura", "Armatura", "Armatura", ":/images/armatura.png",
     "Armatura", "pSetReinforcementIACBItem"},
};

void insertPalette(iNodeLayer* layer) {
    if (!qobject_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI)))
        return;
    int group = Sarnet::findTabbedGroupById(MainUI, AnalysisGroup);
    if (group == -1)
        group = Sarnet::insertTabbedGroup(MainUI, -1, tr8("Analisi"), AnalysisGroup, QIcon(), QString());
    if (group == -1 || Sarnet::findTabbedViewById(MainUI, group, PaletteId) != -1)
        return;
    auto* palette = new iLayerCompoundView(nullptr);
    palette->setViewModel(layer);
    palette->setLayerView(new pCalculationsView);
    if (Sarnet::insertTabbedView(MainUI, group, -1, palette, tr8("Calcoli"), PaletteId,
                                 QIcon(iGetClassIcon(CalcBaseClass)), QString()) == -1)
        delete palette;
}

// The group "Calcolo" in the ribbon tab "Analisi", which stands after "Crea": the same action
// objects as in the calculation panel. The result tools stay in the panel only, where their
// enabled state follows the selected calculation.
void addRibbon() {
    if (!qobject_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI)))
        return;
    if (Sarnet::findRibbonTab(MainUI, CreateTabId) == -1)
        Sarnet::addRibbonTab(MainUI, tr8("Crea"), CreateTabId, QIcon());
    int tab = Sarnet::findRibbonTab(MainUI, AnalysisTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8("Analisi"), AnalysisTabId, QIcon());
    if (tab == -1)
        return;
    int group = Sarnet::findRibbon(MainUI, tab, CalcGroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8("Calcolo"), CalcGroupId);
    if (group == -1)
        return;
    for (const char* id : {"Virrel::exceptionCheck", "Virrel::calculate", "Virrel::removecalcresults"})
        if (QAction* action = Sarnet::getAction(id))
            Sarnet::insertRibbonAction(MainUI, tab, group, action, QString(), 0, 0);
}

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("pCalculationsLayer", "mCalcoliLayer");
    if (!dynamic_cast<pCalculationsLayer*>(layer))
        return iPluginInitFailure("the calculations layer \"pCalculationsLayer\" could not be made");
    iBindLocale("Vesk");
    // Results follow the model: a change of the model makes every calculation out of date.
    brenmo::followModelChanges(iLayersManager::getInstance());
    iAddClassIcon(CalcBaseClass, ":/images/calculation.png");
    insertPalette(layer);
    Kestrum::setClassAlias("pCalculationsLayer", iTranslate("Calcoli"));

    // The data check runs from wherever its action is shown, with or without a calculation panel.
    if (QAction* check = Sarnet::addAction("Virrel::exceptionCheck", tr8("Controllo dati..."),
                                           tr8("Controllo dati..."), iGetClassIcon(CalcBaseClass),
                                           tr8("Controllo dati..."), QString(), QString()))
        QObject::connect(check, &QAction::triggered, check, [] { virrel::runDataCheck(nullptr); },
                         Qt::UniqueConnection);
    for (const ToolAction& row : ToolActions) {
        Sarnet::addInteractorAction(row.id, row.toolClass, tr8(row.text), tr8(row.statusTip),
                                    row.icon ? QString(row.icon) : iGetClassIcon(CalcBaseClass),
                                    tr8(row.description), QString(), QString());
        Kestrum::setClassAlias(row.toolClass, iTranslate(row.alias));
        if (row.panel)
            iControlBarManager::registerInteractorItemClass(row.toolClass, row.panel);
    }
    iControlBarManager::registerObjectItemClass("pCalculationGroup", "pCalcControlBarItem");
    addRibbon();
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore calcoli");
    info->version = "1.0.0";
    info->description = iTranslate("Gestisce i calcoli");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
