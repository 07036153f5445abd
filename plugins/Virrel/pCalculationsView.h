#pragma once
// The list of the calculation objects in the calculations palette: 32-pixel icons, no renaming
// in place, and, while a calculation is not valid, its name followed by " - (Da calcolare)" and
// a warning image over the top-left corner of its icon. Each calculation's validity and name
// notifications refresh its own entry, so a calculation run or a rename never rebuilds the list.
// Registered as its class name (parent "iLayerListView", version 1). GUI thread only.

#include "framework/gui/widgets/iLayerListView.h"

#include <string>

class pCalculationGroup;

class pCalculationsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(pCalculationsView, iLayerListView, 1)

public:
    explicit pCalculationsView(QWidget* parent = nullptr);
    ~pCalculationsView() override;

    // The class pixmap, with the warning image over it while the node is a calculation that is
    // not valid.
    QPixmap getObjectPixmap(osg::Node* node) override;
    // Lists the node; a calculation is followed from then on and its entry set at once.
    void slotObjectAdded(osg::Node* node) override;

    void slotCalcValidChanged(Kestrum* object, bool valid);
    void slotCalcNameChanged(Kestrum* object, std::string name);
    // Text and icon of the calculation's entry; nothing when it has none.
    void updateCalcItem(pCalculationGroup* calculation);
};
