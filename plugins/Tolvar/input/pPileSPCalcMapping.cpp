/*
 * Turns document objects into the input structures of the wall solver, converting units on the
 * way. Two entry points do the work. mapLoadsAndCombinations gathers the load objects, groups them
 * by condition, passes them to mapLoad and then writes the partial factors in that same condition
 * order. mapDesignSettings chooses the reinforcement settings by section class, fills their common
 * part through mapCriterionCommon and ends with mapSpringIntervals. Problems are added to a shared
 * error list and reported as false, while whatever was written before the failure stays in the
 * input.
 */
#include "plugins/Tolvar/input/pPileSPCalcMapping.h"

#include "plugins/Tolvar/input/pEngineUnits.h"

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/model/xTolerances.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pCombination.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>

namespace tolvar {

using namespace units;

namespace {

// A linear or point load acts on the ground when its target is a layer.
bool onTheGround(mCaricoGroup* load) {
    // The cast gives null for a missing target as well, so such a load would count as acting on
    // the wall. mapLoad therefore rejects a load without a live target before it asks.
    return dynamic_cast<mStratoBaseGroup*>(load->get_target().get()) != nullptr;
}

// Gives the new engine load the id and name of the document load it stands for. The result
// converts to a ref_ptr of a base class, which lets mapLoad choose the concrete type at run time
// and share the code that sets the values.
template <class T>
osg::ref_ptr<T> named(mCaricoGroup* load) {
    osg::ref_ptr<T> engineLoad = new T;
    engineLoad->setObjectID(load->getUniqueId(), load->getName());
    return engineLoad;
}

} // namespace

void objectsOfClass(iBaseModel& model, osg::Node* root, const char* className,
                    std::vector<osg::ref_ptr<osg::Node>>& out) {
    if (!root)
        return;
    const iNodeList found = korrin::objectsOf(&model, className, root);
    // Results go after what is already in the list, so calls with different roots can fill one
    // vector. The ref_ptr entries keep the nodes alive for callers that go on to work with raw
    // pointers.
    out.insert(out.end(), found.begin(), found.end());
}

void appendErrorText(std::vector<xParaError>& errors, const char* text, std::int64_t idObj) {
    errors.emplace_back(DastelErrorType(-1), iTranslate(text), idObj, xParaError::TYPE_ERROR);
}

bool loadsOfCondition(const std::vector<osg::ref_ptr<osg::Node>>& loads, const mLoadConditionGroup* condition,
                      std::vector<mCaricoGroup*>& out) {
    // mapLoadsAndCombinations passes the same vector for condition after condition, so the loads
    // of the previous one must go first.
    out.clear();
    // Membership is decided by id, not by pointer. With loads linked to condition 7, to nothing
    // and to 7 again, asking for 7 returns the first and third, and a null condition returns the
    // second.
    const std::int64_t wanted = condition ? condition->getUniqueId() : -1;
    for (const osg::ref_ptr<osg::Node>& node : loads) {
        auto* load = dynamic_cast<mCaricoGroup*>(node.get());
        if (!load)
            continue;
        const mLoadConditionGroup* linked = load->get_loadcondition().get();
        const std::int64_t id = linked ? linked->getUniqueId() : -1;
        // Only a raw pointer is stored, so the result is usable no longer than something else,
        // here the caller's load list, holds the nodes.
        if (id == wanted)
            out.push_back(load);
    }
    return !out.empty();
}

void mapLoad(mCaricoGroup* load, xLoadCond& loadCondition) {
    if (!load)
        return;
    // The class name selects the branch and the first match wins. The cast inside a branch then
    // gives access to the values, and a load that fails it is dropped without an error record.
    const std::string className = load->getClassName();
    if (Kestrum::isClassOf(className, "mCaricoUniformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        osg::ref_ptr<xUniformLoad> uniform = named<xUniformLoad>(load);
        // A uniform load has one value and no bounds, so only the initial vector is read. For
        // example, 1000 kgf/m² is 10000 N over 1000000 mm², which gives 0.01 N/mm².
        uniform->setValue(nPerMm2FromKgfPerM2(strip->getInitialVector().y()));
        loadCondition.soilLoads.push_back(uniform);
    } else if (Kestrum::isClassOf(className, "mCaricoNastriformeGroup")) {
        auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load);
        if (!strip)
            return;
        osg::ref_ptr<xNastriformLoad> engineLoad = named<xNastriformLoad>(load);
        // The value may differ between the two ends of the strip, so both vectors are read. Only
        // their vertical components count; position and extension place the strip, in millimetres.
        engineLoad->setStartValue(nPerMm2FromKgfPerM2(strip->getInitialVector().y()));
        engineLoad->setEndValue(nPerMm2FromKgfPerM2(strip->getFinalVector().y()));
        engineLoad->setPosition(mmFromM(strip->getStartPosition()));
        engineLoad->setExtension(mmFromM(strip->getExtension()));
        loadCondition.soilLoads.push_back(engineLoad);
    } else if (Kestrum::isClassOf(className, "mCaricoLineareGroup") ||
               Kestrum::isClassOf(className, "mCaricoPuntiformeGroup")) {
        auto* applied = dynamic_cast<mCaricoLineareBaseGroup*>(load);
        if (!applied || !applied->get_target().valid())
            return;
        // The flag decides both the unit conversion and the engine type below, and the two must
        // agree: 100 kgf/m becomes 1 N/mm for a linear load, while 100 kgf becomes 1000 N for a
        // point load.
        const bool linear = Kestrum::isClassOf(className, "mCaricoLineareGroup");
        // A linear load per length (kg/m to N/mm), a point load a force (kgf to N).
        const auto toEngine = linear ? nPerMmFromKgfPerM : nFromKgf;
        const osg::Vec2d& force = applied->getForceVector();
        const double position = mmFromM(applied->get_pos());
        if (onTheGround(load)) {
            // Both ground types are held through their common base, so value and position are set
            // once. Only the vertical component is passed on; a horizontal one has no effect on
            // the ground.
            osg::ref_ptr<xLocalizedLoad> engineLoad;
            if (linear)
                engineLoad = named<xLinearLoad>(load);
            else
                engineLoad = named<xPuntiformLoad>(load);
            engineLoad->setValue(toEngine(force.y()));
            engineLoad->setPosition(position);
            loadCondition.soilLoads.push_back(engineLoad);
        } else {
            // On the wall the first component runs along it, the second across it with the
            // document's horizontal axis reversed.
            osg::ref_ptr<xConcenterdLoad> engineLoad;
            // The distributed type derives from the concentrated one, so both fit this pointer and
            // both take a force with two components.
            if (linear)
                engineLoad = named<xDistribuitedLoad>(load);
            else
                engineLoad = named<xConcenterdLoad>(load);
            // A point load of (50, 200) kgf on the wall becomes 2000 N along it and -500 N across
            // it. Dropping the minus would push the wall the opposite way.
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
        // Couples go to the wall list whatever their target is, so no target check is made here,
        // unlike for linear and point loads.
        osg::ref_ptr<xTorqueLoad> engineLoad;
        if (distributed)
            engineLoad = named<xDistribuitedTorque>(load);
        else
            engineLoad = named<xTorqueLoad>(load);
        // A distributed couple per length (kg·m/m to N·mm/mm), a concentrated one kg·m to N·mm;
        // couples change sign.
        const auto toEngine = distributed ? nmmPerMmFromKgfmPerM : nmmFromKgfm;
        // A concentrated couple of 2 kg·m becomes -20000 N·mm and a distributed one of 2 kg·m/m
        // becomes -20 N·mm/mm.
        engineLoad->setValue(toEngine(-couple->getCoupleValue()));
        engineLoad->setPosition(mmFromM(couple->get_pos()));
        loadCondition.wallLoads.push_back(engineLoad);
    }
}

bool mapLoadsAndCombinations(pCalculationGroup& calculation, iBaseModel& model, osg::Node* stratigraphy,
                             osg::Node* wall, xSheetpilingData& data, std::vector<xParaError>& errors) {
    auto* scenario = dynamic_cast<pCalcScenarioGroup*>(calculation.get_scenario().get());
    if (!scenario) {
        appendErrorText(errors, "Scenario di calcolo non assegnato o non valido", calculation.getUniqueId());
        return false;
    }
    const pCombinationSet set = scenario->get_combinations();

    // One list holds the loads of both roots, those of the stratigraphy first. It has to outlive
    // the loop below, which handles the loads through raw pointers.
    std::vector<osg::ref_ptr<osg::Node>> loads;
    objectsOfClass(model, stratigraphy, "mCaricoGroup", loads);
    objectsOfClass(model, wall, "mCaricoGroup", loads);

    // Remembers which conditions reached the engine and in what order, because the partial factors
    // of each combination are written from this list.
    std::vector<const mLoadConditionGroup*> used;
    std::vector<mCaricoGroup*> ofCondition;
    for (const osg::observer_ptr<mLoadConditionGroup>& link : set.getConditions()) {
        const mLoadConditionGroup* condition = link.get();
        // A dead link or a condition without loads is passed over and gets no partial factors
        // later either. The test counts document loads, so a condition whose loads mapLoad all
        // leaves out still enters, with empty lists.
        if (!condition || !loadsOfCondition(loads, condition, ofCondition))
            continue;
        xLoadCond engineCondition;
        engineCondition.setObjectID(condition->getUniqueId(), condition->getName());
        for (mCaricoGroup* load : ofCondition)
            mapLoad(load, engineCondition);
        // The engine condition and its entry in the used list are added together. Skipping one of
        // them would shift the factors of all later conditions.
        data.loadConds.push_back(engineCondition);
        used.push_back(condition);
    }

    const std::vector<pCombination>& combinations = set.getCombinations();
    // This check comes after the conditions have been stored, so on failure they remain in the
    // data.
    if (combinations.empty()) {
        appendErrorText(errors, "Nessuna combinazione nello scenario di calcolo", scenario->getUniqueId());
        return false;
    }
    // Sized once before the loop, so the reference taken to an element in each pass stays valid
    // while it is filled.
    data.loadCombs.resize(combinations.size());
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const pCombination& combination = combinations[i];
        xLoadComb& engine = data.loadCombs[i];
        engine.setCombName(combination.name);
        engine.setcombIndex(int(i));
        engine.setCombType(combination.type);
        const mSpettroBaseGroup* spectrum = combination.spectrum.get();
        // A combination without a spectrum gets zero seismic coefficients, so the engine never
        // sees values left over from an earlier run.
        const osg::Vec2d k = spectrum ? spectrum->getK() : osg::Vec2d(0.0, 0.0);
        engine.seismicAction.k(0) = k.x();
        engine.seismicAction.k(1) = k.y();
        engine.setSeismFact(combination.seismicFactor);
        engine.checks = combination.checks;
        // Friction serves both the internal and the interface friction.
        engine.geoFactors.clear();
        // The first soil pair is written twice, once here and once by the loop, so the engine list
        // is one longer than the document's: pairs F, A, B become F, F, A, B. At least one pair
        // must exist.
        engine.geoFactors.emplace_back(combination.soilFactors[0].action, combination.soilFactors[0].resistance);
        for (const pFacTerrenoPair& pair : combination.soilFactors)
            engine.geoFactors.emplace_back(pair.action, pair.resistance);
        engine.ulsFactors = combination.ulsFactors;
        engine.actions.clear();
        // The three predefined actions take the first places, and the scenario's conditions follow
        // from index 3. The order is fixed by position, so new actions cannot be put in between
        // without moving the rest.
        for (int c = 0; c < 3; ++c) {
            const pCheckablePartialFacPair& pair = combination.predefinedFactors[std::size_t(c)];
            engine.actions.emplace_back();
            engine.actions.back().set(getPredefined_CondName(c), pair.active, pair.favourable, pair.unfavourable);
        }
        for (const mLoadConditionGroup* condition : used) {
            // Factors are looked up by condition id, while the engine action carries the
            // condition's name.
            const pCheckablePartialFacPair pair = combination.getConditionPartialFactors(condition->getUniqueId());
            engine.actions.emplace_back();
            engine.actions.back().set(condition->getName(), pair.active, pair.favourable, pair.unfavourable);
        }
    }
    return true;
}

void mapCriterionCommon(const pVeskCriterionClsBaseGroup& criterion, xReinforcement_Settings& s) {
    // The references point into the settings object itself, so the setters below write straight
    // into it. As an example of the conversion, 300 kg/cm² becomes 30 N/mm²; strains and safety
    // factors have no unit and pass unchanged.
    xConcreteProps& concrete = s.materials.concrete;
    // Strengths and moduli in kg/cm².
    concrete.setRck(nPerMm2FromKgfPerCm2(criterion.get_rck()));
    concrete.setEc2(criterion.get_ec0());
    concrete.setEcu(criterion.get_ecu());
    concrete.setAlfaCC(criterion.get_alphacc());
    concrete.setGammaC(criterion.get_gammaCls());
    concrete.setEta(criterion.get_etaCls());
    xSteelProps& steel = s.materials.steel;
    steel.setFyk(nPerMm2FromKgfPerCm2(criterion.get_fyk()));
    steel.setEs(nPerMm2FromKgfPerCm2(criterion.get_Eacc()));
    // Without the hardening branch the diagram is flat on top and no section reaches 0.7.
    const bool hardening = criterion.get_incrudimento();
    steel.setEuk(hardening ? criterion.get_euk() : 0.7);
    steel.setK(hardening ? criterion.get_kincrudimento() : 1.0);
    steel.setGammaS(criterion.get_gammaAcciaio());
    // Bar diameters are passed on as the criterion stores them, here and for the stirrups and the
    // beam, whereas covers and stirrup steps are converted.
    s.setBarDiam(criterion.get_diamFerri());
    // Cover and stirrup steps in centimetres.
    s.setCover(mmFromCm(criterion.get_copriFerroCalcolo()));
    // A negative step is raised to 0 first, because converting -1 to unsigned would give a huge
    // step instead.
    s.setStep(unsigned(std::max(0, criterion.get_stepArmVerifiche())));

    xBracketSettings& stirrups = s.bracketSettings;
    stirrups.bar.diameter = criterion.get_diamstaffepalo();
    stirrups.setMinStep(mmFromCm(criterion.get_stepminstaffepalo()));
    stirrups.setMaxStep(mmFromCm(criterion.get_stepmaxstaffepalo()));
    stirrups.setStepIncr(mmFromCm(criterion.get_stepinstaffever()));
    stirrups.setNArms(criterion.get_narms());

    // The beam has its own cover, bars and stirrups, read from separate criterion fields, so
    // changing the pile values does not affect it.
    xReinforcement_SettingsTrave& beam = s.traveSettings;
    beam.cover = mmFromCm(criterion.get_copriFerroCalcolo_trave());
    beam.barsStep = criterion.get_stepArmVerifiche_trave();
    beam.barDiameter = criterion.get_diamFerri_trave();
    beam.minPercent = criterion.get_percMinArmCls_trave();
    beam.maxPercent = criterion.get_percMaxArmCls_trave();
    beam.stirrups.bar.diameter = criterion.get_diamstaffe_trave();
    beam.stirrups.setMinStep(mmFromCm(criterion.get_stepminstaffe_trave()));
    beam.stirrups.setMaxStep(mmFromCm(criterion.get_stepmaxstaffe_trave()));
    beam.stirrups.setStepIncr(mmFromCm(criterion.get_stepinstaffever_trave()));
    beam.stirrups.setNArms(criterion.get_narms_trave());
}

bool mapSpringIntervals(pPileSheetPilingGroup* wall, std::vector<xSpringInterval>& out, std::vector<xParaError>& errors) {
    if (!wall) {
        appendErrorText(errors, "Paratia non definita", -1);
        return false;
    }
    bool ok = true;
    // Old intervals are removed only once the wall is known to exist; with a null wall the output
    // keeps its former content.
    out.clear();
    const pSpringIntervalDataArray intervals = wall->get_intervals();
    // Running end of the intervals as a fraction of the wall's length. Lengths 0.4 and 0.6 give 0
    // to 0.4 and 0.4 to 1.0, each interval starting exactly where the one before it ended.
    double s = 0.0;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        const pSpringInterval& interval = intervals[k];
        out.emplace_back(s, s + interval.length, xSpringInterval::QlimSpring(interval.rule), interval.factor);
        s = out.back().to;
        // Equal factors are accepted, and only a drop is an error: 0.5 followed by 0.3 is reported
        // for interval 2, counted from 1. The loop goes on, so one call reports every drop.
        if (k >= 1 && intervals[k - 1].factor > interval.factor) {
            // The record is built by hand because the interval number stands inside the sentence;
            // the text on either side of it is translated separately.
            errors.emplace_back(DastelErrorType(-1),
                                std::string(iTranslate("Il fattore di riduzione della rigidezza della molla "
                                                       "nell'intervallo: ")) +
                                    std::to_string(k + 1) +
                                    iTranslate(" e' minore del valore dell'intervallo precedente"),
                                wall->getUniqueId(), xParaError::TYPE_ERROR);
            ok = false;
        }
    }
    const double t = getTolerances()->zero;
    // The tolerance lets a sum such as 0.9999999999 pass when rounding alone keeps it below 1,
    // provided the gap is within it. An empty list leaves the sum at 0 and fails here.
    if (s < 1.0 - t) {
        appendErrorText(errors, "Gli intervalli del terreno non coprono l'intera lunghezza di infissione",
                        wall->getUniqueId());
        ok = false;
    }
    // A depth at the very toe still finds an interval.
    if (!out.empty())
        out.back().to = 1.0 + t;
    return ok;
}

bool mapDesignSettings(pPileSheetPilingGroup* wall, xSolver& solver, std::vector<xParaError>& errors) {
    // The cast fails both for an unset engine wall and for one of another type. Either case
    // returns false without an error record.
    auto* engineWall = dynamic_cast<xPile_Sheetpiling*>(solver.data.wall.get());
    if (!wall || !engineWall)
        return false;
    auto* criterion = dynamic_cast<pVeskCriterionClsBaseGroup*>(wall->get_criterion().get());
    if (!criterion) {
        appendErrorText(errors, "Criterio paratia non assegnato o non valido", wall->getUniqueId());
        return false;
    }
    mSectionGroup* section = wall->get_pilesection().get();
    if (!section) {
        appendErrorText(errors, "Sezione paratia non assegnata o non valida", wall->getUniqueId());
        return false;
    }
    const char* unsuitable = "Criterio paratia non assegnato o non valido, occorre scegliere il criterio adatto "
                             "per la sezione della paratia";
    const std::string sectionClass = section->getClassName();
    // Also used further down to choose the diameter method, so section class and criterion class
    // have to be matched before that point.
    const bool circular = Kestrum::isClassOf(sectionClass, "mCircularSectionGroup");
    osg::ref_ptr<xReinforcement_Settings> settings;
    if (circular) {
        if (auto* c = dynamic_cast<pVeskCriterionClsCircularGroup*>(criterion)) {
            osg::ref_ptr<xCircularReinfSettings> s = new xCircularReinfSettings;
            mapCriterionCommon(*c, *s);
            s->setMinRatio(c->get_percMinArmCls());
            s->setMaxRatio(c->get_percMaxArmCls());
            settings = s;
        } else {
            appendErrorText(errors, unsuitable, wall->getUniqueId());
        }
    } else if (Kestrum::isClassOf(sectionClass, "mRectangularSectionGroup")) {
        auto* r = dynamic_cast<pVeskCriterionClsRectangularGroup*>(criterion);
        double base = 0.0;
        auto* rectangle = dynamic_cast<mRectangularSectionGroup*>(section);
        if (rectangle)
            base = rectangle->get_base();
        // Both casts must succeed, since the settings need the criterion's ratios and the
        // section's base. A circular criterion on a rectangular section ends in the error branch.
        if (r && rectangle) {
            osg::ref_ptr<xRectReinfSettings> s = new xRectReinfSettings;
            mapCriterionCommon(*r, *s);
            s->percMinValle = r->get_percMinValle();
            s->percMaxValle = r->get_percMaxValle();
            s->percMinMonte = r->get_percMinMonte();
            s->percMaxMonte = r->get_percMaxMonte();
            s->percCompTesa = r->get_percCompTesa();
            // Piles standing apart each need their corner bars.
            s->cornerBars = wall->get_pilesdistance() > base;
            settings = s;
        } else {
            appendErrorText(errors, unsuitable, wall->getUniqueId());
        }
    }
    xCheckSettings& check = engineWall->checkSettings;
    // Assigned before the null test, so a failed mapping clears the settings of an earlier run
    // instead of leaving them in place.
    check.reinfSettings = settings;
    if (!settings)
        return false;

    xBearCapacityPileSettings bearing;
    // The static_cast holds because settings exist at this point: for a section that is not
    // circular, that happens only after the cast to the rectangular criterion succeeded. Moving
    // this above the null test would break that.
    bearing.setDiamMethod(circular ? bearSecPile::DIAM_EQUAL_AREA
                                   : bearSecPile::evalDiamMethod(
                                         static_cast<pVeskCriterionClsRectangularGroup*>(criterion)
                                             ->get_diamMethod()
                                             .current));
    const int technology = criterion->get_tecnologia().current;
    // Any index other than 0 or 2 selects TECH_PILES_1, so an unexpected value such as 5 still
    // gives a defined technology.
    bearing.setTechnologyType(technology == 0 ? TECH_PILES_0 : technology == 2 ? TECH_PILES_2 : TECH_PILES_1);
    bearing.setApplyKishida(criterion->get_applykishida());
    bearing.setEta(criterion->get_eta().y());
    bearing.setCsi3(criterion->get_xi3());
    bearing.setCsi4(criterion->get_xi4());
    bearing.setValueType(criterion->get_valoriterreno().current);
    check.pileSettings = bearing;
    // Displacement limits in centimetres.
    check.setHeadDispLim(mmFromCm(criterion->get_headDispLim()));
    check.setJtsDispLim(mmFromCm(criterion->get_jtsDispLim()));
    // Runs last and decides the result, so a fault in the intervals returns false with all other
    // settings already stored.
    return mapSpringIntervals(wall, solver.data.springIntervals, errors);
}

} // namespace tolvar
