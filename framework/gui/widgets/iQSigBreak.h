#pragma once
// A scope guard that blocks a widget's signals while it lives. It restores the blocking state the
// widget had before, not simply "unblocked", so guards on one widget nest; a widget destroyed
// while guarded is left alone.
//
//     {
//         iQSigBreak guard(slider);
//         slider->setValue(v); // no valueChanged
//     }

#include "ambrel_export.h"

#include <QPointer>
#include <QWidget>

class AMBREL_EXPORT iQSigBreak {
public:
    iQSigBreak() = default;
    explicit iQSigBreak(QWidget* w);
    ~iQSigBreak();
    // Copies share the guarded widget and the remembered state; each restores it when it ends.
    iQSigBreak(const iQSigBreak&) = default;
    iQSigBreak& operator=(const iQSigBreak&) = default;

private:
    QPointer<QWidget> m_widget;
    bool m_previous = false;
};
