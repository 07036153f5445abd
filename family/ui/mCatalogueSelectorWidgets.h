#pragma once
// The choosers of the catalogue objects a wall is made of: its cross-section, its design
// criterion, its material and its reinforcement drawing parameters. Each is a node-group
// selector (row 0 the empty choice, then the objects of its layer by name, in the layer's order)
// whose drop-down is the layer's plain list view:
//
//   mSectionsSelectorWidget          "mSectionsLayer",         mSectionGroup
//   mCriterionsSelectorWidget        "mCriterionsLayer",       mCriterionGroup
//   mMaterialSelector                "mMaterialsLayer",        mMaterialGroup
//   mReinforcementSetSelectorWidget  "mReinforcementSetLayer", mReinforcementSetBaseGroup
//   mConditionSelectorWidget         "mLoadConditionsLayer",   mLoadConditionGroup
//   mScenariSelectorWidget           "mScenariLayer",          mCalcScenarioBaseGroup
//   mCenterGridSelectorWidget        "mCenterGridsLayer",      mCenterGridGroup
//
// Objects of classes derived from the item class may be chosen too. Without the layer the
// chooser shows only the empty choice. setValue() and valueChanged(iNodeGroup*) are the base's.
//
// GUI thread only.

#include "family/ui/mNodeGroupSelectorWidget.h"

#include "ferrowui_export.h"

class FERROWUI_EXPORT mSectionsSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mSectionsSelectorWidget(QWidget* parent = nullptr);
    ~mSectionsSelectorWidget() override;
};

class FERROWUI_EXPORT mCriterionsSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mCriterionsSelectorWidget(QWidget* parent = nullptr);
    ~mCriterionsSelectorWidget() override;
};

class FERROWUI_EXPORT mMaterialSelector : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mMaterialSelector(QWidget* parent = nullptr);
    ~mMaterialSelector() override;
};

class FERROWUI_EXPORT mReinforcementSetSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mReinforcementSetSelectorWidget(QWidget* parent = nullptr);
    ~mReinforcementSetSelectorWidget() override;
};

class FERROWUI_EXPORT mConditionSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mConditionSelectorWidget(QWidget* parent = nullptr);
    ~mConditionSelectorWidget() override;
};

class FERROWUI_EXPORT mScenariSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mScenariSelectorWidget(QWidget* parent = nullptr);
    ~mScenariSelectorWidget() override;
};

class FERROWUI_EXPORT mCenterGridSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mCenterGridSelectorWidget(QWidget* parent = nullptr);
    ~mCenterGridSelectorWidget() override;
};
