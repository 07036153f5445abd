#pragma once
// The catalogue of the load conditions: the layer "mLoadConditionsLayer" (its constructor makes
// "mLoadConditionGroup" creatable in it), its list view and the property-grid chooser of the links of type
// "osg::observer_ptr<mLoadConditionGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mLoadConditionsLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mLoadConditionsLayer, "Burdan")

public:
    mLoadConditionsLayer();
    mLoadConditionsLayer(const mLoadConditionsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mLoadConditionsLayer() override;
};

class mLoadConditionsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mLoadConditionsView, iLayerListView, 1)

public:
    explicit mLoadConditionsView(QWidget* parent = nullptr);
    ~mLoadConditionsView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemConditionSelector
    : public mCatalogueSelectorItem<mConditionSelectorWidget, mLoadConditionGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemConditionSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemConditionSelector();
    ~mPropertyEditorItemConditionSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
