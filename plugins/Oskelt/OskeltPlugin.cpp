/*
 * Adds the catalogue of calculation scenarios to the program. The layer, its list view and the
 * chooser are thin subclasses that leave the work to their bases, and catalogue() describes them
 * to the shared catalogue code by class name. The names in that table therefore have to agree with
 * the classes registered here.
 */
#include "plugins/Oskelt/OskeltCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "translation/Lingwe.h"

mScenariLayer::mScenariLayer() {}

mScenariLayer::mScenariLayer(const mScenariLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mScenariLayer::~mScenariLayer() = default;

mScenariView::mScenariView(QWidget* parent) : iLayerListView(parent) {}

mScenariView::~mScenariView() = default;

mPropertyEditorItemScenarioSelector::mPropertyEditorItemScenarioSelector() = default;

mPropertyEditorItemScenarioSelector::~mPropertyEditorItemScenarioSelector() = default;

// The same text as itemType in catalogue(); change the two together.
const char* mPropertyEditorItemScenarioSelector::getHandledType() const {
    return "osg::observer_ptr<mCalcScenarioBaseGroup>";
}

// The item listens to its own valueChanged signal; qOverload names the variant that carries an
// iNodeGroup. A choice thus runs through activated() to pick().
void mPropertyEditorItemScenarioSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemScenarioSelector::activated);
}

void mPropertyEditorItemScenarioSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mScenariLayer)
KESTRUM_REGISTER(mScenariView)
KESTRUM_REGISTER(mPropertyEditorItemScenarioSelector)

namespace {

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Oskelt";
    table.layerClass = "mScenariLayer";
    table.viewClass = "mScenariView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Scenari di calcolo";
    table.layerAlias = "Scenari di calcolo";
    table.tabIconClass = "mCalcScenarioBaseGroup";
    // The base class and the three further scenario classes share one picture.
    table.icons = {{"mCalcScenarioBaseGroup", ":/images/scenery.png"},
                   {"mScenarioGroup", ":/images/scenery.png"},
                   {"mScenarioECGroup", ":/images/scenery.png"},
                   {"mScenarioNTC2018Group", ":/images/scenery.png"}};
    table.itemType = "osg::observer_ptr<mCalcScenarioBaseGroup>";
    table.itemClass = "mPropertyEditorItemScenarioSelector";
    table.domain = mCatalogueTable::DomainAfterLayer;
    table.infoName = "Scenari di calcolo";
    table.infoDescription = "Gestisce gli scenari di calcolo";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

// Hands the function, not a finished table, to the macro.
CATALOGUE_ENTRY_POINTS(catalogue)
