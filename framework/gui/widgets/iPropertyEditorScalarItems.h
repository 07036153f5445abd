#pragma once
// The property items of single-valued properties: numbers ("double", "int"), a number that may
// not apply ("iCheckedDouble"), a length unit ("iScaleUnit") and an indexed colour
// ("iAcadColor").
//
// Each item is a widget of its own class and an iPropertyEditorItem; it keeps the value of the
// last target (in the stored unit) and shows it converted to the shown unit (getValue). A value
// the user enters goes into every target through the item base's write protocol (setAll), so it
// is refused on a locked model and never written while the item is blocked.
//
// The number items write when the spin box reports a new value, and also when editing finishes
// after the user typed into the field without changing the number (the edited flag): retyping
// the shown value is how several objects with differing values get one common value.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iAcadColorButton.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iPropertyTypes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

class AMBREL_EXPORT iPropertyEditorItemDouble : public iDoubleSpinBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemDouble, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemDouble();
    ~iPropertyEditorItemDouble() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    // The stored value in the shown unit.
    double getValue() const;
    void setAll(double value);
    // The stored value into the first target only (force-set).
    void notifySingleChanged();
    bool isEdited() const { return m_edited; }

public Q_SLOTS:
    // setAll, then the edited flag is cleared.
    void valueChanged(double value);
    // The user typed into the field.
    void textEdited();
    // With the edited flag: setAll with the spin box's value and the flag cleared.
    void editingFinished();

protected:
    void initValue() override;

private:
    double m_value = 0.0;
    bool m_edited = false;
};

class AMBREL_EXPORT iPropertyEditorItemInt : public iIntSpinBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemInt, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemInt();
    ~iPropertyEditorItemInt() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    int getValue() const;
    void setAll(int value);
    void notifySingleChanged();
    bool isEdited() const { return m_edited; }

public Q_SLOTS:
    void valueChanged(int value);
    void textEdited();
    void editingFinished();

protected:
    void initValue() override;

private:
    int m_value = 0;
    bool m_edited = false;
};

// A check box (the active flag) and a spin box (the number), which is enabled exactly while the
// box is checked.
class AMBREL_EXPORT iPropertyEditorItemCheckedDouble : public QWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemCheckedDouble, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemCheckedDouble();
    ~iPropertyEditorItemCheckedDouble() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    iCheckedDouble getValue() const;
    void setAll(iCheckedDouble value);
    void notifySingleChanged();

    QCheckBox* getCheckBox() const { return m_check; }
    iDoubleSpinBox* getSpinBox() const { return m_spin; }

public Q_SLOTS:
    // setAll with the box's state and the spin box's value.
    void valueChanged();

protected:
    void initValue() override;

private:
    iCheckedDouble m_value;
    QCheckBox* m_check = nullptr;
    iDoubleSpinBox* m_spin = nullptr;
};

// A combo box of five length units; the value is the unit's factor relative to the metre.
class AMBREL_EXPORT iPropertyEditorItemScaleUnit : public QWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemScaleUnit, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemScaleUnit();
    ~iPropertyEditorItemScaleUnit() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void updateFromProperty() override;

    double getValue() const;
    void setAll(double value);
    void notifySingleChanged();

    QComboBox* getComboBox() const { return m_combo; }

public Q_SLOTS:
    // setAll with the row's factor; a row outside the table writes 1.0.
    void unitChanged(int row);

protected:
    void initValue() override;

private:
    double m_value = 0.0;
    QComboBox* m_combo = nullptr;
};

class AMBREL_EXPORT iPropertyEditorAcadColor : public iAcadColorButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorAcadColor, iPropertyEditorItem, 1)

public:
    iPropertyEditorAcadColor();
    ~iPropertyEditorAcadColor() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // Sets the button's colour, which announces it; the item is blocked meanwhile, so the
    // announcement writes nothing.
    void updateFromProperty() override;

    iAcadColor getValue() const;
    void setAll(iAcadColor value);
    void notifySingleChanged();

public Q_SLOTS:
    void colorChanged(iAcadColor index);

protected:
    void initValue() override;

private:
    iAcadColor m_value = 0;
};
