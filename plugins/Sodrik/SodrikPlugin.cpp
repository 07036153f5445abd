#include "plugins/Sodrik/SodrikCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mTerreniLayer::mTerreniLayer() {
    registerInstantiableClass("mTerrenoGroup");
}

mTerreniLayer::mTerreniLayer(const mTerreniLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mTerreniLayer::~mTerreniLayer() = default;

mTerreniView::mTerreniView(QWidget* parent) : iLayerListView(parent) {}

mTerreniView::~mTerreniView() = default;

mPropertyEditorItemTerrenoSelector::mPropertyEditorItemTerrenoSelector() = default;

mPropertyEditorItemTerrenoSelector::~mPropertyEditorItemTerrenoSelector() = default;

const char* mPropertyEditorItemTerrenoSelector::getHandledType() const {
    return "osg::observer_ptr<mTerrenoGroup>";
}

void mPropertyEditorItemTerrenoSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemTerrenoSelector::activated);
}

void mPropertyEditorItemTerrenoSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mTerreniLayer)
KESTRUM_REGISTER(mTerreniView)
KESTRUM_REGISTER(mPropertyEditorItemTerrenoSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Sodrik";
    table.layerClass = "mTerreniLayer";
    table.viewClass = "mTerreniView";
    table.groupId = CatalogueElementsGroup;
    table.groupTitle = "Elementi";
    table.tabLabel = "Terreni";
    table.layerAlias = "Tipi di terreni";
    table.tabIconClass = "mTerrenoGroup";
    table.icons = {{"mTerrenoGroup", ":/images/terreno.png"}};
    table.itemType = "osg::observer_ptr<mTerrenoGroup>";
    table.itemClass = "mPropertyEditorItemTerrenoSelector";
    table.domain = mCatalogueTable::DomainBeforeLayer;
    table.infoName = "Gestore terreni";
    table.infoDescription = "Gestisce gli oggetti di tipo terreno";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
