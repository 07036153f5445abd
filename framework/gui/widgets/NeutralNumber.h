#pragma once
// Reading and writing numbers in the neutral format of the input widgets: a point as decimal
// separator and no group separators, whatever the process or application locale. Internal to
// the widget layer.

#include <QLocale>
#include <QString>

namespace ambrel {

inline QLocale neutralLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

// The general format with six significant digits: trailing zeros dropped, exponent form (two
// digits at least) below 1e-4 and from 1e6 on, as in 0.1, 1e-05, 1.23457e+06.
inline QString neutralGeneral(double value) {
    return neutralLocale().toString(value, 'g', 6);
}

// The text read as a number; ok tells whether it was one.
inline double neutralToDouble(const QString& text, bool* ok) {
    return neutralLocale().toDouble(text, ok);
}

} // namespace ambrel
