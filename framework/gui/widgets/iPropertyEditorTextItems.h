#pragma once
// The property items of booleans and strings: a check box ("bool"), a radio button
// ("iBoolSwitch": booleans that exclude one another, since the grid puts every row in one
// container and Qt makes the radio buttons of one parent exclusive) and a one-line text field
// ("std::string").
//
// Each item keeps the value of the last target and writes what the user enters into every
// target through the item base's write protocol (writeAll). A write that meets a property of
// another value type (TypeMismatchError) stops there: the protocol's scope still ends the
// change and restores the notification, and the error does not leave the slot.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/iPropertyEditorLineEdit.h"

#include <QCheckBox>
#include <QRadioButton>

#include <string>

class AMBREL_EXPORT iPropertyEditorItemBool : public QCheckBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemBool, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemBool();
    ~iPropertyEditorItemBool() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // setChecked(getValue()); a refresh runs blocked, so the toggle it causes writes nothing.
    void updateFromProperty() override;

    bool getValue() const;
    void setAll(bool value);
    // The stored value into the first target only (force-set); nothing in conflict.
    void notifySingleChanged();

public Q_SLOTS:
    void toggled(bool checked);

protected:
    void initValue() override;

private:
    bool m_value = false;
};

class AMBREL_EXPORT iPropertyEditorItemIBoolSwitch : public QRadioButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemIBoolSwitch, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemIBoolSwitch();
    ~iPropertyEditorItemIBoolSwitch() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    bool getValue() const;
    void setAll(bool value);
    void notifySingleChanged();

public Q_SLOTS:
    void toggled(bool checked);

protected:
    void initValue() override;

private:
    bool m_value = false;
};

class AMBREL_EXPORT iPropertyEditorItemString : public iPropertyEditorLineEdit, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemString, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemString();
    ~iPropertyEditorItemString() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // The stored bytes, read as UTF-8, as the field's text.
    void updateFromProperty() override;

    std::string getValue() const;
    void setAll(const std::string& value);
    void notifySingleChanged();

public Q_SLOTS:
    // The user finished an edit: the field's text, as UTF-8, into every target.
    void textChanged();

protected:
    void initValue() override;

private:
    std::string m_value;
};
