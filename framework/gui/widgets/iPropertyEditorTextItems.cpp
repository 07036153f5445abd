#include "framework/gui/widgets/iPropertyEditorTextItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "platform/kestrum/iClass.h"

AMBREL_REGISTER(iPropertyEditorItemBool)
AMBREL_REGISTER(iPropertyEditorItemIBoolSwitch)
AMBREL_REGISTER(iPropertyEditorItemString)

namespace {
// Runs one write of an item slot; a property of another value type ends the write (the write
// scope has closed the change) and goes no further than the slot.
template <class F> void guardedWrite(F write) {
    try {
        write();
    } catch (const TypeMismatchError&) {
    }
}
} // namespace

// ---- iPropertyEditorItemBool ----------------------------------------------------------------------

iPropertyEditorItemBool::iPropertyEditorItemBool() = default;
iPropertyEditorItemBool::~iPropertyEditorItemBool() = default;

const char* iPropertyEditorItemBool::getHandledType() const {
    return "bool";
}

bool iPropertyEditorItemBool::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<bool>(object, index);
}

void iPropertyEditorItemBool::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemBool::initWidget() {
    connect(this, &QCheckBox::toggled, this, &iPropertyEditorItemBool::toggled);
}

void iPropertyEditorItemBool::updateFromProperty() {
    setChecked(getValue());
}

bool iPropertyEditorItemBool::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemBool::setAll(bool value) {
    writeAll(value);
}

void iPropertyEditorItemBool::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemBool::toggled(bool checked) {
    guardedWrite([&] { setAll(checked); });
}

// ---- iPropertyEditorItemIBoolSwitch ---------------------------------------------------------------

iPropertyEditorItemIBoolSwitch::iPropertyEditorItemIBoolSwitch() = default;
iPropertyEditorItemIBoolSwitch::~iPropertyEditorItemIBoolSwitch() = default;

const char* iPropertyEditorItemIBoolSwitch::getHandledType() const {
    return "iBoolSwitch";
}

bool iPropertyEditorItemIBoolSwitch::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<bool>(object, index);
}

void iPropertyEditorItemIBoolSwitch::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemIBoolSwitch::initWidget() {
    connect(this, &QRadioButton::toggled, this, &iPropertyEditorItemIBoolSwitch::toggled);
}

void iPropertyEditorItemIBoolSwitch::updateFromProperty() {
    setChecked(getValue());
}

bool iPropertyEditorItemIBoolSwitch::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemIBoolSwitch::setAll(bool value) {
    writeAll(value);
}

void iPropertyEditorItemIBoolSwitch::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemIBoolSwitch::toggled(bool checked) {
    guardedWrite([&] { setAll(checked); });
}

// ---- iPropertyEditorItemString --------------------------------------------------------------------

iPropertyEditorItemString::iPropertyEditorItemString() = default;
iPropertyEditorItemString::~iPropertyEditorItemString() = default;

const char* iPropertyEditorItemString::getHandledType() const {
    return "std::string";
}

bool iPropertyEditorItemString::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<std::string>(object, index);
}

void iPropertyEditorItemString::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemString::initWidget() {
    connect(this, qOverload<>(&iPropertyEditorLineEdit::textChanged), this,
            qOverload<>(&iPropertyEditorItemString::textChanged));
}

void iPropertyEditorItemString::updateFromProperty() {
    setText(QString::fromStdString(getValue()));
}

std::string iPropertyEditorItemString::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemString::setAll(const std::string& value) {
    writeAll(value);
}

void iPropertyEditorItemString::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemString::textChanged() {
    const std::string value = text().toUtf8().toStdString();
    guardedWrite([&] { setAll(value); });
}
