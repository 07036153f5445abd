#pragma once
// The document classes the product accepts as soil loads of each group, from the class
// registry.

#include "dastel_export.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class DASTEL_EXPORT SupportedSoilLoadItem {
public:
    enum TypeGroup : std::int32_t {
        GROUP_NONE = 0,
        GROUP_UNIFORM = 1,
        GROUP_STRIP = 2,
        GROUP_LINE = 3,
        GROUP_POINT = 4,
    };

    SupportedSoilLoadItem(TypeGroup group = GROUP_NONE, const char* label = nullptr,
                          const char* className = nullptr);

    // Stores group and label (empty for null); with a class name, adds that class and every
    // registered class derived from it to classNames (not emptied first), without one empties
    // classNames. True when classNames is not empty.
    bool build(TypeGroup group, const char* label, const char* className);
    bool isValid() const { return !classNames.empty(); }
    // build(GROUP_NONE, null, null).
    void reset();

    TypeGroup group = GROUP_NONE;
    std::set<std::string> classNames;
    std::string label;
};

namespace dastel {

// The process-wide table of soil-load groups, in group order: an item for each group whose
// document base class is registered ("mCaricoUniformeGroup", "mCaricoNastriformeGroup",
// "mCaricoLineareGroup", "mCaricoPuntiformeGroup"). Filled at the first call that finds one
// of them; while it is empty every call tries again. The first call must not be made from two
// threads at once.
DASTEL_EXPORT std::vector<SupportedSoilLoadItem>* getSupportedCarchiTerrenoClass();
// Empties out, then maps each group of the table to its item (pointers into the table).
DASTEL_EXPORT void getSupportedCarchiTerrenoClass(std::map<SupportedSoilLoadItem::TypeGroup, SupportedSoilLoadItem*>& out);

} // namespace dastel

using dastel::getSupportedCarchiTerrenoClass;
