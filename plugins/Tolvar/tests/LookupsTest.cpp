// The lookups and conversions shared by the check blocks, the engine input and the report: the
// wall, the anchors and the selected calculation of a document (pDocumentLookups.h), the engine
// section of a document section (input/pEngineInputSupport.h), and engine messages and failed
// checks turned into check items (pPileSPBaseExceptionBlock.h).

#include "TolvarCheckDocument.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"
#include "product/model/pCalculationChoice.h"

#include "engine/utilities/CrossSecProp.h"
#include "framework/scene/document/iKorrinClass.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tolvar_test;

namespace {

// A rectangle of the family registered under a name of its own.
class tOwnRectangle : public mRectangularSectionGroup {
    // A rectangle to C++, but with a class name of its own. A dynamic_cast to
    // mRectangularSectionGroup would accept it, while makeSectionProperties() is expected to
    // refuse it.
    KORRIN_CLASS(tOwnRectangle, mRectangularSectionGroup, 1)

public:
    tOwnRectangle() = default;
    tOwnRectangle(const tOwnRectangle& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mRectangularSectionGroup(source, copyop) {}

protected:
    ~tOwnRectangle() override = default;
};
KORRIN_REGISTER(tOwnRectangle)

// A failed check of one object.
class tFailedCheck : public xCheckInfo {
public:
    // The id goes into the base's idObj, the field that links a result to its object in the
    // document.
    explicit tFailedCheck(std::int64_t id, std::string message) : text(std::move(message)) { idObj = id; }
    // The implicit copy constructor carries both the id and the text over.
    xCheckInfo* clone() const override { return new tFailedCheck(*this); }
    std::string getString() const override { return text; }
    std::string text;
};

// The wall, the section, the calculation and the layers used below come ready-made from
// CheckDocument.
class Lookups : public CheckDocument {};

} // namespace

TEST_F(Lookups, SolverMessagesBecomeItemsOfTheirType) {
    // A value beyond the three types in the other rows. Its message must be dropped, so four
    // errors give three items.
    const xParaError::typeErr other = xParaError::typeErr(7);
    const tolvar::ErrorList errors = {
        {DastelErrorType(12), "errore", wall->getUniqueId(), xParaError::TYPE_ERROR},
        {DastelErrorType(3), "avviso", -1, xParaError::TYPE_WARNING},
        {DastelErrorType(-1), "nota", calculation->getUniqueId(), xParaError::TYPE_INFO},
        {DastelErrorType(5), "ignota", -1, other},
    };
    auto block = std::make_unique<iExceptionBlock>();
    tolvar::pushSolverErrors(block.get(), errors, "xSolver::");
    const auto& items = block->getItems();
    // Fatal on purpose: the loop below indexes expected[] by the number of items, and a fourth
    // item would read past its end.
    ASSERT_EQ(items.size(), 3u);
    // The item id is the prefix followed by the error number, so 12 gives "xSolver::12" and -1 is
    // kept as it is. The object id is resolved to a node, and -1 gives a null object.
    const struct {
        const char* id;
        iExceptionItem::ItemType type;
        iNodeGroup* object;
        const char* description;
    } expected[] = {
        {"xSolver::12", iExceptionItem::Error, wall, "errore"},
        {"xSolver::3", iExceptionItem::Warning, nullptr, "avviso"},
        {"xSolver::-1", iExceptionItem::Information, calculation, "nota"},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].getId(), expected[i].id);
        EXPECT_EQ(items[i].getType(), expected[i].type);
        EXPECT_EQ(items[i].getObject(), expected[i].object);
        EXPECT_EQ(items[i].getMessage(), "Solutore");
        EXPECT_EQ(items[i].getDescription(), expected[i].description);
        EXPECT_TRUE(items[i].getIAClass().empty());
    }
}

TEST_F(Lookups, FailedChecksBecomeErrorItemsEvenForObjectsThatAreGone) {
    // The id is read before the removal, after which the section pointer may no longer be valid.
    const std::int64_t goneId = section->getUniqueId();
    sections->removeObject(section, true);
    const std::vector<osg::ref_ptr<xCheckInfo>> results = {new tFailedCheck(wall->getUniqueId(), "parete"),
                                                           new tFailedCheck(goneId, "sezione")};
    auto block = std::make_unique<iExceptionBlock>();
    tolvar::pushCheckResults(block.get(), results, "xChecks::");
    const auto& items = block->getItems();
    ASSERT_EQ(items.size(), 2u);
    // Here the number after the prefix is the id of the checked object, not an error number as
    // with pushSolverErrors().
    EXPECT_EQ(items[0].getId(), "xChecks::" + std::to_string(wall->getUniqueId()));
    EXPECT_EQ(items[0].getObject(), wall);
    // The id of the removed section still appears in the item's id, but it resolves to no object.
    // The item is kept, with its description.
    EXPECT_EQ(items[1].getId(), "xChecks::" + std::to_string(goneId));
    EXPECT_EQ(items[1].getObject(), nullptr);
    for (const auto& item : items) {
        EXPECT_EQ(item.getType(), iExceptionItem::Error);
        EXPECT_EQ(item.getMessage(), "Verifica");
    }
    EXPECT_EQ(items[1].getDescription(), "sezione");
}

TEST_F(Lookups, EngineSectionsInMillimetresForTheTwoShapesOnly) {
    // Document sections are in metres and engine sections in millimetres: a base of 0.8 becomes a
    // width of 800, and a height of 1.2 becomes a depth of 1200.
    section->set_base(0.8);
    section->set_height(1.2);
    osg::ref_ptr<xCrossSecProp> properties = tolvar::makeSectionProperties(section);
    auto* rectangle = dynamic_cast<xRectSecProp*>(properties.get());
    ASSERT_NE(rectangle, nullptr);
    EXPECT_DOUBLE_EQ(rectangle->getWidth(), 800.0);
    EXPECT_DOUBLE_EQ(rectangle->getDepth(), 1200.0);

    auto* circle = add<mCircularSectionGroup>(sections, "circle");
    circle->set_radius(0.4);
    // The assignment releases the rectangle's properties, so the pointer taken from them above
    // must not be used from here on.
    properties = tolvar::makeSectionProperties(circle);
    auto* round = dynamic_cast<xCircSecProp*>(properties.get());
    ASSERT_NE(round, nullptr);
    // The engine also takes a radius, not a diameter: 0.4 m gives 400.
    EXPECT_DOUBLE_EQ(round->getRadius(), 400.0);

    // A class derived from the rectangle, the plain section base and a null section give an empty
    // result.
    EXPECT_FALSE(tolvar::makeSectionProperties(add<tOwnRectangle>(sections, "own")).valid());
    EXPECT_FALSE(tolvar::makeSectionProperties(add<mSectionGroup>(sections, "plain")).valid());
    EXPECT_FALSE(tolvar::makeSectionProperties(nullptr).valid());

    // Only a double property reads; the output stays as it was otherwise.
    double value = -7.0;
    EXPECT_FALSE(tolvar::readDoubleProperty(section, "autorecalc", value));
    EXPECT_FALSE(tolvar::readDoubleProperty(section, "nothing", value));
    // -7 is what the variable held before the two refused reads, so an output overwritten with 0
    // would show up here.
    EXPECT_EQ(value, -7.0);
    EXPECT_TRUE(tolvar::readDoubleProperty(section, "height", value));
    EXPECT_EQ(value, 1.2);
    // An unknown property has no alias, so its own name comes back.
    EXPECT_EQ(tolvar::propertyAlias(section, "nothing"), "nothing");
}

TEST_F(Lookups, TheFirstWallAndItsUsableAnchors) {
    pPileSheetPilingGroup* second = addWall("second");
    // Two walls are in the layer by now, and the one that was there first is returned.
    EXPECT_EQ(tolvar::findPileWall(layer), wall);
    EXPECT_EQ(tolvar::findPileWall(nullptr), nullptr);

    auto* amat = add<pAnchorMaterialGroup>(materials, "steel");
    auto* gone = add<pAnchorMaterialGroup>(materials, "gone");
    auto* acrit = add<pAnchorCriterionGroup>(criteria, "anchors");
    pAnchorGroup* usable = addAnchor(amat, acrit);
    pAnchorGroup* deletedMaterial = addAnchor(gone, acrit);
    pAnchorGroup* noLinks = addAnchor(nullptr, nullptr);
    pAnchorGroup* noCriterion = addAnchor(amat, nullptr);
    // The removal comes after the anchor was linked to this material, so the anchor had a valid
    // link and lost it. It must be reported like an anchor that never had a material.
    materials->removeObject(gone, true);
    // An anchor of the second wall is not the first wall's.
    osg::ref_ptr<pAnchorGroup> elsewhere = new pAnchorGroup;
    layer->addChildObject(second, elsewhere.get(), true);

    // The list starts with a stale entry, to show that collectAnchors() replaces the contents and
    // does not append to them.
    std::vector<pAnchorGroup*> anchors = {elsewhere.get()};
    tolvar::ErrorList errors;
    // False says that some anchor was refused. The usable one is listed all the same.
    EXPECT_FALSE(tolvar::collectAnchors(layer, anchors, errors));
    EXPECT_EQ(anchors, std::vector<pAnchorGroup*>{usable});
    const std::string noMaterial = "Materiale dell'ancoraggio non assegnato";
    // One error per refused anchor, in the order the anchors were added. noLinks lacks both the
    // material and the criterion, yet gives the material error alone.
    const tolvar::ErrorList expected = {
        {DastelErrorType(-1), noMaterial.c_str(), deletedMaterial->getUniqueId(), xParaError::TYPE_ERROR},
        {DastelErrorType(-1), noMaterial.c_str(), noLinks->getUniqueId(), xParaError::TYPE_ERROR},
        {DastelErrorType(-1), "Criterio di verifica dell'ancoraggio non assegnato", noCriterion->getUniqueId(),
         xParaError::TYPE_ERROR},
    };
    ASSERT_EQ(errors.size(), expected.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].getID(), -1);
        EXPECT_EQ(errors[i].getText(), expected[i].getText());
        EXPECT_EQ(errors[i].getIdObj(), expected[i].getIdObj());
        EXPECT_EQ(errors[i].getType(), xParaError::TYPE_ERROR);
    }

    // Only unusable anchors: false and an empty list.
    layer->removeObject(usable, true);
    // The errors are cleared by hand, but the anchor list still holds the removed anchor, which
    // the next call has to drop.
    errors.clear();
    EXPECT_FALSE(tolvar::collectAnchors(layer, anchors, errors));
    EXPECT_TRUE(anchors.empty());
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Lookups, TheSelectedCalculation) {
    EXPECT_EQ(brenmo::selectedCalculation(), calculation);
    calculations->clearObjectSelection();
    EXPECT_EQ(brenmo::selectedCalculation(), nullptr);
    // Something else selected in the layer is no calculation.
    calculations->addObjectSelection(add<mCalcBaseGroup>(calculations, "family"));
    // A calculation of the family's base class is selected, and the lookup gives null instead of a
    // pointer of the wrong type.
    EXPECT_EQ(brenmo::selectedCalculation(), nullptr);
}

// A plain TEST without the document fixture, so that handleExceptions() runs with no document to
// look at.
TEST(CheckBlockClasses, CreatedByNameUnderTheirParents) {
    const struct {
        const char* name;
        const char* parent;
        const char* title;
    } classes[] = {
        {"pPileSPBaseExceptionBlock", "iExceptionBlock", ""},
        {"pPileSPExceptionBlock", "pPileSPBaseExceptionBlock", "Controllo paratia"},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Kestrum> object(Kestrum::newClass(c.name));
        // An unregistered name would show here: the cast of a null or foreign object gives null,
        // and the assertion below ends the test before the block is used.
        auto* block = dynamic_cast<iExceptionBlock*>(object.get());
        ASSERT_NE(block, nullptr);
        EXPECT_STREQ(block->getParentClassName(), c.parent);
        EXPECT_EQ(block->getClassVersion(), 1);
        EXPECT_EQ(block->getTitle(), c.title);
        block->handleExceptions(); // no document: nothing to report, nothing breaks
        EXPECT_EQ(block->getNumItems(), 0);
    }
}
