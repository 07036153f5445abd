/*
 * Translates the document's loads, load combinations and reinforcement criterion into the engine's
 * input, converting kilograms, metres and centimetres to newtons and millimetres. Loads are
 * gathered from the stratigraphy and the wall, grouped by load condition and converted one by one;
 * the combinations follow, because their partial factors are laid out in the order of the
 * conditions just mapped. The criterion mapping is independent of both and fills only the
 * reinforcement settings.
 */
#include "plugins/Tolvar/pPileSPCalcMapping.h"

#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "framework/scene/document/iBaseModel.h"
#include "platform/ferrow/mCaricoGroup.h"
#include "platform/ferrow/mCaricoLineareBaseGroup.h"
#include "platform/ferrow/mCaricoNastriformeBaseGroup.h"
#include "platform/ferrow/mCoppiaBaseGroup.h"
#include "platform/ferrow/mLoadConditionGroup.h"
#include "platform/ferrow/mSpettroBaseGroup.h"
#include "platform/ferrow/mStratoBaseGroup.h"
#include "product/core/pCalcScenarioGroup.h"
#include "product/core/pCalculationGroup.h"
#include "product/core/pCombination.h"
#include "product/core/pVeskCriterionClsBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>

namespace tolvar {

namespace {

// Document objects of the class and its registered subclasses under root, in child order.
void objectsOfClass(iBaseModel& model, osg::Node* root, const char* className,
                    std::vector<osg::ref_ptr<osg::Node>>& out) {
    if (!root)
        return;
    iClassNameSet classes;
    if (!Kestrum::getChildrenClassesList(className, classes, true))
        return;
    model.getObjectsList(root, out, &classes);
}

// A linear or point load acts on the ground when its target is a layer.
bool onTheGround(mCaricoGroup* load) {
    return dynamic_cast<mStratoBaseGroup*>(load->get_target().get()) != nullptr;
}

// Each engine load built in this file comes from here, so it carries the unique id and name of its
// document load. The returned reference keeps it alive until a load list holds it.
template <class T>
osg::ref_ptr<T> named(mCaricoGroup* load) {
    osg::ref_ptr<T> engineLoad = new T;
    engineLoad->setObjectID(load->getUniqueId(), load->getName());
    return engineLoad;
}

} // namespace

// The text is translated here, so callers pass the untranslated source string.
void appendErrorText(std::vector<xParaError>& errors, const char* text, std::int64_t idObj) {
    errors.emplace_back(DastelErrorType(-1), iTranslate(text), idObj, xParaError::TYPE_ERROR);
}

// Conditions are matched by unique id, with -1 standing for none on both sides: a null condition
// therefore selects the loads that are linked to no condition. The output is emptied first, so one
// vector can serve several calls, and its raw pointers are good only while the node list keeps the
// loads alive.
bool loadsOfCondition(const std::vector<osg::ref_ptr<osg::Node>>& loads, const mLoadConditionGroup* condition,
                      std::vector<mCaricoGroup*>& out) {
    out.clear();
    const std::int64_t wanted = condition ? condition->getUniqueId() : -1;
    for (const osg::ref_ptr<osg::Node>& node : loads) {
        auto* load = dynamic_cast<mCaricoGroup*>(node.get());
        if (!load)
            continue;
        const mLoadConditionGroup* linked = load->get_loadcondition().get();
        const std::int64_t id = linked ? linked->getUniqueId() : -1;
        if (id == wanted)
            out.push_back(load);
    }
    return !out.empty();
}

// The registered class name picks the branch, then a cast reaches the base class that has the
// values. A load that matches no branch, or whose cast fails, adds nothing and reports no error.
// Loads on the ground and loads on the wall go to separate lists of the condition.
void mapLoad(mCaricoGroup* load, xLoadCond& loadCondition) {
    if (!load)
        return;
    const std::string className = load->getClassName();
    if (Kestrum::isClassOf(className, "mCaricoUniformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        // Only the y component of the first vector counts, with its sign kept: -2000 kg/m² becomes
        // -0.02 N/mm².
        osg::ref_ptr<xUniformLoad> uniform = named<xUniformLoad>(load);
        // kg/m² to N/mm²: 10 N / 1e6 mm².
        uniform->setValue(strip->getInitialVector().y() * 1e-5);
        loadCondition.soilLoads.push_back(uniform);
    } else if (Kestrum::isClassOf(className, "mCaricoNastriformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        // The two ends are converted separately, so the load may vary along its extension.
        // Position and extension go from metres to millimetres: 1.5 becomes 1500.
        osg::ref_ptr<xNastriformLoad> engineLoad = named<xNastriformLoad>(load);
        engineLoad->setStartValue(strip->getInitialVector().y() * 1e-5);
        engineLoad->setEndValue(strip->getFinalVector().y() * 1e-5);
        engineLoad->setPosition(strip->getStartPosition() * 1000.0);
        engineLoad->setExtension(strip->getExtension() * 1000.0);
        loadCondition.soilLoads.push_back(engineLoad);
    } else if (Kestrum::isClassOf(className, "mCaricoLineareGroup") ||
               Kestrum::isClassOf(className, "mCaricoPuntiformeGroup")) {
        auto* applied = dynamic_cast<mCaricoLineareBaseGroup*>(load);
        // The target decides between ground and wall. Without this test a load with no live target
        // would fall into the wall branch below.
        if (!applied || !applied->get_target().valid())
            return;
        const bool linear = Kestrum::isClassOf(className, "mCaricoLineareGroup");
        // kg/m to N/mm (x 0.01), kgf to N (x 10).
        const double factor = linear ? 0.01 : 10.0;
        const osg::Vec2d& force = applied->getForceVector();
        const double position = applied->get_pos() * 1000.0;
        if (onTheGround(load)) {
            osg::ref_ptr<xLocalizedLoad> engineLoad;
            if (linear)
                engineLoad = named<xLinearLoad>(load);
            else
                engineLoad = named<xPuntiformLoad>(load);
            // Ground loads pass on the y component alone: -500 kg/m on a line gives -5 N/mm, -500
            // kgf at a point gives -5000 N.
            engineLoad->setValue(force.y() * factor);
            engineLoad->setPosition(position);
            loadCondition.soilLoads.push_back(engineLoad);
        } else {
            // On the wall the first component runs along it, the second across it with the
            // document's horizontal axis reversed.
            osg::ref_ptr<xConcenterdLoad> engineLoad;
            if (linear)
                engineLoad = named<xDistribuitedLoad>(load);
            else
                engineLoad = named<xConcenterdLoad>(load);
            // For a point load with force (300, -500) the factor 10 gives -5000 along the wall and
            // -3000 across it.
            engineLoad->force(0) = force.y() * factor;
            engineLoad->force(1) = -force.x() * factor;
            engineLoad->setPosition(position);
            loadCondition.wallLoads.push_back(engineLoad);
        }
    } else if (Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup") ||
               Kestrum::isClassOf(className, "mCoppiaConcentrataGroup")) {
        auto* couple = dynamic_cast<mCoppiaBaseGroup*>(load);
        if (!couple)
            return;
        // Selects both the engine class and the factor: a couple of 2 becomes -20 when distributed
        // and -20000 when concentrated.
        const bool distributed = Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup");
        osg::ref_ptr<xTorqueLoad> engineLoad;
        if (distributed)
            engineLoad = named<xDistribuitedTorque>(load);
        else
            engineLoad = named<xTorqueLoad>(load);
        // kg·m/m to N·mm/mm (x 10), kg·m to N·mm (x 10000); couples change sign.
        engineLoad->setValue(couple->getCoupleValue() * (distributed ? -10.0 : -10000.0));
        engineLoad->setPosition(couple->get_pos() * 1000.0);
        loadCondition.wallLoads.push_back(engineLoad);
    }
}

// Expects a data object whose load conditions are still empty, since they are appended, whereas
// the combinations are resized and overwritten. On false an error has been added; if the
// combinations were what was missing, the conditions are already filled in, so the data must not
// be taken as untouched.
bool mapLoadsAndCombinations(pCalculationGroup& calculation, iBaseModel& model, osg::Node* stratigraphy,
                             osg::Node* wall, xSheetpilingData& data, std::vector<xParaError>& errors) {
    // The cast gives null both for an empty link and for an object of another class, so the two
    // share one error.
    auto* scenario = dynamic_cast<pCalcScenarioGroup*>(calculation.get_scenario().get());
    if (!scenario) {
        appendErrorText(errors, "Scenario di calcolo non assegnato o non valido", calculation.getUniqueId());
        return false;
    }
    const pCombinationSet set = scenario->get_combinations();

    std::vector<osg::ref_ptr<osg::Node>> loads;
    objectsOfClass(model, stratigraphy, "mCaricoGroup", loads);
    objectsOfClass(model, wall, "mCaricoGroup", loads);

    std::vector<const mLoadConditionGroup*> used;
    std::vector<mCaricoGroup*> ofCondition;
    for (const osg::observer_ptr<mLoadConditionGroup>& link : set.getConditions()) {
        const mLoadConditionGroup* condition = link.get();
        // A condition that is gone or has no loads gets no engine condition and, further down, no
        // action factors. Loads linked to no condition, or to one outside the scenario's set,
        // never reach the engine.
        if (!condition || !loadsOfCondition(loads, condition, ofCondition))
            continue;
        xLoadCond engineCondition;
        engineCondition.setObjectID(condition->getUniqueId(), condition->getName());
        for (mCaricoGroup* load : ofCondition)
            mapLoad(load, engineCondition);
        data.loadConds.push_back(engineCondition);
        // Recorded together with the engine condition, even if none of its loads could be mapped,
        // so that both lists keep the same length and order.
        used.push_back(condition);
    }

    const std::vector<pCombination>& combinations = set.getCombinations();
    if (combinations.empty()) {
        appendErrorText(errors, "Nessuna combinazione nello scenario di calcolo", scenario->getUniqueId());
        return false;
    }
    data.loadCombs.resize(combinations.size());
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const pCombination& combination = combinations[i];
        xLoadComb& engine = data.loadCombs[i];
        engine.setCombName(combination.name);
        engine.setcombIndex(int(i));
        engine.setCombType(combination.type);
        // A combination without a spectrum gets zero seismic coefficients.
        const mSpettroBaseGroup* spectrum = combination.spectrum.get();
        const osg::Vec2d k = spectrum ? spectrum->getK() : osg::Vec2d(0.0, 0.0);
        engine.seismicAction.k(0) = k.x();
        engine.seismicAction.k(1) = k.y();
        engine.setSeismFact(combination.seismicFactor);
        engine.checks = combination.checks;
        // Friction serves both the internal and the interface friction.
        engine.geoFactors.clear();
        // The first pair is written once here and again by the loop, so pairs a, b, c become a, a,
        // b, c. The combination must hold at least one soil pair for this access.
        engine.geoFactors.emplace_back(combination.soilFactors[0].action, combination.soilFactors[0].resistance);
        for (const pFacTerrenoPair& pair : combination.soilFactors)
            engine.geoFactors.emplace_back(pair.action, pair.resistance);
        engine.ulsFactors = combination.ulsFactors;
        engine.actions.clear();
        // The three predefined actions come first and the document's conditions follow. With two
        // used conditions there are five entries, and entries 3 and 4 belong to load conditions 0
        // and 1; changing either loop's order breaks that match.
        for (int c = 0; c < 3; ++c) {
            const pCheckablePartialFacPair& pair = combination.predefinedFactors[std::size_t(c)];
            engine.actions.emplace_back();
            engine.actions.back().set(getPredefined_CondName(c), pair.active, pair.favourable, pair.unfavourable);
        }
        for (const mLoadConditionGroup* condition : used) {
            // Factors are looked up by unique id, so conditions with equal names stay distinct
            // here; the name only labels the engine's entry.
            const pCheckablePartialFacPair pair = combination.getConditionPartialFactors(condition->getUniqueId());
            engine.actions.emplace_back();
            engine.actions.back().set(condition->getName(), pair.active, pair.favourable, pair.unfavourable);
        }
    }
    return true;
}

// Stresses are scaled by 0.1 and centimetre lengths by 10, while diameters, coefficients and
// percentages pass unchanged. A rck of 300 kg/cm² becomes 30 N/mm².
void mapCriterionCommon(const pVeskCriterionClsBaseGroup& criterion, xReinforcement_Settings& s) {
    xConcreteProps& concrete = s.materials.concrete;
    // kg/cm² to N/mm² (x 0.1).
    concrete.setRck(criterion.get_rck() * 0.1);
    concrete.setEc2(criterion.get_ec0());
    concrete.setEcu(criterion.get_ecu());
    concrete.setAlfaCC(criterion.get_alphacc());
    concrete.setGammaC(criterion.get_gammaCls());
    concrete.setEta(criterion.get_etaCls());
    xSteelProps& steel = s.materials.steel;
    steel.setFyk(criterion.get_fyk() * 0.1);
    steel.setEs(criterion.get_Eacc() * 0.1);
    // Without the hardening branch the diagram is flat on top and no section reaches 0.7.
    const bool hardening = criterion.get_incrudimento();
    // With hardening off, the criterion's own euk and kincrudimento are not read, whatever they
    // hold; the ratio of 1.0 is what makes the top flat.
    steel.setEuk(hardening ? criterion.get_euk() : 0.7);
    steel.setK(hardening ? criterion.get_kincrudimento() : 1.0);
    steel.setGammaS(criterion.get_gammaAcciaio());
    s.setBarDiam(criterion.get_diamFerri());
    // Centimetres to millimetres (x 10).
    s.setCover(criterion.get_copriFerroCalcolo() * 10.0);
    // Clamped before the conversion, because a negative number would wrap to a huge unsigned one:
    // -1 would become 4294967295 with 32 bits instead of 0.
    s.setStep(unsigned(std::max(0, criterion.get_stepArmVerifiche())));

    xBracketSettings& stirrups = s.bracketSettings;
    stirrups.bar.diameter = criterion.get_diamstaffepalo();
    // The three stirrup steps are lengths in centimetres, so 15 becomes 150; the number of arms is
    // a plain count.
    stirrups.setMinStep(criterion.get_stepminstaffepalo() * 10.0);
    stirrups.setMaxStep(criterion.get_stepmaxstaffepalo() * 10.0);
    stirrups.setStepIncr(criterion.get_stepinstaffever() * 10.0);
    stirrups.setNArms(criterion.get_narms());

    // The beam has its own cover, bars, percentages and stirrups, read from the criterion's
    // separate beam values. Concrete and steel are not set again for it: the materials filled in
    // above are the only ones written here.
    xReinforcement_SettingsTrave& beam = s.traveSettings;
    beam.cover = criterion.get_copriFerroCalcolo_trave() * 10.0;
    beam.barsStep = criterion.get_stepArmVerifiche_trave();
    beam.barDiameter = criterion.get_diamFerri_trave();
    beam.minPercent = criterion.get_percMinArmCls_trave();
    beam.maxPercent = criterion.get_percMaxArmCls_trave();
    beam.stirrups.bar.diameter = criterion.get_diamstaffe_trave();
    beam.stirrups.setMinStep(criterion.get_stepminstaffe_trave() * 10.0);
    beam.stirrups.setMaxStep(criterion.get_stepmaxstaffe_trave() * 10.0);
    beam.stirrups.setStepIncr(criterion.get_stepinstaffever_trave() * 10.0);
    beam.stirrups.setNArms(criterion.get_narms_trave());
}

} // namespace tolvar
