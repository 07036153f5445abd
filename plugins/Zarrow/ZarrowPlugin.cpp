// The clip-box plug-in's entry points: the group "Box di taglio" on the view tab of the modelling
// ribbon with the buttons "Origine", "Per 2 punti" and "Reimposta", the extents panel of the
// one-point tool and that tool's name. Everything it adds is an entry in a process-wide registry;
// it keeps no state of its own.

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QIcon>

namespace {

// These three are lookup keys, not captions: they are compared as they stand and so are never
// passed through iTranslate, unlike the titles shown to the user.
const char* const ZarrowMainUI = "dEdivoru";
const char* const ZarrowViewTab = "Sarnet::SarnetMainUI::iRibbonViewTab";
const char* const ZarrowGroup = "Zarrow::iClipBoxRibbon";

// One ribbon button. tool is the class name of the interactor it starts; the three texts are
// source strings, translated when the button is made, so the table can stay constant.
struct ZarrowButton {
    const char* tool;
    const char* text;
    const char* statusTip;
    const char* icon;
    const char* toolTip;
};

// The order here is the order in which iPluginInit hands the buttons to the ribbon.
const ZarrowButton ZarrowButtons[] = {
    {"iMakeBoxFrom1PointIA", "Origine", "Imposta l'origine e le estensioni del box di taglio",
     ":/images/clipboxorig.png", "Imposta l'origine e le estensioni del box di taglio"},
    {"iMakeBoxFrom2PointsIA", "Per 2 punti", "Imposta il box di taglio per 2 punti", ":/images/clipbox2p.png",
     "Imposta il box di taglio per 2 punti"},
    {"iResetClipBoxIA", "Reimposta", "Reimposta il box di taglio", ":/images/clipboxreset.png",
     "Disattiva e reimposta il box di taglio all'origine ed alle estensioni predefinite"},
};

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    // Bound in the earlier entry point, ahead of the iTranslate calls in iPluginInit.
    iBindLocale("Vorlak");
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    // Checked first, so a refused start leaves no tab, button or panel behind.
    if (!iLayersManager::getLayer("iGeometricsLayer"))
        return iPluginInitFailure("no geometrics layer \"iGeometricsLayer\"");
    // Looks before adding, since another plug-in may already have made the tab; -1 means that it
    // is not there. The tab has to be settled first because the group is searched for inside it.
    int tab = Sarnet::findRibbonTab(ZarrowMainUI, ZarrowViewTab);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(ZarrowMainUI, iTranslate("Vis&ta"), ZarrowViewTab, QIcon());
    int group = Sarnet::findRibbon(ZarrowMainUI, tab, ZarrowGroup);
    if (group == -1)
        group = Sarnet::addRibbon(ZarrowMainUI, tab, iTranslate("Box di taglio"), ZarrowGroup);
    // Ties the extents panel to the tool by class name; both strings must match the plug-in's
    // registered classes.
    iControlBarManager::registerInteractorItemClass("iMakeBoxFrom1PointIA", "iMakeBoxFrom1PointIACBItem");
    Kestrum::setClassAlias("iMakeBoxFrom1PointIA", iTranslate("Per 1 punto"));
    for (const ZarrowButton& button : ZarrowButtons) {
        // The tool name is given twice, as the first and the second argument, so action and
        // interactor go by the same string.
        QAction* action = Sarnet::addInteractorAction(button.tool, button.tool, iTranslate(button.text),
                                                      iTranslate(button.statusTip), button.icon,
                                                      iTranslate(button.toolTip), QString(), QString());
        Sarnet::insertRibbonAction(ZarrowMainUI, tab, group, action, QString(), 0, 0);
    }
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    // A null record is accepted and left alone.
    if (!info)
        return;
    info->name = iTranslate("ClipBox");
    info->version = "11.0.1";
    info->description = iTranslate("Gestisce il clipping nelle viste grafiche");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
