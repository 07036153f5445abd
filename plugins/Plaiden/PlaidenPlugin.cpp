// The grids plug-in's entry points: the layer "iGridsLayer", its palette "Griglie" in the palette
// group "Modellazione" (made here unless another plug-in made it first), and the drop handler
// that puts a grid dragged from that layer onto a viewer.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iDragDropInterface.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iGridsLayer.h"
#include "platform/kestrum/Kestrum.h"
#include "plugins/Plaiden/iGridsClasses.h"
#include "translation/Lingwe.h"

#include <QIcon>
#include <QPixmap>

namespace {

const char* const PlaidenMainUI = "dEdivoru";
// The id by which plug-ins share this palette group. A different spelling here would open a second
// "Modellazione" group instead of joining the existing one.
const char* const PlaidenGroup = "Hestor::QuorrMainUI::iTabbedViewModelingGroup";

} // namespace

extern "C" {

// The translation domain is bound here, ahead of iPluginInit(), whose palette titles go through
// iTranslate().
IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    iBindLocale("Vorlak");
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    // Checked first, as everything below is built on the layers manager.
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    auto* layer =
        dynamic_cast<iGridsLayer*>(iLayersManager::registerNodeLayerClass("iGridsLayer", "iGridsLayer"));
    // The cast gives null also when a layer of another class already holds this name, so that case
    // is refused as well.
    if (!layer)
        return iPluginInitFailure("the grids layer \"iGridsLayer\" could not be made");
    // Without this main window the palette is left out and the plug-in still loads.
    if (dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(PlaidenMainUI))) {
        auto* palette = new iLayerCompoundView;
        palette->setViewModel(layer);
        palette->setLayerView(new iGridsView);
        // -1 means that no plug-in has made the group yet; otherwise the palette joins the group
        // found.
        int group = Sarnet::findTabbedGroupById(PlaidenMainUI, PlaidenGroup);
        if (group == -1)
            group = Sarnet::insertTabbedGroup(PlaidenMainUI, -1, iTranslate("Modellazione"), PlaidenGroup,
                                              QIcon(), QString());
        Sarnet::insertTabbedView(PlaidenMainUI, group, -1, palette, iTranslate("Griglie"),
                                 "Plaiden::iGridsView", QIcon(QPixmap(iGetClassIcon("iGridGroup"))),
                                 QString());
    }
    // The handler is named by its class, which has to be in the class registry. This stands
    // outside the block above, so drops do not depend on the palette.
    iDragDropInterface::registerCallback("iGridsLayer", "iViewer", "iGridViewerDropCb");
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore griglie");
    info->version = "11.1.0";
    info->description = iTranslate("Gestisce le griglie della vista grafica");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}

} // extern "C"
