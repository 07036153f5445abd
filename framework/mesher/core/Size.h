#pragma once

// The local element size H(x, y) from the base size, the density points and the size hook, and
// the stretch transform valid at a point.

#include "framework/mesher/core/Context.h"
#include "omrik_export.h"

#include <cstdint>

namespace omrik {

// Hook types with which the mesher calls the size and stretching hooks.
using SizeHook = double (*)(double x, double y, std::int32_t hfunc, std::int32_t* mode);
using StretchHook = void (*)(double x, double y, std::int32_t code, double* c, double* s);

OMRIK_EXPORT double H(double x, double y);
OMRIK_EXPORT void setup_stretch(double x, double y);
OMRIK_EXPORT void get_stretching(double x, double y, double* c, double* s);

} // namespace omrik
