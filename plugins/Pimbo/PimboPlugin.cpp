// The images plug-in's entry points: the layer "iImagesLayer", its palette "Immagini" in the
// palette group "Modellazione" (made here unless another plug-in made it first), the action
// "Cattura e salva" of the view-capture tool in the group "Vista" of the tools tab with the
// tool's option panel, and the names and property texts of the image objects.

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/kestrum/Kestrum.h"
#include "plugins/Pimbo/iImagesClasses.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace {

const char* const PimboMainUI = "dEdivoru";
// Groups, tabs and ribbons are looked up by these ids, not by their titles, which go through
// iTranslate and may differ by language.
const char* const PimboPaletteGroup = "Hestor::QuorrMainUI::iTabbedViewModelingGroup";
const char* const PimboToolsTab = "Sarnet::SarnetMainUI::iRibbonToolsTab";
const char* const PimboViewGroup = "Hestor::QuorrMainUI::iTrellmoRibbonToolsView";

// Finds or makes each container before putting something into it, so the plug-in works whether or
// not another one has already made the group, tab or ribbon.
void pimboAddPaletteAndAction(iImagesLayer* layer) {
    auto* palette = new iLayerCompoundView;
    palette->setViewModel(layer);
    palette->setLayerView(new iImagesView);
    int group = Sarnet::findTabbedGroupById(PimboMainUI, PimboPaletteGroup);
    // -1 means not found; the insertion then returns the index of the new group, which the palette
    // needs next.
    if (group == -1)
        group = Sarnet::insertTabbedGroup(PimboMainUI, -1, iTranslate("Modellazione"), PimboPaletteGroup,
                                          QIcon(), QString());
    Sarnet::insertTabbedView(PimboMainUI, group, -1, palette, iTranslate("Immagini"), "Pimbo::iImagesView",
                             QIcon(QPixmap(iGetClassIcon("iImageGroup"))), QString());

    int tab = Sarnet::findRibbonTab(PimboMainUI, PimboToolsTab);
    // Without the tab there is no ribbon to look for. A missing tab leaves both at -1, so both are
    // made below; a tab found at 2 without the ribbon gets only the ribbon.
    int ribbon = tab == -1 ? -1 : Sarnet::findRibbon(PimboMainUI, tab, PimboViewGroup);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(PimboMainUI, iTranslate("&Strumenti"), PimboToolsTab, QIcon());
    if (ribbon == -1)
        ribbon = Sarnet::addRibbon(PimboMainUI, tab, iTranslate("Vista"), PimboViewGroup);
    QAction* action = Sarnet::addInteractorAction(
        "iViewerShotIA", "iViewerShotIA", iTranslate("Cattura e salva"),
        iTranslate("Cattura e salva la vista corrente"), ":/images/grabview.png",
        iTranslate("Cattura la vista corrente e la salva nel percorso definito."), QString(), QString());
    // Ties the tool to its option panel by class name; the panel's class must be registered under
    // exactly this name.
    iControlBarManager::registerInteractorItemClass("iViewerShotIA", "iViewerShotIACBItem");
    Sarnet::insertRibbonAction(PimboMainUI, tab, ribbon, action, QString(), -1, -1);
}

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    iBindLocale("Vorlak");
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    // Tested first, because the next step relies on the layers manager.
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    auto* layer =
        dynamic_cast<iImagesLayer*>(iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer"));
    // Null when the layer could not be made or is of another class. Nothing has been added to the
    // user interface at this point.
    if (!layer)
        return iPluginInitFailure("the images layer \"iImagesLayer\" could not be made");
    // Must come before the palette is made, whose tab takes its icon from
    // iGetClassIcon("iImageGroup").
    iAddClassIcon("iImageGroup", ":/images/image.png");
    Kestrum::setClassAlias("iImageGroup", "Immagine");
    // Without this main UI the palette and the action are left out, but the layer, icon, aliases
    // and property texts are still set and the start succeeds.
    if (dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(PimboMainUI)))
        pimboAddPaletteAndAction(layer);
    Kestrum::setClassAlias("iViewerShotIA", "Cattura vista");
    Kestrum::setPropertyInfo("iImageGroup", "filename", iTranslate("Percorso"), iTranslate("Generali"),
                             iTranslate("Percorso del file di immagine"), "", "");
    Kestrum::setPropertyInfo("iImageGroup", "preview", iTranslate("Anteprima"), iTranslate("Generali"),
                             iTranslate("Anteprima dell' immagine"), "", "");
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    // A null record is tolerated and leaves nothing to fill in.
    if (!info)
        return;
    info->name = iTranslate("Gestore immagini");
    info->version = "11.1.0";
    info->description = iTranslate("Gestisce gli oggetti di tipo immagine");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
