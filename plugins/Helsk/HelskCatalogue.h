#pragma once
// The catalogue of the cross-sections: the layer "mSectionsLayer" (the classes creatable in it are registered
// by the plug-ins that bring them), its list view and the property-grid chooser of the links of type
// "mSectionObserver". GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mSectionGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"

class mSectionsLayer : public iNodeLayer {
    CATALOGUE_LAYER_CLASS(mSectionsLayer, "Helsk")

public:
    mSectionsLayer();
    mSectionsLayer(const mSectionsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

    // The base's creation; a new section with "autorecalc" set then computes its properties
    // (recalcProperties(true)).
    iNodeGroup* addNewInstantiableObject(const std::string& className) override;

protected:
    ~mSectionsLayer() override;
};

class mSectionsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(mSectionsView, iLayerListView, 1)

public:
    explicit mSectionsView(QWidget* parent = nullptr);
    ~mSectionsView() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class mPropertyEditorItemSectionsSelector
    : public mCatalogueSelectorItem<mSectionsSelectorWidget, mSectionGroup> {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemSectionsSelector, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemSectionsSelector();
    ~mPropertyEditorItemSectionsSelector() override;

    const char* getHandledType() const override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void activated(iNodeGroup* object);
};
