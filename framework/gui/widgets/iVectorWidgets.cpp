/*
 * Line edits that hold several numbers in one text. For the double widgets, a pointer entering the
 * field starts tracking, the validator then notes which component the cursor is in at each
 * validation, and endEditing normalises the text and emits it followed by the mask of edited
 * components. Mask and tracking flag are static, hence shared by all widgets of one class, so they
 * describe one edit at a time. iInt4Widget tracks nothing and only pads its text to four numbers.
 */
#include "framework/gui/widgets/iVectorWidgets.h"

#include "framework/gui/widgets/NeutralNumber.h"

#include <QEvent>
#include <QStringList>

// Static so that the validator can reach them without knowing its widget. Bit 0 of the mask stands
// for the first component, bit 1 for the second.
bool iDouble2Widget::trackEdits = false;
std::uint32_t iDouble2Widget::editedComponents = 0;
bool iDouble3Widget::trackEdits = false;
std::uint32_t iDouble3Widget::editedComponents = 0;

namespace {

// Records the component under the cursor (1 + the number of word starts before it) into mask,
// for components 1..count.
void trackComponent(const QString& input, int pos, int count, std::uint32_t& mask) {
    // A cursor past the end would make the loop index outside the text.
    if (pos > input.size())
        return;
    int k = 1;
    // A space counts only when it follows a non-space, so the double space written by
    // normaliseReals counts once. In "1.5  2.5" with the cursor at 7, only the space at index 3
    // counts, k becomes 2 and mask gains the value 2.
    for (int i = 1; i < pos; ++i)
        if (input.at(i) == QLatin1Char(' ') && input.at(i - 1) != QLatin1Char(' '))
            ++k;
    if (k <= count)
        mask |= 1u << (k - 1);
}

// Every part between single spaces must be a number, or empty, or a number being started.
QValidator::State validateReals(const QString& input) {
    // Empty parts are kept and accepted because two spaces in a row produce one. The result is
    // never Intermediate, so a text with a lone "-" already counts as Acceptable.
    const QStringList parts = input.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("-") ||
            part == QLatin1String("-."))
            continue;
        bool ok = false;
        ambrel::neutralToDouble(part.trimmed(), &ok);
        if (!ok)
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

// The first count numbers of text in general format, joined by two spaces, missing ones written
// as 0.0; returns how many were missing.
int normaliseReals(const QString& text, int count, QString& out) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList values;
    for (int i = 0; i < count && i < parts.size(); ++i) {
        bool ok = false;
        const double v = ambrel::neutralToDouble(parts.at(i), &ok);
        values << ambrel::neutralGeneral(ok ? v : 0.0);
    }
    // Counts absent numbers only: a part that cannot be read was replaced by zero above but is not
    // missing. For count 3, a text with one number gives 2. Numbers beyond count are dropped.
    const int missing = count - static_cast<int>(values.size());
    for (int i = 0; i < missing; ++i)
        values << QStringLiteral("0.0");
    out = values.join(QStringLiteral("  "));
    return missing;
}

} // namespace

iDouble2Validator::iDouble2Validator(QObject* parent) : QValidator(parent) {}

QValidator::State iDouble2Validator::validate(QString& input, int& pos) const {
    if (iDouble2Widget::trackEdits)
        trackComponent(input, pos, 2, iDouble2Widget::editedComponents);
    return validateReals(input);
}

iDouble3Validator::iDouble3Validator(QObject* parent) : QValidator(parent) {}

QValidator::State iDouble3Validator::validate(QString& input, int& pos) const {
    if (iDouble3Widget::trackEdits)
        trackComponent(input, pos, 3, iDouble3Widget::editedComponents);
    return validateReals(input);
}

iDouble2Widget::iDouble2Widget() {
    setValidator(new iDouble2Validator(this));
    trackEdits = false;
    connect(this, &iPropertyEditorLineEdit::textChanged, this, &iDouble2Widget::endEditing);
}

iDouble2Widget::~iDouble2Widget() = default;

bool iDouble2Widget::event(QEvent* event) {
    // A new visit of the mouse pointer starts with an empty mask. The event ends here and does not
    // reach the base class.
    if (event->type() == QEvent::Enter) {
        trackEdits = true;
        editedComponents = 0;
        return true;
    }
    return iPropertyEditorLineEdit::event(event);
}

void iDouble2Widget::endEditing() {
    // The line edit validates text set from code too, so tracking must be off before setText or
    // this rewrite would mark components itself.
    trackEdits = false;
    QString text;
    // A missing number is filled in with 0.0, so the second component counts as edited even if the
    // cursor never was there.
    if (normaliseReals(this->text(), 2, text) > 0)
        editedComponents |= 2u;
    setText(text);
    Q_EMIT valueChanged(text);
    // Sent after valueChanged, so a listener has the new text before it learns which components
    // changed.
    Q_EMIT indexChanged(text, static_cast<unsigned short>(editedComponents));
    editedComponents = 0;
    trackEdits = false;
}

iDouble3Widget::iDouble3Widget() {
    setValidator(new iDouble3Validator(this));
    trackEdits = false;
    connect(this, &iPropertyEditorLineEdit::textChanged, this, &iDouble3Widget::endEditing);
}

iDouble3Widget::~iDouble3Widget() = default;

bool iDouble3Widget::event(QEvent* event) {
    if (event->type() == QEvent::Enter) {
        trackEdits = true;
        editedComponents = 0;
        return true;
    }
    return iPropertyEditorLineEdit::event(event);
}

void iDouble3Widget::endEditing() {
    trackEdits = false;
    QString text;
    const int missing = normaliseReals(this->text(), 3, text);
    // Missing numbers are at the end: one missing marks the third component (4), two mark the
    // third and second (4 + 2 = 6), on top of what the cursor marked.
    if (missing >= 1)
        editedComponents |= 4u;
    if (missing >= 2)
        editedComponents |= 2u;
    setText(text);
    Q_EMIT valueChanged(text);
    Q_EMIT indexChanged(text, static_cast<unsigned short>(editedComponents));
    editedComponents = 0;
}

iInt4Validator::iInt4Validator(QObject* parent) : QValidator(parent) {}

QValidator::State iInt4Validator::validate(QString& input, int&) const {
    // The field may be cleared; textChanged then fills it with zeros.
    if (input.isEmpty())
        return Acceptable;
    const QStringList parts = input.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 10);
        // Both bounds are allowed values. One bad part makes the whole text Invalid, while the
        // number of parts is not checked here.
        if (!ok || v < m_minimum || v > m_maximum)
            return Invalid;
    }
    return Acceptable;
}

void iInt4Validator::fixup(QString&) const {}

iInt4Widget::iInt4Widget() {
    m_validator = new iInt4Validator(this);
    // This class has its own textChanged, which hides the inherited signal, so the signal needs
    // the base class name.
    connect(this, &iPropertyEditorLineEdit::textChanged, this, &iInt4Widget::textChanged);
    setValidator(m_validator);
}

iInt4Widget::~iInt4Widget() = default;

void iInt4Widget::textChanged() {
    // Runs of spaces collapse and missing numbers become 0: "3  7" turns into "3 7 0 0".
    QStringList parts = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    const QString normalised = parts.join(QLatin1Char(' '));
    setText(normalised);
    Q_EMIT valueChanged(normalised);
}
