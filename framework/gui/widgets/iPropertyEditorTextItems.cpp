/*
 * Joins one-line Qt input widgets to the write protocol of iPropertyEditorItem, for booleans,
 * strings, vectors of two and three components and RGBA colours. A value comes in through
 * initValue, which keeps it in m_value, and updateFromProperty puts the result of getValue into
 * the widget. The user's input goes back from the widget signal connected in initWidget to a slot,
 * which writes with setAll or, for a partly edited vector, with writeEachStored. The slots and
 * notifySingleChanged run their writes inside guardedWrite. initWidget has to run before the
 * user's input can reach a target, and only once, since a second call would double the connection.
 */
#include "framework/gui/widgets/iPropertyEditorTextItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/widgets/NeutralNumber.h"
#include "platform/kestrum/iClass.h"

#include <QStringList>

#include <algorithm>

AMBREL_REGISTER(iPropertyEditorItemBool)
AMBREL_REGISTER(iPropertyEditorItemIBoolSwitch)
AMBREL_REGISTER(iPropertyEditorItemString)
AMBREL_REGISTER(iPropertyEditorItemVec2)
AMBREL_REGISTER(iPropertyEditorItemVec3)
AMBREL_REGISTER(iPropertyEditorItemColor4)

namespace {
// Runs one write of an item slot; a property of another value type ends the write (the write
// scope has closed the change) and goes no further than the slot.
template <class F> void guardedWrite(F write) {
    // Qt does not support exceptions that pass from a slot through the signal that called it, so
    // the mismatch has to end here. Exceptions of other types are not caught.
    try {
        write();
    } catch (const TypeMismatchError&) {
    }
}
// The numbers of a vector line: the parts between single spaces (empty parts dropped), a part
// that is no number or a missing one read as 0.
template <class V> V parseVector(const QString& text) {
    // For a three-component V, "4  7" gives the parts "4" and "7": the empty part between the two
    // spaces is dropped, i = 2 finds no part, ok stays false and the result is (4, 7, 0). Parts
    // beyond the vector's size are ignored.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    V v;
    for (int i = 0; i < static_cast<int>(V::num_components); ++i) {
        bool ok = false;
        const double number = i < parts.size() ? ambrel::neutralToDouble(parts.at(i), &ok) : 0.0;
        v[i] = static_cast<typename V::value_type>(ok ? number : 0.0);
    }
    return v;
}

// The components joined by two spaces, each in the general format with six digits.
template <class V> QString vectorText(const V& v) {
    // The two-space separator is one parseVector reads back, as it drops empty parts. Six digits
    // are not the full value, however: 1.23456789 shows as 1.23457, so re-reading a component the
    // user left alone would change it. That is what the component mask in takeMasked prevents.
    QStringList parts;
    for (int i = 0; i < static_cast<int>(V::num_components); ++i)
        parts << ambrel::neutralGeneral(static_cast<double>(v[i]));
    return parts.join(QStringLiteral("  "));
}

// 0 .. 1 to 0 .. 255: × 255 in single precision, truncated, kept inside the range.
int colourComponent(float v) {
    // 0.5 gives 127.5 and so 127; 1.2 gives 306 and is held at 255. The negated test sends NaN to
    // 0 together with zero and negative values, because a comparison with NaN is false.
    const float scaled = v * 255.f;
    if (!(scaled > 0.f))
        return 0;
    return std::min(255, static_cast<int>(scaled));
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

// m_value has the type that compareProperty compares; getValue and notifySingleChanged both start
// from this copy, so it has to be filled before either of them is used.
void iPropertyEditorItemBool::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemBool::initWidget() {
    // Signal and slot share a name: the first toggled is the signal of QCheckBox, the second the
    // slot of this class, which hides it.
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

// Writes the copy in m_value, not the state the check box has at the moment.
void iPropertyEditorItemBool::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemBool::toggled(bool checked) {
    guardedWrite([&] { setAll(checked); });
}

// ---- iPropertyEditorItemIBoolSwitch ---------------------------------------------------------------

iPropertyEditorItemIBoolSwitch::iPropertyEditorItemIBoolSwitch() = default;
iPropertyEditorItemIBoolSwitch::~iPropertyEditorItemIBoolSwitch() = default;

// The type name differs from that of iPropertyEditorItemBool, but the value is compared and held
// as a plain bool here too.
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
    const bool value = getValue();
    // The direct path covers a true value, a button that is already unchecked and one outside an
    // exclusive set. What remains is a checked exclusive button that must become unchecked, a
    // setChecked(false) that Qt would ignore.
    if (value || !isChecked() || !autoExclusive()) {
        setChecked(value);
        return;
    }
    // Qt keeps the checked button of an exclusive set checked: switched off for the moment, so
    // that a false value (set elsewhere, or restored on a locked model) is shown as false.
    setAutoExclusive(false);
    // Has to stand between the two setAutoExclusive calls; with exclusivity on, the button would
    // stay checked and show true for a false value.
    setChecked(false);
    setAutoExclusive(true);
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

// Checking one button of an exclusive set makes Qt uncheck the former one, whose own toggled
// signal then brings false here. One click can therefore cause two writes: false for the old row
// and true for the new one.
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
    // qOverload<>() picks the signal and the slot without arguments, so the slot takes the text
    // from the field itself.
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

// The text is encoded as UTF-8, which is also how updateFromProperty decodes the stored string, so
// what the user typed shows unchanged after a refresh.
void iPropertyEditorItemString::textChanged() {
    const std::string value = text().toUtf8().toStdString();
    guardedWrite([&] { setAll(value); });
}

// ---- iPropertyEditorItemVec2 / iPropertyEditorItemVec3 --------------------------------------------

namespace {
// The components of `parsed` (shown unit) whose bit is in `mask` over `stored`, converted to the
// stored unit; the other components of `stored` stay exactly as they are.
template <class V> bool takeMasked(const iPropertyEditorItem& item, V& stored, const V& parsed, unsigned short mask) {
    // The conversions take a whole vector, so the work is done on a copy: stored is converted to
    // the shown unit, the masked components are replaced by the user's, and the copy is converted
    // back. With mask 2, only component 1 comes from parsed.
    V shown = stored;
    item.convertFrom(&shown);
    for (int i = 0; i < static_cast<int>(V::num_components); ++i)
        if (mask & (1u << i))
            shown[i] = parsed[i];
    item.convertTo(&shown);
    // Just the masked components are copied back. The others went through both conversions and may
    // have picked up rounding, so taking them from shown would alter values the user never
    // touched.
    for (int i = 0; i < static_cast<int>(V::num_components); ++i)
        if (mask & (1u << i))
            stored[i] = shown[i];
    // The result is true for an empty mask as well, so a target's unchanged value is still handed
    // back for writing.
    return true;
}
} // namespace

iPropertyEditorItemVec2::iPropertyEditorItemVec2() = default;
iPropertyEditorItemVec2::~iPropertyEditorItemVec2() = default;

const char* iPropertyEditorItemVec2::getHandledType() const {
    return "osg::Vec2d";
}

bool iPropertyEditorItemVec2::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<osg::Vec2d>(object, index);
}

void iPropertyEditorItemVec2::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemVec2::initWidget() {
    connect(this, &iDouble2Widget::indexChanged, this, &iPropertyEditorItemVec2::singleValueChanged);
}

void iPropertyEditorItemVec2::updateFromProperty() {
    setText(vectorText(getValue()));
}

osg::Vec2d iPropertyEditorItemVec2::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemVec2::setAll(const osg::Vec2d& value) {
    writeAll(value);
}

void iPropertyEditorItemVec2::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemVec2::singleValueChanged(const QString& value, unsigned short mask) {
    // Every bit: the whole vector; otherwise each target keeps its own value in the others.
    const osg::Vec2d parsed = parseVector<osg::Vec2d>(value);
    guardedWrite([&] {
        // Only the two low bits count. Mask 3 sends the same vector to all targets; mask 1 takes x
        // from the line and leaves each target's y, even where the text for y was missing and
        // parsed as 0.
        if ((mask & 3u) == 3u)
            setAll(parsed);
        else
            writeEachStored<osg::Vec2d>([&](osg::Vec2d& v) { return takeMasked(*this, v, parsed, mask); });
    });
}

iPropertyEditorItemVec3::iPropertyEditorItemVec3() = default;
iPropertyEditorItemVec3::~iPropertyEditorItemVec3() = default;

// osg::Vec3 is OpenSceneGraph's typedef of osg::Vec3f, the type the value is held and compared in.
const char* iPropertyEditorItemVec3::getHandledType() const {
    return "osg::Vec3";
}

bool iPropertyEditorItemVec3::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<osg::Vec3f>(object, index);
}

void iPropertyEditorItemVec3::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemVec3::initWidget() {
    connect(this, &iDouble3Widget::indexChanged, this, &iPropertyEditorItemVec3::singleValueChanged);
}

void iPropertyEditorItemVec3::updateFromProperty() {
    setText(vectorText(getValue()));
}

osg::Vec3f iPropertyEditorItemVec3::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemVec3::setAll(const osg::Vec3f& value) {
    writeAll(value);
}

void iPropertyEditorItemVec3::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemVec3::singleValueChanged(const QString& value, unsigned short mask) {
    // The numbers are parsed as double and narrowed to float here, before the units are converted.
    const osg::Vec3f parsed = parseVector<osg::Vec3f>(value);
    guardedWrite([&] {
        // Three components need bits 1, 2 and 4, so 7 means the whole vector; mask 5 replaces x
        // and z and leaves each target's y.
        if ((mask & 7u) == 7u)
            setAll(parsed);
        else
            writeEachStored<osg::Vec3f>([&](osg::Vec3f& v) { return takeMasked(*this, v, parsed, mask); });
    });
}

// ---- iPropertyEditorItemColor4 --------------------------------------------------------------------

iPropertyEditorItemColor4::iPropertyEditorItemColor4() = default;
iPropertyEditorItemColor4::~iPropertyEditorItemColor4() = default;

const char* iPropertyEditorItemColor4::getHandledType() const {
    return "iColor4";
}

bool iPropertyEditorItemColor4::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<osg::Vec4f>(object, index);
}

void iPropertyEditorItemColor4::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemColor4::initWidget() {
    connect(this, &iColorWidget::changedColor, this, &iPropertyEditorItemColor4::colorChanged);
}

void iPropertyEditorItemColor4::updateFromProperty() {
    const osg::Vec4f v = getValue();
    // m_shown records the rounded colour that goes to the widget, since colorChanged compares
    // against it.
    m_shown = QColor(colourComponent(v[0]), colourComponent(v[1]), colourComponent(v[2]), colourComponent(v[3]));
    setColor(m_shown);
}

osg::Vec4f iPropertyEditorItemColor4::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemColor4::setAll(const osg::Vec4f& value) {
    writeAll(value);
}

void iPropertyEditorItemColor4::notifySingleChanged() {
    guardedWrite([this] { writeFirstForced(m_value); });
}

void iPropertyEditorItemColor4::colorChanged(const QColor& c) {
    // Accepting the shown colour unchanged must write nothing: a stored 0.5 shows as 127, and
    // writing that back would turn it into 127 / 255, about 0.498.
    if (c == m_shown)
        return;
    // Set before the write, so the same colour reported again is dropped by the test above.
    m_shown = c;
    const osg::Vec4f value(static_cast<float>(c.red() / 255.0), static_cast<float>(c.green() / 255.0),
                           static_cast<float>(c.blue() / 255.0), static_cast<float>(c.alpha() / 255.0));
    guardedWrite([&] { setAll(value); });
}
