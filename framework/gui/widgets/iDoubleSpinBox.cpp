/*
 * Number fields whose text passes through the neutral format in both directions, whatever the
 * system locale is. Keys are filtered by the validator on the inner line edit, while the spin box
 * accepts any text and leaves the decision to valueFromText() when editing ends.
 */
#include "framework/gui/widgets/iDoubleSpinBox.h"

#include "framework/gui/widgets/NeutralNumber.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <limits>

iDoubleValidator::iDoubleValidator(QObject* parent) : QDoubleValidator(parent) {
    setLocale(ambrel::neutralLocale());
}

QValidator::State iDoubleValidator::validate(QString& input, int& pos) const {
    if (!input.isEmpty() && pos == 1 && input.at(0) == QLatin1Char('.'))
        return Acceptable;
    // Only the character before the cursor counts. With "12x3" and the cursor at 4 the digit 3 is
    // enough for Acceptable; valueFromText() then fails to convert the text and keeps the old
    // value.
    if (!input.isEmpty() && pos > 1 && pos <= input.size() && input.at(pos - 1).isNumber())
        return Acceptable;
    return QDoubleValidator::validate(input, pos);
}

iDoubleSpinBox::iDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    const double largest = std::numeric_limits<float>::max();
    setDecimals(12); // before the range, which is rounded to the decimals
    setRange(-largest, largest);
    setSingleStep(0.1);
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("10.0000")));
    setFrame(false);
    setKeyboardTracking(false);
    lineEdit()->setValidator(new iDoubleValidator(lineEdit()));
}

iDoubleSpinBox::~iDoubleSpinBox() = default;

QString iDoubleSpinBox::textFromValue(double value) const {
    return ambrel::neutralGeneral(value);
}

double iDoubleSpinBox::valueFromText(const QString& text) const {
    bool ok = false;
    const double v = ambrel::neutralToDouble(text.trimmed(), &ok);
    return ok ? v : value();
}

QValidator::State iDoubleSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

iIntSpinBox::iIntSpinBox(QWidget* parent) : QSpinBox(parent) {
    // Replaces QSpinBox's default range of 0 to 99, which would clamp larger and negative values.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setFrame(false);
    setKeyboardTracking(false);
}

iIntSpinBox::~iIntSpinBox() = default;
