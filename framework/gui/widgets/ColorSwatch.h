#pragma once
// Painting shared by the colour buttons and cells. Internal to the widget layer.

#include "ambrel_export.h"

#include <QColor>

class QWidget;

namespace ambrel {

// The 8-bit colour of a colour-table index (clamped to 0..255), opaque.
AMBREL_EXPORT QColor acadColor(int index);
// Gives w a background of a small grey chequer pattern (seen through translucent colours),
// filled automatically.
AMBREL_EXPORT void setSwatchBackground(QWidget* w);
// Fills the whole of w with colour; call from w's paintEvent.
AMBREL_EXPORT void paintSwatch(QWidget* w, const QColor& colour);

} // namespace ambrel
