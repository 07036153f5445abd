/*
 * Keeps value domains in one mutex-guarded map keyed by class name and property name, and provides
 * the operations on a single domain. A table row or a factory function builds a domain, the set
 * function stores a copy, and the get function hands a copy back for testing or wording. The names
 * are matched exactly, with no search through parent classes.
 */
#include "platform/kestrum/KestrumDomain.h"

#include <cmath>
#include <locale>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace kestrum {

namespace {

struct DomainTable {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, ValueDomain> domains;
};

DomainTable& table() {
    // Built on the first call, so a domain can be stored from another file's static initialiser,
    // whatever the initialisation order.
    static DomainTable instance;
    return instance;
}

} // namespace

bool ValueDomain::contains(double value) const {
    if (std::isnan(value))
        return false;
    const bool aboveLower = lowerIncluded ? value >= lower : value > lower;
    const bool belowUpper = upperIncluded ? value <= upper : value < upper;
    return aboveLower && belowUpper;
}

std::string ValueDomain::boundsText() const {
    std::string text;
    // An infinite bound adds no words, so an unbounded domain gives an empty text.
    if (std::isfinite(lower))
        text = std::string(lowerIncluded ? "maggiore o uguale a " : "maggiore di ") + domainNumber(lower);
    if (std::isfinite(upper)) {
        if (!text.empty())
            text += " e ";
        text += std::string(upperIncluded ? "minore o uguale a " : "minore di ") + domainNumber(upper);
    }
    return text;
}

ValueDomain ValueDomain::above(double lower, std::string reason) {
    ValueDomain domain;
    domain.lower = lower;
    domain.lowerIncluded = false;
    domain.reason = std::move(reason);
    return domain;
}

ValueDomain ValueDomain::atLeast(double lower, std::string reason) {
    ValueDomain domain;
    domain.lower = lower;
    domain.reason = std::move(reason);
    return domain;
}

ValueDomain ValueDomain::between(double lower, bool lowerIncluded, double upper, bool upperIncluded,
                                 std::string reason) {
    ValueDomain domain;
    domain.lower = lower;
    domain.lowerIncluded = lowerIncluded;
    domain.upper = upper;
    domain.upperIncluded = upperIncluded;
    domain.reason = std::move(reason);
    return domain;
}

ValueDomain ValueDomain::withUpperBound(double bound) const {
    ValueDomain domain = *this;
    // The strict comparison keeps an excluded bound excluded on a tie: with upper 90 excluded, a
    // bound of 90 changes nothing, while 30 gives 30 included. A NaN bound also changes nothing.
    if (bound < upper) {
        domain.upper = bound;
        domain.upperIncluded = true;
    }
    return domain;
}

ValueDomain DomainRow::domain(std::string translatedReason) const {
    ValueDomain d =
        ValueDomain::between(lower, lowerIncluded, upper, upperIncluded, std::move(translatedReason));
    // A std::string must not be built from a null pointer, so a row without a related property
    // gives the empty name.
    d.upperProperty = upperProperty ? upperProperty : "";
    d.warningOnly = warningOnly;
    return d;
}

bool setPropertyDomain(const std::string& className, const std::string& propertyName,
                       const ValueDomain& domain) {
    if (className.empty() || propertyName.empty())
        return false;
    DomainTable& t = table();
    std::lock_guard lock(t.mutex);
    // A second call for the same pair replaces the whole earlier domain, reason included.
    t.domains[{className, propertyName}] = domain;
    return true;
}

bool getPropertyDomain(const std::string& className, const std::string& propertyName, ValueDomain& domain) {
    DomainTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.domains.find({className, propertyName});
    if (it == t.domains.end())
        return false;
    // Copied while the lock is held, so a later replacement or removal cannot affect the caller's
    // domain.
    domain = it->second;
    return true;
}

void removePropertyDomain(const std::string& className, const std::string& propertyName) {
    DomainTable& t = table();
    std::lock_guard lock(t.mutex);
    t.domains.erase({className, propertyName});
}

std::string domainNumber(double value) {
    std::ostringstream out;
    // Keeps the decimal point and avoids digit grouping whatever the global locale is.
    out.imbue(std::locale::classic());
    // With 15 digits 0.1 prints as 0.1; 17 would give 0.10000000000000001.
    out.precision(15);
    out << value;
    return out.str();
}

} // namespace kestrum
