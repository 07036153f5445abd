#pragma once
// The property-grid item of the soils' row of type "mCalcElasticProperties": a push button
// "Calcola G" that opens a calculator of the shear modulus. The engineer gives Poisson's ratio
// ν (0 … 0.5) and either the oedometric modulus Eed (index 0 of the mode) or Young's modulus E
// (index 1); the item shows G = E / (2 (1 + ν)), where in the Eed mode
// E = Eed ((1 − ν) − 2ν²) / (1 − ν), the E of isotropic linear elasticity (the E box itself is
// not changed). "Chiudi" writes ν, E, Eed and G, in this order, through the soils' setters into
// every edited soil (other objects skipped), as one change of the property editor (one undo
// step), and closes the popup; on a locked model it writes nothing and closes it. Escape or a
// click outside close it without writing. In the Eed mode the soil keeps the E of the box: E and
// Eed are separate inputs of the wall calculation. The values pass unconverted (the soil's
// units, kg/cm²). The boxes are loaded from the last edited soil whenever the row is refreshed.
//
// GUI thread only; the popup and its widgets live as long as the item.

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include <QPushButton>

class QComboBox;
class QLabel;
class iDoubleSpinBox;
class iPopupWidget;

class mPropEditItemCalcElasticProperties : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropEditItemCalcElasticProperties, iPropertyEditorItem, 1)

public:
    mPropEditItemCalcElasticProperties();
    ~mPropEditItemCalcElasticProperties() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    // The pattern's value operations on the bool value (nothing calls them).
    bool getValue() const;
    void setAll(bool value);
    void notifySingleChanged();

    iPopupWidget* popup() const { return m_popup; }

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void clicked();
    void cmbIndexChanged(int index);
    void popupClosed();
    void recalcG();

protected:
    void initValue() override;

private:
    bool m_value = false;
    iDoubleSpinBox* m_poisson = nullptr;
    iDoubleSpinBox* m_young = nullptr;
    iDoubleSpinBox* m_edometric = nullptr;
    iDoubleSpinBox* m_shear = nullptr;
    QComboBox* m_mode = nullptr;
    iPopupWidget* m_popup = nullptr;
    QLabel* m_edometricLabel = nullptr;
    QLabel* m_youngLabel = nullptr;
};
