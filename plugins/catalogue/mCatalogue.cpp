/*
 * Turns one mCatalogueTable into a working catalogue plug-in. mCatalogueInit runs the steps in
 * order and passes the layer it registered to the palette, where it becomes the model behind the
 * list view. Trouble up to the layer check makes the init fail with a reason, while a missing main
 * UI or list view merely leaves out the palette.
 */
#include "plugins/catalogue/mCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <set>
#include <string>

const char* const CatalogueAnalysisGroup = "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup";
const char* const CatalogueElementsGroup = "Ferrow::mKarvoMainUI::mTabbedViewElementsGroup";

namespace {

const char* const MainUI = "dEdivoru";
const char* const TextDomain = "Karvo";

void setIcons(const mCatalogueTable& table) {
    for (const mCatalogueTable::Icon& icon : table.icons)
        iAddClassIcon(icon.className, icon.path);
    if (!table.iconsOfChildrenOf || table.icons.empty())
        return;
    // The first entry of table.icons also serves the whole family, so its place in the list
    // matters.
    const iClassNameSet classes = korrin::classFamily(table.iconsOfChildrenOf);
    if (!classes.empty())
        for (const std::string& className : classes)
            iAddClassIcon(QString::fromStdString(className), table.icons.front().path);
}

void addPalette(const mCatalogueTable& table, iNodeLayer* layer) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    if (!ui)
        return;
    const QString viewId = QString("%1::%2").arg(table.plugin, table.viewClass);
    int group = ui->findTabbedGroupById(table.groupId);
    if (group == -1)
        group = ui->insertTabbedGroup(-1, iTranslate(table.groupTitle), table.groupId, QIcon(), QString());
    // The check for an existing tab comes before the view is made, so leaving here has nothing to
    // clean up.
    if (group < 0 || ui->findTabbedViewById(group, viewId) != -1)
        return;
    Kestrum* made = Kestrum::newClassOf(table.viewClass, "iLayerListView");
    auto* view = dynamic_cast<QWidget*>(made);
    if (!view) {
        // The object may exist without being a widget. Nothing else owns it yet, so it is deleted
        // here; deleting null does no harm.
        delete made;
        return;
    }
    auto* palette = new iLayerCompoundView;
    palette->setViewModel(layer);
    palette->setLayerView(view);
    // The icon is looked up by class, so setIcons has to run before the palette is made.
    const QIcon icon(QPixmap(iGetClassIcon(table.tabIconClass)));
    ui->insertTabbedView(group, -1, palette, iTranslate(table.tabLabel), viewId, icon, QString());
}

} // namespace

bool mCatalogueInit(const mCatalogueTable& table) {
    if (!Kestrum::findClass("iLayersManager"))
        return iPluginInitFailure("no layers manager (the class \"iLayersManager\" is not registered)");
    if (table.domain == mCatalogueTable::DomainBeforeLayer)
        iBindLocale(TextDomain);
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass(table.layerClass, table.layerClass);
    // A layer can come back and still be of another class. strcmp compares the text of the names,
    // as equal names need not share one pointer.
    if (!layer || std::strcmp(layer->getClassName(), table.layerClass) != 0) {
        const std::string reason = std::string("the catalogue layer \"") + table.layerClass + "\" could not be made";
        return iPluginInitFailure(reason.c_str());
    }
    if (table.domain == mCatalogueTable::DomainAfterLayer)
        iBindLocale(TextDomain);
    setIcons(table);
    if (table.beforePalette)
        table.beforePalette();
    addPalette(table, layer);
    Kestrum::setClassAlias(table.layerClass, iTranslate(table.layerAlias));
    if (table.afterAlias)
        table.afterAlias(layer);
    // A table that lacks either the link type or the item class registers no property item, and
    // the init still succeeds.
    if (table.itemType && table.itemClass)
        iPropertyEditor::registerPropertyItemClass(table.itemType, table.itemClass, "");
    return true;
}

void mCatalogueInformations(const mCatalogueTable& table, iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate(table.infoName);
    info->version = table.infoVersion;
    info->description = iTranslate(table.infoDescription);
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}
