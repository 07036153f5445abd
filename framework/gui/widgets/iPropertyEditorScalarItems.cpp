/*
 * Edits numbers, a number with an on/off box, a length unit and an indexed colour in widgets, and
 * writes what the user enters to the targets. initValue fills m_value, and updateFromProperty
 * shows it through getValue(), so the value must be read before the first refresh. Setting a
 * widget from code can fire the same signals as the user does; the blocked state of the item is
 * what keeps a refresh from writing. Typed numbers pass through takeTyped before setAll, while
 * units and colours go to setAll directly.
 */
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/widgets/iValueRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

AMBREL_REGISTER(iPropertyEditorItemDouble)
AMBREL_REGISTER(iPropertyEditorItemInt)
AMBREL_REGISTER(iPropertyEditorItemCheckedDouble)
AMBREL_REGISTER(iPropertyEditorItemScaleUnit)
AMBREL_REGISTER(iPropertyEditorAcadColor)

namespace {
// The length units of the unit combo box: label (not translated) and factor to the metre.
struct Unit {
    const char* label;
    double factor;
};
// The order is that of the combo box rows: the constructor adds the units in sequence, and both
// updateFromProperty and unitChanged use the row as index into this table. A factor changed here
// no longer matches values stored with the old one.
constexpr Unit units[] = {{"mm", 0.001}, {"cm", 0.01}, {"dm", 0.1}, {"m", 1.0}, {"km", 1000.0}};

// A value typed into a number item: true when it may be written (the item is blocked, so this is
// a display and writes nothing anyway, or the value lies in the property's domain). A value
// outside the domain is reported (ambrel::valueRefused) and the widget shows the objects' value
// again, with the item blocked so that the refresh writes nothing.
template <class Item>
bool takeTyped(Item& item, double value, const QString& typed, const QString& kept) {
    // This test comes before the domain check, so that displaying a stored value that lies outside
    // the domain is not reported as a refused entry.
    if (item.getBlocked())
        return true;
    if (ambrel::acceptTypedValue(item.getPropertyEditor(), item.getProperty(), value, typed.toStdString(),
                                 kept.toStdString()))
        return true;
    const bool blocked = item.getBlocked();
    // The refresh sets the widget, whose signal leads back into takeTyped. With the item blocked,
    // that inner call returns true at once and its setAll writes nothing, so one refusal gives one
    // report.
    item.setBlocked(true);
    item.updateFromProperty();
    // The earlier state is put back instead of a plain false, so the refresh leaves the blocking
    // as it found it.
    item.setBlocked(blocked);
    return false;
}
} // namespace

// ---- iPropertyEditorItemDouble --------------------------------------------------------------------

iPropertyEditorItemDouble::iPropertyEditorItemDouble() = default;
iPropertyEditorItemDouble::~iPropertyEditorItemDouble() = default;

const char* iPropertyEditorItemDouble::getHandledType() const {
    return "double";
}

bool iPropertyEditorItemDouble::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<double>(object, index);
}

void iPropertyEditorItemDouble::initValue() {
    readLastTarget(m_value);
}

// There are two ways to a write: a changed number arrives in valueChanged, and text typed without
// changing the number is caught by the flag and editingFinished. The overload is named because
// valueChanged may also exist with a text argument.
void iPropertyEditorItemDouble::initWidget() {
    m_edited = false;
    connect(this, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &iPropertyEditorItemDouble::valueChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, &iPropertyEditorItemDouble::textEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &iPropertyEditorItemDouble::editingFinished);
}

// The spin box rounds to its decimals and emits valueChanged when its number changes. With two
// decimals, a stored 1.234 is announced as 1.23; only the blocked item keeps that rounded number
// out of the objects, so callers must block it first.
void iPropertyEditorItemDouble::updateFromProperty() {
    setValue(getValue());
}

double iPropertyEditorItemDouble::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemDouble::setAll(double value) {
    writeAll(value);
}

// The stored m_value goes out here, not getValue(), which is converted to the shown unit.
void iPropertyEditorItemDouble::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemDouble::valueChanged(double value) {
    // Both texts are formatted by the spin box, so the refused and the kept number appear in a
    // report with the same decimals.
    if (takeTyped(*this, value, textFromValue(value), textFromValue(getValue())))
        setAll(value);
    // Cleared after a refusal as well as after a write, so the editingFinished that follows
    // neither writes the number a second time nor reports it again.
    m_edited = false;
}

void iPropertyEditorItemDouble::textEdited() {
    m_edited = true;
}

// Suppose two targets hold 1 and 3 and the field shows 3. Retyping 3 changes no number, so
// valueChanged stays silent, but the flag is set and this call writes 3 into both. Without typing
// it returns at once, and both keep their values.
void iPropertyEditorItemDouble::editingFinished() {
    if (!m_edited)
        return;
    // Taken before takeTyped, because a refusal refreshes the spin box and its value is then the
    // objects' again.
    const double typed = value();
    if (takeTyped(*this, typed, textFromValue(typed), textFromValue(getValue())))
        setAll(typed);
    m_edited = false;
}

// ---- iPropertyEditorItemInt -----------------------------------------------------------------------

iPropertyEditorItemInt::iPropertyEditorItemInt() = default;
iPropertyEditorItemInt::~iPropertyEditorItemInt() = default;

const char* iPropertyEditorItemInt::getHandledType() const {
    return "int";
}

bool iPropertyEditorItemInt::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<int>(object, index);
}

void iPropertyEditorItemInt::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemInt::initWidget() {
    m_edited = false;
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &iPropertyEditorItemInt::valueChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, &iPropertyEditorItemInt::textEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &iPropertyEditorItemInt::editingFinished);
}

void iPropertyEditorItemInt::updateFromProperty() {
    setValue(getValue());
}

int iPropertyEditorItemInt::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemInt::setAll(int value) {
    writeAll(value);
}

void iPropertyEditorItemInt::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemInt::valueChanged(int value) {
    // An int converts to the double that takeTyped checks without loss, so rounding cannot carry a
    // value across a limit of the domain.
    if (takeTyped(*this, value, QString::number(value), QString::number(getValue())))
        setAll(value);
    m_edited = false;
}

void iPropertyEditorItemInt::textEdited() {
    m_edited = true;
}

void iPropertyEditorItemInt::editingFinished() {
    if (!m_edited)
        return;
    const int typed = value();
    if (takeTyped(*this, typed, QString::number(typed), QString::number(getValue())))
        setAll(typed);
    m_edited = false;
}

// ---- iPropertyEditorItemCheckedDouble -------------------------------------------------------------

iPropertyEditorItemCheckedDouble::iPropertyEditorItemCheckedDouble() {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_check = new QCheckBox;
    // Maximum keeps the box from growing beyond its size hint, which leaves the remaining width to
    // the spin box.
    m_check->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    m_spin = new iDoubleSpinBox;
    // The two widgets are created without a parent; adding them to this layout makes them children
    // of the item, which then deletes them.
    layout->addWidget(m_check);
    layout->addWidget(m_spin);
}

iPropertyEditorItemCheckedDouble::~iPropertyEditorItemCheckedDouble() = default;

const char* iPropertyEditorItemCheckedDouble::getHandledType() const {
    return "iCheckedDouble";
}

bool iPropertyEditorItemCheckedDouble::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iCheckedDouble>(object, index);
}

void iPropertyEditorItemCheckedDouble::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemCheckedDouble::initWidget() {
    connect(m_check, &QCheckBox::toggled, this, &iPropertyEditorItemCheckedDouble::valueChanged);
    connect(m_check, &QCheckBox::toggled, m_spin, &QWidget::setEnabled);
    connect(m_spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &iPropertyEditorItemCheckedDouble::valueChanged);
}

// The item must be blocked here, because the two parts are set one after the other. Going from
// unchecked 1.0 to checked 2.5, the box announces its change while the spin box still holds 1.0,
// and unblocked that mixed pair would be written.
void iPropertyEditorItemCheckedDouble::updateFromProperty() {
    const iCheckedDouble shown = getValue();
    m_check->setChecked(shown.checked);
    m_spin->setValue(shown.value);
    // Also when the box did not toggle (the first display of an unchecked value).
    m_spin->setEnabled(shown.checked);
}

iCheckedDouble iPropertyEditorItemCheckedDouble::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemCheckedDouble::setAll(iCheckedDouble value) {
    writeAll(value);
}

void iPropertyEditorItemCheckedDouble::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemCheckedDouble::valueChanged() {
    // The number's domain holds while the number applies (the box is checked).
    const double typed = m_spin->value();
    // For an unchecked box the domain is not tested, and the number is written along with the
    // cleared flag.
    if (m_check->isChecked() &&
        !takeTyped(*this, typed, m_spin->textFromValue(typed), m_spin->textFromValue(getValue().value)))
        return;
    // Both parts are written together, so toggling the box for several targets also gives them all
    // the number shown in the spin box.
    setAll(iCheckedDouble(m_check->isChecked(), typed));
}

// ---- iPropertyEditorItemScaleUnit -----------------------------------------------------------------

iPropertyEditorItemScaleUnit::iPropertyEditorItemScaleUnit() {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox;
    for (const Unit& unit : units)
        m_combo->addItem(QString::fromLatin1(unit.label), unit.factor);
    layout->addWidget(m_combo);
    // activated is emitted for the user's choice and not for setCurrentIndex, so a refresh does
    // not come back as a write. It also fires when the shown row is chosen again, which gives
    // differing targets one common unit.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &iPropertyEditorItemScaleUnit::unitChanged);
}

iPropertyEditorItemScaleUnit::~iPropertyEditorItemScaleUnit() = default;

const char* iPropertyEditorItemScaleUnit::getHandledType() const {
    return "iScaleUnit";
}

bool iPropertyEditorItemScaleUnit::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<double>(object, index);
}

void iPropertyEditorItemScaleUnit::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemScaleUnit::updateFromProperty() {
    const double shown = getValue();
    int current = -1;
    for (int row = 0; row < int(std::size(units)); ++row)
        if (units[row].factor == shown) {
            current = row;
            break;
        }
    m_combo->setCurrentIndex(current);
}

double iPropertyEditorItemScaleUnit::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemScaleUnit::setAll(double value) {
    writeAll(value);
}

void iPropertyEditorItemScaleUnit::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemScaleUnit::unitChanged(int row) {
    // The range is tested before the table is indexed: row 1 writes 0.01, while row -1 or 5 never
    // reaches the table.
    setAll(row >= 0 && row < int(std::size(units)) ? units[row].factor : 1.0);
}

// ---- iPropertyEditorAcadColor ---------------------------------------------------------------------

iPropertyEditorAcadColor::iPropertyEditorAcadColor() : iAcadColorButton(0, nullptr, 16, 16) {}

iPropertyEditorAcadColor::~iPropertyEditorAcadColor() = default;

const char* iPropertyEditorAcadColor::getHandledType() const {
    return "iAcadColor";
}

bool iPropertyEditorAcadColor::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iAcadColor>(object, index);
}

void iPropertyEditorAcadColor::initValue() {
    readLastTarget(m_value);
}

// A refresh through setColor takes this same connection into colorChanged and setAll, so it relies
// on the item being blocked.
void iPropertyEditorAcadColor::initWidget() {
    connect(this, &iAcadColorButton::colorChanged, this, &iPropertyEditorAcadColor::colorChanged);
}

void iPropertyEditorAcadColor::updateFromProperty() {
    setColor(getValue());
}

iAcadColor iPropertyEditorAcadColor::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorAcadColor::setAll(iAcadColor value) {
    writeAll(value);
}

void iPropertyEditorAcadColor::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorAcadColor::colorChanged(iAcadColor index) {
    setAll(index);
}
