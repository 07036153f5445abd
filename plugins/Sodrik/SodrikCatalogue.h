#pragma once
// The catalogue of the soils: the layer "mTerreniLayer" (its constructor makes "mTerrenoGroup" creatable in
// it), its list view and the property-grid chooser of the links of type "osg::observer_ptr<mTerrenoGroup>".
// GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mTerreniSelectorWidget.h"

class mTerreniLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mTerreniLayer, "Sodrik")

public:
    mTerreniLayer();
    mTerreniLayer(const mTerreniLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mTerreniLayer() override;
};

class mTerreniView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mTerreniView, iLayerListView, 1)

public:
    explicit mTerreniView(QWidget* parent = nullptr);
    ~mTerreniView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemTerrenoSelector
    : public mCatalogueSelectorItem<mTerreniSelectorWidget, mTerrenoGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemTerrenoSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemTerrenoSelector();
    ~mPropertyEditorItemTerrenoSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
