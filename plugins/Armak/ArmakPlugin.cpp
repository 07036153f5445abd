/*
 * Adds the reinforcement set catalogue to the application: a layer, its list view and a
 * property-grid chooser are registered by class, and a table describes them to the shared
 * catalogue entry points. The table names the classes as plain strings, so renaming a class means
 * changing its registration and its table entry together. At run time a choice in the selector
 * travels from valueChanged through activated to pick.
 */
#include "plugins/Armak/ArmakCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mReinforcementSetLayer::mReinforcementSetLayer() {}

mReinforcementSetLayer::mReinforcementSetLayer(const mReinforcementSetLayer& source,
                                               const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mReinforcementSetLayer::~mReinforcementSetLayer() = default;

mReinforcementSetView::mReinforcementSetView(QWidget* parent) : iLayerListView(parent) {}

mReinforcementSetView::~mReinforcementSetView() = default;

mPropEditItemReinforcementSetSelector::mPropEditItemReinforcementSetSelector() = default;

mPropEditItemReinforcementSetSelector::~mPropEditItemReinforcementSetSelector() = default;

const char* mPropEditItemReinforcementSetSelector::getHandledType() const {
    // The table below pairs this same text, as itemType, with the chooser's class name; the two
    // literals must stay equal.
    return "osg::observer_ptr<mReinforcementSetBaseGroup>";
}

void mPropEditItemReinforcementSetSelector::initWidget() {
    // qOverload selects the valueChanged that carries an iNodeGroup pointer. Qt does not merge
    // repeated connections, so calling this twice would run activated twice for each change.
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropEditItemReinforcementSetSelector::activated);
}

void mPropEditItemReinforcementSetSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mReinforcementSetLayer)
KESTRUM_REGISTER(mReinforcementSetView)
KESTRUM_REGISTER(mPropEditItemReinforcementSetSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Armak";
    table.layerClass = "mReinforcementSetLayer";
    table.viewClass = "mReinforcementSetView";
    table.groupId = CatalogueElementsGroup;
    table.groupTitle = "Elementi";
    table.tabLabel = "Armature";
    table.layerAlias = "Armature";
    // The same class name is the key of the icons entry below.
    table.tabIconClass = "mReinforcementSetBaseGroup";
    table.icons = {{"mReinforcementSetBaseGroup", ":/images/reinforcement_set.png"}};
    table.itemType = "osg::observer_ptr<mReinforcementSetBaseGroup>";
    table.itemClass = "mPropEditItemReinforcementSetSelector";
    table.domain = mCatalogueTable::DomainAfterLayer;
    table.infoName = "Gestore parametri disegno ferri";
    table.infoDescription = "Gestisce le impostazioni per i parametri di disegno dei ferri";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
