// The calculation run on a real small model through the real engine: a cantilever of Ø600
// piles retaining 4 m of dry sand. Its stored results are checked against Rankine's thrust and
// the statics of the cantilever at the excavation, and the validity of the calculation
// against what the run met.

#include "TolvarRunDocument.h"

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Tolvar/input/pCalcInput.h"
#include "plugins/Tolvar/input/pSoilInput.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pConstraintGroup.h"
#include "product/model/pSpringGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using namespace tolvar_test;

int countOf(const std::vector<iExceptionItem>& items, iExceptionItem::ItemType type) {
    int n = 0;
    for (const iExceptionItem& item : items)
        n += item.getType() == type;
    return n;
}

TEST(CalculationRun, ACantileverInSandCarriesRankinesThrustAndIsValid) {
    FreshDocument d;
    const std::vector<iExceptionItem>& items = d.run();
    for (const iExceptionItem& item : items)
        ADD_FAILURE() << item.getId() << " " << item.getDescription();
    EXPECT_TRUE(d.calculation->get_isValid());

    // The engine wall of the run is the calculation's display wall, in millimetres.
    ASSERT_TRUE(d.calculation->getDispData().valid());
    xPile_Sheetpiling* wall = d.calculation->getDispData()->wall.get();
    ASSERT_NE(wall, nullptr);
    EXPECT_DOUBLE_EQ(wall->getSpacing(), 800.0);
    EXPECT_DOUBLE_EQ(wall->getExtension(), 9 * 800.0);
    ASSERT_TRUE(wall->section.valid());
    // The section's own values, the closed forms of the circle of radius 300 mm:
    // A = πr² = 282743.3 mm², Jy = πr⁴/4 = 6.36173e9 mm⁴.
    EXPECT_NEAR(wall->section->getArea(), 282743.3, 0.1);
    EXPECT_NEAR(wall->section->getArea(), std::numbers::pi * 300.0 * 300.0, 1e-6);
    EXPECT_DOUBLE_EQ(wall->section->getJy(), d.round->get_ix() * 1e12);
    EXPECT_NEAR(wall->section->getJy(), 6.36173e9, 1e4);
    EXPECT_NEAR(wall->section->getJy(), std::numbers::pi * std::pow(300.0, 4) / 4, 1e-3);
    const double nu = d.material->get_poissonratio();
    EXPECT_DOUBLE_EQ(wall->material.getElasticityModulus(), 30000.0);
    EXPECT_NEAR(wall->material.getShearModulus(), 30000.0 / (2 * (1 + nu)), 1e-9);
    EXPECT_NE(dynamic_cast<xCircularReinfSettings*>(wall->checkSettings.reinfSettings.get()), nullptr);

    // Rankine: Ka = tan²(45° - φ/2) = 1/3 for φ = 30°; the thrust on one spacing
    // Pa = Ka γ H² s / 2, at H/3 above the excavation.
    const double gamma = gammaSoil * 1e-8, Hmm = H * 1000, s = spacing * 1000;
    const double Pa = gamma * Hmm * Hmm * s / 6;
    ASSERT_NEAR(Pa, 38400.0, 1e-6);
    ASSERT_EQ(d.calculation->getCalcResults().combinations.size(), 1u);
    const xFemResults& f = d.calculation->getCalcResults().combinations[0].femResults;
    double shearAt = 0.0, momentAt = 0.0;
    for (std::size_t i = 0; i < f.shear.points.size(); ++i)
        if (std::fabs(std::fabs(f.shear.points[i].x) - Hmm) < 1e-6) {
            shearAt = f.shear.points[i].y;
            momentAt = f.moment.points[i].y;
            break;
        }
    EXPECT_NEAR(std::fabs(shearAt), Pa, 1e-4 * Pa);
    EXPECT_NEAR(std::fabs(momentAt), Pa * Hmm / 3, 1e-4 * Pa * Hmm);
}

TEST(CalculationRun, TheEngineTakesTheSectionOfItsDimensionsWhateverAutorecalcSays) {
    // The radius changed with "autorecalc" off: the grid keeps the values of 0.3 m, the run
    // takes those of 0.4 m, A = π·400² = 502654.8 mm², J = π·400⁴/4 = 2.0106e10 mm⁴.
    FreshDocument d;
    d.round->set_autorecalc(false);
    d.round->set_radius(0.4);
    ASSERT_NEAR(d.round->get_area(), std::numbers::pi * 0.09, 1e-12) << "the stored value stays";
    d.run();
    ASSERT_TRUE(d.calculation->getDispData().valid());
    xPile_Sheetpiling* wall = d.calculation->getDispData()->wall.get();
    ASSERT_TRUE(wall && wall->section.valid());
    EXPECT_NEAR(wall->section->getArea(), std::numbers::pi * 400.0 * 400.0, 1e-6);
    EXPECT_NEAR(wall->section->getJy(), std::numbers::pi * std::pow(400.0, 4) / 4, 1e-2);
    EXPECT_NEAR(wall->section->getJz(), std::numbers::pi * std::pow(400.0, 4) / 4, 1e-2);
}

struct ValidityCase {
    const char* name;
    std::function<void(FreshDocument&)> spoil;
    bool valid;
    bool solved;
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
        {"a spring state not settled within one iteration: no result",
         [](FreshDocument& d) { d.calculation->set_maxiter(1); }, false, false, "xSolver::41", iExceptionItem::Error,
         "Combinazione 'A': calcolo non lineare non convergente dopo 1 iterazioni: nessun risultato, "
         "aumentare il numero massimo di iterazioni del solutore non lineare (\"Iterazioni max\" nel "
         "gruppo \"Solutore\" del calcolo)"},
        {"two iterations: no result either",
         [](FreshDocument& d) { d.calculation->set_maxiter(2); }, false, false, "xSolver::41", iExceptionItem::Error,
         "Combinazione 'A': calcolo non lineare non convergente dopo 2 iterazioni: nessun risultato, "
         "aumentare il numero massimo di iterazioni del solutore non lineare (\"Iterazioni max\" nel "
         "gruppo \"Solutore\" del calcolo)"},
        {"failed design checks only: a head displacement limit no wall meets",
         [](FreshDocument& d) {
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
        EXPECT_EQ(found->getId().rfind(test.itemId, 0), 0u) << found->getId();
        if (*test.description) {
            EXPECT_EQ(found->getDescription(), test.description);
        }
        if (!test.valid) {
            EXPECT_EQ(countOf(items, iExceptionItem::Error), 1);
        }
        if (test.itemId == std::string("xChecks::")) {
            EXPECT_EQ(found->getMessage(), "Verifica");
            EXPECT_EQ(found->getId(), "xChecks::" + std::to_string(d.wall->getUniqueId()));
        } else if (test.itemId == std::string("xSolver::-1")) {
            EXPECT_EQ(found->getMessage(), "Solutore");
        }
    }
}

// An engine error in one combination fails the whole calculation: the combination that did
// settle is no result of it either. Combination B takes the earth pressure three times: the
// cantilever's moment about its toe, 3 Ka (H + t)^3 = Kp t^3 with Ka = 1/3 and Kp = 3 (Rankine,
// phi 30 deg), needs t = H / (3^(1/3) - 1) = 9.05 m of embedment even without Blum's counter
// force, and the piles have 5 m: no equilibrium. A (unit factors: t = H / (9^(1/3) - 1) = 3.70
// m) stands.
TEST(CalculationRun, AnEngineErrorInOneCombinationLeavesNoResultAtAll) {
    FreshDocument d;
    pCombinationSet set = d.scenario->get_combinations();
    pCombination b = set.getCombinations()[0];
    b.name = "B";
    b.predefinedFactors[1] = pCheckablePartialFacPair(true, 3.0, 3.0);
    set.setCombinations({set.getCombinations()[0], b});
    d.scenario->set_combinations(set);
    d.calculation->set_isValid(true);

    const std::vector<iExceptionItem>& items = d.run();
    EXPECT_FALSE(d.calculation->get_isValid());
    EXPECT_TRUE(d.calculation->getCalcResults().combinations.empty()) << "A's results stay behind";
    EXPECT_TRUE(d.calculation->getUlsCheckRes().structural.combStress.empty());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].getType(), iExceptionItem::Error);
    EXPECT_EQ(items[0].getMessage(), "Solutore");
    EXPECT_EQ(items[0].getId(), "xSolver::16");
    EXPECT_EQ(items[0].getDescription().rfind("Combinazione 'B': equilibrio impossibile", 0), 0u)
        << items[0].getDescription();
    EXPECT_EQ(d.calculation->getRunFailure(), items[0].getDescription());
    EXPECT_EQ(countOf(items, iExceptionItem::Error), 1);

    // B at unit factors again: valid, both combinations stored, the failure gone.
    set.getCombinations()[1].predefinedFactors[1] = pCheckablePartialFacPair(true, 1.0, 1.0);
    d.scenario->set_combinations(set);
    d.run();
    EXPECT_TRUE(d.calculation->get_isValid());
    EXPECT_EQ(d.calculation->getCalcResults().combinations.size(), 2u);
    EXPECT_TRUE(d.calculation->getRunFailure().empty());
}

// A wall that cannot stand gives no result, however many iterations the springs are given:
// 1 m of embedment (piles of 5 m) against the 3.70 m that the moment about the toe asks at
// least (above).
TEST(CalculationRun, AWallThatCannotStandGivesNoResultForAnyIterationCount) {
    for (int iterations : {100, 500, 20000}) {
        SCOPED_TRACE(iterations);
        FreshDocument d;
        d.wall->set_pileslength(5.0);
        d.calculation->set_maxiter(iterations);
        d.calculation->set_isValid(true);
        const std::vector<iExceptionItem>& items = d.run();
        EXPECT_FALSE(d.calculation->get_isValid());
        EXPECT_TRUE(d.calculation->getCalcResults().combinations.empty());
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].getType(), iExceptionItem::Error);
        EXPECT_EQ(items[0].getId(), "xSolver::16");
        EXPECT_EQ(items[0].getDescription().rfind("Combinazione 'A': equilibrio impossibile", 0), 0u)
            << items[0].getDescription();
        EXPECT_EQ(brenmo::resultsUnavailableReason(d.calculation),
                  std::string(brenmo::CalculationFailedText) + items[0].getDescription());
    }
}

// The calculation's list gives what failed before what it only warns of: the failed design
// checks (a head displacement limit no wall meets) stand before the warnings of the global
// stability about circles of a centre grid that leave the soil model through its right side
// (the sand cut off 15 m behind the wall), whatever the engine's order.
TEST(CalculationRun, FailedChecksStandBeforeTheWarnings) {
    FreshDocument d;
    d.stratum->getClippedBoundary() = {rectangle(-50.0, -30.0, 15.0, 0.0)};
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    d.layer->addObject(grid.get(), false);
    grid->set_orig(osg::Vec2d(8.0, 1.0));
    grid->set_step(1.0);
    grid->set_nxsteps(3);
    grid->set_nysteps(2);
    d.calculation->set_centergrid(mCenterGridObserver(grid.get()));
    d.circular->set_headDispLim(1e-6);
    pCombinationSet set = d.scenario->get_combinations();
    set.getCombinations()[0].setCheckOn(CHECK_DISPLACEMENTS, true);
    set.getCombinations()[0].setCheckOn(CHECK_GLOBAL_STABILITY, true);
    d.scenario->set_combinations(set);

    const std::vector<iExceptionItem>& items = d.run();
    EXPECT_TRUE(d.calculation->get_isValid());
    ASSERT_GT(countOf(items, iExceptionItem::Warning), 0) << "no warning to stand behind";
    ASSERT_GT(countOf(items, iExceptionItem::Error), 0) << "no failed check";
    bool warned = false;
    for (const iExceptionItem& item : items) {
        if (item.getType() == iExceptionItem::Warning)
            warned = true;
        if (item.getType() == iExceptionItem::Error) {
            EXPECT_FALSE(warned) << item.getDescription();
            EXPECT_EQ(item.getMessage(), "Verifica");
        }
    }
}

TEST(CalculationRun, TheModelTakesEveryValueOfTheDocumentInEngineUnits) {
    FreshDocument d;
    const double degree = std::numbers::pi / 180;
    d.sand->set_youngmod(500.0);
    d.sand->set_shearmod(200.0);
    d.sand->set_poisson(0.3);
    d.sand->set_satspecweight(2000.0);
    d.sand->set_phisoilwall(20.0);
    d.sand->set_cohesion(0.5);
    d.sand->set_adhesionsoilwall(0.2);
    d.sand->set_dense(true);
    d.sand->set_ocr(2.0);
    d.sand->set_edometricmod(800.0);
    d.stratum->setAngolo(10.0);
    d.calculation->set_dispLimBowles(2.54);
    d.calculation->set_widthstripe(0.5);
    d.calculation->set_stepradius(0.7);
    d.calculation->set_formulation(iStringList({"Fellenius", "Bishop"}, 1));
    d.calculation->set_seismcond(iSimpleMapListPtr(pCalculationGroup::seismicFormulations(), FORMUL_MONONOBE_OKABE));
    d.calculation->set_lineare(true);
    d.calculation->set_toll_mm(0.01);
    d.calculation->set_maxiter(50);
    d.grid->set_orig(osg::Vec2d(-6.0, 1.0));
    d.grid->set_step(2.0);
    d.grid->set_nxsteps(2);
    d.grid->set_nysteps(1);
    d.calculation->set_centergrid(mCenterGridObserver(d.grid));

    osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
    constraint->set_dist_wall_top(1.5);
    constraint->set_xcns(iCheckedDouble(true, 2.0));
    constraint->set_ycns(iCheckedDouble(false, 4.0));
    constraint->set_drillconstr(iCheckedDouble(true, 3.0));
    d.layer->addChildObject(d.wall, constraint.get(), false);
    osg::ref_ptr<pSpringGroup> spring = new pSpringGroup;
    spring->set_dist_wall_top(2.0);
    spring->set_ycns(iCheckedDouble(true, 5.0));
    d.layer->addChildObject(d.wall, spring.get(), false);

    auto* amat = d.add<pAnchorMaterialGroup>(d.materials, "trefoli");
    amat->set_young(2e10);
    amat->set_poisson(0.3);
    auto* acrit = d.add<pAnchorCriterionGroup>(d.criteria, "tiranti");
    acrit->set_fyk(1600.0);
    acrit->set_gammas(1.15);
    acrit->set_csi3(1.8);
    acrit->set_csi4(1.75);
    pAnchorGroup* anchor = d.addAnchor(amat, acrit);
    anchor->set_dist_wall_top(1.0);
    anchor->set_angleDeg(15.0);
    anchor->set_freelength(5.0);
    anchor->set_number(2);
    anchor->set_prestress(1000.0);
    anchor->set_adesion(2.0);
    anchor->set_friction(30.0);

    xSolver solver;
    tolvar::ErrorList errors;
    ASSERT_TRUE(tolvar::buildCalculationModel(*d.calculation, d.layer, solver, errors));
    EXPECT_TRUE(errors.empty());
    // A project never saved.
    EXPECT_EQ(solver.options.fileName, "SenzaNome.vsk");
    EXPECT_TRUE(solver.options.linearOnly);
    EXPECT_DOUBLE_EQ(solver.options.tolerance, 0.01);
    EXPECT_EQ(solver.options.maxIterations, 50);
    const xSheetpilingData& data = solver.data;

    auto* wall = dynamic_cast<xPile_Sheetpiling*>(data.wall.get());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall, d.calculation->getDispData()->wall.get());
    EXPECT_EQ(wall->getIdObj(), d.wall->getUniqueId());
    EXPECT_DOUBLE_EQ(wall->getLength(), 9000.0);
    EXPECT_DOUBLE_EQ(wall->getDepth(), 4000.0);
    EXPECT_DOUBLE_EQ(wall->getBtrave(), d.wall->get_baseTrave() * 1000);
    EXPECT_DOUBLE_EQ(wall->getHtrave(), d.wall->get_altezzaTrave() * 1000);
    EXPECT_DOUBLE_EQ(wall->material.getUnitWeight(), 2.5e-5);

    ASSERT_EQ(data.soilLayers.size(), 1u);
    const xSoilProps& soil = data.soilLayers[0].soil;
    EXPECT_EQ(soil.getName(), "sabbia");
    EXPECT_DOUBLE_EQ(soil.getElasticityModulus(), 50.0);
    EXPECT_DOUBLE_EQ(soil.getShearModulus(), 20.0);
    EXPECT_DOUBLE_EQ(soil.getPoissonRatio(), 0.3);
    EXPECT_DOUBLE_EQ(soil.getUnitWeight(), 1.8e-5);
    EXPECT_DOUBLE_EQ(soil.getSaturatedUnitWeight(), 2e-5);
    EXPECT_DOUBLE_EQ(soil.getInternalFriction(), 30 * degree);
    EXPECT_DOUBLE_EQ(soil.getInterfaceFriction(), 20 * degree);
    EXPECT_DOUBLE_EQ(soil.getCohesion(), 0.05);
    EXPECT_DOUBLE_EQ(soil.getAdhesion(), 0.02);
    EXPECT_TRUE(soil.getIsDense());
    EXPECT_DOUBLE_EQ(soil.getOCR(), 2.0);
    EXPECT_DOUBLE_EQ(soil.getConstrModulus(), 80.0);
    EXPECT_DOUBLE_EQ(soil.getKPerm(), d.sand->get_Kperm());
    // A first profile of one point gives no ground surface, and its layer the slope of none.
    EXPECT_TRUE(data.groundSurface.points.empty());
    EXPECT_DOUBLE_EQ(data.soilLayers[0].getAngle(), data.groundSurface.computeAngle());
    ASSERT_EQ(data.soilLayers[0].polygons.size(), 1u);
    EXPECT_DOUBLE_EQ(data.soilLayers[0].polygons[0][1](0), 50000.0);
    EXPECT_DOUBLE_EQ(data.soilLayers[0].polygons[0][2](1), -30000.0);
    EXPECT_FALSE(data.waterTable.getIsDefined());

    const xCalcSettings& settings = data.calcSettings;
    EXPECT_EQ(settings.getCalcName(), "calc");
    EXPECT_EQ(settings.get_EpFormuls(false), FORMUL_RANKINE);
    EXPECT_EQ(settings.get_EpFormuls(true), FORMUL_MONONOBE_OKABE);
    EXPECT_DOUBLE_EQ(settings.getStepMolle(), 100.0);
    EXPECT_DOUBLE_EQ(settings.getDispLim(), 25.4);
    EXPECT_EQ(settings.slopeSettings.getFormulation(), 1);
    EXPECT_DOUBLE_EQ(settings.slopeSettings.getWidthstripe(), 500.0);
    EXPECT_DOUBLE_EQ(settings.slopeSettings.getStepradius(), 700.0);
    const std::vector<xGridPoint>& centres = settings.slopeSettings.centersGrid.points;
    ASSERT_FALSE(centres.empty());
    EXPECT_DOUBLE_EQ(centres[0].centre(0), -6000.0);
    EXPECT_DOUBLE_EQ(centres[0].centre(1), 1000.0);
    // Radii: from the toe (0, -9000) to the farthest reach of the layer below the centre.
    EXPECT_DOUBLE_EQ(centres[0].getMinRadius(), std::hypot(6000.0, 10000.0));
    EXPECT_DOUBLE_EQ(centres[0].getMaxRadius(), 31000.0);

    ASSERT_EQ(data.restriction.constraints.size(), 1u);
    const xConstraint& c = data.restriction.constraints[0];
    EXPECT_DOUBLE_EQ(c.getPosition(), 1500.0);
    EXPECT_TRUE(c.horizontal.getActive());
    EXPECT_DOUBLE_EQ(c.horizontal.getValue(), 0.02);
    EXPECT_FALSE(c.vertical.getActive());
    EXPECT_DOUBLE_EQ(c.vertical.getValue(), 0.04);
    EXPECT_TRUE(c.rotation.getActive());
    EXPECT_DOUBLE_EQ(c.rotation.getValue(), 30.0);
    ASSERT_EQ(data.restriction.springs.size(), 1u);
    EXPECT_DOUBLE_EQ(data.restriction.springs[0].getPosition(), 2000.0);
    EXPECT_DOUBLE_EQ(data.restriction.springs[0].vertical.getValue(), 0.05);

    ASSERT_EQ(data.anchors.size(), 1u);
    const xAnchor& a = data.anchors[0];
    EXPECT_EQ(a.getIdObj(), anchor->getUniqueId());
    EXPECT_EQ(a.material.getName(), "trefoli");
    EXPECT_DOUBLE_EQ(a.material.getElasticityModulus(), 200000.0);
    EXPECT_NEAR(a.material.getShearModulus(), 200000.0 / 2.6, 1e-9);
    EXPECT_DOUBLE_EQ(a.headDepth, 1000.0);
    EXPECT_FALSE(a.anchorFlag);
    EXPECT_DOUBLE_EQ(a.getcableDiam(), 16.0);
    EXPECT_DOUBLE_EQ(a.getbulbDiam(), 150.0);
    EXPECT_DOUBLE_EQ(a.getAngleRad(), 15 * degree);
    EXPECT_DOUBLE_EQ(a.getFreeLength(), 5000.0);
    EXPECT_DOUBLE_EQ(a.getBulbLength(), 6000.0);
    EXPECT_EQ(a.getNumber(), 2);
    EXPECT_DOUBLE_EQ(a.getPreStress(), 10000.0);
    EXPECT_DOUBLE_EQ(a.settings.getFyk(), 1600.0);
    EXPECT_DOUBLE_EQ(a.settings.getCsi3(), 1.8);
    EXPECT_DOUBLE_EQ(a.settings.getCsi4(), 1.75);
    EXPECT_DOUBLE_EQ(a.settings.getadesione(), 0.2);
    EXPECT_DOUBLE_EQ(a.settings.getattrito(), 30 * degree);
}

TEST(CalculationRun, WaterLevelsComeFromTheGroundwaterOnEitherSideOfTheWall) {
    FreshDocument d;
    osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
    water->set_quota(2.5);
    double up = 0.0, down = 0.0;
    // Both sides: the highest vertex of each.
    water->getClippedBoundary() = {rectangle(-10.0, -30.0, 0.0, -3.0), rectangle(0.0, -30.0, 10.0, -1.5)};
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -1.5);
    EXPECT_DOUBLE_EQ(down, -3.0);
    // Wholly upstream (x >= 0): no water in front of the wall, its level far below any toe.
    water->getClippedBoundary() = {rectangle(0.0, -30.0, 10.0, -1.5)};
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -1.5);
    EXPECT_DOUBLE_EQ(down, -1e99);
    // Wholly downstream (x < 0): no water behind it.
    water->getClippedBoundary() = {rectangle(-10.0, -30.0, -0.5, -3.0)};
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -1e99);
    EXPECT_DOUBLE_EQ(down, -3.0);
    // No outline at all: both levels at the groundwater's depth.
    water->getClippedBoundary().clear();
    tolvar::computeWaterLevels(d.wall, water.get(), up, down);
    EXPECT_DOUBLE_EQ(up, -2.5);
    EXPECT_DOUBLE_EQ(down, -2.5);
}

// The water through the whole run: the groundwater of the document, its levels handed to the
// engine, the engine's net water pressure. The 9 m cantilever in sand (saturated 20 kN/m³),
// the groundwater's top 5 m below the head, 1 m below the excavation.
// - Drawn behind the wall only: no water in front, so the water from 5 m down to the toe,
//   h = 4 m, pushes the wall with γw h² / 2 per metre: 1e-5 · 4000² / 2 = 80 N/mm, times the
//   spacing 800 mm: 64000 N.
// - Drawn on both sides at the same level: the water in front balances the water behind, no
//   net pressure anywhere.
// Errors fail the case, so the thrust is that of a settled spring state.
TEST(CalculationRun, TheGroundwaterOnEitherSideGivesTheNetWaterPressure) {
    struct Case {
        const char* what;
        std::vector<osg::ref_ptr<osg::Vec3dArray>> outline;
        double thrust; // N
    };
    const double h = (L - 5.0) * 1000, s = spacing * 1000;
    const Case cases[] = {{"behind the wall only", {rectangle(0.0, -30.0, 50.0, -5.0)}, 1e-5 * h * h / 2 * s},
                          {"both sides at one level", {rectangle(-50.0, -30.0, 50.0, -5.0)}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDocument d;
        d.sand->set_satspecweight(2000.0);
        // Water on one side only leaves the springs near their limits: they settle within 1000
        // iterations, not within 200 (and a state not settled is no result).
        d.calculation->set_maxiter(1000);
        osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
        water->getClippedBoundary() = c.outline;
        d.layer->addObject(water.get(), false);
        for (const iExceptionItem& item : d.run())
            if (item.getType() == iExceptionItem::Error)
                ADD_FAILURE() << item.getId() << " " << item.getDescription();
        ASSERT_EQ(d.calculation->getCalcResults().combinations.size(), 1u);
        const xCombResults& r = d.calculation->getCalcResults().combinations[0];
        double thrust = 0.0, largest = 0.0;
        for (const xLayerPress& p : r.hydroPress.layerPress) {
            thrust -= p.getResultantX();
            for (const diag_Point& pt : p.points)
                largest = std::max(largest, std::fabs(pt.y));
        }
        EXPECT_NEAR(thrust, c.thrust, 1e-9 * std::max(1.0, c.thrust));
        if (c.thrust == 0.0) {
            EXPECT_EQ(largest, 0.0);
        }
    }
}

// The loads act the way they are drawn, through the whole run (document objects, mapping,
// engine). In the wall's frame x > 0 is the retained side and y points up; the loads plug-in
// draws a force (Fx, Fy) as an arrow whose tip is at the point of application and whose shaft
// lies along +(Fx, Fy), so the arrow points along -(Fx, Fy) (a new load (0, 1000) points down),
// and a couple c >= 0 as a counter-clockwise arc. The reference is the same wall under its own
// earth pressure, which pushes it toward the excavation (x < 0).
// - A horizontal force of Fx = 1000 kgf (10000 N, arrow toward the excavation) at the head:
//   the head moves the way the earth pressure moves it, and the moment at the excavation is,
//   by the statics of the wall above it, P·H = 10000 · 4000 N·mm with the sign of the earth
//   pressure's moment there.
// - A couple of c = 1000 kg·m (1e7 N·mm) drawn counter-clockwise at the head turns the head
//   toward the excavation, as a cantilever fixed below turns under a counter-clockwise couple
//   at its free end: the moment is 1e7 N·mm all the way down to the excavation (nothing else
//   acts above it), with the sign of the earth pressure's moment, and the head moves toward
//   the excavation.
// Statics, so the moments are checked to 1e-6 of their value.
TEST(CalculationRun, LoadsActTheWayTheyAreDrawn) {
    const double Hmm = H * 1000;
    struct Reading {
        double head = 0.0, atExcavation = 0.0, midway = 0.0;
    };
    auto read = [&](RunDocument& d, Reading& r) {
        ASSERT_EQ(d.calculation->getCalcResults().combinations.size(), 1u);
        const xFemResults& f = d.calculation->getCalcResults().combinations[0].femResults;
        ASSERT_FALSE(f.transDisp.points.empty());
        r.head = f.transDisp.points.front().y;
        bool exc = false, mid = false;
        for (const diag_Point& p : f.moment.points) {
            if (!exc && std::fabs(std::fabs(p.x) - Hmm) < 1e-6) {
                r.atExcavation = p.y;
                exc = true;
            }
            if (!mid && std::fabs(std::fabs(p.x) - Hmm / 2) < 1e-6) {
                r.midway = p.y;
                mid = true;
            }
        }
        ASSERT_TRUE(exc);
        ASSERT_TRUE(mid);
    };
    // The reference: the earth pressure alone.
    Reading earth;
    {
        FreshDocument d;
        for (const iExceptionItem& item : d.run())
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
        read(d, earth);
    }
    ASSERT_NE(earth.head, 0.0);
    ASSERT_NE(earth.atExcavation, 0.0);

    struct Case {
        const char* what;
        std::function<mCaricoGroup*(RunDocument&)> make;
        double atExcavation, midway; // magnitudes, N·mm
    };
    const Case cases[] = {
        {"a horizontal point load drawn toward the excavation",
         [](RunDocument& d) -> mCaricoGroup* {
             osg::ref_ptr<mCaricoPuntiformeGroup> l = new mCaricoPuntiformeGroup;
             l->set_target(mGeometricVolumeObserver(d.wall));
             d.layer->addChildObject(d.wall, l.get(), true);
             l->setForceVector(osg::Vec2d(1000.0, 0.0));
             l->set_pos(0.0);
             return l.get();
         },
         10000.0 * Hmm, 10000.0 * Hmm / 2},
        {"a couple drawn counter-clockwise",
         [](RunDocument& d) -> mCaricoGroup* {
             osg::ref_ptr<mCoppiaConcentrataGroup> l = new mCoppiaConcentrataGroup;
             l->set_target(mGeometricVolumeObserver(d.wall));
             d.layer->addChildObject(d.wall, l.get(), true);
             l->setCoupleValue(1000.0);
             l->set_pos(0.0);
             return l.get();
         },
         1e7, 1e7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDocument d;
        osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
        condition->setName("in testa");
        mCaricoGroup* load = c.make(d);
        load->set_loadcondition(mLoadConditionObserver(condition.get()));
        // The load alone: the earth pressure's action off, the load's condition on at 1.
        pCombinationSet set = d.scenario->get_combinations();
        set.addCondition(condition.get());
        pCombination& a = set.getCombinations()[0];
        a.predefinedFactors[1] = pCheckablePartialFacPair(false, 1.0, 1.0);
        a.addConditionPartialFactors(condition->getUniqueId(), pCheckablePartialFacPair(true, 1.0, 1.0));
        d.scenario->set_combinations(set);
        for (const iExceptionItem& item : d.run())
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
        Reading r;
        read(d, r);
        EXPECT_GT(r.head * earth.head, 0.0) << "the head moves toward the excavation";
        EXPECT_GT(r.atExcavation * earth.atExcavation, 0.0) << "the wall bends as under the earth pressure";
        EXPECT_NEAR(std::fabs(r.atExcavation), c.atExcavation, 1e-6 * c.atExcavation);
        EXPECT_NEAR(std::fabs(r.midway), c.midway, 1e-6 * c.midway);
        EXPECT_GT(r.midway * earth.atExcavation, 0.0);
    }
}

} // namespace
