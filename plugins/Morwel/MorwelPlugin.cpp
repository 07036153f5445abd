#include "plugins/Morwel/MorwelCatalogue.h"
#include "plugins/Morwel/MorwelGrid.h"

#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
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
KESTRUM_REGISTER(mCentersGridGeometryGroup)
KESTRUM_REGISTER(mCentersGridGeometryGroupRenderer)
KORRIN_REGISTER(boolMorwel_visualizzagrigliageometry)

namespace {

// The plug-in's one load-time object, made after the registrations above: the setting's static
// node (it holds a reference to it, so that the node outlives its replacement by the node the
// settings reader brings). At unload the node leaves the settings layer (nothing when the layer
// is gone already or holds another node) and is let go. The shared axis marker is not touched
// here: its holder is made at the first drawing, after this object, and so is destroyed before
// it; the application's end lets the marker go (iPluginFree), and the holder's own destruction
// does when the library is unloaded without that.
struct MorwelLoad {
    osg::ref_ptr<boolMorwel_visualizzagrigliageometry> setting = new boolMorwel_visualizzagrigliageometry;
    ~MorwelLoad() {
        iSettingsManagerBase::removePropertyObject(setting.get());
        setting = nullptr;
    }
};

const MorwelLoad morwelLoad;

} // namespace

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

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    Pashet_init();
    if (!mCatalogueInit(catalogue()))
        return false; // the catalogue's init gave the reason
    iGeometryRendererManager::registerGeometricRenderer("mCentersGridGeometryGroup",
                                                        "mCentersGridGeometryGroupRenderer", 1);
    return true;
}

// Binds the display manager of the centre grids to the geometrics and the calculations layer,
// only when both exist.
IPLUGIN_ENTRY_POINT void iPluginPostInit() {
    auto* geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    iNodeLayer* calculations = iLayersManager::getLayer("mCalcoliLayer");
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    if (!geometrics || !calculations || !manager)
        return;
    manager->setGeometricsLayer(geometrics);
    manager->setCalcsLayer(calculations);
}

// The application's end, while the scene still exists: the shared axis marker is let go.
IPLUGIN_ENTRY_POINT void iPluginFree() {
    mCentersGridGeometryGroupRenderer::releaseLocalAxis();
}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    mCatalogueInformations(catalogue(), info);
}
}
