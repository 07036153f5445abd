/*
 * Adds no behaviour; the constructor only tells the base which layer, view and item classes to
 * handle.
 */
#include "family/ui/mSpettriSelectorWidget.h"

mSpettriSelectorWidget::mSpettriSelectorWidget(QWidget* parent) : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mSpettriLayer", "mSpettriView", "mSpettroBaseGroup");
}

mSpettriSelectorWidget::~mSpettriSelectorWidget() = default;
