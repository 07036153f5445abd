/*
 * Converts property values in place through converter objects created by class name. Registration
 * only puts a name into a process-wide set; each conversion or symbol request checks that set,
 * creates a new converter, uses it once and destroys it. A name that yields no converter ends as
 * false or an empty text, which is also what the base converter answers.
 */
#include "framework/scene/document/iUnitConverter.h"

#include <memory>
#include <set>

KESTRUM_REGISTER(iUnitConverterItem)
KESTRUM_REGISTER(iUCVec3fRadToGrad)
KESTRUM_REGISTER(iUnitConverterManager)

namespace {

// Built on first use, so a registration made during the initialisation of other static objects
// still finds the set.
std::set<std::string>& converterNames() {
    static std::set<std::string> names;
    return names;
}

// A new converter of a registered converter class, or null.
std::unique_ptr<iUnitConverterItem> makeConverter(const char* className) {
    // The null test has to come first: count() builds a std::string from the pointer.
    if (!className || converterNames().count(className) == 0)
        return nullptr;
    // Owned from the start, so an object that turns out not to be a converter is destroyed on the
    // way to the null below.
    std::unique_ptr<Kestrum> created(Kestrum::newClass(className));
    if (auto* converter = dynamic_cast<iUnitConverterItem*>(created.get())) {
        // Gives up the first owner before the typed pointer takes over; with two owners the object
        // would be deleted twice.
        created.release();
        return std::unique_ptr<iUnitConverterItem>(converter);
    }
    return nullptr;
}

// Single precision throughout, with the float nearest to pi.
constexpr float pi = 3.1415927f;
constexpr float halfTurnDegrees = 180.0f;

} // namespace

// ---- iUnitConverterItem -----------------------------------------------------------------------

bool iUnitConverterItem::convertTo(void*) {
    return false;
}

bool iUnitConverterItem::convertFrom(void*) {
    return false;
}

std::string iUnitConverterItem::getSymbol() {
    return {};
}

// ---- iUCVec3fRadToGrad ------------------------------------------------------------------------

bool iUCVec3fRadToGrad::convertFrom(void* value) {
    if (!value)
        return false;
    // The pointer carries no type, so the caller must pass three consecutive floats; an angle of
    // pi / 2 becomes about 90.
    float* angles = static_cast<float*>(value);
    for (int i = 0; i < 3; ++i)
        angles[i] = angles[i] * halfTurnDegrees / pi;
    return true;
}

bool iUCVec3fRadToGrad::convertTo(void* value) {
    if (!value)
        return false;
    float* angles = static_cast<float*>(value);
    for (int i = 0; i < 3; ++i)
        angles[i] = angles[i] * pi / halfTurnDegrees;
    return true;
}

std::string iUCVec3fRadToGrad::getSymbol() {
    return "[no_ascii_fi]";
}

// ---- iUnitConverterManager --------------------------------------------------------------------

bool iUnitConverterManager::registerConverterItem(const char* className) {
    if (!className)
        return false;
    // The second member of the result tells whether the name was new, so a repeated registration
    // gives false and leaves the set unchanged.
    return converterNames().insert(className).second;
}

bool iUnitConverterManager::convertFrom(const char* className, void* value) {
    std::unique_ptr<iUnitConverterItem> converter = makeConverter(className);
    return converter ? converter->convertFrom(value) : false;
}

bool iUnitConverterManager::convertTo(const char* className, void* value) {
    std::unique_ptr<iUnitConverterItem> converter = makeConverter(className);
    return converter ? converter->convertTo(value) : false;
}

std::string iUnitConverterManager::getSymbol(const char* className) {
    std::unique_ptr<iUnitConverterItem> converter = makeConverter(className);
    return converter ? converter->getSymbol() : std::string();
}
