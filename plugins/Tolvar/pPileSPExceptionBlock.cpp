/*
 * Validates a sheet pile wall model before calculation and records what it finds as error or
 * warning items with translated Italian texts. handleExceptions is the entry: it needs the
 * geometrics layer and a wall, then runs one check after another on the wall, the soils, the
 * anchors and the selected calculation. The explicit checks push items with an id built from the
 * property name, and a last pass compares the registry's declared value domains with the same
 * objects. That pass looks through the items already held by the block so as not to repeat a
 * finding, which is why it has to come last.
 */
#include "plugins/Tolvar/pPileSPExceptionBlock.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xTolerances.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUnitConverter.h"
#include "platform/kestrum/KestrumDomain.h"
#include "platform/kestrum/iClass.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <cmath>
#include <locale>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The findings with fixed texts, one row each (the texts are translated when an item is made).
enum Finding {
    // The value of each enumerator is the index of its row in findings, so NoPile (0) reads the
    // first row and NoMaterial (2) the third. Adding, removing or moving an entry needs the same
    // change at the same place in the table, since nothing checks that the two agree.
    NoPile,
    NoCalculus,
    NoMaterial,
    NoIsoMaterial,
    NoCriterion,
    WrongCriterionCircular,
    WrongCriterionRectangular,
    SectionNotAssigned,
    SectionWrongKind,
    WrongRectangularSection,
    WrongCircularSection,
    NoDrawingParameters,
    BadAnchorData,
    CentreGridNotAssigned,
    WrongCentreGrid,
    NoScenario,
    NoCombinations,
    NoSeismicCombination,
    NoServiceCombination,
};

// The id need not be unique: both criterion mismatches share one id, as do both centre grid
// findings, and only type and texts tell them apart. Code that looks items up by id alone can't
// distinguish such rows.
struct FindingRow {
    const char* id;
    iExceptionItem::ItemType type;
    const char* message;
    const char* description;
};

constexpr iExceptionItem::ItemType error = iExceptionItem::Error;
constexpr iExceptionItem::ItemType warning = iExceptionItem::Warning;

// Rows stand in the order of the Finding enumerators. The texts are kept as plain literals and
// pass through iTranslate in push, so a change of language affects items made afterwards without
// touching the table.
const FindingRow findings[] = {
    {"Vesk::nopile", error, "Paratia non definita",
     "Paratia non definita. Per risolvere il problema inserire una paratia"},
    {"Vesk::nocalculus", error, "Calcolo non definito",
     "Calcolo non definito. Per risolvere il problema selezionare un solo calcolo"},
    {"Vesk::pSheetNoMaterial", error, "Materiale non assegnato",
     "Alla paratia non e' stato assegnato alcun materiale. Per risolvere il problema selezionare un materiale "
     "valido"},
    {"Vesk::pSheetNoIsoMaterial", error, "Materiale non valido",
     "Alla paratia e' stato assegnato materiale non valido. Per risolvere il problema selezionare il materiale "
     "deve essere di tipo isotropo"},
    {"Vesk::NopVeskCriterionClsBaseGroup", error, "Criterio non assegnato",
     "Alla paratia non e' stato assegnato un criterio valido. Per risolvere il problema selezionare un criterio "
     "valido"},
    {"Vesk::WrongVeskCriterion", error, "Criterio non assegnato",
     "Alla paratia non e' stato assegnato un criterio valido per la sezione circolare. Per risolvere il problema "
     "selezionare un criterio per sezione circolare"},
    {"Vesk::WrongVeskCriterion", error, "Criterio non assegnato",
     "Alla paratia non e' stato assegnato un criterio valido per la sezione rettangolare. Per risolvere il "
     "problema selezionare un criterio per sezione rettangolare"},
    {"Vesk::noVesksection", error, "Sezione non assegnata",
     "Alla paratia non e' stata assegnata una sezione valida. Per risolvere il problema selezionare una sezione "
     "valida"},
    {"Vesk::noVesksection", error, "Sezione non corretta",
     "Alla paratia non e' stata assegnata una sezione di tipologia errata. Per risolvere il problema selezionare "
     "una sezione di tipo circolare o rettangolare"},
    {"Vesk::wrongVesksection", error, "Sezione rettangolare non corretta",
     "La sezione rettangolare sembra avere dimensioni errate"},
    {"Vesk::wrongVesksection", error, "Sezione circolare non corretta",
     "La sezione circolare sembra avere dimensioni errate"},
    {"Vesk::nopardis", error, "Parametri di disegno non assegnati",
     "Parametri di disegno non assegnati. Assegnare un set di parametri di disegno adatta alla paratia corrente"},
    {"Vesk::badanchordata", warning, "Parametri adesione errati",
     "Sembra che i parametri di resistenza (adesione e attrito) definiti nei dati dell'ancoraggio non abbiano "
     "valori corretti"},
    {"Vesk::nocentergrid", warning, "Griglia dei centri non assegnata",
     "La griglia dei centri per la verifica a stabilita' globale non assegnata"},
    {"Vesk::nocentergrid", error, "Griglia dei centri errata",
     "La griglia dei centri non puo' avere la quota minima dei centri inferiore alla quota massima della "
     "paratia. Assegnare un centro superiore alla massima quota della paratia e del profilo"},
    {"Vesk::noscenario", error, "Scenario non assegnato",
     "Scenario di calcolo non assegnato o non valido. Assegnare uno scenario di calcolo valido"},
    {"Vesk::nocombs", error, "Scenario errato", "Scenario di calcolo errato: nessuna combinazione presente"},
    {"Vesk::nocombsisma", warning, "Nessuna combinazione sismica",
     "Nessuna combinazione sismica. Normalmente deve essere previsto il calcolo sismico"},
    {"Vesk::nocombsisma", warning, "Nessuna combinazione in esercizio",
     "Nessuna combinazione di esercizio. Normalmente devono essere previste combinazioni per lo stato limite di "
     "esercizio"},
};

// The items of this file are built and pushed here; anchor collection errors take another way,
// through tolvar::pushSolverErrors. The object may be null when there is nothing to point at, as
// with NoPile and NoCalculus.
void push(iExceptionBlock* block, const std::string& id, iExceptionItem::ItemType type, iNodeGroup* object,
          const std::string& message, const std::string& description) {
    iExceptionItem item(id, type, object, message, description, nullptr);
    block->pushItem(item);
}

// Looks up the row by the enumerator's value without a bounds check, so it relies on the table
// having a row for every Finding.
void push(iExceptionBlock* block, Finding finding, iNodeGroup* object) {
    const FindingRow& row = findings[finding];
    push(block, row.id, row.type, object, iTranslate(row.message), iTranslate(row.description));
}

// Gives null both when the manager has no such layer and when the layer is of another type,
// because dynamic_cast passes a null pointer through. The layer is fetched anew on each call
// rather than stored in the block.
iGeometricsLayer* geometricsLayer() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// Numbers as the standard stream writes them (six significant digits), whatever the locale.
template <class T> std::string text(T value) {
    // The classic locale keeps a decimal point and no thousands grouping, so 1234.5 stays "1234.5"
    // even where the user's locale would write a comma. Rounding can hide a small difference:
    // 0.9999999 comes out as "1".
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// "Il valore di '<alias>'=<value>"
template <class T> std::string valueText(iNodeGroup* object, const std::string& property, T value) {
    return std::string(iTranslate("Il valore di '")) + tolvar::propertyAlias(object, property) + iTranslate("'=") +
           text(value);
}

template <class T>
void minimumCheck(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                  const std::string& property, T value, T minimum, bool inclusive) {
    // Inclusive accepts the minimum itself, exclusive rejects it: with a minimum of 0, the value 0
    // passes the first and is reported by the second. A NaN fails either comparison and is
    // therefore reported too.
    if (inclusive ? value >= minimum : value > minimum)
        return;
    const std::string description =
        valueText(object, property, value) +
        iTranslate(inclusive ? ", e' minore del valore minimo " : ", e' minore o uguale del valore minimo ") +
        text(minimum);
    // The id joins "Vesk::" and the property name. checkValueDomains builds its ids the same way,
    // and the test for repeated findings works only while both forms match.
    push(block, "Vesk::" + property, type, object, iTranslate("Valore fuori range"), description);
}

// A numeric registry value of `object` in the unit the property grid shows it in; false for a
// property that is not a double or an int.
bool shownNumber(Kestrum* object, const iProperty* property, double& value) {
    try {
        if (property->getValueType() == typeid(double)) {
            value = property->getValue<double>(object);
            // Conversion happens in place and only when the property names a converter class;
            // otherwise the stored number is already the one to show. The domain bounds are
            // compared with this converted value, so they are meant in the shown unit.
            if (!property->getConverterClass().empty())
                iUnitConverterManager::convertFrom(property->getConverterClass().c_str(), &value);
            return true;
        }
        if (property->getValueType() == typeid(std::int32_t)) {
            value = property->getValue<std::int32_t>(object);
            return true;
        }
    } catch (const TypeMismatchError&) {
    }
    return false;
}

// Whether the block holds an item with this id on this object, of this weight or a heavier one.
bool reported(const iExceptionBlock* block, const std::string& id, const iNodeGroup* object,
              iExceptionItem::ItemType type) {
    for (const iExceptionItem& item : block->getItems())
        if (item.getId() == id && item.getObject() == object && item.getType() >= type)
            return true;
    return false;
}

// The item with the combination's number (from 1) and name.
void pushCombinationFinding(iExceptionBlock* block, const char* id, iExceptionItem::ItemType type,
                            iNodeGroup* scenario, const char* message, const char* lead, int index,
                            const std::string& name, const char* tail) {
    const std::string description =
        std::string(iTranslate(lead)) + text(index + 1) + " '" + name + "' " + iTranslate(tail);
    push(block, id, type, scenario, iTranslate(message), description);
}

} // namespace

std::string pPileSPExceptionBlock::getTitle() {
    return iTranslate("Controllo paratia");
}

// Takes the values as the caller read them, with no unit conversion. The shared template does the
// comparison and the text, so this and the integer form report alike.
void pPileSPExceptionBlock::checkMinimum(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                                         const std::string& property, double value, double minimum, bool inclusive) {
    minimumCheck(block, type, object, property, value, minimum, inclusive);
}

// Kept apart from the double form so that the value and the limit are compared and written as
// integers, without passing through floating point.
void pPileSPExceptionBlock::checkMinimumInt(iExceptionBlock* block, iExceptionItem::ItemType type,
                                            iNodeGroup* object, const std::string& property, std::int32_t value,
                                            std::int32_t minimum, bool inclusive) {
    minimumCheck(block, type, object, property, value, minimum, inclusive);
}

void pPileSPExceptionBlock::checkInterval(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                                          const std::string& property, double value, double minimum, double maximum,
                                          bool inclusive) {
    // Both ends are treated alike, either included or excluded. With 0 to 0.5 exclusive, 0.5 is
    // reported while 0.49 passes. A NaN satisfies neither form and ends up as a finding.
    if (inclusive ? (minimum <= value && value <= maximum) : (minimum < value && value < maximum))
        return;
    const std::string description = valueText(object, property, value) +
                                    iTranslate(", e'esterno all'intervallo: ") + iTranslate(inclusive ? "[" : "]") +
                                    text(minimum) + iTranslate(",") + text(maximum) +
                                    iTranslate(inclusive ? "]" : "[");
    push(block, "Vesk::" + property, type, object, iTranslate("Valore fuori range"), description);
}

// Without a layer nothing is reported, and without a wall there is a single item, since the
// remaining checks need the wall. After that each check leaves early by itself when its object is
// missing, so one gap in the model doesn't keep the others from being reported.
void pPileSPExceptionBlock::handleExceptions() {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    pPileSheetPilingGroup* wall = tolvar::findPileWall(layer);
    if (!wall) {
        push(this, NoPile, nullptr);
        return;
    }
    // The excavation bottom lies at or below the wall head.
    checkMinimum(this, iExceptionItem::Error, wall, "depth", wall->get_depth(), 0.0, true);
    checkWallGeometry(wall);
    checkSoils();
    checkWallMaterial(wall);
    checkCriterion(wall);
    checkSection(wall);
    checkDrawingParameters(wall);
    checkSpringIntervals(wall);
    checkAnchors();

    // A missing calculation is an error but doesn't end the run: the wall, its anchors and the
    // loads still get their domain check below, with a null calculation passed on.
    pCalculationGroup* calculation = brenmo::selectedCalculation();
    if (!calculation) {
        push(this, NoCalculus, nullptr);
    } else {
        checkCentreGrid(calculation);
        checkScenario(calculation);
    }
    // Has to stay after the explicit checks. Its search for an item of the same id and object
    // finds only what was pushed before, so running it earlier would list the same value twice.
    checkModelDomains(wall, calculation);
}

void pPileSPExceptionBlock::checkWallGeometry(pPileSheetPilingGroup* wall) {
    const auto error = iExceptionItem::Error;
    // The wall is computed per pile spacing: none, and there is no wall to compute.
    checkMinimum(this, error, wall, "pilesdistance", wall->get_pilesdistance(), 0.0, false);
    // Piles that end at or above the excavation bottom have no embedment: nothing holds the
    // wall below the excavation, and the beam on springs has no spring on the excavation side.
    if (!(wall->get_pileslength() > wall->get_depth() + getTolerances()->zero))
        push(this, "Vesk::noembedment", error, wall, iTranslate("Paratia senza infissione"),
             std::string(iTranslate("La lunghezza dei pali (")) + text(wall->get_pileslength()) +
                 iTranslate(" m) non supera la profondita' di scavo (") + text(wall->get_depth()) +
                 iTranslate(" m): la paratia non ha infissione. Per risolvere il problema allungare i pali"));
}

// Uses the layer without testing it, relying on handleExceptions having returned already when
// there is none. Several strata may refer to the same soil, and the set of addresses makes sure
// that it is checked once.
void pPileSPExceptionBlock::checkSoils() {
    iGeometricsLayer* layer = geometricsLayer();
    const iNodeList nodes = korrin::objectsOf(layer, mStratoTerrenoGroup::staticClassName());
    std::set<const mTerrenoGroup*> seen;
    for (const osg::ref_ptr<osg::Node>& node : nodes) {
        auto* stratum = dynamic_cast<mStratoTerrenoGroup*>(node.get());
        osg::ref_ptr<mTerrenoGroup> soil;
        // The order of the tests matters: the cast guards the lock, and the lock fills soil before
        // its address goes into the set. A stratum without soil therefore never puts a null into
        // seen.
        if (!stratum || !stratum->get_terreno().lock(soil) || !seen.insert(soil.get()).second)
            continue; // a layer without soil is the stratigraphy check's finding
        checkSoil(soil.get());
    }
}

void pPileSPExceptionBlock::checkSoil(mTerrenoGroup* soil) {
    // Every value against its domain: unit weights, friction angles (the wall's not above the
    // soil's), cohesion, moduli, Poisson's ratio, overconsolidation ratio, ...
    checkValueDomains(soil);
    // Both values must be exactly zero. A soil with friction angle 0 and some cohesion, the usual
    // way to describe undrained clay, passes, and so does a cohesionless sand with a friction
    // angle.
    if (soil->get_phi() == 0.0 && soil->get_cohesion() == 0.0)
        push(this, "Vesk::noshearstrength", iExceptionItem::Error, soil,
             iTranslate("Terreno senza resistenza"),
             objectLead(soil) +
                 iTranslate(
                     "angolo di attrito e coesione nulli: il terreno non ha resistenza al taglio e non "
                     "puo' sostenere la paratia. Per risolvere il problema assegnare un angolo di attrito "
                     "o una coesione"));
}

// Opens a description with the class alias and the object's name, in the form "alias 'name': ", so
// that a finding about one of many soils or anchors can be told from the others.
std::string pPileSPExceptionBlock::objectLead(Kestrum* object) {
    return object->getClassAlias() + " '" + object->get_name() + "': ";
}

// Driven by the registry rather than by a list of fields: a property is covered once a domain is
// declared for it under the class that declares it. Objects that are null or have no class are
// passed over without a finding.
void pPileSPExceptionBlock::checkValueDomains(iNodeGroup* object) {
    if (!object || !object->getClass())
        return;
    // The declaring classes from the root down, so the values come in the grid's order.
    std::vector<const iClass*> classes;
    for (const iClass* c = object->getClass(); c; c = c->getSuper())
        classes.insert(classes.begin(), c);
    for (const iClass* declaring : classes)
        for (const iProperty* property : declaring->getProperties()) {
            kestrum::ValueDomain domain;
            double value = 0.0;
            // Properties without a declared domain are skipped before their value is read, and
            // those that are neither double nor int right after.
            if (!kestrum::getPropertyDomain(declaring->getName(), property->getName(), domain) ||
                !shownNumber(object, property, value))
                continue;
            std::string related;
            // The upper limit may be another property of the same object, as with a wall friction
            // angle that must not exceed the soil's. That property is looked up from the object's
            // own class, not from the declaring one, because the two may be declared at different
            // levels.
            if (!domain.upperProperty.empty()) {
                const iProperty* other = object->getClass()->getProperty(domain.upperProperty, true);
                double bound = 0.0;
                // If the other property is missing, not numeric or NaN, the domain keeps the
                // bounds it was declared with, and related stays empty so that the text doesn't
                // name a limit that wasn't applied.
                if (other && shownNumber(object, other, bound) && !std::isnan(bound)) {
                    domain = domain.withUpperBound(bound);
                    related = tolvar::propertyAlias(object, domain.upperProperty);
                }
            }
            if (domain.contains(value))
                continue;
            // The weight has to be known before the search for an earlier item, since a warning
            // already present must not suppress an error from the domain.
            const auto type = domain.warningOnly ? iExceptionItem::Warning : iExceptionItem::Error;
            const std::string id = "Vesk::" + property->getName();
            if (reported(this, id, object, type))
                continue; // a range check of this block said it already
            std::string description = objectLead(object) + valueText(object, property->getName(), value) +
                                      iTranslate(", e' fuori dal dominio: deve essere ") +
                                      domain.boundsText();
            if (!related.empty())
                description += iTranslate(", il valore di '") + related + "'";
            if (!domain.reason.empty())
                description += " (" + domain.reason + ")";
            push(this, id, type, object, iTranslate("Valore fuori range"), description);
        }
}

// Gathers the objects that the wall and the calculation lead to, plus the anchors and loads of the
// layer, and passes each to checkValueDomains once. Links that can't be locked are skipped here
// without a finding. Soils are left out because checkSoil has already run the same pass on them.
void pPileSPExceptionBlock::checkModelDomains(pPileSheetPilingGroup* wall, pCalculationGroup* calculation) {
    std::set<const iNodeGroup*> seen;
    auto check = [&](iNodeGroup* object) {
        // Two anchors often share one steel or one criterion; the set lets such an object through
        // the first time only. The null test also covers loads whose cast to iNodeGroup fails.
        if (object && seen.insert(object).second)
            checkValueDomains(object);
    };
    check(wall);
    osg::ref_ptr<mSectionGroup> section;
    if (wall->get_pilesection().lock(section))
        check(section.get());
    osg::ref_ptr<mMaterialGroup> material;
    if (wall->get_material().lock(material))
        check(material.get());
    osg::ref_ptr<mCriterionGroup> criterion;
    if (wall->get_criterion().lock(criterion))
        check(criterion.get());
    if (iGeometricsLayer* layer = geometricsLayer()) {
        std::vector<pAnchorGroup*> anchors;
        tolvar::ErrorList discarded; // checkAnchors reports them
        tolvar::collectAnchors(layer, anchors, discarded);
        for (pAnchorGroup* anchor : anchors) {
            check(anchor);
            osg::ref_ptr<pAnchorMaterialGroup> steel;
            if (anchor->get_amat().lock(steel))
                check(steel.get());
            osg::ref_ptr<pAnchorCriterionGroup> rule;
            if (anchor->get_acrit().lock(rule))
                check(rule.get());
        }
        for (const osg::ref_ptr<osg::Node>& node : korrin::objectsOf(layer, mCaricoGroup::staticClassName()))
            check(dynamic_cast<iNodeGroup*>(node.get()));
    }
    // What follows hangs on the calculation: its own values, the centre grid and the spectra of
    // its scenario's combinations. The objects above don't depend on it and have been checked by
    // now.
    if (!calculation)
        return;
    check(calculation);
    osg::ref_ptr<mCenterGridGroup> grid;
    if (calculation->get_centergrid().lock(grid))
        check(grid.get());
    osg::ref_ptr<mCalcScenarioBaseGroup> linked;
    calculation->get_scenario().lock(linked);
    if (auto* scenario = dynamic_cast<pCalcScenarioGroup*>(linked.get())) {
        const pCombinationSet set = scenario->get_combinations();
        for (int i = 0; i < set.getNumCombinations(); ++i)
            if (const pCombination* combination = set.getCombination(i)) {
                osg::ref_ptr<mSpettroBaseGroup> spectrum;
                if (combination->spectrum.lock(spectrum))
                    check(spectrum.get());
            }
    }
}

// The numeric checks apply to isotropic materials only, so a missing or differently typed material
// gives one item and ends the method.
void pPileSPExceptionBlock::checkWallMaterial(pPileSheetPilingGroup* wall) {
    osg::ref_ptr<mMaterialGroup> material;
    if (!wall->get_material().lock(material)) {
        push(this, NoMaterial, wall);
        return;
    }
    auto* isotropic = dynamic_cast<mIsotropicMaterialGroup*>(material.get());
    if (!isotropic) {
        push(this, NoIsoMaterial, wall);
        return;
    }
    checkMinimum(this, iExceptionItem::Warning, isotropic, "specweight", isotropic->get_specweight(), 0.0, false);
    checkMinimum(this, iExceptionItem::Error, isotropic, "youngmod", isotropic->get_youngmod(), 0.0, false);
    // Both ends are excluded and the finding is an error, whereas the anchor material's ratio in
    // checkAnchors may lie on the ends and gives only a warning.
    checkInterval(this, iExceptionItem::Error, isotropic, "poissonratio", isotropic->get_poissonratio(), 0.0, 0.5,
                  false);
}

void pPileSPExceptionBlock::checkCriterion(pPileSheetPilingGroup* wall) {
    osg::ref_ptr<mCriterionGroup> linked;
    // The result of the lock is not tested because a null pointer passes through the cast as null.
    // No criterion and a criterion of another type therefore lead to the same finding.
    wall->get_criterion().lock(linked);
    auto* criterion = dynamic_cast<pVeskCriterionClsBaseGroup*>(linked.get());
    if (!criterion) {
        push(this, NoCriterion, wall);
        return;
    }
    osg::ref_ptr<mSectionGroup> section;
    if (!wall->get_pilesection().lock(section))
        return; // reported by checkSection
    // Runs before the criterion is matched to the section's shape, so range errors in the common
    // values appear even when the criterion turns out to be for the other shape.
    checkCriterionValues(criterion);

    const std::string sectionClass = section->getClassName();
    const auto error = iExceptionItem::Error;
    // The section's class decides which criterion type is required, and a mismatch ends the method
    // before the shape's own steel percentages are read. A section of neither kind passes both
    // branches; checkSection deals with unsupported sections.
    if (Kestrum::isClassOf(sectionClass, "mCircularSectionGroup")) {
        auto* circular = dynamic_cast<pVeskCriterionClsCircularGroup*>(criterion);
        if (!circular) {
            push(this, WrongCriterionCircular, wall);
            return;
        }
        checkHeadDisplacementLimit(criterion);
        checkInterval(this, error, circular, "percMinArmCls", circular->get_percMinArmCls(), 0.0, 100.0, true);
        checkInterval(this, error, circular, "percMaxArmCls", circular->get_percMaxArmCls(), 0.0, 100.0, true);
    } else if (Kestrum::isClassOf(sectionClass, "mRectangularSectionGroup")) {
        auto* rectangular = dynamic_cast<pVeskCriterionClsRectangularGroup*>(criterion);
        if (!rectangular) {
            push(this, WrongCriterionRectangular, wall);
            return;
        }
        checkHeadDisplacementLimit(criterion);
        checkInterval(this, error, rectangular, "percMinValle", rectangular->get_percMinValle(), 0.0, 100.0, true);
        checkInterval(this, error, rectangular, "percMaxValle", rectangular->get_percMaxValle(), 0.0, 100.0, true);
        checkInterval(this, error, rectangular, "percMinMonte", rectangular->get_percMinMonte(), 0.0, 100.0, true);
        checkInterval(this, error, rectangular, "percMaxMonte", rectangular->get_percMaxMonte(), 0.0, 100.0, true);
    }
}

void pPileSPExceptionBlock::checkCriterionValues(pVeskCriterionClsBaseGroup* c) {
    const auto error = iExceptionItem::Error;
    checkMinimum(this, error, c, "rck", c->get_rck(), 0.0, false);
    checkMinimum(this, error, c, "ec0", c->get_ec0(), 0.0, false);
    // The lower limit is the criterion's own ec0 and not a constant: with ec0 at 0.002, an ecu of
    // 0.002 is reported and 0.0035 passes.
    checkMinimum(this, error, c, "ecu", c->get_ecu(), c->get_ec0(), false);
    checkMinimum(this, error, c, "gammaCls", c->get_gammaCls(), 1.0, true);
    checkMinimum(this, error, c, "fyk", c->get_fyk(), 0.0, false);
    checkMinimum(this, error, c, "Eacc", c->get_Eacc(), 0.0, false);
    checkMinimum(this, error, c, "gammaAcciaio", c->get_gammaAcciaio(), 1.0, true);
    checkMinimumInt(this, error, c, "diamFerri", c->get_diamFerri(), 0, false);
    // Bar and stirrup diameters in millimetres against a cover in centimetres.
    checkMinimum(this, error, c, "copriFerroCalcolo", c->get_copriFerroCalcolo(),
                 (c->get_diamFerri() + c->get_diamstaffepalo()) / 10.0, false);
    checkMinimumInt(this, error, c, "stepArmVerifiche", c->get_stepArmVerifiche(), 0, false);
    checkMinimumInt(this, error, c, "diamstaffepalo", c->get_diamstaffepalo(), 0, false);
    checkMinimum(this, error, c, "stepinstaffever", c->get_stepinstaffever(), 0.0, false);
    checkMinimum(this, error, c, "copriFerroCalcolo_trave", c->get_copriFerroCalcolo_trave(),
                 (c->get_diamFerri_trave() + c->get_diamstaffe_trave()) / 10.0, false);
    checkMinimumInt(this, error, c, "stepArmVerifiche_trave", c->get_stepArmVerifiche_trave(), 0, false);
    checkMinimum(this, error, c, "stepinstaffever_trave", c->get_stepinstaffever_trave(), 0.0, false);
    checkInterval(this, error, c, "percMinArmCls_trave", c->get_percMinArmCls_trave(), 0.0, 100.0, true);
    checkInterval(this, error, c, "percMaxArmCls_trave", c->get_percMaxArmCls_trave(), 0.0, 100.0, true);
}

// Applies to walls without anchors only: a single collected anchor ends the method. If there is no
// layer, the limits are compared as for a wall without anchors.
void pPileSPExceptionBlock::checkHeadDisplacementLimit(pVeskCriterionClsBaseGroup* criterion) {
    if (iGeometricsLayer* layer = geometricsLayer()) {
        std::vector<pAnchorGroup*> anchors;
        tolvar::ErrorList discarded; // checkAnchors reports them
        tolvar::collectAnchors(layer, anchors, discarded);
        if (!anchors.empty())
            return;
    }
    // Without anchors the head should not be allowed less than the excavation level. The finding
    // names the limit it compares with (the minimum is the criterion's own other field, not a
    // fixed bound).
    const double head = criterion->get_headDispLim();
    const double excavation = criterion->get_jtsDispLim();
    if (head >= excavation)
        return;
    const std::string description =
        valueText(criterion, "headDispLim", head) + iTranslate(", e' minore di '") +
        tolvar::propertyAlias(criterion, "jtsDispLim") + iTranslate("' = ") + text(excavation);
    push(this, "Vesk::headDispLim", iExceptionItem::Warning, criterion, iTranslate("Valore fuori range"),
         description);
}

void pPileSPExceptionBlock::checkSection(pPileSheetPilingGroup* wall) {
    osg::ref_ptr<mSectionGroup> section;
    if (!wall->get_pilesection().lock(section)) {
        push(this, SectionNotAssigned, wall);
        return;
    }
    // Null from makeSectionProperties is taken as a section of an unsupported kind. Otherwise the
    // type of the returned properties decides which dimensions are looked at.
    osg::ref_ptr<xCrossSecProp> properties = tolvar::makeSectionProperties(section.get());
    if (!properties) {
        push(this, SectionWrongKind, wall);
        return;
    }
    if (auto* rectangle = dynamic_cast<xRectSecProp*>(properties.get())) {
        // Width and depth share one item, attached to the section and not to the wall, because
        // it's the section's data that has to be edited.
        if (rectangle->getWidth() < 0.001 || rectangle->getDepth() < 0.001)
            push(this, WrongRectangularSection, section.get());
    } else if (auto* circle = dynamic_cast<xCircSecProp*>(properties.get())) {
        if (circle->getRadius() < 0.001)
            push(this, WrongCircularSection, section.get());
    }
}

void pPileSPExceptionBlock::checkDrawingParameters(pPileSheetPilingGroup* wall) {
    osg::ref_ptr<mReinforcementSetBaseGroup> parameters;
    wall->get_paramDis().lock(parameters);
    if (!dynamic_cast<pVeskReinforcementSetBaseGroup*>(parameters.get()))
        push(this, NoDrawingParameters, wall);
}

// Interval lengths are fractions of the embedment, so together they must reach 1 within the
// tolerance, and the stiffness factor may not fall from one interval to the next. Lengths 0.4 and
// 0.6 cover everything, 0.3 and 0.5 stop at 0.8 and are reported. An empty list has sum 0 and is
// reported as well.
void pPileSPExceptionBlock::checkSpringIntervals(pPileSheetPilingGroup* wall) {
    const pSpringIntervalDataArray intervals = wall->get_intervals();
    const char* message = "Intervalli molle paratia errati";
    double sum = 0.0;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        sum += intervals[k].length;
        // The first interval has no predecessor, hence the test on k, which also keeps the index k
        // - 1 from wrapping around. Factors 0.5, 0.8, 0.6 give one item, naming interval 3. An
        // equal factor is accepted.
        if (k >= 1 && intervals[k].factor < intervals[k - 1].factor) {
            const std::string description =
                std::string(iTranslate("Il fattore di riduzione della rigidezza della molla nell'intervallo: ")) +
                text(k + 1) + iTranslate(" e' minore del valore dell'intervallo precedente");
            push(this, "Vesk::badintervals", iExceptionItem::Error, nullptr, iTranslate(message), description);
        }
    }
    if (sum < 1.0 - getTolerances()->zero)
        push(this, "Vesk::badintervals", iExceptionItem::Error, wall, iTranslate(message),
             iTranslate("Gli intervalli del terreno non coprono l'intera lunghezza di infissione"));
}

void pPileSPExceptionBlock::checkAnchors() {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    std::vector<pAnchorGroup*> anchors;
    tolvar::ErrorList errors;
    // A failed collection doesn't end the method: its errors are pushed under their own id prefix,
    // and whatever anchors were gathered are still checked below.
    if (!tolvar::collectAnchors(layer, anchors, errors))
        tolvar::pushSolverErrors(this, errors, "Vesk::xCheck::");

    const auto error = iExceptionItem::Error;
    std::vector<osg::ref_ptr<pAnchorCriterionGroup>> criteria;
    std::vector<osg::ref_ptr<pAnchorMaterialGroup>> materials;
    for (pAnchorGroup* anchor : anchors) {
        // The anchor's own adhesion and friction matter only if it doesn't take them from the
        // soil, and one of them is enough: adhesion 0 with friction 20 passes. The absolute values
        // are compared with a small threshold to avoid an exact test against zero.
        if (!anchor->get_use_soil() && std::abs(anchor->get_adesion()) < 0.001 && std::abs(anchor->get_friction()) < 0.001)
            push(this, BadAnchorData, anchor);
        checkMinimum(this, error, anchor, "cableDiam", anchor->get_cableDiam(), 0.0, false);
        checkMinimum(this, error, anchor, "bulbDiam", anchor->get_bulbDiam(), 0.0, false);
        checkMinimum(this, error, anchor, "alphaD", anchor->get_alphaD(), 1.0, true);
        checkMinimum(this, error, anchor, "angleDeg", anchor->get_angleDeg(), 0.0, true);
        checkMinimum(this, error, anchor, "bulblength", anchor->get_bulblength(), 0.0, false);
        checkMinimumInt(this, error, anchor, "number", anchor->get_number(), 1, true);
        osg::ref_ptr<pAnchorCriterionGroup> criterion;
        osg::ref_ptr<pAnchorMaterialGroup> material;
        // The references are collected as owning pointers and checked after the loop, so the items
        // on anchors come first, then those on criteria, then those on materials.
        if (anchor->get_acrit().lock(criterion))
            criteria.push_back(criterion);
        if (anchor->get_amat().lock(material))
            materials.push_back(material);
    }
    const auto warning = iExceptionItem::Warning;
    for (const auto& criterion : criteria) {
        checkMinimum(this, error, criterion.get(), "fyk", criterion->get_fyk(), 0.0, false);
        checkMinimum(this, error, criterion.get(), "gammas", criterion->get_gammas(), 1.0, true);
        // The limits for csi3 and csi4 give warnings only, so values outside them are pointed out
        // without being marked as errors.
        checkInterval(this, warning, criterion.get(), "csi3", criterion->get_csi3(), 1.6, 1.8, true);
        checkInterval(this, warning, criterion.get(), "csi4", criterion->get_csi4(), 1.55, 1.8, true);
    }
    for (const auto& material : materials) {
        checkMinimum(this, error, material.get(), "young", material->get_young(), 0.0, false);
        checkInterval(this, warning, material.get(), "poisson", material->get_poisson(), 0.0, 0.5, true);
    }
}

void pPileSPExceptionBlock::checkCentreGrid(pCalculationGroup* calculation) {
    osg::ref_ptr<mCenterGridGroup> grid;
    if (!calculation->get_centergrid().lock(grid)) {
        push(this, CentreGridNotAssigned, calculation);
        return;
    }
    // The origin is held relative to the wall head.
    if (grid->get_orig().y() < 0.0)
        push(this, WrongCentreGrid, calculation);
}

// Reads the combinations in a single pass, noting whether a seismic and a service one occur, while
// findings on individual combinations are pushed along the way. The findings on the whole set come
// after it.
void pPileSPExceptionBlock::checkScenario(pCalculationGroup* calculation) {
    osg::ref_ptr<mCalcScenarioBaseGroup> linked;
    calculation->get_scenario().lock(linked);
    auto* scenario = dynamic_cast<pCalcScenarioGroup*>(linked.get());
    if (!scenario) {
        push(this, NoScenario, calculation);
        return;
    }
    const pCombinationSet set = scenario->get_combinations();
    // There is no return here: an empty set skips the loop and also yields the two warnings about
    // missing seismic and service combinations.
    if (set.getNumCombinations() == 0)
        push(this, NoCombinations, scenario);

    bool seismic = false;
    bool service = false;
    for (int i = 0; i < set.getNumCombinations(); ++i) {
        const pCombination* combination = set.getCombination(i);
        if (!combination)
            continue;
        if (combination->type == COMB_SEISMIC) {
            seismic = true;
            if (!combination->spectrum.valid())
                pushCombinationFinding(this, "Vesk::nospectrum", iExceptionItem::Error, scenario,
                                       "Spettro no definito", "Nella combinazione sismica nr. ", i,
                                       combination->name, "non e' stato definito lo spettro");
        } else if (combination->type == COMB_RARE || combination->type == COMB_FREQUENT ||
                   combination->type == COMB_QUASI_PERMANENT) {
            service = true;
        }
        // Starts as false, so a combination with an empty list of checks is reported just like one
        // with all of them switched off.
        bool anyCheck = false;
        for (const auto& [check, on] : combination->checks)
            anyCheck = anyCheck || on;
        if (!anyCheck)
            pushCombinationFinding(this, "Vesk::nocheckincomb", iExceptionItem::Warning, scenario,
                                   "Combinazione inefficace", "Nella combinazione nr. ", i, combination->name,
                                   "non e' stata attivata nessuna verifica");
    }
    if (!seismic)
        push(this, NoSeismicCombination, scenario);
    if (!service)
        push(this, NoServiceCombination, scenario);
}
