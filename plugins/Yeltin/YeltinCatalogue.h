#pragma once
// The catalogue of the design criteria: the layer "mCriterionsLayer" (the classes creatable in it are
// registered by the plug-ins that bring them), its list view and the property-grid chooser of the links of
// type "osg::observer_ptr<mCriterionGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mCriterionGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mCriterionsLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mCriterionsLayer, "Yeltin")

public:
    mCriterionsLayer();
    mCriterionsLayer(const mCriterionsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mCriterionsLayer() override;
};

class mCriterionsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mCriterionsView, iLayerListView, 1)

public:
    explicit mCriterionsView(QWidget* parent = nullptr);
    ~mCriterionsView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemCriterionsSelector
    : public mCatalogueSelectorItem<mCriterionsSelectorWidget, mCriterionGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemCriterionsSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemCriterionsSelector();
    ~mPropertyEditorItemCriterionsSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
