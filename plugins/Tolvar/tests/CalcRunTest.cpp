// The calculation run on a real small model through the real engine: a cantilever of Ø600
// piles retaining 4 m of dry sand. Its stored results are checked against Rankine's thrust and
// the statics of the cantilever at the excavation, and the validity of the calculation
// against what the run met.

#include "TolvarCheckDocument.h"

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "platform/ferrow/mGroundwaterBaseGroup.h"
#include "platform/ferrow/mStratoTerrenoGroup.h"
#include "platform/ferrow/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// H is the excavation depth, L the whole pile length and spacing the distance between pile axes,
// all in metres as the document takes them. The engine works in millimetres and newtons, so the
// expected values below convert these constants first.
constexpr double H = 4.0, L = 9.0, spacing = 0.8, gammaSoil = 1800.0; // m, m, m, kg/m³

// Gives a closed ring: the first vertex is repeated as the fifth. The order runs from (x0, y1)
// along the top, down at x1 and back along the bottom, so y1 has to be the upper edge.
osg::ref_ptr<osg::Vec3dArray> rectangle(double x0, double y0, double x1, double y1) {
    osg::ref_ptr<osg::Vec3dArray> p = new osg::Vec3dArray;
    for (const osg::Vec3d& v : {osg::Vec3d(x0, y1, 0), osg::Vec3d(x1, y1, 0), osg::Vec3d(x1, y0, 0),
                                osg::Vec3d(x0, y0, 0), osg::Vec3d(x0, y1, 0)})
        p->push_back(v);
    return p;
}

// The check document made calculable: a dry sand layer under a stratigraphy, a Ø600 section,
// concrete, a circular criterion, Rankine's earth pressure, one combination with unit factors.
class RunDocument : public tolvar_test::CheckDocument {
public:
    // Fills in what the base document leaves open, through the wall, material, calculation and
    // scenario it already holds. All of it happens in the constructor, so a case can alter the
    // finished document before calling run().
    RunDocument() {
        round = add<mCircularSectionGroup>(sections, "pile");
        round->set_radius(0.3);
        wall->set_pilesection(mSectionObserver(round));
        circular = add<pVeskCriterionClsCircularGroup>(criteria, "circcrit");
        circular->set_headDispLim(100.0);
        circular->set_jtsDispLim(100.0);
        wall->set_criterion(pCriterionObserver(circular));
        material->set_youngmod(3e9); // 30000 N/mm²
        material->set_specweight(2500.0);
        wall->set_depth(H);
        wall->set_pileslength(L);
        wall->set_pilesdistance(spacing);
        wall->set_numpiles(10);
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});

        soils = Document::layer("mTerreniLayer");
        sand = add<mTerrenoGroup>(soils, "sabbia");
        sand->set_specweight(gammaSoil);
        sand->set_phi(30.0);
        sand->set_phisoilwall(0.0);
        sand->set_cohesion(0.0);
        // The local references end with the constructor, while stratigraphy and stratum stay as
        // plain pointers. They remain usable because the objects have been put into the layer, so
        // adding them must come before the constructor returns.
        osg::ref_ptr<mStratigrafiaMonteGroup> s = new mStratigrafiaMonteGroup;
        layer->addObject(s.get(), false);
        stratigraphy = s.get();
        osg::ref_ptr<mStratoTerrenoGroup> top = new mStratoTerrenoGroup;
        layer->addChildObject(stratigraphy, top.get(), false);
        stratum = top.get();
        stratum->set_terreno(mTerrenoObserver(sand));
        // Profile and clipped boundary are both given by hand and have to agree: ground level at y
        // = 0 from x = -50. The sand reaches down to -30, well below the toe of the 9 m piles.
        stratum->setProfile({osg::Vec2d(-50.0, 0.0)});
        stratum->getClippedBoundary() = {rectangle(-50.0, -30.0, 50.0, 0.0)};
        stratigraphy->setListaStrati({mStratoObserver(stratum)});

        calculation->set_nonseismcond(iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_RANKINE));
        calculation->set_stepMolle(0.1);
        calculation->set_maxiter(200);
        calculation->set_centergrid(mCenterGridObserver());
        pCombination a;
        a.name = "A";
        a.setCheckOn(CHECK_DISPLACEMENTS, true); // limits of 1 m: met
        pCombinationSet set;
        set.setCombinations({a});
        scenario->set_combinations(set);
    }

    // The run as the check manager makes it.
    const std::vector<iExceptionItem>& run() {
        // The block is kept in a member because the returned reference must outlive this call. A
        // second run() replaces the block, so a list taken from the first must not be used
        // afterwards.
        block = std::make_unique<pPileSPCalcExceptionBlock>();
        block->handleExceptions();
        return block->getItems();
    }

    iNodeLayer* soils = nullptr;
    mCircularSectionGroup* round = nullptr;
    pVeskCriterionClsCircularGroup* circular = nullptr;
    mTerrenoGroup* sand = nullptr;
    mStratigrafiaMonteGroup* stratigraphy = nullptr;
    mStratoTerrenoGroup* stratum = nullptr;
    std::unique_ptr<pPileSPCalcExceptionBlock> block;
};

// One document per case of a table.
struct FreshDocument : RunDocument {
    // An empty body makes the fixture a concrete class, so a test can create documents as local
    // variables. Google Test does not call SetUp or TearDown on such objects; whatever they need
    // belongs in constructors.
    void TestBody() override {}
};

int countOf(const std::vector<iExceptionItem>& items, iExceptionItem::ItemType type) {
    int n = 0;
    for (const iExceptionItem& item : items)
        n += item.getType() == type;
    return n;
}

TEST(CalculationRun, ACantileverInSandCarriesRankinesThrustAndIsValid) {
    FreshDocument d;
    // Any item fails the test, warnings included. The failure is not fatal, so the results below
    // are still compared and the log shows both.
    const std::vector<iExceptionItem>& items = d.run();
    for (const iExceptionItem& item : items)
        ADD_FAILURE() << item.getId() << " " << item.getDescription();
    EXPECT_TRUE(d.calculation->get_isValid());

    // The engine wall of the run is the calculation's display wall, in millimetres.
    ASSERT_TRUE(d.calculation->getDispData().valid());
    xPile_Sheetpiling* wall = d.calculation->getDispData()->wall.get();
    ASSERT_NE(wall, nullptr);
    EXPECT_DOUBLE_EQ(wall->getSpacing(), 800.0);
    // Ten piles leave nine gaps: 9 x 800 = 7200 mm.
    EXPECT_DOUBLE_EQ(wall->getExtension(), 9 * 800.0);
    ASSERT_TRUE(wall->section.valid());
    // The section's own values: the 36-gon of radius 300 mm, area (36/2) r² sin(10°).
    EXPECT_NEAR(wall->section->getArea(), 18 * 300.0 * 300.0 * std::sin(std::numbers::pi / 18), 1e-3);
    // The inertia goes from m⁴ to mm⁴, hence the factor 1e12.
    EXPECT_DOUBLE_EQ(wall->section->getJy(), d.round->get_ix() * 1e12);
    // The inertia of the true circle is π 300⁴ / 4, about 6.36e9 mm⁴. The inscribed 36-gon falls
    // about 1.0 % short of it, which is why the tolerance is 1.1 %.
    EXPECT_NEAR(wall->section->getJy(), std::numbers::pi * std::pow(300.0, 4) / 4, 0.011 * 6.36e9);
    const double nu = d.material->get_poissonratio();
    EXPECT_DOUBLE_EQ(wall->material.getElasticityModulus(), 30000.0);
    EXPECT_NEAR(wall->material.getShearModulus(), 30000.0 / (2 * (1 + nu)), 1e-9);
    EXPECT_NE(dynamic_cast<xCircularReinfSettings*>(wall->checkSettings.reinfSettings.get()), nullptr);

    // Rankine: Ka = tan²(45° - φ/2) = 1/3 for φ = 30°; the thrust on one spacing
    // Pa = Ka γ H² s / 2, at H/3 above the excavation.
    const double gamma = gammaSoil * 1e-8, Hmm = H * 1000, s = spacing * 1000;
    // The divisor 6 joins the 1/2 of the triangular pressure with Ka = 1/3: 1.8e-5 x 4000² x 800 /
    // 6 = 38400 N.
    const double Pa = gamma * Hmm * Hmm * s / 6;
    ASSERT_NEAR(Pa, 38400.0, 1e-6);
    ASSERT_EQ(d.calculation->getCalcResults().combinations.size(), 1u);
    const xFemResults& f = d.calculation->getCalcResults().combinations[0].femResults;
    double shearAt = 0.0, momentAt = 0.0;
    // Looks for the node at the excavation bottom, |x| = 4000 mm, and reads the moment at the same
    // index, so both diagrams must share their points. Without such a node both values stay 0 and
    // the comparisons fail. Absolute values keep the test free of the engine's sign convention.
    for (std::size_t i = 0; i < f.shear.points.size(); ++i)
        if (std::fabs(std::fabs(f.shear.points[i].x) - Hmm) < 1e-6) {
            shearAt = f.shear.points[i].y;
            momentAt = f.moment.points[i].y;
            break;
        }
    EXPECT_NEAR(std::fabs(shearAt), Pa, 1e-4 * Pa);
    // Down to the excavation the wall is statically determinate, so the moment is thrust times
    // arm: 38400 x 4000 / 3 = 51.2e6 N·mm, whatever the springs below do.
    EXPECT_NEAR(std::fabs(momentAt), Pa * Hmm / 3, 1e-4 * Pa * Hmm);
}

struct ValidityCase {
    const char* name;
    // Applied to a complete document just before its run, so each case differs from the valid one
    // in a single respect.
    std::function<void(FreshDocument&)> spoil;
    bool valid;
    bool solved;
    // A prefix of the item's id; the empty string accepts any id.
    const char* itemId;
    iExceptionItem::ItemType itemType;
    const char* description; // of the first item of that type, "" for any
};

TEST(CalculationRun, TheCalculationIsValidUnlessTheRunMetAnError) {
    const ValidityCase cases[] = {
        {"no wall", [](FreshDocument& d) { d.wall->getParent(0)->removeChild(d.wall); }, false, false, "xSolver::-1",
         iExceptionItem::Error, "Paratia non definita o paratie multiple"},
        {"a section of another class",
         [](FreshDocument& d) {
             auto* other = d.add<mSectionGroup>(d.sections, "generic");
             d.wall->set_pilesection(mSectionObserver(other));
         },
         false, false, "xSolver::-1", iExceptionItem::Error, "Tipo di sezione paratia non supportata"},
        {"an anchor without criterion",
         [](FreshDocument& d) {
             auto* amat = d.add<pAnchorMaterialGroup>(d.materials, "acciaio");
             d.addAnchor(amat, nullptr);
         },
         false, false, "xSolver::-1", iExceptionItem::Error, "Criterio di verifica dell'ancoraggio non assegnato"},
        {"a warning only: the spring iteration stops at its limit",
         [](FreshDocument& d) { d.calculation->set_maxiter(1); }, true, true, "", iExceptionItem::Warning, ""},
        {"failed design checks only: a head displacement limit no wall meets",
         [](FreshDocument& d) {
             // The wall is still solved, so the calculation stays valid although the check itself
             // reports an error. The combinations are edited in a local set and handed back
             // through the setter.
             d.circular->set_headDispLim(1e-6);
             pCombinationSet set = d.scenario->get_combinations();
             set.getCombinations()[0].setCheckOn(CHECK_DISPLACEMENTS, true);
             d.scenario->set_combinations(set);
         },
         true, true, "xChecks::", iExceptionItem::Error, ""},
    };
    for (const ValidityCase& test : cases) {
        SCOPED_TRACE(test.name);
        FreshDocument d;
        // Starts from the opposite of the expected flag, so a run that never wrote it would fail
        // the case.
        d.calculation->set_isValid(!test.valid);
        test.spoil(d);
        const std::vector<iExceptionItem>& items = d.run();
        EXPECT_EQ(d.calculation->get_isValid(), test.valid);
        EXPECT_EQ(d.calculation->getCalcResults().combinations.empty(), !test.solved);
        const iExceptionItem* found = nullptr;
        for (const iExceptionItem& item : items)
            if (item.getType() == test.itemType) {
                found = &item;
                break;
            }
        ASSERT_NE(found, nullptr);
        // Searching backwards from position 0 can match at the start alone, so this tests for the
        // prefix.
        EXPECT_EQ(found->getId().rfind(test.itemId, 0), 0u) << found->getId();
        if (*test.description)
            EXPECT_EQ(found->getDescription(), test.description);
        // A run that cannot be solved has to give one error, not a string of consequences.
        if (!test.valid)
            EXPECT_EQ(countOf(items, iExceptionItem::Error), 1);
        // The std::string on the right makes this compare the text; two plain literals would
        // compare addresses.
        if (test.itemId == std::string("xChecks::")) {
            EXPECT_EQ(found->getMessage(), "Verifica");
            EXPECT_EQ(found->getId(), "xChecks::" + std::to_string(d.wall->getUniqueId()));
        } else if (test.itemId == std::string("xSolver::-1")) {
            EXPECT_EQ(found->getMessage(), "Solutore");
        }
    }
}

TEST(CalculationRun, WaterLevelsComeFromTheGroundwaterOnEitherSideOfTheWall) {
    FreshDocument d;
    osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
    // 2.5 differs from both rectangle tops, 3.0 and 1.5, so each result tells whether it came from
    // a vertex or from this depth.
    water->set_quota(2.5);
    double up = 0.0, down = 0.0;
    // Both sides: the highest vertex of each.
    water->getClippedBoundary() = {rectangle(-10.0, -30.0, 0.0, -3.0), rectangle(0.0, -30.0, 10.0, -1.5)};
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -1.5);
    // The two rectangles share the line x = 0. The top of the right one, at -1.5 on that line,
    // must not raise the level of the left side.
    EXPECT_DOUBLE_EQ(down, -3.0);
    // Wholly upstream (x >= 0): both levels at the groundwater's depth.
    water->getClippedBoundary() = {rectangle(0.0, -30.0, 10.0, -1.5)};
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -2.5);
    EXPECT_DOUBLE_EQ(down, -2.5);
}

} // namespace
