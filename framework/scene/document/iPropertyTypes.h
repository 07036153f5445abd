#pragma once
// Value types of object properties besides the registry's own ("int", "double", "bool",
// "string"): choices among labelled values or texts, an optional number and a colour. They are
// plain copyable values; the property editor compares them with != to tell whether an edit
// changed anything, and picks its editor by the registered type name:
//   "iMapList"          iMapList           choice among labelled ints (owns its map)
//   "iStringList"       iStringList        choice among texts (owns its list)
//   "iptrStringList"    iptrStringList     choice among texts owned elsewhere
//   "iSimpleMapListPtr" iSimpleMapListPtr  choice among labelled ints owned elsewhere
//   "iCheckedDouble"    iCheckedDouble     a number that may not apply
//   "iColor4"           iColor4            RGBA, four floats in 0 ... 1
//
// Only "iMapList" and "iColor4" have stream handlers (Korrin_initDefaultTypesIOHandler);
// classes with properties of the other types store them in their own read and write.

#include "korrin_export.h"

#include <osg/Vec4f>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class iInStream;

using iColor4 = osg::Vec4f;

// Labels in byte-wise ascending order, each with its value.
using iSimpleMapList = std::map<std::string, std::int32_t>;

class KORRIN_EXPORT iMapList {
public:
    // An empty map; the current value is set by the caller before use.
    iMapList() = default;
    iMapList(const iMapList&) = default;
    iMapList(iMapList&&) = default;
    iMapList& operator=(const iMapList&) = default;
    iMapList& operator=(iMapList&&) = default;

    // A copy of the named enumeration (empty when none is registered under `name`).
    iMapList(int current, const std::string& name);
    // Translated labels with their values (a label that translates to one already entered
    // keeps its first value); registered under `name` when the name is not empty.
    iMapList(const char* const* labels, const int* values, int count, int current, const std::string& name);
    iMapList(iSimpleMapList map, int current, const std::string& name);

    // Stores a copy of `map` under `name`; false, changing nothing, when the name is taken.
    static bool registerMapList(const iSimpleMapList& map, const std::string& name);

    bool operator!=(const iMapList& other) const;
    bool operator==(const iMapList& other) const { return !(*this != other); }

    iSimpleMapList map;
    std::int32_t current = 0;

protected:
    // The stored map, or null. The pointer stays valid for the process.
    static const iSimpleMapList* findRegisteredMap(const std::string& name);
};

class KORRIN_EXPORT iStringList {
public:
    iStringList() = default;
    iStringList(const iStringList&) = default;
    iStringList(iStringList&&) = default;
    iStringList& operator=(const iStringList&) = default;
    iStringList& operator=(iStringList&&) = default;

    // The first `count` items, translated, in order.
    iStringList(const char* const* items, int count, int current);
    iStringList(std::vector<std::string> list, int current);

    bool operator!=(const iStringList& other) const;
    bool operator==(const iStringList& other) const { return !(*this != other); }

    std::vector<std::string> list;
    // Zero-based position of the chosen text.
    std::int32_t current = 0;
};

// Pointer and position are compared, never the texts pointed to.
class KORRIN_EXPORT iptrStringList {
public:
    iptrStringList() = default;
    iptrStringList(const std::vector<std::string>* list, int current) : list(list), current(current) {}

    bool operator!=(const iptrStringList& other) const {
        return list != other.list || current != other.current;
    }
    bool operator==(const iptrStringList& other) const { return !(*this != other); }

    const std::vector<std::string>* list = nullptr;
    std::int32_t current = 0;
};

// Pointer and value are compared, never the map pointed to.
class KORRIN_EXPORT iSimpleMapListPtr {
public:
    iSimpleMapListPtr() = default;
    iSimpleMapListPtr(const iSimpleMapList* map, int current) : map(map), current(current) {}

    bool operator!=(const iSimpleMapListPtr& other) const {
        return map != other.map || current != other.current;
    }
    bool operator==(const iSimpleMapListPtr& other) const { return !(*this != other); }

    const iSimpleMapList* getMap() const { return map; }
    // True when the map holds an entry with this value (false without a map).
    bool findkey(int value) const;
    // The first label, in label order, with this value; "" when none or without a map.
    std::string getStrAt(int value) const;

    const iSimpleMapList* map = nullptr;
    std::int32_t current = 0;
};

class KORRIN_EXPORT iCheckedDouble {
public:
    iCheckedDouble() = default;
    iCheckedDouble(bool checked, double value) : checked(checked), value(value) {}

    // Exact comparison: a value that is not a number differs from itself.
    bool operator!=(const iCheckedDouble& other) const {
        return checked != other.checked || !(value == other.value);
    }
    bool operator==(const iCheckedDouble& other) const { return !(*this != other); }

    bool checked = false;
    double value = 0.0;
};

namespace korrin {
// Installs the stream handlers of "iMapList" and "iColor4" with the registry, once per process.
// Layouts: "iMapList" int n, n times (string label, int value) in label order, int current;
// "iColor4" four doubles red, green, blue, alpha.
KORRIN_EXPORT void Korrin_initDefaultTypesIOHandler();
// Reads one colour component stored as a double. A value that is not a number or infinite is
// no colour: the stream is marked failed, `component` is left as it is and false returned. A
// finite value is clamped to 0 ... 1 before it becomes a float.
KORRIN_EXPORT bool readColorComponent(iInStream& in, float& component);
} // namespace korrin
using korrin::readColorComponent;
using korrin::Korrin_initDefaultTypesIOHandler;
