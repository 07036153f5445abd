#pragma once
// Numbers written into messages, always with a dot as decimal separator whatever the
// process locale (the C conventions of printf, without its LC_NUMERIC dependence).

#include "dastel_export.h"

#include <string>

namespace dastel {

// As printf "%.*f" with the given number of decimals.
DASTEL_EXPORT std::string formatFixed(double value, int decimals);
// As printf "%g" (six significant digits, trailing zeros removed).
DASTEL_EXPORT std::string formatGeneral(double value);

} // namespace dastel
