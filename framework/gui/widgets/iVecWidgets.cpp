/*
 * Numbers travel both ways between the text fields and m_value. setValue writes the fields and
 * then stores the value, while a field's editingFinished goes through its textN slot to
 * componentFinished, which reads the text, compares and stores. Both paths store before they emit,
 * so a listener calling getValue sees the new vector, and one that sets the same value again stops
 * at the comparison. iRotation3dWidget reuses the iVec3dWidget machinery and only supplies other
 * conversion factors.
 */
#include "framework/gui/widgets/iVecWidgets.h"

#include "framework/gui/widgets/NeutralNumber.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLineEdit>
#include <numbers>

namespace {

using std::numbers::pi;

// The validator shared by a widget's fields: any double, read and written with a point.
QDoubleValidator* makeValidator(QWidget* owner) {
    // The widget is the validator's parent and deletes it with itself.
    auto* validator = new QDoubleValidator(owner);
    validator->setLocale(ambrel::neutralLocale());
    return validator;
}

// Builds the fields of `owner` left to right in a layout without margin or spacing.
void buildFields(QWidget* owner, const QValidator* validator, std::initializer_list<QLineEdit**> fields) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QLineEdit** field : fields) {
        *field = new QLineEdit(owner);
        (*field)->setValidator(validator);
        layout->addWidget(*field);
    }
}

// Six significant digits, independent of the locale: 1234567 shows as 1.23457e+06. The text is
// also what is read back, so 1.23456789, shown as 1.23457, becomes 1.23457 once that field
// finishes editing.
QString componentText(double value) {
    return QString::number(value, 'g', 6);
}

// Registration lets the vectors travel as arguments of queued connections. The static initialiser
// runs once, however many widgets are built.
void registerTypes() {
    static const bool registered = [] {
        qRegisterMetaType<osg::Vec2d>("osg::Vec2d");
        qRegisterMetaType<osg::Vec3d>("osg::Vec3d");
        qRegisterMetaType<osg::Vec3>("osg::Vec3");
        return true;
    }();
    (void)registered;
}

} // namespace

// ---- iVec2dWidget --------------------------------------------------------------------------

iVec2dWidget::iVec2dWidget() : QWidget(nullptr) {
    registerTypes();
    m_validator = makeValidator(this);
    buildFields(this, m_validator, {&m_edit1, &m_edit2});
    connect(m_edit1, &QLineEdit::editingFinished, this, &iVec2dWidget::text1EditingFinished);
    connect(m_edit2, &QLineEdit::editingFinished, this, &iVec2dWidget::text2EditingFinished);
}

iVec2dWidget::~iVec2dWidget() = default;

QLineEdit* iVec2dWidget::lineEditAt(int i) const {
    return i == 0 ? m_edit1 : i == 1 ? m_edit2 : nullptr;
}

// A null pointer is tolerated: setValue skips that field and componentFinished reads it as 0. The
// slot reads whichever field is stored here, not the one that sent the signal.
void iVec2dWidget::setLineEditAt(QLineEdit* edit, int i) {
    if (i == 0)
        m_edit1 = edit;
    else if (i == 1)
        m_edit2 = edit;
}

void iVec2dWidget::setValue(osg::Vec2d v) {
    // The fields are rewritten before the comparison, so text such as "1.50" becomes "1.5" even
    // when the value is unchanged. setText raises no editingFinished, so this does not come back
    // through componentFinished.
    for (int i = 0; i < 2; ++i)
        if (QLineEdit* field = lineEditAt(i))
            field->setText(componentText(v[i]));
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT valueChanged(m_value);
}

void iVec2dWidget::componentFinished(int i) {
    QLineEdit* field = lineEditAt(i);
    const double number = field ? field->text().toDouble() : 0.0;
    // editingFinished can fire without any change, and this exact comparison keeps such cases
    // silent.
    if (number == m_value[i])
        return;
    m_value[i] = number;
    Q_EMIT valueChanged(m_value);
}

void iVec2dWidget::text1EditingFinished() {
    componentFinished(0);
}

void iVec2dWidget::text2EditingFinished() {
    componentFinished(1);
}

// ---- iVec3dWidget --------------------------------------------------------------------------

iVec3dWidget::iVec3dWidget() : QWidget(nullptr) {
    registerTypes();
    m_validator = makeValidator(this);
    buildFields(this, m_validator, {&m_edit1, &m_edit2, &m_edit3});
    // Through the virtual slots, so that a subclass's versions run.
    connect(m_edit1, &QLineEdit::editingFinished, this, [this] { text1EditingFinished(); });
    connect(m_edit2, &QLineEdit::editingFinished, this, [this] { text2EditingFinished(); });
    connect(m_edit3, &QLineEdit::editingFinished, this, [this] { text3EditingFinished(); });
}

iVec3dWidget::~iVec3dWidget() = default;

QLineEdit* iVec3dWidget::lineEditAt(int i) const {
    return i == 0 ? m_edit1 : i == 1 ? m_edit2 : i == 2 ? m_edit3 : nullptr;
}

void iVec3dWidget::setLineEditAt(QLineEdit* edit, int i) {
    if (i == 0)
        m_edit1 = edit;
    else if (i == 1)
        m_edit2 = edit;
    else if (i == 2)
        m_edit3 = edit;
}

// Only the shown text is converted; v is held and compared as given. With 180 and pi, a component
// of pi/2 shows as 90.
void iVec3dWidget::showAndHold(const osg::Vec3d& v, double times, double over) {
    for (int i = 0; i < 3; ++i)
        if (QLineEdit* field = lineEditAt(i))
            field->setText(componentText(v[i] * times / over));
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT valueChanged(m_value);
}

void iVec3dWidget::componentFinished(int i, double times, double over) {
    QLineEdit* field = lineEditAt(i);
    // The factors are applied before the comparison, so number and m_value are in the same unit.
    // An empty or missing field gives 0 in either unit.
    const double number = (field ? field->text().toDouble() : 0.0) * times / over;
    if (number == m_value[i])
        return;
    m_value[i] = number;
    Q_EMIT valueChanged(m_value);
}

void iVec3dWidget::setValue(osg::Vec3d v) {
    showAndHold(v, 1.0, 1.0);
}

void iVec3dWidget::text1EditingFinished() {
    componentFinished(0, 1.0, 1.0);
}

void iVec3dWidget::text2EditingFinished() {
    componentFinished(1, 1.0, 1.0);
}

void iVec3dWidget::text3EditingFinished() {
    componentFinished(2, 1.0, 1.0);
}

// ---- iVec3fWidget --------------------------------------------------------------------------

iVec3fWidget::iVec3fWidget() : QWidget(nullptr) {
    registerTypes();
    m_validator = makeValidator(this);
    buildFields(this, m_validator, {&m_edit1, &m_edit2, &m_edit3});
    connect(m_edit1, &QLineEdit::editingFinished, this, &iVec3fWidget::text1EditingFinished);
    connect(m_edit2, &QLineEdit::editingFinished, this, &iVec3fWidget::text2EditingFinished);
    connect(m_edit3, &QLineEdit::editingFinished, this, &iVec3fWidget::text3EditingFinished);
}

iVec3fWidget::~iVec3fWidget() = default;

QLineEdit* iVec3fWidget::lineEditAt(int i) const {
    return i == 0 ? m_edit1 : i == 1 ? m_edit2 : i == 2 ? m_edit3 : nullptr;
}

void iVec3fWidget::setLineEditAt(QLineEdit* edit, int i) {
    if (i == 0)
        m_edit1 = edit;
    else if (i == 1)
        m_edit2 = edit;
    else if (i == 2)
        m_edit3 = edit;
}

void iVec3fWidget::setValue(osg::Vec3 v) {
    for (int i = 0; i < 3; ++i)
        if (QLineEdit* field = lineEditAt(i))
            field->setText(componentText(static_cast<double>(v[i])));
    // Only the text was widened to double. The comparison and the stored value stay in float.
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT valueChanged(m_value);
}

void iVec3fWidget::componentFinished(int i) {
    QLineEdit* field = lineEditAt(i);
    // Read as float to match the stored type: 0.1 parsed as a double would never equal the float
    // held for 0.1.
    const float number = field ? field->text().toFloat() : 0.f;
    if (number == m_value[i])
        return;
    m_value[i] = number;
    Q_EMIT valueChanged(m_value);
}

void iVec3fWidget::text1EditingFinished() {
    componentFinished(0);
}

void iVec3fWidget::text2EditingFinished() {
    componentFinished(1);
}

void iVec3fWidget::text3EditingFinished() {
    componentFinished(2);
}

// ---- iRotation3dWidget ---------------------------------------------------------------------

iRotation3dWidget::iRotation3dWidget() = default;
iRotation3dWidget::~iRotation3dWidget() = default;

// The held value stays in radians, so getValue and valueChanged need no conversion.
void iRotation3dWidget::setValue(osg::Vec3d v) {
    showAndHold(v, 180.0, pi);
}

// The factors are the inverse of those in setValue: a typed 45 is held as about 0.785398. The base
// constructor's connections reach these overrides through the virtual slots.
void iRotation3dWidget::text1EditingFinished() {
    componentFinished(0, pi, 180.0);
}

void iRotation3dWidget::text2EditingFinished() {
    componentFinished(1, pi, 180.0);
}

void iRotation3dWidget::text3EditingFinished() {
    componentFinished(2, pi, 180.0);
}
