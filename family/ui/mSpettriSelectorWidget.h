#pragma once
// The chooser of a response spectrum (mSpettroBaseGroup) of the layer "mSpettriLayer", whose
// drop-down is the layer's "mSpettriView".
//
// GUI thread only.

#include "family/ui/mNodeGroupSelectorWidget.h"

class FERROWUI_EXPORT mSpettriSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit mSpettriSelectorWidget(QWidget* parent = nullptr);
    ~mSpettriSelectorWidget() override;
};
