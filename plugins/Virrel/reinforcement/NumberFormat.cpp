/*
 * Turns numbers into label text and back without letting the process locale affect the result. A
 * formatting call first checks the format string against the type of its number, and only an
 * accepted format reaches snprintf, run while the calling thread is switched to a "C" locale
 * object made on first use. Reading a number passes that same object straight to strtod_l, so it
 * needs no switch. A rejected format gives an empty string.
 */
#include "plugins/Virrel/reinforcement/NumberFormat.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

namespace {

// The "C" locale object, made once and never freed.
locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Puts this thread in the "C" locale while it lives; other threads keep theirs.
class ClassicLocaleScope {
public:
    ClassicLocaleScope() : _previous(classicLocale() ? uselocale(classicLocale()) : nullptr) {}
    ~ClassicLocaleScope() {
        // A null _previous means that the constructor switched nothing, so there is nothing to
        // restore.
        if (_previous)
            uselocale(_previous);
    }
    // A copy would restore the previous locale a second time, possibly while another scope is
    // still active.
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t _previous;
};

enum class Argument { Double, Int };

// Whether the format holds at most one conversion and that one takes `argument`.
bool acceptable(const char* format, Argument argument) {
    if (!format)
        return false;
    int conversions = 0;
    for (const char* c = format; *c; ++c) {
        if (*c != '%')
            continue;
        ++c;
        if (*c == '%')
            continue;
        // The test for the terminator must come first: strchr also finds the closing zero of its
        // set, so the scan would run past the end of the format.
        while (*c && std::strchr("-+ #0", *c))
            ++c;
        while (*c >= '0' && *c <= '9')
            ++c;
        if (*c == '.') {
            ++c;
            while (*c >= '0' && *c <= '9')
                ++c;
        }
        bool longModifier = false;
        if (*c == 'l') {
            longModifier = true;
            ++c;
        }
        // For the same reason a format that breaks off, such as "%5", has to be refused before the
        // strchr below.
        if (!*c)
            return false;
        // In printf an "l" changes nothing for a double, but "%ld" would read a long where an int
        // was passed.
        const bool fits = argument == Argument::Double ? std::strchr("fFeEgGaA", *c) != nullptr
                                                       : !longModifier && (*c == 'd' || *c == 'i');
        // A second conversion would read an argument that print does not pass, so "%d/%d" fails at
        // its second "%d".
        if (!fits || ++conversions > 1)
            return false;
    }
    return true;
}

template <typename T> std::string print(const char* format, T value) {
    ClassicLocaleScope scope;
    char small[64];
    const int n = std::snprintf(small, sizeof small, format, value);
    if (n < 0)
        return std::string();
    // n excludes the terminator, so 63 characters are the most that fit in `small`; from 64 on the
    // text is printed again into a buffer of n + 1.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    std::snprintf(large.data(), large.size(), format, value);
    return std::string(large.data(), static_cast<std::size_t>(n));
}

} // namespace

namespace virrel {

std::string formatNumber(const char* format, double value) {
    if (!acceptable(format, Argument::Double))
        return std::string();
    return print(format, value);
}

std::string formatNumber(const char* format, int value) {
    if (!acceptable(format, Argument::Int))
        return std::string();
    return print(format, value);
}

double leadingNumber(const std::string& text) {
    const locale_t locale = classicLocale();
    if (!locale)
        return 0.0;
    return strtod_l(text.c_str(), nullptr, locale);
}

} // namespace virrel
