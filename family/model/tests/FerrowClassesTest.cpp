// The family classes as the registry and the scene graph know them, the retaining structure's
// excavation level and the pile technologies.

#include "FerrowTestSupport.h"

#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCaricoApplicatoGroup.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mLoadConstraintBaseGroup.h"
#include "family/model/mPileRowsGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/mProjectGroup.h"
#include "family/model/mWallGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mPilesCriterionGroup.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mSpettroECBaseGroup.h"
#include "family/model/mSpettroGroup.h"
#include "family/model/mSpettroNTC2018Group.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace ferrow_test;

namespace {

// A subclass of each family class, as the product and the plug-ins make them.
#define T_SUBCLASS(Base)                                                                                     \
    class tSub_##Base : public Base {                                                                        \
        KORRIN_CLASS(tSub_##Base, Base, 1)                                                                   \
                                                                                                             \
    public:                                                                                                  \
        tSub_##Base() = default;                                                                             \
        tSub_##Base(const tSub_##Base& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)        \
            : Base(source, copyop) {}                                                                        \
                                                                                                             \
    protected:                                                                                               \
        ~tSub_##Base() override = default;                                                                   \
    };                                                                                                       \
    KORRIN_REGISTER(tSub_##Base)

// Each use defines and registers one subclass that adds nothing to its base but its own
// registration. The registry then holds the tSub_ names beside the family names, so any test that
// lists descendants has to expect them. The destructor is protected, so these objects cannot live
// on the stack and must be held by reference count.
T_SUBCLASS(mRetainingStructureGroup)
T_SUBCLASS(mMaterialGroup)
T_SUBCLASS(mIsotropicMaterialGroup)
T_SUBCLASS(mCriterionGroup)
T_SUBCLASS(mPilesCriterionGroup)
T_SUBCLASS(mSpettroBaseGroup)
T_SUBCLASS(mSpettroECBaseGroup)
T_SUBCLASS(mSpettroGroup)
T_SUBCLASS(mSpettroNTC2018Group)
T_SUBCLASS(mReinforcementSetBaseGroup)
T_SUBCLASS(mCalcScenarioBaseGroup)
T_SUBCLASS(mCalcBaseGroup)
T_SUBCLASS(mCenterGridGroup)
T_SUBCLASS(mLoadConditionGroup)
T_SUBCLASS(mTerrenoGroup)
T_SUBCLASS(mGeometricVolumeGroup)
T_SUBCLASS(mStratoBaseGroup)
T_SUBCLASS(mStratoTerrenoGroup)
T_SUBCLASS(mGroundwaterBaseGroup)
T_SUBCLASS(mStratigrafiaGroup)
T_SUBCLASS(mWallGroup)
T_SUBCLASS(mPileRowsGroup)
T_SUBCLASS(mLoadConstraintBaseGroup)
T_SUBCLASS(mCaricoGroup)
T_SUBCLASS(mCaricoApplicatoGroup)
T_SUBCLASS(mCaricoLineareBaseGroup)
T_SUBCLASS(mCaricoNastriformeBaseGroup)
T_SUBCLASS(mCoppiaBaseGroup)
T_SUBCLASS(mProjectGroup)

struct FamilyClass {
    // Serves both as the key for the registry lookups and as the class name the object must report
    // to the registry and to the scene graph.
    const char* name;
    // The direct parent, not a more distant ancestor: mWallGroup names mRetainingStructureGroup,
    // although mGeometricVolumeGroup and iGeometricGroup stand above that.
    const char* parent;
    std::function<osg::Object*()> subclass;
    // Defaults to 1, so only the rows whose class has another version give a fourth value.
    int version = 1;
};

// Wraps the creation of any T in one function type, so that rows for different classes fit in one
// table. The object comes back with no reference held on it, so the caller must put it in a
// ref_ptr at once.
template <class T> std::function<osg::Object*()> make() {
    return [] { return new T; };
}

// The registry test runs over every row, so a class added here is covered without further code. It
// also needs its T_SUBCLASS line above, since the row names the tSub_ type.
const FamilyClass familyClasses[] = {
    {"mRetainingStructureGroup", "mGeometricVolumeGroup", make<tSub_mRetainingStructureGroup>()},
    {"mMaterialGroup", "iNodeGroup", make<tSub_mMaterialGroup>()},
    {"mIsotropicMaterialGroup", "mMaterialGroup", make<tSub_mIsotropicMaterialGroup>()},
    {"mCriterionGroup", "iNodeGroup", make<tSub_mCriterionGroup>(), 2},
    {"mPilesCriterionGroup", "mCriterionGroup", make<tSub_mPilesCriterionGroup>()},
    {"mSpettroBaseGroup", "iNodeGroup", make<tSub_mSpettroBaseGroup>(), 2},
    {"mSpettroECBaseGroup", "mSpettroBaseGroup", make<tSub_mSpettroECBaseGroup>()},
    {"mSpettroGroup", "mSpettroECBaseGroup", make<tSub_mSpettroGroup>()},
    {"mSpettroNTC2018Group", "mSpettroGroup", make<tSub_mSpettroNTC2018Group>(), 2},
    {"mReinforcementSetBaseGroup", "iNodeGroup", make<tSub_mReinforcementSetBaseGroup>()},
    {"mCalcScenarioBaseGroup", "iNodeGroup", make<tSub_mCalcScenarioBaseGroup>()},
    {"mCalcBaseGroup", "iNodeGroup", make<tSub_mCalcBaseGroup>()},
    {"mCenterGridGroup", "iGeometricGroup", make<tSub_mCenterGridGroup>(), 2},
    {"mLoadConditionGroup", "iNodeGroup", make<tSub_mLoadConditionGroup>()},
    {"mTerrenoGroup", "iNodeGroup", make<tSub_mTerrenoGroup>(), 2},
    {"mGeometricVolumeGroup", "iGeometricGroup", make<tSub_mGeometricVolumeGroup>()},
    {"mStratoBaseGroup", "mGeometricVolumeGroup", make<tSub_mStratoBaseGroup>()},
    {"mStratoTerrenoGroup", "mStratoBaseGroup", make<tSub_mStratoTerrenoGroup>()},
    {"mGroundwaterBaseGroup", "mStratoBaseGroup", make<tSub_mGroundwaterBaseGroup>()},
    {"mStratigrafiaGroup", "iGeometricGroup", make<tSub_mStratigrafiaGroup>()},
    {"mWallGroup", "mRetainingStructureGroup", make<tSub_mWallGroup>()},
    {"mPileRowsGroup", "iNodeGroup", make<tSub_mPileRowsGroup>()},
    {"mLoadConstraintBaseGroup", "iGeometricGroup", make<tSub_mLoadConstraintBaseGroup>()},
    {"mCaricoGroup", "mLoadConstraintBaseGroup", make<tSub_mCaricoGroup>()},
    {"mCaricoApplicatoGroup", "mCaricoGroup", make<tSub_mCaricoApplicatoGroup>()},
    {"mCaricoLineareBaseGroup", "mCaricoApplicatoGroup", make<tSub_mCaricoLineareBaseGroup>()},
    {"mCaricoNastriformeBaseGroup", "mCaricoGroup", make<tSub_mCaricoNastriformeBaseGroup>()},
    {"mCoppiaBaseGroup", "mCaricoApplicatoGroup", make<tSub_mCoppiaBaseGroup>()},
    {"mProjectGroup", "iNodeGroup", make<tSub_mProjectGroup>()},
};

// Goes from the registry's type to the scene graph's. The result is null when the registry yields
// nothing or an object that is no osg::Object, so callers assert valid() before they use it.
osg::ref_ptr<osg::Object> newByName(const std::string& name) {
    return dynamic_cast<osg::Object*>(Kestrum::newClass(name));
}

} // namespace

TEST(FamilyClasses, RegisteredCreatedByNameAndNamedAlikeInBothTables) {
    // An ASSERT ends the whole test at the first class that breaks it, while an EXPECT lets the
    // remaining rows run. The trace adds the class name to each message.
    for (const FamilyClass& c : familyClasses) {
        SCOPED_TRACE(c.name);
        // Must come first: the version check below dereferences the result of a lookup by the same
        // name.
        ASSERT_TRUE(Kestrum::findClass(c.name));
        std::string parent;
        ASSERT_TRUE(Kestrum::getParentClassName(c.name, parent));
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(iClass::findClass(c.name)->getVersion(), c.version);

        osg::ref_ptr<osg::Object> object = newByName(c.name);
        ASSERT_TRUE(object.valid());
        // The registry interface is reached by a cast from the scene graph object, so one and the
        // same object is checked against both tables.
        Kestrum* registered = dynamic_cast<Kestrum*>(object.get());
        ASSERT_NE(registered, nullptr);
        EXPECT_STREQ(registered->getClassName(), c.name);
        EXPECT_STREQ(registered->getParentClassName(), c.parent);
        EXPECT_EQ(registered->getClassVersion(), c.version);
        // Compares addresses: the object must point to the very descriptor that the lookup by name
        // returns, not to an equal one.
        EXPECT_EQ(registered->getClass(), iClass::findClass(c.name));
        // From here the scene graph's own naming is checked. It is separate from the registry's
        // and must give the same class name.
        EXPECT_STREQ(object->className(), c.name);
        EXPECT_STREQ(object->libraryName(), "Ferrow");

        // The same kind: the class and a subclass, never the parent class.
        osg::ref_ptr<osg::Object> sub = c.subclass();
        // The parent may be a platform class such as iNodeGroup, so this also requires that those
        // can be created by name.
        osg::ref_ptr<osg::Object> parentObject = newByName(c.parent);
        ASSERT_TRUE(parentObject.valid());
        EXPECT_TRUE(object->isSameKindAs(object.get()));
        EXPECT_TRUE(object->isSameKindAs(sub.get()));
        // The argument is tested against the receiver's class, so the direction matters. Asked the
        // other way round, the parent would be expected to accept the child.
        EXPECT_FALSE(object->isSameKindAs(parentObject.get()));
        EXPECT_TRUE(Kestrum::isClassOf(dynamic_cast<Kestrum*>(sub.get())->getClassName(), c.name));

        // cloneType and clone give objects of the class.
        osg::ref_ptr<osg::Object> fresh = object->cloneType();
        osg::ref_ptr<osg::Object> copy = object->clone(osg::CopyOp::SHALLOW_COPY);
        EXPECT_STREQ(fresh->className(), c.name);
        EXPECT_STREQ(copy->className(), c.name);
    }
}

TEST(FamilyClasses, TheSpectrumClassesDescendFromTheSpectrumBase) {
    std::set<std::string> classes;
    // The list contains the class asked about as well as its descendants, and with true it goes
    // down all levels: mSpettroNTC2018Group is three levels below the base.
    ASSERT_TRUE(Kestrum::getChildrenClassesList("mSpettroBaseGroup", classes, true));
    std::set<std::string> family;
    // The four tSub_ spectrum classes registered above descend from the base too and would break
    // the exact comparison. Calling rfind with position 0 tests for a prefix only.
    for (const std::string& name : classes)
        if (name.rfind("tSub_", 0) != 0)
            family.insert(name);
    EXPECT_EQ(family, (std::set<std::string>{"mSpettroBaseGroup", "mSpettroECBaseGroup", "mSpettroGroup",
                                             "mSpettroNTC2018Group"}));

    // Here only membership is checked, since these bases have further descendants.
    // mRetainingStructureGroup reaches iGeometricGroup through mGeometricVolumeGroup, while
    // mCenterGridGroup is its direct child.
    std::set<std::string> criteria;
    ASSERT_TRUE(Kestrum::getChildrenClassesList("mCriterionGroup", criteria, true));
    EXPECT_TRUE(criteria.count("mPilesCriterionGroup"));
    std::set<std::string> geometric;
    ASSERT_TRUE(Kestrum::getChildrenClassesList("iGeometricGroup", geometric, true));
    EXPECT_TRUE(geometric.count("mRetainingStructureGroup"));
    EXPECT_TRUE(geometric.count("mCenterGridGroup"));
}

// ---- retaining structure ------------------------------------------------------------------------

TEST(RetainingStructure, CheckDepthAcceptsFiniteLevelsAtOrBelowTheHeadAndCorrectsTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each row gives the level set, the answer of checkDepth and the level afterwards. Minus
    // infinity is below the head but not finite, so it is reset to 0 like the others. For -0.0 the
    // comparison holds with either sign of zero.
    const struct {
        double level;
        bool accepted;
        double after;
    } cases[] = {
        {-3.0, true, -3.0},
        {0.0, true, 0.0},
        {-0.0, true, 0.0},
        {2.0, false, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0.0},
        {inf, false, 0.0},
        {-inf, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        osg::ref_ptr<mRetainingStructureGroup> wall = new mRetainingStructureGroup;
        // The setter has to keep even a level that breaks the rule. If it corrected 2.0 itself,
        // checkDepth would find nothing wrong and answer true where false is expected.
        wall->setExcavationLevel(c.level);
        EXPECT_EQ(wall->checkDepth(), c.accepted);
        // A NaN left in place would fail here, because NaN compares unequal to everything, itself
        // included.
        EXPECT_EQ(wall->getExcavationLevel(), c.after);
        // The rule converges: whatever the first answer, the next one accepts.
        EXPECT_TRUE(wall->checkDepth());
        EXPECT_EQ(wall->getExcavationLevel(), c.after);
    }
}

TEST(RetainingStructure, NewCopiedAndRecordedLevel) {
    osg::ref_ptr<mRetainingStructureGroup> wall = new mRetainingStructureGroup;
    EXPECT_EQ(wall->getExcavationLevel(), 0.0);
    wall->setExcavationLevel(-4.25);

    // A record holds a separate part for each class in the chain, so the part is picked by class
    // name. Its payload must be exactly the eight bytes of the level; comparing as hex keeps a
    // failure readable.
    const Part part = partOf(recordOf(wall.get()), "mRetainingStructureGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 1);
    EXPECT_EQ(hex(part.payload), hex(doubleBytes(-4.25)));

    osg::ref_ptr<mRetainingStructureGroup> back = new mRetainingStructureGroup;
    // The new object starts at level 0, so -4.25 can only have come from the record. That value is
    // exact in binary, which allows a plain equality test.
    readRecord(back.get(), recordOf(wall.get()));
    EXPECT_EQ(back->getExcavationLevel(), -4.25);

    osg::ref_ptr<mRetainingStructureGroup> copy =
        dynamic_cast<mRetainingStructureGroup*>(wall->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy->getExcavationLevel(), -4.25);
    // Changing the copy must not reach the source: even a shallow copy has a level of its own.
    copy->setExcavationLevel(-1.0);
    EXPECT_EQ(wall->getExcavationLevel(), -4.25);
}

// ---- pile technologies --------------------------------------------------------------------------

TEST(PileTechnologies, OneProcessWideMapWithTheThreeKeys) {
    const iSimpleMapList* map = mPilesCriterionGroup::getTechPiles();
    ASSERT_NE(map, nullptr);
    // Asking twice must give the same address, since the map is shared by the whole process and
    // not built for each call.
    EXPECT_EQ(mPilesCriterionGroup::getTechPiles(), map);
    // No catalogue of the family domain lies beside this executable: the family's own labels.
    EXPECT_EQ(*map,
              (iSimpleMapList{{"Pali infissi", 0}, {"Pali trivellati", 1}, {"Pali ad elica continua", 2}}));

    // As a criterion's choice holds it.
    const iSimpleMapListPtr choice(map, mPilesCriterionGroup::Bored);
    // The label follows the index passed in, not the choice held: the same object answers for 1
    // and for 0.
    EXPECT_EQ(choice.getStrAt(1), "Pali trivellati");
    EXPECT_EQ(choice.getStrAt(0), "Pali infissi");
}
