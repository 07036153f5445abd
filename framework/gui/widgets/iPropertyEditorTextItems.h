#pragma once
// The property items of booleans and strings: a check box ("bool"), a radio button
// ("iBoolSwitch": booleans that exclude one another, since the grid puts every row in one
// container and Qt makes the radio buttons of one parent exclusive) and a one-line text field
// ("std::string"); and the items that show a vector or a colour as one line of numbers: two
// doubles ("x  y", iPropertyEditorItemVec2), three floats ("x  y  z", iPropertyEditorItemVec3)
// and an RGBA colour ("r g b a" from 0 to 255 beside a swatch, iPropertyEditorItemColor4).
// The two vector items are registered but bound to no type name by the library (the vector
// types get the table items of iPropertyEditorVectorItems.h); a library may bind them.
//
// Each item keeps the value of the last target and writes what the user enters into every
// target through the item base's write protocol (writeAll). A write that meets a property of
// another value type (TypeMismatchError) stops there: the protocol's scope still ends the
// change and restores the notification, and the error does not leave the slot.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/iPropertyEditorLineEdit.h"
#include "framework/gui/widgets/iVectorWidgets.h"

#include <QCheckBox>
#include <QColor>
#include <QRadioButton>

#include <osg/Vec2d>
#include <osg/Vec3f>
#include <osg/Vec4f>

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
    // setChecked(getValue()); a false value unchecks the button also when it is the checked one
    // of the exclusive set (which Qt otherwise refuses).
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

// A vector as one line: the components the user changed (the field's component mask) go into
// every target, each target keeps its own value in the others. A mask with every bit writes the
// whole vector; one without any writes each target's own value back (one undo step still).
class AMBREL_EXPORT iPropertyEditorItemVec2 : public iDouble2Widget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemVec2, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemVec2();
    ~iPropertyEditorItemVec2() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // "%g  %g" of getValue() (six significant digits, a point as decimal separator).
    void updateFromProperty() override;

    osg::Vec2d getValue() const;
    void setAll(const osg::Vec2d& value);
    void notifySingleChanged();

public Q_SLOTS:
    // `mask`: bit 1 x, bit 2 y.
    void singleValueChanged(const QString& value, unsigned short mask);

protected:
    void initValue() override;

private:
    osg::Vec2d m_value{0.0, 0.0};
};

class AMBREL_EXPORT iPropertyEditorItemVec3 : public iDouble3Widget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemVec3, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemVec3();
    ~iPropertyEditorItemVec3() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // "%g  %g  %g" of getValue(), the float components widened.
    void updateFromProperty() override;

    osg::Vec3f getValue() const;
    void setAll(const osg::Vec3f& value);
    void notifySingleChanged();

public Q_SLOTS:
    // `mask`: bit 1 x, bit 2 y, bit 4 z.
    void singleValueChanged(const QString& value, unsigned short mask);

protected:
    void initValue() override;

private:
    osg::Vec3f m_value{0.f, 0.f, 0.f};
};

// An RGBA colour ("iColor4", components 0 to 1) shown as 0 to 255 (each component × 255 in
// single precision, truncated, and kept inside 0 .. 255). A colour the user accepts (typed, or
// chosen in the picker) that differs from the shown one goes into every target as each
// component / 255.
class AMBREL_EXPORT iPropertyEditorItemColor4 : public iColorWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemColor4, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemColor4();
    ~iPropertyEditorItemColor4() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    osg::Vec4f getValue() const;
    void setAll(const osg::Vec4f& value);
    void notifySingleChanged();
    // The colour last shown or accepted.
    QColor getShownColor() const { return m_shown; }

public Q_SLOTS:
    void colorChanged(const QColor& c);

protected:
    void initValue() override;

private:
    osg::Vec4f m_value{0.f, 0.f, 0.f, 0.f};
    QColor m_shown;
};
