/*
 * Narrows the inherited selector to soils: the getters cast the base's result, giving null for an
 * object of another class, and the slot sends each base change on as the typed signal.
 */
#include "family/ui/mTerreniSelectorWidget.h"

#include "family/model/mTerrenoGroup.h"

mTerreniSelectorWidget::mTerreniSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mTerreniLayer", "iLayerListView", "mTerrenoGroup");
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mTerreniSelectorWidget::slotNodeValueChanged);
}

mTerreniSelectorWidget::~mTerreniSelectorWidget() = default;

mTerrenoGroup* mTerreniSelectorWidget::getItemAt(int index) const {
    return dynamic_cast<mTerrenoGroup*>(mNodeGroupSelectorWidget::getItemAt(index));
}

mTerrenoGroup* mTerreniSelectorWidget::getValue() const {
    return dynamic_cast<mTerrenoGroup*>(mNodeGroupSelectorWidget::getValue());
}

void mTerreniSelectorWidget::setValue(iNodeGroup* value) {
    // Holds back this object's signals until return, so the base's signal never reaches the slot
    // and neither overload is emitted.
    const QSignalBlocker block(this);
    mNodeGroupSelectorWidget::setValue(value);
}

void mTerreniSelectorWidget::slotNodeValueChanged(iNodeGroup* value) {
    Q_EMIT valueChanged(dynamic_cast<mTerrenoGroup*>(value));
}
