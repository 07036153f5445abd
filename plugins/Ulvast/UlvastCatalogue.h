#pragma once
// The catalogue of the response spectra: the layer "mSpettriLayer" (the classes creatable in it are
// registered by the plug-ins that bring them), its list view and the property-grid chooser of the links of
// type "osg::observer_ptr<mSpettroBaseGroup>"; besides them the property-grid item of the sites
// (type "iGoogleSerch"). GUI thread only.

#include "plugins/catalogue/mCatalogue.h"
#include "plugins/catalogue/mCatalogueSelectorItem.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/iGoogleSerch.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/ui/mSpettriSelectorWidget.h"

#include <QPushButton>

#include <memory>

class OrbiskBrowserDialog;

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

// The row of a site property (type "iGoogleSerch") on any class: a push button "Cerca con Google
// (Tm)" whose click opens the site dialog (made at the first click, then the same dialog for every
// later click of the row, destroyed with the row). "Ok" writes the site typed there (address as
// UTF-8, longitude, latitude) into the property of every edited object in target order as one
// change (one begin and one end notification of the editor, so one undo step); "Annulla" or
// Escape changes nothing. On a locked model nothing is written and nothing is said; while the item
// is refreshed from the property a site is dropped. The button shows the same text whatever the
// property holds.
class iPropertyEditorItemGoogleSearch : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemGoogleSearch, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemGoogleSearch();
    ~iPropertyEditorItemGoogleSearch() override;

    const char* getHandledType() const override;
    // The site of `object` differs from that of the target at `index`; false without targets;
    // std::out_of_range for an index that names no target.
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    void setAll(iGoogleSerch value);
    // The site last read from the edited objects, in the shown unit.
    iGoogleSerch getValue() const;
    // The dialog, null before the first click.
    OrbiskBrowserDialog* getDialog() const { return m_dialog.get(); }
    // The page the dialog is given (setUrl): empty, since the site is typed in.
    static const char* pageAddress();

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void clicked();
    void closed();

protected:
    void initValue() override;

private:
    iGoogleSerch m_value;
    std::unique_ptr<OrbiskBrowserDialog> m_dialog;
};
