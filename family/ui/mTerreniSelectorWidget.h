#pragma once
// The soil selector: a combo box over the soils (mTerrenoGroup) of the layer "mTerreniLayer", by
// name, in the layer's order, after the empty choice (row 0, "none"); the drop-down list is the
// layer's list view, so it follows soils added to and removed from the layer.
//
// A node-group selector of the item class mTerrenoGroup. A change of the soil shown by the user
// (or by the soil leaving the layer) emits valueChanged(iNodeGroup*) and then
// valueChanged(mTerrenoGroup*) with the same soil, null for none. setValue() shows a soil (the
// empty choice for null, no current row for a soil that is not listed) and emits nothing.
//
// GUI thread only.

#include "family/ui/mNodeGroupSelectorWidget.h"

#include "ferrowui_export.h"

class iNodeGroup;
class mTerrenoGroup;

class FERROWUI_EXPORT mTerreniSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mTerreniSelectorWidget(QWidget* parent = nullptr);
    ~mTerreniSelectorWidget() override;

    // The soil of the row; null for the empty choice, a missing row or another object.
    mTerrenoGroup* getItemAt(int index) const;
    mTerrenoGroup* getValue() const;
    void setValue(iNodeGroup* value);

    // The signal of the base, beside the soil's own.
    using mNodeGroupSelectorWidget::valueChanged;

Q_SIGNALS:
    void valueChanged(mTerrenoGroup* value);

private Q_SLOTS:
    void slotNodeValueChanged(iNodeGroup* value);
};
