// The launcher's class set-up on a registry that holds only this test's classes: the flags of
// the dimension classes and the properties hidden per class family, read from the same tables
// the launcher runs.
#include "product/app/VeskClassSetup.h"

#include "platform/kestrum/Kestrum.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using vesk::kPropertyHidingBatches;

TEST(VeskDimensionFlags, EachDimensionClassEndsWithBothFilterFlagsAfterItsOwnText) {
    ASSERT_TRUE(Kestrum::setClassUserData("iLinearQuote", "abc"));
    vesk::flagDimensionClasses();

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"iBaseQuote", "|iselfilterhidden|isnapfilterhidden"},
        {"iLinearQuote", "abc|iselfilterhidden|isnapfilterhidden"},
        {"iPointQuote", "|iselfilterhidden|isnapfilterhidden"},
    };
    for (const auto& [className, text] : expected) {
        std::string data;
        EXPECT_TRUE(Kestrum::getClassUserData(className, data)) << className;
        EXPECT_EQ(data, text) << className;
    }
}

namespace {

// The classes of the test: every base class of the table under "iTransformGroup" (which
// declares the placement properties), with one subclass "<base>_leaf" each. As in the family,
// "mCaricoGroup" sits under "mLoadConstraintBaseGroup"; "pAnchorGroup" sits under "mCaricoGroup",
// so that it and its leaf are listed under two bases of the second batch.
// "mStratigrafiaMonteGroup" is left unregistered (its plug-in is not loaded): its leaf, whose
// parent is unknown, must get nothing. "iSectionMesher" is registered by name.
class PropertyHidingTest : public testing::Test {
protected:
    void SetUp() override {
        add("iTransformGroup", "Kestrum");
        for (const vesk::PropertyHidingBatch& batch : kPropertyHidingBatches)
            for (const std::string& base : batch.baseClasses) {
                if (base == unknownBase || parents.count(base))
                    continue;
                const std::map<std::string, std::string> nested = {
                    {"mCaricoGroup", "mLoadConstraintBaseGroup"}, {"pAnchorGroup", "mCaricoGroup"}};
                add(base, nested.count(base) ? nested.at(base) : "iTransformGroup");
            }
        // The leaves after every base, so each parent is known when its leaf registers.
        std::vector<std::string> bases;
        for (const auto& [name, parent] : parents)
            if (name != "iTransformGroup")
                bases.push_back(name);
        for (const std::string& base : bases)
            add(base + "_leaf", base);
        add(unknownBase + "_leaf", unknownBase);
        add("iSectionMesher", "iTransformGroup");
    }

    void add(const std::string& name, const std::string& parent) {
        parents[name] = parent;
        items.push_back(
            std::make_unique<KestrumMapItem>(name.c_str(), parent.c_str(), 1, nullptr, nullptr, nullptr));
    }

    // True when `name` is `base` or lies below it in the test's classes.
    bool isUnder(std::string name, const std::string& base) const {
        while (true) {
            if (name == base)
                return name != unknownBase;
            auto it = parents.find(name);
            if (it == parents.end())
                return false;
            name = it->second;
        }
    }

    const std::string unknownBase = "mStratigrafiaMonteGroup";
    std::map<std::string, std::string> parents;
    std::vector<std::unique_ptr<KestrumMapItem>> items;
};

} // namespace

TEST_F(PropertyHidingTest, HidesEachListedPropertyOnceOnEveryClassOfEachFamilyInNameOrder) {
    std::vector<std::pair<std::string, std::string>> calls;
    vesk::hideClassFamilyProperties([&](const std::string& className, const std::string& property) {
        calls.emplace_back(className, property);
        iHideShowProperty(className, property, false);
    });

    // What the table asks for over the test's classes, batch by batch: the classes in ascending
    // order of their names, each once, the properties in the listed order.
    std::vector<std::pair<std::string, std::string>> expectedCalls;
    std::set<std::pair<std::string, std::string>> hidden;
    for (const vesk::PropertyHidingBatch& batch : kPropertyHidingBatches) {
        std::set<std::string> classes;
        if (batch.baseClasses.empty())
            classes.insert(batch.className);
        for (const auto& [name, parent] : parents)
            for (const std::string& base : batch.baseClasses)
                if (isUnder(name, base))
                    classes.insert(name);
        for (const std::string& name : classes)
            for (const std::string& property : batch.properties) {
                expectedCalls.emplace_back(name, property);
                hidden.emplace(name, property);
            }
    }
    EXPECT_EQ(calls, expectedCalls);

    // Exactly those pairs are hidden, over every class of the test and every listed property.
    std::set<std::string> properties;
    for (const vesk::PropertyHidingBatch& batch : kPropertyHidingBatches)
        properties.insert(batch.properties.begin(), batch.properties.end());
    for (const auto& [name, parent] : parents)
        for (const std::string& property : properties)
            EXPECT_EQ(iIsPropertyVisible(name, property), !hidden.count({name, property}))
                << name << " " << property;

    // The points the table makes, spelt out.
    EXPECT_TRUE(iIsPropertyVisible("iTransformGroup", "position"));
    EXPECT_FALSE(iIsPropertyVisible("mGeometricVolumeGroup_leaf", "dof"));
    EXPECT_FALSE(iIsPropertyVisible("mCaricoApplicatoGroup_leaf", "femtarget"));
    EXPECT_TRUE(iIsPropertyVisible("mCaricoApplicatoGroup_leaf", "asseriferimento"));
    EXPECT_FALSE(iIsPropertyVisible("mCoppiaConcentrataGroup_leaf", "asseriferimento"));
    EXPECT_FALSE(iIsPropertyVisible("mCenterGridGroup_leaf", "selectable"));
    EXPECT_TRUE(iIsPropertyVisible("mCaricoGroup_leaf", "selectable"));
    for (const char* property : {"position", "rotation", "scale", "dof"})
        EXPECT_FALSE(iIsPropertyVisible("iSectionMesher", property)) << property;
    for (const char* property : {"position", "material", "clr"})
        EXPECT_TRUE(iIsPropertyVisible(unknownBase + "_leaf", property)) << property;

    // The anchor leaf is listed under "mCaricoGroup" and "pAnchorGroup" in the second batch:
    // one call per property all the same.
    auto count = [&](const std::string& name, const std::string& property) {
        int n = 0;
        for (const auto& call : calls)
            n += call == std::make_pair(name, property);
        return n;
    };
    for (const char* property : {"material", "usecolor", "usematerial", "clr"})
        EXPECT_EQ(count("pAnchorGroup_leaf", property), 1) << property;
    // "position" once in the first batch (under "mLoadConstraintBaseGroup") and once in the
    // second.
    EXPECT_EQ(count("pAnchorGroup_leaf", "position"), 2);
}

TEST(VeskPropertyHidingTable, HoldsTheSixStepsInOrder) {
    ASSERT_EQ(kPropertyHidingBatches.size(), 6u);
    const std::vector<std::string> placement = {"position", "rotation", "scale", "dof"};
    EXPECT_EQ(kPropertyHidingBatches[0].baseClasses,
              (std::vector<std::string>{"mGeometricVolumeGroup", "mLoadConstraintBaseGroup",
                                        "pAppliedConstraintGroup", "mProjectGroup", "mStratigrafiaMonteGroup",
                                        "mSectionGroup"}));
    EXPECT_EQ(kPropertyHidingBatches[0].properties, placement);
    EXPECT_EQ(kPropertyHidingBatches[1].baseClasses,
              (std::vector<std::string>{"mProjectGroup", "mCenterGridGroup", "mSectionGroup", "mCaricoGroup",
                                        "pAnchorGroup"}));
    EXPECT_EQ(kPropertyHidingBatches[1].properties,
              (std::vector<std::string>{"material", "usecolor", "usematerial", "position", "rotation",
                                        "scale", "dof", "clr"}));
    EXPECT_EQ(kPropertyHidingBatches[2].baseClasses,
              (std::vector<std::string>{"mSectionGroup", "mCenterGridGroup"}));
    EXPECT_EQ(kPropertyHidingBatches[2].properties,
              (std::vector<std::string>{"visible", "selectable", "clr"}));
    EXPECT_TRUE(kPropertyHidingBatches[3].baseClasses.empty());
    EXPECT_EQ(kPropertyHidingBatches[3].className, "iSectionMesher");
    EXPECT_EQ(kPropertyHidingBatches[3].properties, placement);
    EXPECT_EQ(kPropertyHidingBatches[4].baseClasses, (std::vector<std::string>{"mCaricoApplicatoGroup"}));
    EXPECT_EQ(kPropertyHidingBatches[4].properties, (std::vector<std::string>{"femtarget"}));
    EXPECT_EQ(kPropertyHidingBatches[5].baseClasses,
              (std::vector<std::string>{"mCoppiaDistribuitaGroup", "mCoppiaConcentrataGroup"}));
    EXPECT_EQ(kPropertyHidingBatches[5].properties, (std::vector<std::string>{"asseriferimento"}));
}
