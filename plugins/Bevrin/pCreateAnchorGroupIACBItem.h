#pragma once
// The option panel of the anchor creation tool in the control bar: "Ok" and "Annulla" (its base,
// enabled as the tool allows) and, on two rows, the anchor's material, distance from the wall
// head, bulb diameter, free length and number, then its criterion, tendon diameter,
// inclination, bulb length and prestress.
//
// The tool owns the values; the widgets mirror them both ways. An edit calls the tool's setter;
// each change of a tool value is written back into its widget with the widget's signals
// blocked, so an edit does not start over. The selectors list, once at construction, the anchor
// materials of "mMaterialsLayer" and the anchor criteria of "mCriterionsLayer" after a blank
// entry (none).
//
// State file "pCreateAnchorGroupIACBItem_pCreateAnchorGroupIA" (the control bar's name): the
// unique ids "mat" and "crit" (-1 for none) and the values "dist", "cableDiam", "bulbDiam",
// "angleDeg", "freelength", "bulblength", "number", "prestress". A missing value key keeps the
// tool's value; an id that matches no listed object leaves its selector without an entry and the
// link empty.
//
// Registered as its class name (parent "iOCControlBarItem", version 1); nothing in project
// files. A panel without an anchor tool shows the widgets' construction state and ignores every
// edit. GUI thread only.

#include "plugins/Bevrin/pCreateAnchorGroupIA.h"

#include "framework/gui/shell/iControlBarItem.h"

class iDoubleSpinBox;
class iInStream;
class iIntSpinBox;
class iNodeGroup;
class iOutStream;
class pLayFilterComboBoxWidget;

class pCreateAnchorGroupIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pCreateAnchorGroupIACBItem, iOCControlBarItem, 1)

public:
    pCreateAnchorGroupIACBItem();
    ~pCreateAnchorGroupIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    pLayFilterComboBoxWidget* criterionSelector() const { return m_crit; }
    pLayFilterComboBoxWidget* materialSelector() const { return m_mat; }
    iDoubleSpinBox* distanceField() const { return m_dist; }
    iDoubleSpinBox* cableField() const { return m_cable; }
    iDoubleSpinBox* bulbDiameterField() const { return m_bulbDiam; }
    iDoubleSpinBox* angleField() const { return m_angle; }
    iDoubleSpinBox* freeLengthField() const { return m_freelength; }
    iDoubleSpinBox* bulbLengthField() const { return m_bulblength; }
    iIntSpinBox* numberField() const { return m_number; }
    iDoubleSpinBox* prestressField() const { return m_prestress; }

    // Tool to widget: the tool's new value, shown with the widget's signals blocked.
    void updateMat(Kestrum* sender, pAnchorMaterialObserver value);
    void updateCrit(Kestrum* sender, pAnchorCriterionObserver value);
    void updateDist(Kestrum* sender, double value);
    void updateCable(Kestrum* sender, double value);
    void updateBulbDiam(Kestrum* sender, double value);
    void updateAngle(Kestrum* sender, double value);
    void updateFreelength(Kestrum* sender, double value);
    void updateBulblength(Kestrum* sender, double value);
    void updateNumber(Kestrum* sender, int value);
    void updatePrestress(Kestrum* sender, double value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected Q_SLOTS:
    // Widget to tool. A blank entry or an object of another class empties the link.
    void matChanged(iNodeGroup* object);
    void critChanged(iNodeGroup* object);
    void distChanged(double value);
    void cableChanged(double value);
    void bulboChanged(double value);
    void alphaChanged(double value);
    void freelengthChanged(double value);
    void bulblengthChanged(double value);
    void numberChanged(int value);
    void prestressChanged(double value);

private:
    pCreateAnchorGroupIA* tool() const;

    pLayFilterComboBoxWidget* m_crit = nullptr;
    pLayFilterComboBoxWidget* m_mat = nullptr;
    iDoubleSpinBox* m_dist = nullptr;
    iDoubleSpinBox* m_cable = nullptr;
    iDoubleSpinBox* m_bulbDiam = nullptr;
    iDoubleSpinBox* m_angle = nullptr;
    iDoubleSpinBox* m_freelength = nullptr;
    iDoubleSpinBox* m_bulblength = nullptr;
    iIntSpinBox* m_number = nullptr;
    iDoubleSpinBox* m_prestress = nullptr;
};
