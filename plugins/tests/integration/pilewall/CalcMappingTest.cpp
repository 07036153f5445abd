// The mapping of loads, load conditions, combinations and criterion values onto the input of
// the wall calculation engine, checked on the engine input it fills.

#include "plugins/Tolvar/input/pDesignInput.h"
#include "plugins/Tolvar/input/pLoadInput.h"
#include "plugins/Tolvar/input/pWallInput.h"

#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mWallGroup.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "family/model/mSectionGroup.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xSlopeSafetyFactor.h"
#include "engine/wall/checks/xSlopeStripes.h"
#include "engine/wall/model/xSlopeSettings.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how document objects in the user's units become input for the wall calculation engine.
// The tests build loads, conditions, combinations, criteria and spring intervals by hand, call one
// tolvar mapping function, and read the engine structures and error records it filled. The load
// tests share a fixture with a stratigraphy, a wall and three conditions, while the design tests
// build a wall and solver of their own. Document objects refer to targets, conditions, scenarios
// and criteria through observers, so a test has to hold its own reference until the mapping has
// run.
class tSpectrum : public mSpettroBaseGroup {
public:
    // Stores the two coefficients as given, so a test knows exactly which kh and kv the engine
    // should receive.
    tSpectrum(double kh, double kv) {
        storeKh(kh);
        storeKv(kv);
    }
};

// The layers manager is a member, so it exists before the constructor body registers the
// geometrics layer through the static call. The soil layer hangs under the stratigraphy and the
// wall beside it, which are the two places where the mapping looks for loads.
struct LoadsDocument : testing::Test {
    LoadsDocument() {
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        stratigraphy = new mStratigrafiaGroup;
        layer = new mStratoTerrenoGroup;
        wall = new mWallGroup;
        stratigraphy->addChild(layer.get());
        geometrics->getObjects()->addChild(stratigraphy.get());
        geometrics->getObjects()->addChild(wall.get());
        // The conditions are put in no layer. The fixture's references alone keep them alive,
        // since loads merely observe them.
        first = condition("permanenti");
        empty = condition("vuota");
        second = condition("variabili");
    }

    osg::ref_ptr<mLoadConditionGroup> condition(const char* name) {
        osg::ref_ptr<mLoadConditionGroup> c = new mLoadConditionGroup;
        c->setName(name);
        return c;
    }

    // Target and parent are given separately, so a test can hang a load somewhere other than under
    // its target. The parent's reference keeps the load alive after return, so the raw pointer is
    // good until the load is removed from it.
    template <class T>
    T* load(mGeometricVolumeGroup* target, mLoadConditionGroup* c, osg::Group* parent) {
        osg::ref_ptr<T> l = new T;
        l->set_target(mGeometricVolumeObserver(target));
        l->set_loadcondition(mLoadConditionObserver(c));
        parent->addChild(l.get());
        return l.get();
    }

    // Declared first and so destroyed last, after the references to the scene objects below.
    iLayersManager manager;
    iGeometricsLayer* geometrics = nullptr;
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    osg::ref_ptr<mStratoTerrenoGroup> layer;
    osg::ref_ptr<mWallGroup> wall;
    osg::ref_ptr<mLoadConditionGroup> first, empty, second;
};

// One row of the table: make builds a load in the fixture's document and expect checks the engine
// condition mapped from it.
struct LoadCase {
    const char* name;
    // Returns a load owned by its parent node, so the caller must not delete it.
    std::function<mCaricoGroup*(LoadsDocument&)> make;
    std::function<void(const xLoadCond&)> expect;
};

// The conversions take 1 kgf as 10 N and 1 m as 1000 mm. The target decides the list: loads on the
// soil layer go to soilLoads and loads on the wall to wallLoads.
TEST_F(LoadsDocument, EveryLoadClassBecomesItsEngineLoadInNewtonsAndMillimetres) {
    const LoadCase cases[] = {
        {"point load on the ground: 1 kgf vertical, the horizontal 2 kgf unused",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoPuntiformeGroup>(d.layer.get(), d.first.get(), d.layer.get());
             // The vector is (horizontal, vertical). A point load on the ground passes on its
             // vertical part, so the 2 must leave no trace.
             l->setForceVector(osg::Vec2d(2.0, 1.0));
             l->set_pos(1.5);
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.soilLoads.size(), 1u);
             ASSERT_TRUE(c.wallLoads.empty());
             auto* p = dynamic_cast<xPuntiformLoad*>(c.soilLoads[0].get());
             ASSERT_NE(p, nullptr);
             EXPECT_DOUBLE_EQ(p->getValue(), 10.0);
             // 1.5 m times 1000.
             EXPECT_DOUBLE_EQ(p->getPosition(), 1500.0);
         }},
        {"point load on the wall: along the wall the vertical, across it minus the horizontal",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoPuntiformeGroup>(d.wall.get(), d.first.get(), d.wall.get());
             l->setForceVector(osg::Vec2d(2.0, 1.0));
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.wallLoads.size(), 1u);
             auto* p = dynamic_cast<xConcenterdLoad*>(c.wallLoads[0].get());
             ASSERT_NE(p, nullptr);
             // Makes sure that the point load did not become the distributed kind, which is what a
             // linear load on the wall gives.
             EXPECT_EQ(dynamic_cast<xDistribuitedLoad*>(p), nullptr);
             // Component 0 runs along the wall and takes the vertical, 1 kgf = 10 N. Component 1
             // runs across it with the sign turned, so 2 kgf gives -20 N.
             EXPECT_DOUBLE_EQ(p->force(0), 10.0);
             EXPECT_DOUBLE_EQ(p->force(1), -20.0);
         }},
        {"linear load on the ground: kg/m to N/mm",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoLineareGroup>(d.layer.get(), d.first.get(), d.layer.get());
             l->setForceVector(osg::Vec2d(0.0, 500.0));
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.soilLoads.size(), 1u);
             auto* p = dynamic_cast<xLinearLoad*>(c.soilLoads[0].get());
             ASSERT_NE(p, nullptr);
             // 500 kg/m is 5000 N over 1000 mm, which makes 5 N/mm.
             EXPECT_DOUBLE_EQ(p->getValue(), 5.0);
         }},
        {"linear load on the wall",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoLineareGroup>(d.wall.get(), d.first.get(), d.wall.get());
             l->setForceVector(osg::Vec2d(300.0, 100.0));
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.wallLoads.size(), 1u);
             auto* p = dynamic_cast<xDistribuitedLoad*>(c.wallLoads[0].get());
             ASSERT_NE(p, nullptr);
             // 100 kg/m vertical gives 100 · 10 / 1000 = 1 N/mm along the wall, and 300 horizontal
             // gives -3 across it.
             EXPECT_DOUBLE_EQ(p->force(0), 1.0);
             EXPECT_DOUBLE_EQ(p->force(1), -3.0);
         }},
        {"uniform load: kg/m² to N/mm²",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoUniformeGroup>(d.layer.get(), d.first.get(), d.layer.get());
             // Both ends get the same value, as the engine's uniform load has a single one.
             l->setInitialVector(osg::Vec2d(0.0, 2000.0));
             l->setFinalVector(osg::Vec2d(0.0, 2000.0));
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.soilLoads.size(), 1u);
             auto* p = dynamic_cast<xUniformLoad*>(c.soilLoads[0].get());
             ASSERT_NE(p, nullptr);
             // 2000 kg/m² is 20000 N over 1000000 mm², which makes 0.02 N/mm².
             EXPECT_DOUBLE_EQ(p->getValue(), 0.02);
         }},
        {"strip load",
         [](LoadsDocument& d) {
             auto* l = d.load<mCaricoNastriformeGroup>(d.layer.get(), d.first.get(), d.layer.get());
             l->setInitialVector(osg::Vec2d(0.0, 1000.0));
             l->setFinalVector(osg::Vec2d(0.0, 3000.0));
             l->setStartPosition(2.0);
             l->setExtension(4.5);
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.soilLoads.size(), 1u);
             auto* p = dynamic_cast<xNastriformLoad*>(c.soilLoads[0].get());
             ASSERT_NE(p, nullptr);
             // The two ends are converted separately, 1000 to 0.01 and 3000 to 0.03, so a
             // trapezoidal strip keeps its slope.
             EXPECT_DOUBLE_EQ(p->getStartValue(), 0.01);
             EXPECT_DOUBLE_EQ(p->getEndValue(), 0.03);
             EXPECT_DOUBLE_EQ(p->getPosition(), 2000.0);
             EXPECT_DOUBLE_EQ(p->getExtension(), 4500.0);
         }},
        {"concentrated couple of 1 kg·m: -10000 N·mm",
         [](LoadsDocument& d) {
             auto* l = d.load<mCoppiaConcentrataGroup>(d.wall.get(), d.first.get(), d.wall.get());
             l->setCoupleValue(1.0);
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.wallLoads.size(), 1u);
             auto* p = dynamic_cast<xTorqueLoad*>(c.wallLoads[0].get());
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(dynamic_cast<xDistribuitedTorque*>(p), nullptr);
             // 1 kg·m is 10 N times 1000 mm. The engine counts couples with the opposite sign,
             // hence the minus.
             EXPECT_DOUBLE_EQ(p->getValue(), -10000.0);
         }},
        {"distributed couple of 1 kg·m/m: -10 N·mm/mm",
         [](LoadsDocument& d) {
             auto* l = d.load<mCoppiaDistribuitaGroup>(d.wall.get(), d.first.get(), d.wall.get());
             l->setCoupleValue(1.0);
             return l;
         },
         [](const xLoadCond& c) {
             ASSERT_EQ(c.wallLoads.size(), 1u);
             auto* p = dynamic_cast<xDistribuitedTorque*>(c.wallLoads[0].get());
             ASSERT_NE(p, nullptr);
             // The same 10000 N·mm spread over 1000 mm of length, again with the sign turned.
             EXPECT_DOUBLE_EQ(p->getValue(), -10.0);
         }},
        {"a point load whose target is gone is left out",
         [](LoadsDocument& d) {
             // The local reference is the target's only owner, so the target is deleted as the
             // lambda returns and the load's observer becomes empty. The load itself survives
             // under the soil layer.
             osg::ref_ptr<mStratoTerrenoGroup> gone = new mStratoTerrenoGroup;
             return d.load<mCaricoPuntiformeGroup>(gone.get(), d.first.get(), d.layer.get());
         },
         [](const xLoadCond& c) {
             EXPECT_TRUE(c.soilLoads.empty());
             EXPECT_TRUE(c.wallLoads.empty());
         }},
    };
    for (const LoadCase& test : cases) {
        SCOPED_TRACE(test.name);
        mCaricoGroup* documentLoad = test.make(*this);
        // A new condition for each case, so the list sizes count one load.
        xLoadCond engineCondition;
        tolvar::mapLoad(documentLoad, engineCondition);
        test.expect(engineCondition);
        for (const auto& l : engineCondition.soilLoads) {
            EXPECT_EQ(l->getID(), documentLoad->getUniqueId());
            EXPECT_EQ(l->getName(), documentLoad->getName());
        }
        for (const auto& l : engineCondition.wallLoads)
            EXPECT_EQ(l->getID(), documentLoad->getUniqueId());
        // The parent holds the load's last reference, so this deletes it. It comes after the last
        // use of the pointer and leaves the shared document empty for the next case.
        documentLoad->getParent(0)->removeChild(documentLoad);
    }
}

// The conditions that reach the engine are those with a load inside the stratigraphy or the wall.
// Combination a leaves the second one out and b leaves out the first, which shows what an unlisted
// condition gets.
TEST_F(LoadsDocument, ConditionsWithoutLoadsAreAbsentAndEachCombinationGetsItsActions) {
    load<mCaricoUniformeGroup>(layer.get(), first.get(), layer.get());
    // Two wall loads share the second condition, so they must end up in one engine condition.
    load<mCoppiaConcentrataGroup>(wall.get(), second.get(), wall.get());
    load<mCaricoPuntiformeGroup>(wall.get(), second.get(), wall.get());
    // A load outside both the stratigraphy and the wall is not part of the calculation.
    load<mCaricoUniformeGroup>(layer.get(), empty.get(), geometrics->getObjects());

    osg::ref_ptr<tSpectrum> spectrum = new tSpectrum(0.18, 0.09);
    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    pCombinationSet set;
    set.addCondition(first.get());
    set.addCondition(empty.get());
    set.addCondition(second.get());
    pCombination a;
    a.name = "SLU 1";
    // Five pairs go in and six geotechnical entries come out, because the first pair is used
    // twice.
    a.soilFactors = {pFacTerrenoPair(1.25, 1.0), pFacTerrenoPair(1.4, 1.1), pFacTerrenoPair(1.3, 1.2),
                     pFacTerrenoPair(1.0, 1.3), pFacTerrenoPair(1.5, 1.4)};
    // The arguments are the active flag, the favourable factor and the unfavourable factor.
    a.predefinedFactors[1] = pCheckablePartialFacPair(false, 0.9, 1.3);
    a.addConditionPartialFactors(first->getUniqueId(), pCheckablePartialFacPair(true, 1.0, 1.5));
    // Factors given to a condition without loads must not produce an action.
    a.addConditionPartialFactors(empty->getUniqueId(), pCheckablePartialFacPair(true, 2.0, 2.0));
    a.setCheckOn(pCheckTypes(2), true);
    pCombination b;
    b.name = "Sisma";
    b.type = pCombinationTypes(1);
    // Combination a has no spectrum, so its seismic coefficients have to stay zero.
    b.spectrum = spectrum.get();
    b.seismicFactor = 0.5;
    b.addConditionPartialFactors(second->getUniqueId(), pCheckablePartialFacPair(true, 0.0, 1.0));
    set.setCombinations({a, b});
    scenario->set_combinations(set);
    osg::ref_ptr<pCalculationGroup> calculation = new pCalculationGroup;
    // The calculation observes the scenario, and the local reference above keeps it alive during
    // the mapping.
    calculation->set_scenario(pScenarioObserver(scenario.get()));

    xSheetpilingData data;
    std::vector<xParaError> errors;
    ASSERT_TRUE(tolvar::mapLoadsAndCombinations(*calculation, *geometrics, stratigraphy.get(), wall.get(), data,
                                                errors));
    EXPECT_TRUE(errors.empty());

    // Three conditions are in the set, but the empty one has its only load outside the two
    // searched branches.
    ASSERT_EQ(data.loadConds.size(), 2u);
    EXPECT_EQ(data.loadConds[0].getName(), "permanenti");
    EXPECT_EQ(data.loadConds[0].getID(), first->getUniqueId());
    EXPECT_EQ(data.loadConds[0].soilLoads.size(), 1u);
    EXPECT_EQ(data.loadConds[1].getName(), "variabili");
    EXPECT_EQ(data.loadConds[1].wallLoads.size(), 2u);

    ASSERT_EQ(data.loadCombs.size(), 2u);
    const xLoadComb& slu = data.loadCombs[0];
    EXPECT_EQ(slu.getCombName(), "SLU 1");
    EXPECT_EQ(slu.getcombIndex(), 0);
    EXPECT_DOUBLE_EQ(slu.seismicAction.k(0), 0.0);
    EXPECT_TRUE(slu.checkActive(pCheckTypes(2)));
    ASSERT_EQ(slu.geoFactors.size(), 6u);
    // Rows 0 and 1 both repeat the first soil pair, 1.25 and 1.0. The other four pairs follow in
    // their own order.
    const double geo[6][2] = {{1.25, 1.0}, {1.25, 1.0}, {1.4, 1.1}, {1.3, 1.2}, {1.0, 1.3}, {1.5, 1.4}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(slu.geoFactors[i].actionFactor, geo[i][0]) << i;
        EXPECT_DOUBLE_EQ(slu.geoFactors[i].resistanceFactor, geo[i][1]) << i;
    }
    EXPECT_EQ(slu.ulsFactors, a.ulsFactors);
    // Three predefined conditions, then the two conditions that have loads.
    ASSERT_EQ(slu.actions.size(), 5u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(slu.actions[c].getCondName(), getPredefined_CondName(c));
    // Index 1 was set above with the flag false, so the action is present with its factors but
    // switched off.
    EXPECT_FALSE(slu.actions[1].getIsActive());
    EXPECT_DOUBLE_EQ(slu.actions[1].getFactor(ACT_FAVOURABLE), 0.9);
    EXPECT_DOUBLE_EQ(slu.actions[1].getFactor(ACT_UNFAVOURABLE), 1.3);
    EXPECT_EQ(slu.actions[3].getCondName(), "permanenti");
    EXPECT_TRUE(slu.actions[3].getIsActive());
    EXPECT_DOUBLE_EQ(slu.actions[3].getFactor(ACT_UNFAVOURABLE), 1.5);
    // Not listed by the combination: inactive, factors 1.
    EXPECT_EQ(slu.actions[4].getCondName(), "variabili");
    EXPECT_FALSE(slu.actions[4].getIsActive());
    EXPECT_DOUBLE_EQ(slu.actions[4].getFactor(ACT_FAVOURABLE), 1.0);

    const xLoadComb& seismic = data.loadCombs[1];
    EXPECT_EQ(seismic.getcombIndex(), 1);
    EXPECT_EQ(seismic.getCombType(), pCombinationTypes(1));
    // Index 0 is the horizontal coefficient and index 1 the vertical one.
    EXPECT_DOUBLE_EQ(seismic.seismicAction.k(0), 0.18);
    EXPECT_DOUBLE_EQ(seismic.seismicAction.k(1), 0.09);
    EXPECT_DOUBLE_EQ(seismic.getSeismFact(), 0.5);
    // The spectrum's k holds the site's amplification: the slope check's topographic factor is
    // 1, so its slices take kh = St·k0·f = 0.09 once (the default 0 took none).
    EXPECT_DOUBLE_EQ(seismic.seismicAction.getSt(), 1.0);
    EXPECT_DOUBLE_EQ(slu.seismicAction.getSt(), 1.0);
    // One slice 100 wide and 1000 deep straight below the centre (O 4 m above the ground, R 5 m;
    // right of the wall, x = 0 … 100, so that it is one strip of its own):
    // its weight W has no lever arm, its seismic force 0.09·W (times the unfavourable factor of
    // the structural permanent action) drives on the 4.5 m down to its centroid.
    xBoundSoilLayer ground;
    // The ring is closed by repeating its first vertex.
    ground.polygons.push_back({{0, -1000}, {100, -1000}, {100, 0}, {0, 0}, {0, -1000}});
    ground.soil.setUnitWeight(2e-5);
    ground.soil.setCohesion(0.01);
    xSlopeStabilitySettings slopeSettings;
    // The allowed width of 1000 exceeds the ground's 100, so the ground stays one strip.
    slopeSettings.setWidthstripe(1000);
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), slopeSettings, {ground}, xBoundSoilLayer(), strips),
              DASTEL_OK);
    ASSERT_EQ(strips.size(), 1u);
    // The slip base is set by hand as a flat line at the bottom of the slice, so its length equals
    // the slice width of 100.
    strips[0][0]->clip.basePoint = {strips[0][0]->clip.barycentre(0), -1000};
    strips[0][0]->clip.baseLength = 100;
    // W comes to 2000 N, from 100 wide, 1000 deep and 1000 thick at 2e-5 N/mm³. The factor g is
    // read from the combination because the mapping chose it.
    const double W = 100 * 1000 * 1000 * 2e-5, g = seismic.actions[0].getFactor(ACT_UNFAVOURABLE);
    double Ms = 0, Md = 0;
    // The circle's centre uses this computed x and not a literal 50. A tiny difference would give
    // the weight a lever arm and spoil the exact zero expected below.
    const double xc = strips[0][0]->clip.barycentre(0); // 50, as the polygon library computes it
    ASSERT_NEAR(xc, 50.0, 1e-9);
    fellenius_new({xc, 4000}, 5000, 1000, 1e-5, {}, seismic, xWaterTable(), strips, Ms, Md);
    // The centroid is 500 below the ground and the centre 4000 above it, which gives the arm of
    // 4500. With W = 2000 the moment is -810000 times g.
    EXPECT_NEAR(Md, -0.09 * g * W * 4500, 1e-6 * W);
    fellenius_new({xc, 4000}, 5000, 1000, 1e-5, {}, slu, xWaterTable(), strips, Ms, Md);
    // Md still held the seismic moment before this call, so zero also shows that the function sets
    // its result and does not add to it.
    EXPECT_EQ(Md, 0.0);
    ASSERT_EQ(seismic.actions.size(), 5u);
    EXPECT_TRUE(seismic.actions[4].getIsActive());
    // A favourable factor of 0 must arrive as 0 and not be replaced by the default of 1.
    EXPECT_DOUBLE_EQ(seismic.actions[4].getFactor(ACT_FAVOURABLE), 0.0);
}

// Both failures return false and leave one error record. They differ in the object blamed: the
// calculation when it has no scenario, the scenario when it has no combinations.
TEST_F(LoadsDocument, AMissingScenarioOrAnEmptyOneIsAnErrorRecord) {
    osg::ref_ptr<pCalculationGroup> calculation = new pCalculationGroup;
    xSheetpilingData data;
    std::vector<xParaError> errors;
    EXPECT_FALSE(tolvar::mapLoadsAndCombinations(*calculation, *geometrics, stratigraphy.get(), wall.get(), data,
                                                 errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(), "Scenario di calcolo non assegnato o non valido");
    EXPECT_EQ(errors[0].getIdObj(), calculation->getUniqueId());
    EXPECT_EQ(errors[0].getType(), xParaError::TYPE_ERROR);

    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    scenario->set_combinations(pCombinationSet());
    calculation->set_scenario(pScenarioObserver(scenario.get()));
    // Cleared so that the count below refers to the second call alone.
    errors.clear();
    EXPECT_FALSE(tolvar::mapLoadsAndCombinations(*calculation, *geometrics, stratigraphy.get(), wall.get(), data,
                                                 errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(), "Nessuna combinazione nello scenario di calcolo");
    EXPECT_EQ(errors[0].getIdObj(), scenario->getUniqueId());
    EXPECT_TRUE(data.loadCombs.empty());
}

// Strengths go from kg/cm² to N/mm², a division by 10, and lengths from cm to mm, a multiplication
// by 10. Ratios, strains and counts pass unchanged.
TEST(CriterionMapping, ConcreteSteelBarsAndCappingBeamTakeTheirUnits) {
    osg::ref_ptr<pVeskCriterionClsCircularGroup> criterion = new pVeskCriterionClsCircularGroup;
    criterion->set_rck(350.0);
    criterion->set_fyk(4500.0);
    criterion->set_Eacc(2000000.0);
    criterion->set_alphacc(0.85);
    // Cover in cm, so 6.0 has to arrive as 60 mm.
    criterion->set_copriFerroCalcolo(6.0);
    criterion->set_stepArmVerifiche(2);
    criterion->set_stepminstaffepalo(10.0);
    criterion->set_copriFerroCalcolo_trave(4.0);
    criterion->set_stepmaxstaffe_trave(30.0);
    for (bool hardening : {false, true}) {
        SCOPED_TRACE(hardening ? "hardening" : "flat top");
        criterion->set_incrudimento(hardening);
        // The hardening ratio and ultimate strain are set in both passes, so the flat-top pass
        // shows that they are ignored when hardening is off.
        criterion->set_kincrudimento(1.2);
        criterion->set_euk(0.05);
        // New settings in each pass, so nothing from the first can satisfy a check in the second.
        osg::ref_ptr<xCircularReinfSettings> settings = new xCircularReinfSettings;
        tolvar::mapCriterionCommon(*criterion, *settings);
        const xConcreteProps& concrete = settings->materials.concrete;
        const xSteelProps& steel = settings->materials.steel;
        // 350 kg/cm² becomes 35 N/mm². The steel values below follow the same rule, 4500 to 450
        // and 2000000 to 200000.
        EXPECT_DOUBLE_EQ(concrete.getRck(), 35.0);
        EXPECT_DOUBLE_EQ(concrete.getEc2(), criterion->get_ec0());
        EXPECT_DOUBLE_EQ(concrete.getEcu(), criterion->get_ecu());
        EXPECT_DOUBLE_EQ(concrete.getAlfaCC(), 0.85);
        EXPECT_DOUBLE_EQ(concrete.getGammaC(), criterion->get_gammaCls());
        EXPECT_DOUBLE_EQ(concrete.getEta(), criterion->get_etaCls());
        EXPECT_DOUBLE_EQ(steel.Fyk(), 450.0);
        EXPECT_DOUBLE_EQ(steel.Es(), 200000.0);
        // The design strain is 0.9 of the ultimate one: 0.045 with hardening. Without it a fixed
        // 0.7 replaces the entered 0.05, which gives 0.63.
        EXPECT_DOUBLE_EQ(steel.Eud(), 0.9 * (hardening ? 0.05 : 0.7));
        EXPECT_DOUBLE_EQ(steel.K(), hardening ? 1.2 : 1.0);
        EXPECT_DOUBLE_EQ(steel.getGammaS(), criterion->get_gammaAcciaio());
        // The bar diameter passes without conversion, unlike the cover next to it.
        EXPECT_DOUBLE_EQ(settings->getBarDiam(), criterion->get_diamFerri());
        EXPECT_DOUBLE_EQ(settings->getCover(), 60.0);
        EXPECT_EQ(settings->getStep(), 2u);
        EXPECT_DOUBLE_EQ(settings->bracketSettings.getMinStep(), 100.0);
        EXPECT_EQ(settings->bracketSettings.getNArms(), criterion->get_narms());
        EXPECT_DOUBLE_EQ(settings->traveSettings.cover, 40.0);
        EXPECT_DOUBLE_EQ(settings->traveSettings.stirrups.getMaxStep(), 300.0);
        EXPECT_EQ(settings->traveSettings.barDiameter, criterion->get_diamFerri_trave());
    }
}

} // namespace

namespace {

// One row of the spring table: the wall's intervals and the result, error texts and last end point
// they should give.
struct SpringCase {
    const char* name;
    std::vector<pSpringInterval> intervals;
    bool ok;
    std::vector<std::string> messages;
    // End of the last engine interval. It is not compared when there are no intervals, so the -1
    // in that row is just a filler.
    double lastTo;
};

// Lengths are fractions of the embedded wall and must add up to 1 within a small tolerance:
// 0.9999995 passes and 0.99 does not. The last interval is stretched to 1.000001, which puts the
// wall's very end inside it.
TEST(SpringIntervals, FactorsMustNotDecreaseAndTheLengthsMustCoverTheWall) {
    // The number in the message counts from 1, so 2 names the interval at index 1, whose factor
    // 0.8 is below the 1.0 before it.
    const std::string lower = "Il fattore di riduzione della rigidezza della molla nell'intervallo: 2 e' minore del "
                              "valore dell'intervallo precedente";
    const std::string short_ = "Gli intervalli del terreno non coprono l'intera lunghezza di infissione";
    const SpringCase cases[] = {
        {"factors 1.0 then 0.8", {pSpringInterval(0, 0.5, 1.0), pSpringInterval(1, 0.5, 0.8)}, false, {lower}, 1.000001},
        {"lengths summing to 0.9999995", {pSpringInterval(2, 0.4, 0.5), pSpringInterval(1, 0.5999995, 0.5)}, true, {},
         1.000001},
        {"lengths summing to 0.99", {pSpringInterval(2, 0.99, 1.0)}, false, {short_}, 1.000001},
        {"no interval", {}, false, {short_}, -1},
    };
    for (const SpringCase& test : cases) {
        SCOPED_TRACE(test.name);
        osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
        wall->set_intervals(test.intervals);
        // Starts with a leftover element, so the size check below shows that the mapping replaces
        // the list. In the row without intervals it must end empty.
        std::vector<xSpringInterval> out{xSpringInterval()};
        std::vector<xParaError> errors;
        EXPECT_EQ(tolvar::mapSpringIntervals(wall.get(), out, errors), test.ok);
        ASSERT_EQ(errors.size(), test.messages.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].getText(), test.messages[i]);
            EXPECT_EQ(errors[i].getIdObj(), wall->getUniqueId());
            EXPECT_EQ(errors[i].getType(), xParaError::TYPE_ERROR);
        }
        // The intervals are written out even when the mapping reports an error.
        ASSERT_EQ(out.size(), test.intervals.size());
        // Each interval starts where the entered lengths before it end. In the second row the
        // starts are 0 and 0.4.
        double from = 0.0;
        for (std::size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].rule, test.intervals[k].rule);
            EXPECT_DOUBLE_EQ(out[k].from, from);
            EXPECT_DOUBLE_EQ(out[k].coefficient, test.intervals[k].factor);
            from += test.intervals[k].length;
        }
        // Calling back() on an empty vector is undefined, and the row without intervals gives one.
        if (!out.empty()) {
            EXPECT_DOUBLE_EQ(out.back().to, test.lastTo);
        }
    }
    std::vector<xSpringInterval> out;
    std::vector<xParaError> errors;
    EXPECT_FALSE(tolvar::mapSpringIntervals(nullptr, out, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(), "Paratia non definita");
    // Without a wall there is no object to blame, so the record has the id -1.
    EXPECT_EQ(errors[0].getIdObj(), -1);
}

// A plain helper and not a test fixture, so a loop can build a new wall, solver and error list for
// each value.
struct DesignWall {
    DesignWall() {
        wall = new pPileSheetPilingGroup;
        // The engine wall is put in place before the mapping, which fills the check settings of
        // this object.
        solver.data.wall = new xPile_Sheetpiling;
        // One interval over the full length with factor 1 meets the spring rules, so an error in
        // these tests comes from the section or the criterion.
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});
    }
    // The cast to a reference throws std::bad_cast if the solver's wall is of another class, so a
    // test cannot go on with a wrong object.
    xPile_Sheetpiling& engineWall() { return dynamic_cast<xPile_Sheetpiling&>(*solver.data.wall); }
    bool map() { return tolvar::mapDesignSettings(wall.get(), solver, errors); }

    osg::ref_ptr<pPileSheetPilingGroup> wall;
    xSolver solver;
    std::vector<xParaError> errors;
};

// Expected when a criterion is assigned but does not suit the section. With no criterion at all,
// just the first part of the text is expected.
const char* const unsuitableCriterion =
    "Criterio paratia non assegnato o non valido, occorre scegliere il criterio adatto per la sezione della paratia";

// A criterion of the wrong shape has to stop the mapping before it fills the engine, so the
// settings and the spring intervals both stay empty.
TEST(DesignSettings, ACircularSectionWithARectangularCriterionGivesNoSettings) {
    DesignWall d;
    osg::ref_ptr<mCircularSectionGroup> round = new mCircularSectionGroup;
    osg::ref_ptr<pVeskCriterionClsRectangularGroup> criterion = new pVeskCriterionClsRectangularGroup;
    d.wall->set_pilesection(mSectionObserver(round.get()));
    d.wall->set_criterion(pCriterionObserver(criterion.get()));
    EXPECT_FALSE(d.map());
    ASSERT_EQ(d.errors.size(), 1u);
    EXPECT_EQ(d.errors[0].getText(), unsuitableCriterion);
    EXPECT_EQ(d.errors[0].getIdObj(), d.wall->getUniqueId());
    EXPECT_FALSE(d.engineWall().checkSettings.reinfSettings.valid());
    // The wall does have a valid interval, so an empty list shows that the springs are not mapped
    // after the criterion is refused.
    EXPECT_TRUE(d.solver.data.springIntervals.empty());

    d.errors.clear();
    // An empty observer stands for no criterion, which gives the shorter message.
    d.wall->set_criterion(pCriterionObserver());
    EXPECT_FALSE(d.map());
    ASSERT_EQ(d.errors.size(), 1u);
    EXPECT_EQ(d.errors[0].getText(), "Criterio paratia non assegnato o non valido");
}

TEST(DesignSettings, RectangularPilesStandApartOnlyWhenTheSpacingExceedsTheBase) {
    // The first value equals the base exactly, the second is just above it and the third is far
    // from it. The comparison is strict, so piles that touch do not count as apart.
    for (double spacing : {0.6, 0.6000001, 1.2}) {
        SCOPED_TRACE(spacing);
        DesignWall d;
        osg::ref_ptr<mRectangularSectionGroup> rectangle = new mRectangularSectionGroup;
        rectangle->set_base(0.6);
        rectangle->set_height(0.6);
        osg::ref_ptr<pVeskCriterionClsRectangularGroup> criterion = new pVeskCriterionClsRectangularGroup;
        criterion->set_percMinValle(0.2);
        criterion->set_percMaxMonte(3.0);
        criterion->set_percCompTesa(50.0);
        criterion->set_headDispLim(2.5);
        criterion->set_jtsDispLim(1.5);
        criterion->set_xi3(1.65);
        criterion->set_eta(osg::Vec2d(0.8, 0.9));
        d.wall->set_pilesection(mSectionObserver(rectangle.get()));
        d.wall->set_criterion(pCriterionObserver(criterion.get()));
        d.wall->set_pilesdistance(spacing);
        EXPECT_TRUE(d.map());
        EXPECT_TRUE(d.errors.empty());
        xCheckSettings& check = d.engineWall().checkSettings;
        auto* settings = dynamic_cast<xRectReinfSettings*>(check.reinfSettings.get());
        ASSERT_NE(settings, nullptr);
        // Piles standing apart get corner bars and touching ones do not.
        EXPECT_EQ(settings->cornerBars, spacing > 0.6);
        // The percentages pass as entered: 0.2 stays 0.2 and is not turned into a fraction.
        EXPECT_DOUBLE_EQ(settings->percMinValle, 0.2);
        EXPECT_DOUBLE_EQ(settings->percMaxMonte, 3.0);
        EXPECT_DOUBLE_EQ(settings->percCompTesa, 50.0);
        // Displacement limits go from cm to mm, 2.5 to 25 and 1.5 to 15.
        EXPECT_DOUBLE_EQ(check.getHeadDispLim(), 25.0);
        EXPECT_DOUBLE_EQ(check.getJtsDispLim(), 15.0);
        EXPECT_DOUBLE_EQ(check.pileSettings.getCsi3(), 1.65);
        // The criterion holds a pair, (0.8, 0.9), and the engine receives the second component.
        EXPECT_DOUBLE_EQ(check.pileSettings.getEta(), 0.9);
        // On success the helper's single interval reaches the solver, in contrast to the refused
        // criterion above.
        ASSERT_EQ(d.solver.data.springIntervals.size(), 1u);
    }
}

} // namespace
