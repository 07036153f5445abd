/*
 * Builds the engine's load conditions and combinations from the calculation's scenario. The loads
 * under the stratigraphy and the wall are gathered once, then sorted by the condition they are
 * linked to; each condition that has loads becomes an engine condition, and each load is converted
 * to the engine type that fits its class and target. The combinations come last, because their
 * list of partial factors follows the conditions that were kept.
 */
#include "plugins/Tolvar/input/pLoadInput.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pEngineUnits.h"

#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pCombination.h"

#include <string>

namespace tolvar {

using namespace units;

namespace {

// A linear or point load acts on the ground when its target is a layer.
bool onTheGround(mCaricoGroup* load) {
    // Also false for a load without a target, so the caller checks that the target exists before
    // asking.
    return dynamic_cast<mStratoBaseGroup*>(load->get_target().get()) != nullptr;
}

// Creates an engine load of the requested type carrying the document load's id and name. Callers
// can keep the result in a pointer to the base type and share the code that sets value and
// position.
template <class T>
osg::ref_ptr<T> named(mCaricoGroup* load) {
    osg::ref_ptr<T> engineLoad = new T;
    engineLoad->setObjectID(load->getUniqueId(), load->getName());
    return engineLoad;
}

} // namespace

// The scenario is checked before anything is written, but the combinations only after the
// conditions have been added, so a false result can leave load conditions in the data. Conditions
// are appended, not replaced: the data should arrive without any.
bool mapLoadsAndCombinations(pCalculationGroup& calculation, iBaseModel& model, osg::Node* stratigraphy,
                             osg::Node* wall, xSheetpilingData& data, std::vector<xParaError>& errors) {
    auto* scenario = dynamic_cast<pCalcScenarioGroup*>(calculation.get_scenario().get());
    if (!scenario) {
        appendErrorText(errors, "Scenario di calcolo non assegnato o non valido", calculation.getUniqueId());
        return false;
    }
    const pCombinationSet set = scenario->get_combinations();

    std::vector<osg::ref_ptr<osg::Node>> loads;
    // Ground loads come first, then those on the wall; the order carries over into each condition.
    objectsOfClass(model, stratigraphy, "mCaricoGroup", loads);
    objectsOfClass(model, wall, "mCaricoGroup", loads);

    std::vector<const mLoadConditionGroup*> used;
    std::vector<mCaricoGroup*> ofCondition;
    for (const osg::observer_ptr<mLoadConditionGroup>& link : set.getConditions()) {
        const mLoadConditionGroup* condition = link.get();
        // Expired links and conditions without loads are skipped in both lists alike, which keeps
        // used and data.loadConds in step. Loads linked to a condition outside the set are never
        // mapped.
        if (!condition || !loadsOfCondition(loads, condition, ofCondition))
            continue;
        xLoadCond engineCondition;
        engineCondition.setObjectID(condition->getUniqueId(), condition->getName());
        for (mCaricoGroup* load : ofCondition)
            mapLoad(load, engineCondition);
        data.loadConds.push_back(engineCondition);
        used.push_back(condition);
    }

    const std::vector<pCombination>& combinations = set.getCombinations();
    if (combinations.empty()) {
        appendErrorText(errors, "Nessuna combinazione nello scenario di calcolo", scenario->getUniqueId());
        return false;
    }
    // Sized once before the loop, so the reference taken to each element stays valid while it is
    // filled.
    data.loadCombs.resize(combinations.size());
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const pCombination& combination = combinations[i];
        xLoadComb& engine = data.loadCombs[i];
        engine.setCombName(combination.name);
        engine.setcombIndex(int(i));
        engine.setCombType(combination.type);
        const mSpettroBaseGroup* spectrum = combination.spectrum.get();
        // A combination without a spectrum gets zero seismic coefficients.
        const osg::Vec2d k = spectrum ? spectrum->getK() : osg::Vec2d(0.0, 0.0);
        engine.seismicAction.k(0) = k.x();
        engine.seismicAction.k(1) = k.y();
        // The global-stability check scales the coefficients by the topographic factor St. Every
        // spectrum's k is the site's coefficient with its amplification already in it (the
        // family's and the product's spectra multiply by Ss and St, a bare spectrum stores the
        // coefficient itself), so the slices take k once: St 1 (its default 0 would leave
        // every seismic combination's slope check without seismic force).
        engine.seismicAction.setSt(1.0);
        engine.setSeismFact(combination.seismicFactor);
        engine.checks = combination.checks;
        // Friction serves both the internal and the interface friction.
        engine.geoFactors.clear();
        // The first pair is stored here and again by the loop, so everything after it moves up by
        // one: pairs f0, f1, f2 become f0, f0, f1, f2. At least one pair must exist.
        engine.geoFactors.emplace_back(combination.soilFactors[0].action, combination.soilFactors[0].resistance);
        for (const pFacTerrenoPair& pair : combination.soilFactors)
            engine.geoFactors.emplace_back(pair.action, pair.resistance);
        engine.ulsFactors = combination.ulsFactors;
        engine.actions.clear();
        // The three predefined actions always take positions 0 to 2, ahead of the document's
        // conditions, and get their names from the engine's table.
        for (int c = 0; c < 3; ++c) {
            const pCheckablePartialFacPair& pair = combination.predefinedFactors[std::size_t(c)];
            engine.actions.emplace_back();
            engine.actions.back().set(getPredefined_CondName(c), pair.active, pair.favourable, pair.unfavourable);
        }
        // Same order as data.loadConds, so action 3 + j belongs to condition j. If A and C have
        // loads and B has none, action 3 is A and action 4 is C.
        for (const mLoadConditionGroup* condition : used) {
            // Factors are looked up by unique id, so two conditions sharing a name still get their
            // own.
            const pCheckablePartialFacPair pair = combination.getConditionPartialFactors(condition->getUniqueId());
            engine.actions.emplace_back();
            engine.actions.back().set(condition->getName(), pair.active, pair.favourable, pair.unfavourable);
        }
    }
    return true;
}

// Selects the loads linked to the condition by comparing unique ids, and tells whether there were
// any. The output list is emptied first, so the caller can reuse one vector for all conditions.
bool loadsOfCondition(const std::vector<osg::ref_ptr<osg::Node>>& loads, const mLoadConditionGroup* condition,
                      std::vector<mCaricoGroup*>& out) {
    out.clear();
    // The id -1 stands for no condition on both sides of the comparison: a null condition would
    // select the loads that have no link.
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

// Dispatches on the class name, then casts to the base type that offers the values needed. A null
// load, a class outside the families tested here or a failed cast adds nothing and raises no
// error.
void mapLoad(mCaricoGroup* load, xLoadCond& loadCondition) {
    if (!load)
        return;
    const std::string className = load->getClassName();
    if (Kestrum::isClassOf(className, "mCaricoUniformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        osg::ref_ptr<xUniformLoad> uniform = named<xUniformLoad>(load);
        // Only the vertical component counts: 1000 kg/m² becomes 0.01 N/mm². A uniform load needs
        // no position or extension.
        uniform->setValue(nPerMm2FromKgfPerM2(strip->getInitialVector().y()));
        loadCondition.soilLoads.push_back(uniform);
    } else if (Kestrum::isClassOf(className, "mCaricoNastriformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        osg::ref_ptr<xNastriformLoad> engineLoad = named<xNastriformLoad>(load);
        // Start and end values are kept apart, so the pressure may vary along the strip.
        engineLoad->setStartValue(nPerMm2FromKgfPerM2(strip->getInitialVector().y()));
        engineLoad->setEndValue(nPerMm2FromKgfPerM2(strip->getFinalVector().y()));
        engineLoad->setPosition(mmFromM(strip->getStartPosition()));
        engineLoad->setExtension(mmFromM(strip->getExtension()));
        loadCondition.soilLoads.push_back(engineLoad);
    } else if (Kestrum::isClassOf(className, "mCaricoLineareGroup") ||
               Kestrum::isClassOf(className, "mCaricoPuntiformeGroup")) {
        auto* applied = dynamic_cast<mCaricoLineareBaseGroup*>(load);
        // The target decides between soil and wall, so a load without one is left out.
        if (!applied || !applied->get_target().valid())
            return;
        const bool linear = Kestrum::isClassOf(className, "mCaricoLineareGroup");
        // A linear load per length (kg/m to N/mm), a point load a force (kgf to N).
        const auto toEngine = linear ? nPerMmFromKgfPerM : nFromKgf;
        // The same figure differs by kind: 500 becomes 5 N/mm as a linear load and 5000 N as a
        // point load.
        const osg::Vec2d& force = applied->getForceVector();
        const double position = mmFromM(applied->get_pos());
        if (onTheGround(load)) {
            osg::ref_ptr<xLocalizedLoad> engineLoad;
            if (linear)
                engineLoad = named<xLinearLoad>(load);
            else
                engineLoad = named<xPuntiformLoad>(load);
            // Loads on the ground pass only their vertical component.
            engineLoad->setValue(toEngine(force.y()));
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
            // A point load of (200, -500) kgf gives force(0) = -5000 N along the wall and force(1)
            // = -2000 N across it.
            engineLoad->force(0) = toEngine(force.y());
            engineLoad->force(1) = toEngine(-force.x());
            engineLoad->setPosition(position);
            loadCondition.wallLoads.push_back(engineLoad);
        }
    } else if (Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup") ||
               Kestrum::isClassOf(className, "mCoppiaConcentrataGroup")) {
        auto* couple = dynamic_cast<mCoppiaBaseGroup*>(load);
        if (!couple)
            return;
        const bool distributed = Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup");
        osg::ref_ptr<xTorqueLoad> engineLoad;
        if (distributed)
            engineLoad = named<xDistribuitedTorque>(load);
        else
            engineLoad = named<xTorqueLoad>(load);
        // A distributed couple per length (kg·m/m to N·mm/mm), a concentrated one kg·m to N·mm;
        // couples change sign.
        const auto toEngine = distributed ? nmmPerMmFromKgfmPerM : nmmFromKgfm;
        // A couple of 300 becomes -3000000 N·mm when concentrated and -3000 N·mm/mm when
        // distributed.
        engineLoad->setValue(toEngine(-couple->getCoupleValue()));
        engineLoad->setPosition(mmFromM(couple->get_pos()));
        // Couples always go to the wall loads; their target is not consulted.
        loadCondition.wallLoads.push_back(engineLoad);
    }
}

} // namespace tolvar
