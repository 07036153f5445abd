// The centre-grid display manager over real layers, calculation objects and grids, with a
// stand-in for the centre-grids plug-in's drawing class that the tests register while they run
// and whose redraws they count.
#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mRetainingStructureGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The drawing class of the centre-grids plug-in, as the tests see it.
class mCentersGridGeometryGroup : public iGeometricGroup {
    KORRIN_CLASS(mCentersGridGeometryGroup, iGeometricGroup, 1)
public:
    mCentersGridGeometryGroup() = default;
    mCentersGridGeometryGroup(const mCentersGridGeometryGroup& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(s, c) {}

protected:
    // The destructor is protected, so an instance can't sit on the stack or be deleted from
    // outside. It is created with new and handed over to counted references.
    ~mCentersGridGeometryGroup() override = default;
};
KESTRUM_DESCRIBE(mCentersGridGeometryGroup)

// The setting that switches the centre grids on and off.
class tGridSetting : public iSettingNodeBase {
    KORRIN_CLASS(tGridSetting, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(bool, Morwel_visualizzagriglia)
public:
    tGridSetting() {
        // The property is registered on the class rather than on the instance, so every
        // constructor call may ask for it. The registered string has to match the name given to
        // setPropertyValue in TogglingTheSettingRedraws, which reaches the value by name.
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "bool", "Morwel_visualizzagriglia", "Test",
                                  &tGridSetting::get_Morwel_visualizzagriglia,
                                  &tGridSetting::set_Morwel_visualizzagriglia);
        });
    }
    tGridSetting(const tGridSetting& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iSettingNodeBase(s, c) {}

protected:
    // TearDown has already taken the fixture's setting out of the settings manager by the time its
    // last reference goes, so for that object the removal is requested twice.
    ~tGridSetting() override { iSettingsManagerBase::removePropertyObject(this); }
};
KESTRUM_DESCRIBE(tGridSetting)

namespace {

class Counter : public iSlot {
public:
    void updated(iGeometricGroup*) { ++count; }
    int count = 0;
};

// Registers the drawing class while it lives.
struct DrawingClass {
    // The lambda is the factory through which the drawing class can be made by name. The
    // registration ends with this object, which is what lets the last test assert that the class
    // can't be found.
    KestrumMapItem item{"mCentersGridGeometryGroup", "iGeometricGroup", 1,
                        []() -> Kestrum* { return new mCentersGridGeometryGroup; }, {}, {}};
};

class ManagerTest : public ::testing::Test {
protected:
    // The order matters. The drawing class must be registered before the manager is given its
    // layer, or there would be no drawing group, as the last test shows. The setting is also in
    // place before the manager is constructed.
    void SetUp() override {
        drawing = std::make_unique<DrawingClass>();
        setting = new tGridSetting;
        setting->set_name("Morwel_visualizzagriglia");
        iSettingsManagerBase::addNewPropertyObject(setting.get());
        manager = std::make_unique<mCenterGridGeometryManager>();
        geometrics = new iGeometricsLayer;
        calcs = new iNodeLayer;
        manager->setGeometricsLayer(geometrics.get());
        manager->setCalcsLayer(calcs.get());
        // A fatal failure here leaves SetUp before the null group is dereferenced below, and
        // GoogleTest then skips the test body but still runs TearDown.
        ASSERT_NE(manager->getCenterGridsManager(), nullptr);
        manager->getCenterGridsManager()->sigGeometryUpdated.connect(&counter, &Counter::updated);
    }
    // The manager goes first, while the setting, both layers and the drawing class still exist.
    // The remaining members are then destroyed in reverse order of declaration, so the drawing
    // class stays registered until the layers have been released.
    void TearDown() override {
        manager.reset();
        iSettingsManagerBase::removePropertyObject(setting.get());
        setting = nullptr;
    }
    // Adds a calculation already linked to the grid but does not select it. The manager follows
    // selected calculations, so each test makes the selection itself and can count the redraws
    // that it causes.
    osg::ref_ptr<mCalcBaseGroup> addCalculation(mCenterGridGroup* grid) {
        osg::ref_ptr<mCalcBaseGroup> calculation = new mCalcBaseGroup;
        calculation->set_centergrid(mCenterGridObserver(grid));
        calcs->addObject(calculation.get(), true);
        return calculation;
    }
    // Returns only the redraws made during the action, so those from the setup don't matter: a
    // counter going from 3 to 5 gives 2. It relies on the signals being delivered before the
    // action returns.
    int redraws(const std::function<void()>& action) {
        const int before = counter.count;
        action();
        return counter.count - before;
    }

    std::unique_ptr<DrawingClass> drawing;
    osg::ref_ptr<tGridSetting> setting;
    std::unique_ptr<mCenterGridGeometryManager> manager;
    osg::ref_ptr<iGeometricsLayer> geometrics;
    osg::ref_ptr<iNodeLayer> calcs;
    Counter counter;
};

} // namespace

// First in the file: the fixtures below make managers of their own, which take over the
// instance.
TEST(CenterGridManagerProcess, TheLibraryMakesOneManagerAndInitMakesNoOther) {
    // GoogleTest runs the suites in the order they are defined unless shuffling is asked for.
    // After any fixture test the instance would no longer be the one made at load, and this check
    // would fail.
    mCenterGridGeometryManager* made = mCenterGridGeometryManager::getInstance();
    ASSERT_NE(made, nullptr); // made when the library was loaded
    Pashet_init();
    Pashet_init();
    EXPECT_EQ(mCenterGridGeometryManager::getInstance(), made);
    EXPECT_TRUE(Kestrum::isClassOf("mCenterGridGeometryManager", "Kestrum"));

    // A manager made by name takes over the instance, and gives it up when it goes.
    {
        // The pointer owns the new manager and deletes it at the end of the block, which is what
        // the check after the block depends on.
        std::unique_ptr<Kestrum> byName(Kestrum::newClass("mCenterGridGeometryManager"));
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(mCenterGridGeometryManager::getInstance(), byName.get());
    }
    // The instance becomes null and does not fall back to the manager made at load, so taking over
    // is not undone by destruction.
    EXPECT_EQ(mCenterGridGeometryManager::getInstance(), nullptr);
}

TEST_F(ManagerTest, DrawingGroupSitsInTheInputPlanesAndIsTheInstance) {
    iGeometricGroup* group = manager->getCenterGridsManager();
    EXPECT_STREQ(group->getClassName(), "mCentersGridGeometryGroup");
    EXPECT_TRUE(geometrics->getIPlanes()->containsNode(group));
    EXPECT_FALSE(group->isFlagSet(6));
    EXPECT_EQ(mCenterGridGeometryManager::getInstance(), manager.get());
    // None is ignored.
    manager->setGeometricsLayer(nullptr);
    manager->setCalcsLayer(nullptr);
    EXPECT_EQ(manager->getGeometricsLayer(), geometrics.get());
    EXPECT_EQ(manager->getCalcsLayer(), calcs.get());
}

TEST_F(ManagerTest, SelectingTheSameCalculationTwiceKeepsOneEntry) {
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    osg::ref_ptr<mCalcBaseGroup> calculation = addCalculation(grid.get());
    EXPECT_EQ(redraws([&] { calcs->addObjectSelection(calculation.get()); }), 1);
    // The slot is called directly, as if the layer had announced the same selection again. A
    // second entry or a second grid connection would make each later grid change redraw twice.
    manager->slotCalcLayerSelectionAdded(calculation.get());
    EXPECT_EQ(manager->getFollowedCalculations().size(), 1u);
    EXPECT_EQ(grid->sigGeometryUpdated.connection_count(), 1u);
    // Other classes are ignored.
    osg::ref_ptr<iNodeGroup> other = new iNodeGroup;
    EXPECT_EQ(redraws([&] { manager->slotCalcLayerSelectionAdded(other.get()); }), 0);
    EXPECT_EQ(manager->getFollowedCalculations().size(), 1u);
}

TEST_F(ManagerTest, TwoCalculationsOnOneGridThenOneRelinkedRedrawOncePerConnection) {
    osg::ref_ptr<mCenterGridGroup> g1 = new mCenterGridGroup, g2 = new mCenterGridGroup;
    osg::ref_ptr<mCalcBaseGroup> a = addCalculation(g1.get());
    osg::ref_ptr<mCalcBaseGroup> b = addCalculation(g1.get());
    calcs->addObjectSelection(a.get());
    calcs->addObjectSelection(b.get());
    EXPECT_EQ(g1->sigGeometryUpdated.connection_count(), 2u);
    // Connections are counted per calculation and not per grid: a and b each hold one on g1, so a
    // single change of g1 redraws twice.
    EXPECT_EQ(redraws([&] { g1->updateGeometry(false); }), 2);

    // b now links g2: one connection of every followed grid goes before the change, each is
    // connected again after it, and the change itself redraws once.
    EXPECT_EQ(redraws([&] { b->set_centergrid(mCenterGridObserver(g2.get())); }), 1);
    // Traced through: g1 had two connections and g2 none. Both on g1 are dropped, then a's returns
    // to g1 and b's goes to g2, leaving one on each.
    EXPECT_EQ(g1->sigGeometryUpdated.connection_count(), 1u);
    EXPECT_EQ(g2->sigGeometryUpdated.connection_count(), 1u);
    EXPECT_EQ(redraws([&] { g1->updateGeometry(false); }), 1);
    EXPECT_EQ(redraws([&] { g2->updateGeometry(false); }), 1);
}

TEST_F(ManagerTest, AfterClearingTheSelectionAGridChangeDoesNotRedraw) {
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    osg::ref_ptr<mCalcBaseGroup> a = addCalculation(grid.get());
    osg::ref_ptr<mCalcBaseGroup> b = addCalculation(grid.get());
    calcs->addObjectSelection(a.get());
    calcs->addObjectSelection(b.get());
    // Two calculations leave the selection, but the grid is redrawn once for the whole clearing,
    // not once for each.
    EXPECT_EQ(redraws([&] { calcs->clearObjectSelection(); }), 1);
    EXPECT_TRUE(manager->getFollowedCalculations().empty());
    EXPECT_EQ(redraws([&] { grid->updateGeometry(false); }), 0);
    EXPECT_EQ(grid->sigGeometryUpdated.connection_count(), 0u);
    EXPECT_EQ(a->centergridChanged.connection_count(), 1u); // its own slot only

    // Removing one from the selection keeps the other followed, with its grid connected.
    osg::ref_ptr<mCenterGridGroup> other = new mCenterGridGroup;
    // Neither calculation is followed at this point, so relinking b connects nothing. The
    // connection to the other grid is made when b is selected below.
    b->set_centergrid(mCenterGridObserver(other.get()));
    calcs->addObjectSelection(a.get());
    calcs->addObjectSelection(b.get());
    // With a on the first grid and b on the other, removing a must drop only the first grid's
    // connection. The last two checks tell them apart: 0 redraws for the first grid, 1 for the
    // other.
    EXPECT_EQ(redraws([&] { calcs->removeObjectSelection(a.get()); }), 1);
    ASSERT_EQ(manager->getFollowedCalculations().size(), 1u);
    EXPECT_EQ(manager->getFollowedCalculations().front().get(), b.get());
    EXPECT_EQ(redraws([&] { grid->updateGeometry(false); }), 0);
    EXPECT_EQ(redraws([&] { other->updateGeometry(false); }), 1);
}

TEST_F(ManagerTest, RemovingTheWallStopsItsRedrawsAndAddingOneRedrawsAtOnce) {
    osg::ref_ptr<mRetainingStructureGroup> wall = new mRetainingStructureGroup;
    EXPECT_EQ(redraws([&] { geometrics->addObject(wall.get(), true); }), 1);
    EXPECT_EQ(redraws([&] { wall->updateGeometry(false); }), 1);
    // Adding the wall redraws but removing it does not. The test's own reference keeps the wall
    // alive after removal, so it can still be changed to show that nobody listens any more.
    EXPECT_EQ(redraws([&] { geometrics->removeObject(wall.get(), true); }), 0);
    EXPECT_EQ(redraws([&] { wall->updateGeometry(false); }), 0);
    // Other objects of the layer do not count.
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    EXPECT_EQ(redraws([&] { geometrics->addObject(grid.get(), true); }), 0);
}

// A refused file puts the open document back: the layers are emptied (the selection heard
// cleared) and their kept objects and selection restored. The selected calculation is followed
// again and the grid redrawn with it; the wall, announced again without its removal, and the
// grid each redraw once per change, as before.
TEST_F(ManagerTest, ContentsPutBackAfterARefusedFileAreFollowedAsBefore) {
    osg::ref_ptr<mRetainingStructureGroup> wall = new mRetainingStructureGroup;
    geometrics->addObject(wall.get(), true);
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    // The grid is in the geometry layer as well, but that alone causes no redraw. The single
    // redraw expected from it at the end comes through the selected calculation linked to it.
    geometrics->addObject(grid.get(), true);
    osg::ref_ptr<mCalcBaseGroup> calculation = addCalculation(grid.get());
    calcs->addObjectSelection(calculation.get());
    ASSERT_EQ(manager->getFollowedCalculations().size(), 1u);

    iBaseModel::iKeptContents keptGeometry;
    iBaseModel::iKeptContents keptCalculations;
    // Both layers are kept before either is emptied, since the selection is lost with the objects.
    // The geometry is put back first, so wall and grid are in their layer again when the
    // calculation's selection is restored.
    geometrics->keepContents(keptGeometry);
    calcs->keepContents(keptCalculations);
    geometrics->removeAllObjects();
    calcs->removeAllObjects();
    EXPECT_TRUE(manager->getFollowedCalculations().empty());
    geometrics->restoreContents(keptGeometry);
    // Only a lower bound is checked, because restoring may announce more than one change. What
    // must be exact is the count per later change, checked below.
    EXPECT_GE(redraws([&] { calcs->restoreContents(keptCalculations); }), 1) << "the grid was not redrawn";

    ASSERT_EQ(manager->getFollowedCalculations().size(), 1u);
    EXPECT_EQ(manager->getFollowedCalculations().front().get(), calculation.get());
    // The wall is announced a second time without a removal in between, so a connection added on
    // top of the old one would show here as 2.
    EXPECT_EQ(redraws([&] { wall->updateGeometry(false); }), 1);
    EXPECT_EQ(redraws([&] { grid->updateGeometry(false); }), 1);
}

TEST_F(ManagerTest, TogglingTheSettingRedraws) {
    // Switching on and switching off each redraw exactly once, so the drawing follows the setting
    // in both directions.
    EXPECT_EQ(redraws([&] { setting->setPropertyValue<bool>("Morwel_visualizzagriglia", true); }), 1);
    EXPECT_EQ(redraws([&] { setting->setPropertyValue<bool>("Morwel_visualizzagriglia", false); }), 1);
}

// This is a plain TEST without the fixture, so nothing registers the drawing class. The assertion
// on the first line also checks that the earlier fixtures have withdrawn theirs.
TEST(CenterGridManagerWithoutDrawingClass, NoDrawingGroupAndEveryUpdateIsSkipped) {
    ASSERT_FALSE(Kestrum::findClass("mCentersGridGeometryGroup"));
    // Declared before the layers, so it is destroyed after the references to them held here have
    // been released.
    mCenterGridGeometryManager manager;
    osg::ref_ptr<iGeometricsLayer> geometrics = new iGeometricsLayer;
    osg::ref_ptr<iNodeLayer> calcs = new iNodeLayer;
    manager.setGeometricsLayer(geometrics.get());
    manager.setCalcsLayer(calcs.get());
    EXPECT_EQ(manager.getCenterGridsManager(), nullptr);
    EXPECT_EQ(geometrics->getIPlanes()->getNumChildren(), 0u);

    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    osg::ref_ptr<mCalcBaseGroup> calculation = new mCalcBaseGroup;
    calculation->set_centergrid(mCenterGridObserver(grid.get()));
    calcs->addObject(calculation.get(), true);
    // From here on come the same steps that redraw in the fixture tests: selection, grid change,
    // wall added, wall changed, selection cleared. With a null drawing group each has to pass
    // without touching it.
    calcs->addObjectSelection(calculation.get());
    grid->updateGeometry(false);
    osg::ref_ptr<mRetainingStructureGroup> wall = new mRetainingStructureGroup;
    geometrics->addObject(wall.get(), true);
    wall->updateGeometry(false);
    calcs->clearObjectSelection();
    // Called directly as well, so the skip is checked in the update itself and not only along the
    // signal paths.
    manager.updateGridGeometry();
    EXPECT_TRUE(manager.getFollowedCalculations().empty());
}
