#pragma once
// Helpers shared by the two dimension-tool panels (not exported).
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

namespace fassot {

using lingwe::tr8;

// The panel's container: a horizontal row of margin 1 and spacing 4.
inline QHBoxLayout* rowLayout(QWidget* container) {
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(4);
    return layout;
}

// A translated label and its control, left to right.
inline void addPair(QHBoxLayout* layout, const char* label, QWidget* control) {
    layout->addWidget(new QLabel(tr8(label)));
    layout->addWidget(control);
}

} // namespace fassot
