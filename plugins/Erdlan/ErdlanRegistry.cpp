// The registration record of the plug-in's one class (class version 1, default factory, nothing
// in project files).

#include "plugins/Erdlan/iMeasureDistanceIA.h"

KESTRUM_REGISTER(iMeasureDistanceIA)
