#pragma once
// The catalogue of the reinforcement drawing parameter sets: the layer "mReinforcementSetLayer" (the classes
// creatable in it are registered by the plug-ins that bring them), its list view and the property-grid
// chooser of the links of type "osg::observer_ptr<mReinforcementSetBaseGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mReinforcementSetLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mReinforcementSetLayer, "Armak")

public:
    mReinforcementSetLayer();
    mReinforcementSetLayer(const mReinforcementSetLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mReinforcementSetLayer() override;
};

class mReinforcementSetView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mReinforcementSetView, iLayerListView, 1)

public:
    explicit mReinforcementSetView(QWidget* parent = nullptr);
    ~mReinforcementSetView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropEditItemReinforcementSetSelector
    : public mCatalogueSelectorItem<mReinforcementSetSelectorWidget, mReinforcementSetBaseGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropEditItemReinforcementSetSelector, iPropertyEditorItem, 1)

public:
    mPropEditItemReinforcementSetSelector();
    ~mPropEditItemReinforcementSetSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
