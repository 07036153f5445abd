#include "product/app/VeskClassSetup.h"

#include "platform/kestrum/Kestrum.h"

#include <set>

namespace vesk {

const std::vector<std::string> kDimensionClasses = {"iBaseQuote", "iLinearQuote", "iPointQuote"};

const std::string kDimensionClassFlags = std::string("|iselfilterhidden") + "|" + "isnapfilterhidden";

const std::vector<PropertyHidingBatch> kPropertyHidingBatches = {
    {{"mGeometricVolumeGroup", "mLoadConstraintBaseGroup", "pAppliedConstraintGroup", "mProjectGroup",
      "mStratigrafiaMonteGroup", "mSectionGroup"},
     "",
     {"position", "rotation", "scale", "dof"}},
    {{"mProjectGroup", "mCenterGridGroup", "mSectionGroup", "mCaricoGroup", "pAnchorGroup"},
     "",
     {"material", "usecolor", "usematerial", "position", "rotation", "scale", "dof", "clr"}},
    {{"mSectionGroup", "mCenterGridGroup"}, "", {"visible", "selectable", "clr"}},
    {{}, "iSectionMesher", {"position", "rotation", "scale", "dof"}},
    {{"mCaricoApplicatoGroup"}, "", {"femtarget"}},
    {{"mCoppiaDistribuitaGroup", "mCoppiaConcentrataGroup"}, "", {"asseriferimento"}},
};

void flagDimensionClasses() {
    // The buffer is not cleared between the classes: the registry's read assigns it ("" for a
    // class without user data), so nothing carries over from one class to the next.
    std::string buffer;
    for (const std::string& className : kDimensionClasses) {
        Kestrum::getClassUserData(className, buffer);
        Kestrum::setClassUserData(className, buffer + kDimensionClassFlags);
    }
}

void hideClassFamilyProperties(const HideProperty& hide) {
    const HideProperty hideOne = hide ? hide : [](const std::string& className, const std::string& property) {
        iHideShowProperty(className, property, false);
    };
    // Ordered and without duplicates: a class listed under two bases of a batch is hidden once.
    std::set<std::string> classes;
    for (const PropertyHidingBatch& batch : kPropertyHidingBatches) {
        if (batch.baseClasses.empty()) {
            for (const std::string& property : batch.properties)
                hideOne(batch.className, property);
            continue;
        }
        classes.clear();
        for (const std::string& base : batch.baseClasses)
            Kestrum::getChildrenClassesList(base, classes, true);
        for (const std::string& className : classes)
            for (const std::string& property : batch.properties)
                hideOne(className, property);
    }
}

} // namespace vesk
