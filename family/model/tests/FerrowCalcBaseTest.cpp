// The calculation base: the link to its grid of centres and the grid's stored id.

#include "FerrowTestSupport.h"

#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mMaterialGroup.h"

using namespace ferrow_test;

namespace {

// Fixture on top of the shared test document, whose layers and manager it uses. The helpers put
// new objects into their layer and also return an owning pointer, so an object lives until both
// the layer and the test have let it go.
class CalcBase : public Document {
protected:
    osg::ref_ptr<mCalcBaseGroup> addCalculation() {
        osg::ref_ptr<mCalcBaseGroup> calc = new mCalcBaseGroup;
        calculations->addObject(calc.get(), true);
        return calc;
    }
    osg::ref_ptr<mCenterGridGroup> addGrid() {
        osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
        grids->addObject(grid.get(), true);
        return grid;
    }
    // A calculation read from a record whose grid id is `uid`.
    osg::ref_ptr<mCalcBaseGroup> readCalculation(std::int32_t uid) {
        osg::ref_ptr<mCalcBaseGroup> calc = addCalculation();
        // Takes the calculation's own fresh record and swaps only the payload of its
        // mCalcBaseGroup part, so the parts of the base classes stay valid and just the grid id
        // differs.
        readRecord(calc.get(), withPart(recordOf(calc.get()), "mCalcBaseGroup", int32Bytes(uid)));
        return calc;
    }
};

} // namespace

// Follows the id through the life of a link: none, set, cleared, set by property name, expired,
// and cleared again.
TEST_F(CalcBase, TheIdFollowsTheLink) {
    osg::ref_ptr<mCalcBaseGroup> calc = addCalculation();
    EXPECT_FALSE(calc->get_centergrid().valid());
    EXPECT_EQ(calc->getCenterGridUid(), -1);
    const Part empty = partOf(recordOf(calc.get()), "mCalcBaseGroup");
    EXPECT_EQ(empty.version, 1);
    // "No link" is stored explicitly, as the four bytes of -1, not as an empty payload.
    EXPECT_EQ(hex(empty.payload), hex(int32Bytes(-1)));

    osg::ref_ptr<mCenterGridGroup> grid = addGrid();
    calc->set_centergrid(mCenterGridObserver(grid.get()));
    EXPECT_EQ(calc->get_centergrid().get(), grid.get());
    EXPECT_EQ(calc->getCenterGridUid(), grid->getUniqueId());
    EXPECT_EQ(hex(partOf(recordOf(calc.get()), "mCalcBaseGroup").payload),
              hex(int32Bytes(grid->getUniqueId())));

    calc->set_centergrid(mCenterGridObserver());
    EXPECT_EQ(calc->getCenterGridUid(), -1);

    // Through the registry, by the property's name and type.
    iProperty* property = calc->getClass()->getProperty("centergrid", false);
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getType(), "mCenterGridGroupObserver"); // the type the centre-grid chooser serves
    EXPECT_EQ(property->getCategory(), "Generici");
    // Setting by name has to reach the same slots as the direct setter, or the link would change
    // while the id stayed at -1.
    calc->setPropertyValue("centergrid", mCenterGridObserver(grid.get()));
    EXPECT_EQ(calc->getCenterGridUid(), grid->getUniqueId());

    // A grid that is gone: the link expires, the id stays until the link is set again.
    const std::int32_t uid = grid->getUniqueId();
    grids->removeObject(grid.get(), true);
    // The local pointer is the other owner besides the layer. The observer expires only when the
    // last reference is gone, which is why the id was saved beforehand.
    grid = nullptr;
    EXPECT_FALSE(calc->get_centergrid().valid());
    EXPECT_EQ(calc->getCenterGridUid(), uid);
    // The expired link and the new empty one both count as invalid. A setter that took them for
    // equal and returned early would leave the old id in place, and this step would catch it.
    calc->set_centergrid(mCenterGridObserver());
    EXPECT_EQ(calc->getCenterGridUid(), -1);
}

TEST_F(CalcBase, ResolvingBindsOnlyAGridWithTheStoredId) {
    // The Nothing round proves something only if no other object of the document already has this
    // id.
    ASSERT_EQ(manager->findObjectByUniqueId(57), nullptr) << "the fixture needs the id 57 free";
    enum What { Grid, Nothing, Material };
    // Three rounds with the same stored id: it names a grid, names no object, or names an object
    // of the wrong class. Only the first may give a link.
    for (What what : {Grid, Nothing, Material}) {
        SCOPED_TRACE(int(what));
        osg::ref_ptr<iNodeGroup> target;
        iNodeLayer* layer = what == Grid ? grids : materials;
        if (what == Grid)
            target = new mCenterGridGroup;
        if (what == Material)
            target = new mMaterialGroup;
        if (target) {
            // The id is set before the object joins the layer, so it is in place by the time the
            // calculation looks for it.
            target->setUniqueId(57);
            layer->addObject(target.get(), true);
        }

        osg::ref_ptr<mCalcBaseGroup> calc = readCalculation(57);
        EXPECT_EQ(calc->getCenterGridUid(), 57);
        // The target is already in the document in the Grid round, so an empty link here shows
        // that reading alone makes no lookup.
        EXPECT_FALSE(calc->get_centergrid().valid()); // only ids after reading
        calc->resolveLinks();
        if (what == Grid)
            EXPECT_EQ(calc->get_centergrid().get(), target.get());
        else
            EXPECT_FALSE(calc->get_centergrid().valid());
        // Expected in each round: a failed lookup must not reset the id to -1, or saving the
        // document would lose the reference.
        EXPECT_EQ(calc->getCenterGridUid(), 57);
        EXPECT_EQ(hex(partOf(recordOf(calc.get()), "mCalcBaseGroup").payload), hex(int32Bytes(57)));

        calculations->removeObject(calc.get(), true);
        // The target has to leave the document before the next round, otherwise 57 would still be
        // found in the Nothing round.
        if (target)
            layer->removeObject(target.get(), true);
    }
}

TEST_F(CalcBase, UpdateTargetUidRetargetsTheStoredId) {
    osg::ref_ptr<mCalcBaseGroup> calc = readCalculation(57);
    // A pair that does not match must change nothing; the next pair, 57 to 90, does match.
    calc->updateTargetUid(12, 13);
    EXPECT_EQ(calc->getCenterGridUid(), 57);
    calc->updateTargetUid(57, 90);
    EXPECT_EQ(calc->getCenterGridUid(), 90);
    EXPECT_EQ(hex(partOf(recordOf(calc.get()), "mCalcBaseGroup").payload), hex(int32Bytes(90)));
}

TEST_F(CalcBase, ACopyKeepsLinkAndId) {
    osg::ref_ptr<mCenterGridGroup> grid = addGrid();
    osg::ref_ptr<mCalcBaseGroup> calc = addCalculation();
    calc->set_centergrid(mCenterGridObserver(grid.get()));
    // clone() returns a base pointer, so the cast also checks that the copy has the full class and
    // not just a base of it.
    osg::ref_ptr<mCalcBaseGroup> copy = dynamic_cast<mCalcBaseGroup*>(calc->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy->get_centergrid().get(), grid.get());
    EXPECT_EQ(copy->getCenterGridUid(), grid->getUniqueId());

    // The copy of a calculation whose link was never resolved keeps the id.
    osg::ref_ptr<mCalcBaseGroup> unresolved = readCalculation(57);
    // No grid with this id was ever bound, so the copy cannot derive the id from a link and has to
    // take it from the source's stored id.
    osg::ref_ptr<mCalcBaseGroup> copy2 = new mCalcBaseGroup(*unresolved);
    EXPECT_FALSE(copy2->get_centergrid().valid());
    EXPECT_EQ(copy2->getCenterGridUid(), 57);

    // The copy's slots are its own.
    copy->set_centergrid(mCenterGridObserver());
    EXPECT_EQ(copy->getCenterGridUid(), -1);
    // If the copy's signals were wired to the source's slots, clearing the copy's link would have
    // set this id to -1 as well.
    EXPECT_EQ(calc->getCenterGridUid(), grid->getUniqueId());
}

// ---- the values of the grid, of the isotropic material and of the criterion -------------------

TEST_F(CalcBase, GridMaterialAndCriterionValuesSurviveTheirRecords) {
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    EXPECT_EQ(grid->get_orig(), osg::Vec2d(0.0, 1.0));
    // The values set here differ from the defaults checked below, such as 7 steps against 10, so a
    // field lost on the way would show up.
    grid->set_orig(osg::Vec2d(-2.5, 0.75));
    grid->set_step(0.5);
    grid->set_nxsteps(7);
    grid->set_nysteps(4);
    const std::string gridRecord = recordOf(grid.get());
    const Part gridPart = partOf(gridRecord, "mCenterGridGroup");
    EXPECT_EQ(gridPart.version, 2);
    // Comparing bytes fixes the order and width of the fields as well: three doubles and two
    // int32, 32 bytes in all. A round trip alone would not notice two fields swapped in both read
    // and write.
    EXPECT_EQ(hex(gridPart.payload),
              hex(doubleBytes(-2.5) + doubleBytes(0.75) + doubleBytes(0.5) + int32Bytes(7) + int32Bytes(4)));
    osg::ref_ptr<mCenterGridGroup> gridBack = new mCenterGridGroup;
    readRecord(gridBack.get(), gridRecord);
    EXPECT_EQ(gridBack->get_orig(), osg::Vec2d(-2.5, 0.75));
    EXPECT_EQ(gridBack->get_step(), 0.5);
    EXPECT_EQ(gridBack->get_nxsteps(), 7);
    EXPECT_EQ(gridBack->get_nysteps(), 4);

    osg::ref_ptr<mIsotropicMaterialGroup> material = new mIsotropicMaterialGroup;
    material->set_specweight(7850.0);
    material->set_youngmod(2.1e10);
    material->set_poissonratio(0.3);
    const std::string materialRecord = recordOf(material.get());
    EXPECT_EQ(hex(partOf(materialRecord, "mIsotropicMaterialGroup").payload),
              hex(doubleBytes(7850.0) + doubleBytes(2.1e10) + doubleBytes(0.3)));
    osg::ref_ptr<mIsotropicMaterialGroup> materialBack = new mIsotropicMaterialGroup;
    readRecord(materialBack.get(), materialRecord);
    EXPECT_EQ(materialBack->get_specweight(), 7850.0);
    EXPECT_EQ(materialBack->get_youngmod(), 2.1e10);
    EXPECT_EQ(materialBack->get_poissonratio(), 0.3);

    osg::ref_ptr<mCriterionGroup> criterion = new mCriterionGroup;
    // Only five values are changed; fyk is left alone on purpose of the check further down.
    criterion->set_rck(350.0);
    criterion->set_ecu(0.004);
    criterion->set_incrudimento(true);
    criterion->set_euk(0.05);
    criterion->set_stepArmVerifiche(3);
    const std::string criterionRecord = recordOf(criterion.get());
    const Part criterionPart = partOf(criterionRecord, "mCriterionGroup");
    EXPECT_EQ(criterionPart.version, 2);
    // 88 bytes of doubles, one byte and one four-byte integer make 93.
    EXPECT_EQ(criterionPart.payload.size(), 11u * 8u + 1u + 4u);
    osg::ref_ptr<mCriterionGroup> criterionBack = new mCriterionGroup;
    readRecord(criterionBack.get(), criterionRecord);
    EXPECT_EQ(criterionBack->get_rck(), 350.0);
    EXPECT_EQ(criterionBack->get_ecu(), 0.004);
    EXPECT_TRUE(criterionBack->get_incrudimento());
    EXPECT_EQ(criterionBack->get_euk(), 0.05);
    EXPECT_EQ(criterionBack->get_stepArmVerifiche(), 3);
    // Never set in this test, so it shows that an untouched default also comes back through the
    // record.
    EXPECT_EQ(criterionBack->get_fyk(), 4500.0);

    // Records of the first version held nothing: the defaults stay.
    osg::ref_ptr<mCriterionGroup> old = new mCriterionGroup;
    // The part is replaced by an empty one of version 1, while the source criterion had rck 350.
    // Getting 300 back means the reader asked for no values and kept those of the new object.
    readRecord(old.get(), withPartVersion(criterionRecord, "mCriterionGroup", 1, ""));
    EXPECT_EQ(old->get_rck(), 300.0);
    EXPECT_EQ(old->get_stepArmVerifiche(), 1);
    osg::ref_ptr<mCenterGridGroup> oldGrid = new mCenterGridGroup;
    // The same for the grid: the source had 7 steps and its origin at (-2.5, 0.75), and neither
    // may appear in the result.
    readRecord(oldGrid.get(), withPartVersion(gridRecord, "mCenterGridGroup", 1, ""));
    EXPECT_EQ(oldGrid->get_nxsteps(), 10);
    EXPECT_EQ(oldGrid->get_orig(), osg::Vec2d(0.0, 1.0));
}
