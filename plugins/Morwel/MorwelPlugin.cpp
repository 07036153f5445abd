#include "plugins/Morwel/MorwelCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mCenterGridsLayer::mCenterGridsLayer() {
    registerInstantiableClass("mCenterGridGroup");
}

mCenterGridsLayer::mCenterGridsLayer(const mCenterGridsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mCenterGridsLayer::~mCenterGridsLayer() = default;

mCenterGridsView::mCenterGridsView(QWidget* parent) : iLayerListView(parent) {}

mCenterGridsView::~mCenterGridsView() = default;

mPropertyEditorItemCenterGridSelector::mPropertyEditorItemCenterGridSelector() = default;

mPropertyEditorItemCenterGridSelector::~mPropertyEditorItemCenterGridSelector() = default;

const char* mPropertyEditorItemCenterGridSelector::getHandledType() const {
    return "mCenterGridGroupObserver";
}

void mPropertyEditorItemCenterGridSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemCenterGridSelector::activated);
}

void mPropertyEditorItemCenterGridSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mCenterGridsLayer)
KESTRUM_REGISTER(mCenterGridsView)
KESTRUM_REGISTER(mPropertyEditorItemCenterGridSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Morwel";
    table.layerClass = "mCenterGridsLayer";
    table.viewClass = "mCenterGridsView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Griglie dei centri";
    table.layerAlias = "Griglie dei centri";
    table.tabIconClass = "mCenterGridGroup";
    table.icons = {{"mCenterGridGroup", ":/images/centergrid.png"}};
    table.itemType = "mCenterGridGroupObserver";
    table.itemClass = "mPropertyEditorItemCenterGridSelector";
    table.domain = mCatalogueTable::NoDomain;
    table.infoName = "Gestore griglie dei centri";
    table.infoDescription = "Gestisce le griglie dei centri per la verifica di stabilita' globale";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
