#include "plugins/Ulvast/UlvastCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mSpettriLayer::mSpettriLayer() {}

mSpettriLayer::mSpettriLayer(const mSpettriLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mSpettriLayer::~mSpettriLayer() = default;

mSpettriView::mSpettriView(QWidget* parent) : iLayerListView(parent) {}

mSpettriView::~mSpettriView() = default;

mPropertyEditorItemSpettroSelector::mPropertyEditorItemSpettroSelector() = default;

mPropertyEditorItemSpettroSelector::~mPropertyEditorItemSpettroSelector() = default;

const char* mPropertyEditorItemSpettroSelector::getHandledType() const {
    return "osg::observer_ptr<mSpettroBaseGroup>";
}

void mPropertyEditorItemSpettroSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemSpettroSelector::activated);
}

void mPropertyEditorItemSpettroSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mSpettriLayer)
KESTRUM_REGISTER(mSpettriView)
KESTRUM_REGISTER(mPropertyEditorItemSpettroSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Ulvast";
    table.layerClass = "mSpettriLayer";
    table.viewClass = "mSpettriView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Spettri";
    table.layerAlias = "Spettri";
    table.tabIconClass = "mSpettroBaseGroup";
    table.icons = {{"mSpettroBaseGroup", ":/images/spettro.png"}};
    table.iconsOfChildrenOf = "mSpettroBaseGroup";
    table.itemType = "osg::observer_ptr<mSpettroBaseGroup>";
    table.itemClass = "mPropertyEditorItemSpettroSelector";
    table.domain = mCatalogueTable::DomainAfterLayer;
    table.infoName = "Gestore spettri";
    table.infoDescription = "Gestisce gli oggetti di tipo spettro";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
