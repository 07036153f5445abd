#pragma once

// The numbered-message reporter: below 1000 fatal, 1000 to 1999 error, 2000 to 2999 warning,
// 3000 and above information; a number repeated more than 20 times in a row is suppressed.

#include "omrik_export.h"

#include <cstdint>

namespace omrik {

OMRIK_EXPORT void report(std::int32_t n);
OMRIK_EXPORT void reset_messages();
OMRIK_EXPORT bool fatal_pending();

} // namespace omrik
