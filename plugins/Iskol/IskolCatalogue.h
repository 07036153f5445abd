#pragma once
// The catalogue of the materials: the layer "mMaterialsLayer" (the classes creatable in it are registered by
// the plug-ins that bring them), its list view and the property-grid chooser of the links of type
// "osg::observer_ptr<mMaterialGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mMaterialGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mMaterialsLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mMaterialsLayer, "Iskol")

public:
    mMaterialsLayer();
    mMaterialsLayer(const mMaterialsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mMaterialsLayer() override;
};

class mMaterialsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mMaterialsView, iLayerListView, 1)

public:
    explicit mMaterialsView(QWidget* parent = nullptr);
    ~mMaterialsView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemMaterialSelector : public mCatalogueSelectorItem<mMaterialSelector, mMaterialGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemMaterialSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemMaterialSelector();
    ~mPropertyEditorItemMaterialSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
