/*
 * Builds a table that ties each soil-load group to the class names found under its base class, and
 * hands out pointers into it. The first overload fills the static table through the item
 * constructor, which runs build; the map overload calls the first and only indexes its items by
 * group.
 */
#include "engine/wall/model/xSupportedSoilLoad.h"

#include "platform/kestrum/Kestrum.h"

SupportedSoilLoadItem::SupportedSoilLoadItem(TypeGroup group, const char* label, const char* className) {
    build(group, label, className);
}

bool SupportedSoilLoadItem::build(TypeGroup newGroup, const char* newLabel, const char* className) {
    group = newGroup;
    label = newLabel ? newLabel : "";
    if (!className)
        classNames.clear();
    else
        Kestrum::getChildrenClassesList(className, classNames, true);
    return !classNames.empty();
}

void SupportedSoilLoadItem::reset() {
    build(GROUP_NONE, nullptr, nullptr);
}

namespace dastel {

std::vector<SupportedSoilLoadItem>* getSupportedCarchiTerrenoClass() {
    static std::vector<SupportedSoilLoadItem> table;
    // A partly filled table counts as done, so a base class registered later stays out of it.
    if (!table.empty())
        return &table;
    struct Row {
        SupportedSoilLoadItem::TypeGroup group;
        const char* label;
        const char* baseClass;
    };
    // Labels are stored as they stand, not translated.
    static const Row rows[] = {
        {SupportedSoilLoadItem::GROUP_UNIFORM, "Uniforme", "mCaricoUniformeGroup"},
        {SupportedSoilLoadItem::GROUP_STRIP, "Nastriforme", "mCaricoNastriformeGroup"},
        {SupportedSoilLoadItem::GROUP_LINE, "Lineare", "mCaricoLineareGroup"},
        {SupportedSoilLoadItem::GROUP_POINT, "Puntiforme", "mCaricoPuntiformeGroup"},
    };
    for (const Row& row : rows) {
        SupportedSoilLoadItem item(row.group, row.label, row.baseClass);
        // Leaving out empty groups means position and group number can differ: without strip
        // classes, GROUP_LINE sits at index 1.
        if (item.isValid())
            table.push_back(std::move(item));
    }
    return &table;
}

void getSupportedCarchiTerrenoClass(std::map<SupportedSoilLoadItem::TypeGroup, SupportedSoilLoadItem*>& out) {
    out.clear();
    for (SupportedSoilLoadItem& item : *getSupportedCarchiTerrenoClass())
        out[item.group] = &item;
}

} // namespace dastel
