/*
 * Lets the user pick a soil group from a combo box over a layer list. Rows map to groups by a
 * cast, so a row holding another kind of object reads as null.
 */
#include "platform/ferrow/ui/mTerreniSelectorWidget.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "platform/ferrow/mTerrenoGroup.h"

#include <QComboBox>

mTerreniSelectorWidget::mTerreniSelectorWidget(QWidget* parent) : iLayerListViewSelector(parent) {
    setHandledClasses("mTerreniLayer", "iLayerListView", "mTerrenoGroup");
    connect(getComboBox(), qOverload<int>(&QComboBox::activated), this, &mTerreniSelectorWidget::slotActivated);
}

mTerreniSelectorWidget::~mTerreniSelectorWidget() = default;

mTerrenoGroup* mTerreniSelectorWidget::getItemAt(int index) const {
    return dynamic_cast<mTerrenoGroup*>(getObjectAt(index));
}

mTerrenoGroup* mTerreniSelectorWidget::getValue() const {
    return getItemAt(getComboBox()->currentIndex());
}

void mTerreniSelectorWidget::setValue(iNodeGroup* value) {
    auto* soil = dynamic_cast<mTerrenoGroup*>(value);
    int row = -1;
    const int rows = getComboBox()->count();
    // Row 0 stands for no soil; a soil that is not listed leaves row at -1, which clears the
    // selection.
    for (int i = 0; i < rows && row < 0; ++i)
        if (i == 0 ? soil == nullptr : (soil && getItemAt(i) == soil))
            row = i;
    // Both guards keep a selection made by code from being reported as a change.
    const iQSigBreak guard(getListView());
    const QSignalBlocker block(getComboBox());
    getComboBox()->setCurrentIndex(row);
}

void mTerreniSelectorWidget::slotActivated(int index) {
    mTerrenoGroup* soil = getItemAt(index);
    Q_EMIT valueChanged(static_cast<iNodeGroup*>(soil));
    Q_EMIT valueChanged(soil);
}
