#pragma once
// The node-group pointer that the selectors' signals carry, known to Qt's meta-type system so
// that QSignalSpy can hold it; declared once for the tests that spy on those signals.

#include "framework/scene/document/iNodeGroup.h"

#include <QMetaType>

Q_DECLARE_METATYPE(iNodeGroup*)
