/*
 * Supplies the catalogue of materials: a layer, its list view and a property-grid item that links
 * a material. The classes are registered by name, and the table returned by catalogue() names them
 * again as strings for the generated entry points, so both spellings must agree.
 */
#include "plugins/Iskol/IskolCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mMaterialsLayer::mMaterialsLayer() {}

mMaterialsLayer::mMaterialsLayer(const mMaterialsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mMaterialsLayer::~mMaterialsLayer() = default;

mMaterialsView::mMaterialsView(QWidget* parent) : iLayerListView(parent) {}

mMaterialsView::~mMaterialsView() = default;

mPropertyEditorItemMaterialSelector::mPropertyEditorItemMaterialSelector() = default;

mPropertyEditorItemMaterialSelector::~mPropertyEditorItemMaterialSelector() = default;

// Must stay equal to the table's itemType, character for character, template brackets included.
const char* mPropertyEditorItemMaterialSelector::getHandledType() const {
    return "osg::observer_ptr<mMaterialGroup>";
}

// Routes the item's own selection signal through activated() to pick(). It is meant to run once
// per item, since a repeated connect would deliver each selection twice.
void mPropertyEditorItemMaterialSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemMaterialSelector::activated);
}

void mPropertyEditorItemMaterialSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mMaterialsLayer)
KESTRUM_REGISTER(mMaterialsView)
KESTRUM_REGISTER(mPropertyEditorItemMaterialSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Iskol";
    table.layerClass = "mMaterialsLayer";
    table.viewClass = "mMaterialsView";
    table.groupId = CatalogueElementsGroup;
    table.groupTitle = "Elementi";
    table.tabLabel = "Materiali";
    // Independent of the tab's text: the tab reads "Materiali", the layer itself "Tipi di
    // materiali".
    table.layerAlias = "Tipi di materiali";
    table.tabIconClass = "mMaterialGroup";
    table.icons = {{"mMaterialGroup", ":/images/material.png"},
                   {"mIsotropicMaterialGroup", ":/images/material.png"}};
    table.itemType = "osg::observer_ptr<mMaterialGroup>";
    table.itemClass = "mPropertyEditorItemMaterialSelector";
    table.domain = mCatalogueTable::NoDomain;
    table.infoName = "Gestore materiali";
    table.infoDescription = "Gestisce i materiali";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
