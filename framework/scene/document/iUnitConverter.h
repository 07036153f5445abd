#pragma once
// Unit converters between the unit a property value is stored in and the unit it is shown and
// typed in. A property names its converter class in its display information (the fifth text
// of Kestrum::setPropertyInfo, iProperty::getConverterClass); the property editor hands that
// name and a pointer to the value to iUnitConverterManager, which creates the converter by
// name and converts the value in place. An empty or unregistered name converts nothing.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <string>

// Base converter: converts nothing, has no symbol.
class KORRIN_EXPORT iUnitConverterItem : public Kestrum {
    KESTRUM_DECLARE(iUnitConverterItem, Kestrum, 1)

public:
    iUnitConverterItem() = default;

    // Shown unit to stored unit, in place; false when nothing was converted.
    virtual bool convertTo(void* value);
    // Stored unit to shown unit, in place; false when nothing was converted.
    virtual bool convertFrom(void* value);
    // The symbol of the shown unit.
    virtual std::string getSymbol();
};

// Three float angles (an osg::Vec3f): stored in radians, shown in degrees.
class KORRIN_EXPORT iUCVec3fRadToGrad : public iUnitConverterItem {
    KESTRUM_DECLARE(iUCVec3fRadToGrad, iUnitConverterItem, 1)

public:
    iUCVec3fRadToGrad() = default;

    bool convertTo(void* value) override;
    bool convertFrom(void* value) override;
    std::string getSymbol() override;
};

class KORRIN_EXPORT iUnitConverterManager : public Kestrum {
    KESTRUM_DECLARE(iUnitConverterManager, Kestrum, 1)

public:
    iUnitConverterManager() = default;

    // Adds the converter class name; false when it is already there. The class is looked up
    // only when a conversion asks for it.
    static bool registerConverterItem(const char* className);
    // A new converter of the registered class converts the value; false when the name is not
    // registered or the converter cannot be created.
    static bool convertFrom(const char* className, void* value);
    static bool convertTo(const char* className, void* value);
    // "" when the name is not registered or the converter cannot be created.
    static std::string getSymbol(const char* className);
};
