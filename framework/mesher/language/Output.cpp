/*
 * Prints and parses numbers by the "C" conventions: printing switches the calling thread's locale
 * through a guard, while parsing hands the same cached locale straight to strtod_l.
 */
#include "framework/mesher/language/Output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace omrik {

namespace {
locale_t c_locale() {
    // Created on the first call and kept for the life of the process.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

NumericLocale::NumericLocale() : previous_(uselocale(c_locale())) {}

NumericLocale::~NumericLocale() {
    uselocale(previous_);
}

void out(const char* format, ...) {
    NumericLocale guard;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

double text_to_double(const char* text, char** end) {
    return strtod_l(text, end, c_locale());
}

} // namespace omrik
