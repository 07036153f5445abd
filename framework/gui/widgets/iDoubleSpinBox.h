#pragma once
// The frameless spin boxes every real or integer field of the application uses. The real one
// reads and shows numbers in the neutral format (a point, no group separators) and shows values
// with six significant digits in general format (0.1, 1e-05, 1.23457e+06); it keeps up to 12
// decimals. Both take their value when editing finishes, not at each key.

#include "ambrel_export.h"

#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QSpinBox>

// A double validator in the neutral format that lets a leading point and any text whose last
// typed character is a digit through, so that typing is never blocked half-way.
class AMBREL_EXPORT iDoubleValidator : public QDoubleValidator {
    Q_OBJECT

public:
    explicit iDoubleValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

class AMBREL_EXPORT iDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit iDoubleSpinBox(QWidget* parent = nullptr);
    ~iDoubleSpinBox() override;

    // The inner line edit, whose textEdited and editingFinished the property items follow.
    using QDoubleSpinBox::lineEdit;

    QString textFromValue(double value) const override;
    // Text that is not a number in the neutral format gives the current value back, so that a
    // pasted "1,5" or a cleared field leaves the value as it was (and reports no change) instead
    // of turning it into 0.
    double valueFromText(const QString& text) const override;
    // Always Acceptable: the inner line edit's validator filters the keys.
    QValidator::State validate(QString& text, int& pos) const override;
};

class AMBREL_EXPORT iIntSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit iIntSpinBox(QWidget* parent = nullptr);
    ~iIntSpinBox() override;

    using QSpinBox::lineEdit;
};
