#pragma once
// The property-grid item of the criteria's row of type "mCalcCoeffCorrelazione": a push button
// "Calcola valori" that opens a popup with the design code ("NTC 2018", "NTC 2008", "EC"), the
// number of investigated verticals (1 … 9, ">=10") and the correlation factors ξ3 and ξ4 of
// that choice (mCorrelationFactors). Each opening shows the table values of the current choice;
// figures typed into the two boxes are written as typed. "Ok" writes "xi3" and then "xi4" by
// name into every edited criterion (objects of other classes, and criteria without the two
// properties, are skipped) as one change of the property editor, so one undo step, and closes
// the popup; on a locked model it writes nothing and closes it. "Annulla", Escape or a click
// outside close it without writing. The row's own bool value is read, never written.
//
// GUI thread only; the popup and its widgets live as long as the item.

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include <QPushButton>

class QComboBox;
class iDoubleSpinBox;
class iPopupWidget;

class mPropEditItemCalcCoeffCorr : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropEditItemCalcCoeffCorr, iPropertyEditorItem, 1)

public:
    mPropEditItemCalcCoeffCorr();
    ~mPropEditItemCalcCoeffCorr() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    // The pattern's value operations on the bool value (nothing calls them).
    bool getValue() const;
    void setAll(bool value);
    void notifySingleChanged();
    void updateWidgetsValue();

    iPopupWidget* popup() const { return m_popup; }

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void clicked();
    void acceptAndClose();
    void recalcCoeffs();

protected:
    void initValue() override;

private:
    bool m_value = false;
    iDoubleSpinBox* m_xi3 = nullptr;
    iDoubleSpinBox* m_xi4 = nullptr;
    QComboBox* m_code = nullptr;
    QComboBox* m_verticals = nullptr;
    iPopupWidget* m_popup = nullptr;
};
