#pragma once

// Console output and number conversion of the mesher. Every message goes through omrik::out,
// which formats with the "C" numeric conventions whatever locale the host process set, and
// numbers in scripts are read the same way.

#include "omrik_export.h"

#include <clocale>
#include <locale.h>

namespace omrik {

// Switches the calling thread to the "C" locale for its lifetime and restores the caller's.
class OMRIK_EXPORT NumericLocale {
public:
    NumericLocale();
    ~NumericLocale();
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

private:
    locale_t previous_;
};

// printf-style output on standard output.
OMRIK_EXPORT void out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod with the "C" conventions; *end as strtod sets it.
double text_to_double(const char* text, char** end);

} // namespace omrik
