/*
 * Defines the load condition catalogue's layer, list view and property-grid chooser, registers the
 * three with Kestrum and describes the plug-in in one table. CATALOGUE_ENTRY_POINTS takes the
 * function that fills that table. The table refers to the classes by name strings, so a renamed
 * class needs its string changed as well as its registration record.
 */
#include "plugins/Burdan/BurdanCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mLoadConditionsLayer::mLoadConditionsLayer() {
    registerInstantiableClass("mLoadConditionGroup");
}

// Makes no registerInstantiableClass call of its own, so what a copy can create depends on the
// iNodeLayer copy constructor.
mLoadConditionsLayer::mLoadConditionsLayer(const mLoadConditionsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mLoadConditionsLayer::~mLoadConditionsLayer() = default;

mLoadConditionsView::mLoadConditionsView(QWidget* parent) : iLayerListView(parent) {}

mLoadConditionsView::~mLoadConditionsView() = default;

mPropertyEditorItemConditionSelector::mPropertyEditorItemConditionSelector() = default;

mPropertyEditorItemConditionSelector::~mPropertyEditorItemConditionSelector() = default;

// The same text stands in table.itemType below, so a changed link type has to be changed in both
// places.
const char* mPropertyEditorItemConditionSelector::getHandledType() const {
    return "osg::observer_ptr<mLoadConditionGroup>";
}

void mPropertyEditorItemConditionSelector::initWidget() {
    // The item is both sender and receiver, and qOverload picks the valueChanged signature that
    // carries an iNodeGroup*.
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemConditionSelector::activated);
}

// Qt's moc cannot process class templates, so the slot stands in this concrete class and hands the
// object to the inherited pick().
void mPropertyEditorItemConditionSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mLoadConditionsLayer)
KESTRUM_REGISTER(mLoadConditionsView)
KESTRUM_REGISTER(mPropertyEditorItemConditionSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Burdan";
    table.layerClass = "mLoadConditionsLayer";
    table.viewClass = "mLoadConditionsView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Condizioni di carico";
    table.layerAlias = "Condizioni di carico";
    table.tabIconClass = "mLoadConditionGroup";
    table.icons = {{"mLoadConditionGroup", ":/images/loadcondition.png"}};
    table.itemType = "osg::observer_ptr<mLoadConditionGroup>";
    table.itemClass = "mPropertyEditorItemConditionSelector";
    table.domain = mCatalogueTable::NoDomain;
    table.infoName = "Gestore condizioni di carico";
    table.infoDescription = "Gestisce le condizioni di carico";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
