/*
 * Ties each chooser to one kind of catalogue object: the constructor hands
 * mNodeGroupSelectorWidget the class names of the layer to list, of the drop-down's list view and
 * of the items. Everything after that, from filling the rows to signalling a choice, is the base's
 * work, so the choosers differ only in these strings. The names are plain text that the compiler
 * cannot check, so renaming a layer or group class means changing it here as well.
 */
#include "family/ui/mCatalogueSelectorWidgets.h"

namespace {

// Every chooser here lists its layer in the framework's own list view.
const char* const ListView = "iLayerListView";

} // namespace

mSectionsSelectorWidget::mSectionsSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    // The order is layer, list view, item class. All three are plain strings, so a swapped pair
    // would still compile.
    setHandledClasses("mSectionsLayer", ListView, "mSectionGroup");
}

mSectionsSelectorWidget::~mSectionsSelectorWidget() = default;

mCriterionsSelectorWidget::mCriterionsSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mCriterionsLayer", ListView, "mCriterionGroup");
}

mCriterionsSelectorWidget::~mCriterionsSelectorWidget() = default;

mMaterialSelector::mMaterialSelector(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mMaterialsLayer", ListView, "mMaterialGroup");
}

mMaterialSelector::~mMaterialSelector() = default;

mReinforcementSetSelectorWidget::mReinforcementSetSelectorWidget(QWidget* parent)
    : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mReinforcementSetLayer", ListView, "mReinforcementSetBaseGroup");
}

mReinforcementSetSelectorWidget::~mReinforcementSetSelectorWidget() = default;

mConditionSelectorWidget::mConditionSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mLoadConditionsLayer", ListView, "mLoadConditionGroup");
}

mConditionSelectorWidget::~mConditionSelectorWidget() = default;

mScenariSelectorWidget::mScenariSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mScenariLayer", ListView, "mCalcScenarioBaseGroup");
}

mScenariSelectorWidget::~mScenariSelectorWidget() = default;

mCenterGridSelectorWidget::mCenterGridSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mCenterGridsLayer", ListView, "mCenterGridGroup");
}

mCenterGridSelectorWidget::~mCenterGridSelectorWidget() = default;
