/*
 * Passes a null argument to iLayerListViewSelector for both selector bases and gives their virtual
 * slots empty bodies, so a derived class that leaves a slot alone ignores the call instead of
 * failing to link.
 */
#include "framework/gui/widgets/iPropertySelectorWidgets.h"

iPropertyBaseSelectorWidget::iPropertyBaseSelectorWidget() : iLayerListViewSelector(nullptr) {}
iPropertyBaseSelectorWidget::~iPropertyBaseSelectorWidget() = default;
void iPropertyBaseSelectorWidget::slotCurrentIndexChanged(int) {}
void iPropertyBaseSelectorWidget::slotActivated(int) {}

iBaseSelectorWidget::iBaseSelectorWidget() : iLayerListViewSelector(nullptr) {}
iBaseSelectorWidget::~iBaseSelectorWidget() = default;
void iBaseSelectorWidget::slotCurrentIndexChanged(int) {}
void iBaseSelectorWidget::slotActivated(int) {}
void iBaseSelectorWidget::typeChanged(void*) {}
