#pragma once
// The catalogue of the centre grids of the slope-stability check: the layer "mCenterGridsLayer" (its
// constructor makes "mCenterGridGroup" creatable in it), its list view and the property-grid chooser of the
// links of type "mCenterGridGroupObserver". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mCenterGridGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mCenterGridsLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mCenterGridsLayer, "Morwel")

public:
    mCenterGridsLayer();
    mCenterGridsLayer(const mCenterGridsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mCenterGridsLayer() override;
};

class mCenterGridsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mCenterGridsView, iLayerListView, 1)

public:
    explicit mCenterGridsView(QWidget* parent = nullptr);
    ~mCenterGridsView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemCenterGridSelector
    : public mCatalogueSelectorItem<mCenterGridSelectorWidget, mCenterGridGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemCenterGridSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemCenterGridSelector();
    ~mPropertyEditorItemCenterGridSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
