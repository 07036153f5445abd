#pragma once
// The catalogue of the response spectra: the layer "mSpettriLayer" (the classes creatable in it are
// registered by the plug-ins that bring them), its list view and the property-grid chooser of the links of
// type "osg::observer_ptr<mSpettroBaseGroup>". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "platform/ferrow/mSpettroBaseGroup.h"
#include "platform/ferrow/ui/mSpettriSelectorWidget.h"

class mSpettriLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mSpettriLayer, "Ulvast")

public:
    mSpettriLayer();
    mSpettriLayer(const mSpettriLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~mSpettriLayer() override;
};

class mSpettriView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mSpettriView, iLayerListView, 1)

public:
    explicit mSpettriView(QWidget* parent = nullptr);
    ~mSpettriView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemSpettroSelector
    : public mCatalogueSelectorItem<mSpettriSelectorWidget, mSpettroBaseGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemSpettroSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemSpettroSelector();
    ~mPropertyEditorItemSpettroSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
