/*
 * Makes the criteria classes known to the framework by name and describes the plug-in in a single
 * table. The KESTRUM_REGISTER lines record the layer, its list view, the link chooser and the
 * calculator item; CATALOGUE_ENTRY_POINTS then takes catalogue(), whose table refers to classes as
 * strings. Those strings have to be spelt exactly like the class names, as the compiler cannot
 * check them. registerCriterionItems travels in the table as a function pointer and adds the
 * property-grid entries later.
 */
#include "plugins/Yeltin/YeltinCatalogue.h"
#include "plugins/Yeltin/mPropEditItemCalcCoeffCorr.h"

#include "family/model/mCriterionGroup.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iClassFamily.h"
#include "translation/Lingwe.h"

#include <set>
#include <string>

mCriterionsLayer::mCriterionsLayer() {}

mCriterionsLayer::mCriterionsLayer(const mCriterionsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mCriterionsLayer::~mCriterionsLayer() = default;

mCriterionsView::mCriterionsView(QWidget* parent) : iLayerListView(parent) {}

mCriterionsView::~mCriterionsView() = default;

mPropertyEditorItemCriterionsSelector::mPropertyEditorItemCriterionsSelector() = default;

mPropertyEditorItemCriterionsSelector::~mPropertyEditorItemCriterionsSelector() = default;

const char* mPropertyEditorItemCriterionsSelector::getHandledType() const {
    // The same text is the registration key in registerCriterionItems and the itemType in
    // catalogue(); change the three together or the grid no longer pairs the type with this
    // chooser.
    return "osg::observer_ptr<mCriterionGroup>";
}

void mPropertyEditorItemCriterionsSelector::initWidget() {
    // valueChanged is overloaded, so qOverload has to pick the variant that carries the iNodeGroup
    // pointer.
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemCriterionsSelector::activated);
}

void mPropertyEditorItemCriterionsSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mCriterionsLayer)
KESTRUM_REGISTER(mCriterionsView)
KESTRUM_REGISTER(mPropertyEditorItemCriterionsSelector)
KESTRUM_REGISTER(mPropEditItemCalcCoeffCorr)

namespace {

// After the layer's alias: the link chooser, the correlation-factor calculator, and the
// criteria's grid callback on every criterion class known now (the base included).
void registerCriterionItems(iNodeLayer*) {
    iPropertyEditor::registerPropertyItemClass("osg::observer_ptr<mCriterionGroup>",
                                               "mPropertyEditorItemCriterionsSelector", "");
    iPropertyEditor::registerPropertyItemClass("mCalcCoeffCorrelazione", "mPropEditItemCalcCoeffCorr", "");
    // The set is taken once, at this call: a criterion class registered later gets no callback,
    // not even through its base class.
    const iClassNameSet classes = korrin::classFamily(mCriterionGroup::staticClassName());
    if (!classes.empty())
        for (const std::string& name : classes)
            iPropertyEditor::registerPropertyEditorCallback(name.c_str(), "mPropertyEditorCriterionGCb");
}

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Yeltin";
    table.layerClass = "mCriterionsLayer";
    table.viewClass = "mCriterionsView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Criteri di verifica";
    table.layerAlias = "Criteri di verifica";
    table.tabIconClass = "mCriterionGroup";
    table.icons = {{"mCriterionGroup", ":/images/criterion.png"}};
    // Stored here, not called: building the table has no effect on the property editor.
    table.afterAlias = registerCriterionItems;
    table.itemType = "osg::observer_ptr<mCriterionGroup>";
    table.itemClass = "mPropertyEditorItemCriterionsSelector";
    table.domain = mCatalogueTable::NoDomain;
    table.infoName = "Gestore criteri di verifica";
    table.infoDescription = "Gestisce gli oggetti di tipo criterio di verifica";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
