#pragma once
// The physical domain of a numeric property: the values a person may type for it.
//
// A domain is kept per declaring class and property name, like the display texts, and may be
// given before or after the property registers. Only the property editors read it, when a value
// is typed: the setters, the stream readers and the copies never consult it, so a stored file is
// read as it is and the model check reports what lies outside.
//
// Bounds are in the unit the value is shown and typed in. A NaN lies in no domain.

#include "kestrum_export.h"

#include <limits>
#include <string>

namespace kestrum {

struct KESTRUM_EXPORT ValueDomain {
    double lower = -std::numeric_limits<double>::infinity();
    bool lowerIncluded = true;
    double upper = std::numeric_limits<double>::infinity();
    bool upperIncluded = true;
    // Why the bounds hold, in the user's words (may be empty).
    std::string reason;

    // value >= lower (or > when the bound is excluded) and likewise below upper.
    bool contains(double value) const;
    // The bounds in words: "maggiore di 0", "maggiore o uguale a 0 e minore di 90", ...
    std::string boundsText() const;

    static ValueDomain above(double lower, std::string reason = {});
    static ValueDomain atLeast(double lower, std::string reason = {});
    static ValueDomain between(double lower, bool lowerIncluded, double upper, bool upperIncluded,
                               std::string reason = {});
};

// One row of a library's table of domains, kept beside its property texts: the bounds of
// `ValueDomain::between` and the reason, still to be translated.
struct DomainRow {
    const char* className;
    const char* property;
    double lower;
    bool lowerIncluded;
    double upper;
    bool upperIncluded;
    const char* reason;
};

// Keeps the domain of `propertyName` declared by exactly `className`; false for empty names.
KESTRUM_EXPORT bool setPropertyDomain(const std::string& className, const std::string& propertyName,
                                      const ValueDomain& domain);
// The domain kept for that class and property; false, leaving `domain` alone, when none is.
KESTRUM_EXPORT bool getPropertyDomain(const std::string& className, const std::string& propertyName,
                                      ValueDomain& domain);
// Forgets the domain of that class and property (tests).
KESTRUM_EXPORT void removePropertyDomain(const std::string& className, const std::string& propertyName);

// A number as the domain texts write it: the shortest of the "C" general format with up to 15
// significant digits.
KESTRUM_EXPORT std::string domainNumber(double value);

} // namespace kestrum
