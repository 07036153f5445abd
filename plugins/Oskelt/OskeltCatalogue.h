#pragma once
// The catalogue of the calculation scenarios: the layer "mScenariLayer" (the classes creatable in it are
// registered by the plug-ins that bring them), its list view and the property-grid chooser of the links of
// type "osg::observer_ptr<mCalcScenarioBaseGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mScenariLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mScenariLayer, "Oskelt")

public:
    mScenariLayer();
    mScenariLayer(const mScenariLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mScenariLayer() override;
};

class mScenariView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mScenariView, iLayerListView, 1)

public:
    explicit mScenariView(QWidget* parent = nullptr);
    ~mScenariView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemScenarioSelector
    : public mCatalogueSelectorItem<mScenariSelectorWidget, mCalcScenarioBaseGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemScenarioSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemScenarioSelector();
    ~mPropertyEditorItemScenarioSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
