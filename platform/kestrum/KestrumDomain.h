#pragma once
// The physical domain of a numeric property: the values a person may type for it.
//
// A domain is kept per declaring class and property name, like the display texts, and may be
// given before or after the property registers. The property editors read it when a value is
// typed, and the model checks read it for every value of the objects they check: the setters,
// the stream readers and the copies never consult it, so a stored file is read as it is and the
// model check reports what lies outside, naming the object and giving the reason.
//
// Bounds are in the unit the value is shown and typed in. A NaN lies in no domain. A domain may
// also bound a value by another value of the same object (`upperProperty`: a wall friction
// angle does not exceed the soil's friction angle); only the model check, which has the object,
// applies that bound. A domain marked `warningOnly` makes the model check warn, not refuse, and
// the editor takes a typed value outside it.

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
    // When not empty, the value must not exceed the value of this property of the same object
    // (declared by the same class or an ancestor, in the same unit).
    std::string upperProperty;
    // A value outside only calls for attention: the model check warns, the editor takes it.
    bool warningOnly = false;

    // value >= lower (or > when the bound is excluded) and likewise below upper.
    bool contains(double value) const;
    // This domain with the upper bound `bound` (included) where it is tighter than its own.
    ValueDomain withUpperBound(double bound) const;
    // The bounds in words: "maggiore di 0", "maggiore o uguale a 0 e minore di 90", ...
    std::string boundsText() const;

    static ValueDomain above(double lower, std::string reason = {});
    static ValueDomain atLeast(double lower, std::string reason = {});
    static ValueDomain between(double lower, bool lowerIncluded, double upper, bool upperIncluded,
                               std::string reason = {});
};

// One row of a library's table of domains, kept beside its property texts: the bounds of
// `ValueDomain::between`, the reason still to be translated, and the optional related bound and
// weight of `ValueDomain`.
struct KESTRUM_EXPORT DomainRow {
    const char* className;
    const char* property;
    double lower;
    bool lowerIncluded;
    double upper;
    bool upperIncluded;
    const char* reason;
    const char* upperProperty = nullptr;
    bool warningOnly = false;

    // The domain of the row with the reason as given (translated by the caller).
    ValueDomain domain(std::string translatedReason) const;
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
