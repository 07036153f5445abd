/*
 * Fills a report template with the load conditions, response spectra, combinations and settings of
 * one calculation. The writers work on one shared document through the context's manager: they
 * locate a marker, insert a section file there, fill the fields of that copy, and drop the marker
 * after the last copy. Field names repeat between copies, so a copy must be completely filled
 * before the next is inserted. Loads take a longer path: they are gathered from the stratigraphy
 * and the wall, filtered by condition, sorted into one table per kind, and each table is then
 * printed through its own section file.
 */
#include "plugins/Tolvar/report/pReportScenarioSections.h"

#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pLoadInput.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "engine/wall/model/xNameTables.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "platform/kestrum/Kestrum.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pCombination.h"
#include "product/model/pNTSpectrumGroup.h"
#include "translation/Lingwe.h"

#include <initializer_list>

namespace tolvar {

namespace {

// Gives null both when the calculation has no scenario and when the linked object is of another
// class, so callers must test the result before using it.
pCalcScenarioGroup* scenarioOf(pCalculationGroup& calculation) {
    return dynamic_cast<pCalcScenarioGroup*>(calculation.get_scenario().get());
}

// The calculation's own pick: the first uphill stratigraphy of the layer, as a stratigraphy.
// Appends one row of texts to the named table, made with `columns` columns at its first row.
void appendRow(std::map<std::string, iTextDocumentTable>& tables, const char* name, int columns,
               std::initializer_list<std::string> cells) {
    // The column count matters just when the name is new; later calls append to the existing table
    // and ignore it. Calls that share a name must therefore pass the same count, and no more cells
    // than that.
    auto found = tables.find(name);
    if (found == tables.end())
        found = tables.emplace(name, iTextDocumentTable(0, columns)).first;
    iTextDocumentTable& table = found->second;
    // The index of the new row is one less than what appendRow returns, so the first row of a
    // fresh table is row 0.
    const int row = table.appendRow() - 1;
    int column = 0;
    for (const std::string& cell : cells)
        table.setCellData(row, column++, cell);
}

// The text of every check the combination runs, in check order, joined by ",".
std::string activeChecks(const pCombination& combination) {
    std::string out;
    // The map supplies both the order and the printed names, so the text doesn't depend on the
    // order in which checks were switched on.
    for (const auto& [check, name] : *dastel::xGetChecksTypeMap()) {
        if (!combination.isCheckOn(check))
            continue;
        // The comma goes in front of a name once something is already there, which avoids a
        // leading or trailing one: with the first and third checks on, the result is the two names
        // with one comma between them.
        if (!out.empty())
            out += ",";
        out += name;
    }
    return out.empty() ? std::string(iTranslate("Nessuna")) : out;
}

double resistanceFactor(const pCombination& combination, checkUlsFactors group) {
    // Looks the group up with find because the combination is const and a missing group must not
    // be added to its map.
    const auto found = combination.ulsFactors.find(group);
    return found == combination.ulsFactors.end() ? 0.0 : found->second;
}

// Ties a table name used by addLoadRow to the file that prints it and to the field inside that
// file which receives the table. A new kind of load needs an entry here with exactly the same key,
// otherwise writeLoadConditions skips its table.
struct LoadSection {
    const char* key;
    const char* file;
    const char* field;
};

// In key order, the order of the table map.
const LoadSection LoadSections[] = {
    {"CaricoLineareParatia", "Carichi_lineari_paratia.rtf", "tabcarichilineariparatia"},
    {"CaricoLineareTerreno", "Carichi_lineari_terreno.rtf", "tabcarichilineariterreno"},
    {"CaricoNastriformeTerreno", "Carichi_nastriformi_terreno.rtf", "tabcarichinastriformi"},
    {"CaricoPuntiformeParatia", "Carichi_puntiformi_paratia.rtf", "tabcarichipuntiformiparatia"},
    {"CaricoPuntiformeTerreno", "Carichi_puntiformi_terreno.rtf", "tabcarichipuntiformiterreno"},
    {"CaricoUniformeTerreno", "Carichi_uniformi_terreno.rtf", "tabcarichiuniformi"},
    {"CoppiaConcentrataParatia", "Coppie_paratia.rtf", "tabcoppieparatia"},
    {"CoppiaDistribuitaParatia", "Coppie_distribuite_paratia.rtf", "tabcoppiedistrparatia"},
};

// Returns null for an unknown key; the result points into the static array and stays valid for the
// whole run.
const LoadSection* loadSection(const std::string& key) {
    for (const LoadSection& s : LoadSections)
        if (key == s.key)
            return &s;
    return nullptr;
}

} // namespace

void writeCombinationBlock(pReportContext& context, int index,
                           const std::vector<osg::observer_ptr<mLoadConditionGroup>>& conditions,
                           pCombination& combination) {
    iRtfTemplateManager& m = *context.manager;
    // The marker has to be located first, since the file goes in at that place. If either step
    // fails, none of the fields below may be written: they would land in whatever other copy still
    // has fields of these names.
    if (!m.locateField("combinazioni") || !insertSectionFile(context, "Combinazioni_di Carico.rtf"))
        return;

    // Both texts stay empty without a spectrum, yet their fields are still written further down. A
    // field left unfilled here would be the first occurrence for the next combination, which would
    // then write its value into this block.
    std::string spectrum;
    std::string factor;
    if (const mSpettroBaseGroup* s = combination.spectrum.get()) {
        spectrum = s->getName();
        factor = iTranslate("Fattore sisma: ") + twoDecimals(combination.seismicFactor);
    }
    const auto& types = *dastel::xGetCombTypeMap();
    const auto type = types.find(combination.type);

    // The copy just inserted holds the first remaining occurrence of each field.
    m.changeFieldStr("indicecombinazione", formatInteger(index + 1));
    m.changeFieldStr("descrizione", combination.name);
    m.changeFieldStr("verificheattive", activeChecks(combination));
    // A type that is not in the name map prints as an empty text, so the field is used up in that
    // case too.
    m.changeFieldStr("tipocombinazione", type == types.end() ? std::string() : type->second);
    m.changeFieldStr("spettro", spectrum);
    m.changeFieldStr("fattoresisma", factor);

    // The names come in pairs, action then resistance, in the order of soilFactors: entry p uses
    // names 2p and 2p + 1, so entry 2 fills "cuA" and "cuR". The ten names cover five entries; a
    // longer soilFactors would read past the array.
    const char* const soilFields[] = {"tanfiA", "tanfiR", "cA",     "cR",     "cuA",
                                      "cuR",    "gammaA", "gammaR", "kpermA", "kpermR"};
    for (std::size_t p = 0; p < combination.soilFactors.size(); ++p) {
        m.changeFieldStr(soilFields[2 * p], twoDecimals(combination.soilFactors[p].action));
        m.changeFieldStr(soilFields[2 * p + 1], twoDecimals(combination.soilFactors[p].resistance));
    }

    // Each field prints the factor of one resistance group; the template names the group, and
    // each group stands in the block once.
    const std::pair<const char*, checkUlsFactors> resistances[] = {
        {"attomotorigido", ULS_DOWNSTREAM_SOIL},
        {"caricolimiteverticale", ULS_PILE_SHAFT_TENSION},
        {"stabilitaglobale", ULS_GLOBAL_STABILITY},
        {"resistenzastrancoraggi", ULS_ANCHORS},
        {"resistenzastrparatia", ULS_PILE_SHAFT_COMPRESSION},
        {"sifonamento", ULS_PIPING},
        {"sollevamento", ULS_UPLIFT},
        {"controllospostamenti", ULS_PILE_BASE},
    };
    for (const auto& [field, group] : resistances)
        m.changeFieldStr(field, twoDecimals(resistanceFactor(combination, group)));

    // Starts without rows, so a combination with no active factor hands an empty three-column
    // table to the field.
    iTextDocumentTable table(0, 3);
    auto addRow = [&table](const std::string& name, const pCheckablePartialFacPair& pair) {
        const int row = table.appendRow() - 1;
        table.setCellData(row, 0, name);
        table.setCellData(row, 1, twoDecimals(pair.favourable));
        table.setCellData(row, 2, twoDecimals(pair.unfavourable));
    };
    // These labels are matched to predefinedFactors by position, so their order and number must
    // follow that array.
    const char* const predefined[] = {"Strutturali Permanenti", "Geotecniche Permanenti",
                                      "Spinta idrostatica"};
    for (std::size_t c = 0; c < combination.predefinedFactors.size(); ++c)
        if (combination.predefinedFactors[c].active)
            addRow(iTranslate(predefined[c]), combination.predefinedFactors[c]);
    for (const osg::observer_ptr<mLoadConditionGroup>& link : conditions) {
        const mLoadConditionGroup* condition = link.get();
        if (!condition) // deleted: the calculation does not use it either
            continue;
        // The factors are found by the condition's unique id, not by its place in the list, so
        // skipped dead links don't shift them.
        const pCheckablePartialFacPair pair =
            combination.getConditionPartialFactors(condition->getUniqueId());
        if (pair.active)
            addRow(condition->getName(), pair);
    }
    m.fillTableColor("tabcondizionidicarico", table);
}

// Sorts one load into the table of its kind. The class tests run in sequence and the first match
// wins, so a class that satisfies two of them is printed as the earlier kind. The cast that
// follows each test gives access to the values; if it fails, no row is added.
void addLoadRow(std::map<std::string, iTextDocumentTable>& tables, mCaricoGroup* load) {
    if (!load)
        return;
    const std::string className = load->getClassName();
    const std::string name = load->getName();
    // The kinds in the calculation's order, subclasses included.
    if (Kestrum::isClassOf(className, "mCaricoUniformeGroup")) {
        if (auto* uniform = dynamic_cast<mCaricoNastriformeBaseGroup*>(load))
            appendRow(tables, "CaricoUniformeTerreno", 2,
                      {name, twoDecimals(uniform->getInitialVector().y())});
    } else if (Kestrum::isClassOf(className, "mCaricoNastriformeGroup")) {
        if (auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load)) {
            // Formatted once because the initial value fills two of the six cells, the third and
            // the fifth.
            const std::string start = twoDecimals(strip->getInitialVector().y());
            appendRow(tables, "CaricoNastriformeTerreno", 6,
                      {name, twoDecimals(strip->getStartPosition()), start,
                       twoDecimals(strip->getExtension()), start, twoDecimals(strip->getFinalVector().y())});
        }
    } else if (Kestrum::isClassOf(className, "mCaricoLineareGroup") ||
               Kestrum::isClassOf(className, "mCaricoPuntiformeGroup")) {
        auto* applied = dynamic_cast<mCaricoLineareBaseGroup*>(load);
        if (!applied || !applied->get_target().valid())
            return;
        const bool linear = Kestrum::isClassOf(className, "mCaricoLineareGroup");
        // A live target that is not a soil layer counts as the wall; there is no separate test for
        // the wall's class.
        const bool onTheGround = dynamic_cast<mStratoBaseGroup*>(applied->get_target().get()) != nullptr;
        // The stored components: the calculation reverses the horizontal one for the engine.
        const std::string position = twoDecimals(applied->get_pos());
        const std::string vertical = twoDecimals(applied->getForceVector().y());
        const std::string horizontal = twoDecimals(applied->getForceVector().x());
        // The four tables differ in column order as well as in width: linear loads print the
        // position before the forces, point loads after them. The ground tables have three columns
        // and leave out the horizontal component.
        if (linear && onTheGround)
            appendRow(tables, "CaricoLineareTerreno", 3, {name, position, vertical});
        else if (linear)
            appendRow(tables, "CaricoLineareParatia", 4, {name, position, vertical, horizontal});
        else if (onTheGround)
            appendRow(tables, "CaricoPuntiformeTerreno", 3, {name, vertical, position});
        else
            appendRow(tables, "CaricoPuntiformeParatia", 4, {name, vertical, horizontal, position});
    } else if (Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup") ||
               Kestrum::isClassOf(className, "mCoppiaConcentrataGroup")) {
        auto* couple = dynamic_cast<mCoppiaBaseGroup*>(load);
        if (!couple)
            return;
        // Both kinds of couple share the same three columns and differ just in the table name. The
        // value is negated for printing, so a stored 12.5 appears as minus 12.5.
        const bool distributed = Kestrum::isClassOf(className, "mCoppiaDistribuitaGroup");
        // The couple with the sign the calculation gives it.
        appendRow(tables, distributed ? "CoppiaDistribuitaParatia" : "CoppiaConcentrataParatia", 3,
                  {name, twoDecimals(couple->get_pos()), twoDecimals(-couple->getCoupleValue())});
    }
}

bool collectConditionLoads(const std::vector<osg::ref_ptr<osg::Node>>& loads,
                           const mLoadConditionGroup* condition, std::vector<mCaricoGroup*>& out) {
    // Cleared before anything else, so the caller can reuse one vector for all conditions and
    // never sees the loads of the previous one, even when the result is false.
    out.clear();
    // The calculation's own selection takes a null condition for the loads whose link is dead.
    if (!condition)
        return false;
    return loadsOfCondition(loads, condition, out);
}

void writeLoadConditions(pReportContext& context, pCalculationGroup& calculation) {
    pCalcScenarioGroup* scenario = scenarioOf(calculation);
    if (!scenario)
        return;
    const pCombinationSet set = scenario->get_combinations();
    const std::vector<osg::observer_ptr<mLoadConditionGroup>>& conditions = set.getConditions();
    iRtfTemplateManager& m = *context.manager;
    // Tested before the layer is looked up, so the message also appears when there is no
    // stratigraphy or wall.
    if (conditions.empty()) {
        m.changeFieldStr("Condizione_di_Carico", "Nessuna condizione di carico definita...");
        return;
    }
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    mStratigrafiaGroup* stratigraphy = uphillStratigraphy(*layer);
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!stratigraphy || !wall)
        return;
    std::vector<osg::ref_ptr<osg::Node>> loads;
    // Both calls fill the same vector, stratigraphy first. That order carries through the filter
    // and decides the order of rows within a table.
    objectsOfClass(*layer, stratigraphy, "mCaricoGroup", loads);
    objectsOfClass(*layer, wall, "mCaricoGroup", loads);

    std::vector<mCaricoGroup*> ofCondition;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const mLoadConditionGroup* condition = conditions[i].get();
        if (!condition) // deleted; the next one keeps its own number
            continue;
        if (!m.locateField("Condizione_di_Carico") || !insertSectionFile(context, "Condizione_di_Carico.rtf"))
            continue;
        // The number comes from the list position, so with a dead link in second place the
        // conditions print as 1 and 3.
        m.changeFieldStr("indicecondizione", formatInteger(int(i) + 1));
        m.changeFieldStr("descrizione", condition->getName());
        if (!collectConditionLoads(loads, condition, ofCondition)) {
            m.changeFieldStr("Tabella_carico", "Nessun carico definito per questa condizione...");
            continue;
        }
        // A new map for each condition keeps rows from carrying over. Being sorted by key, it also
        // fixes the order of the sections: linear loads on the wall come before uniform loads on
        // the ground, whichever was met first.
        std::map<std::string, iTextDocumentTable> tables;
        for (mCaricoGroup* load : ofCondition)
            addLoadRow(tables, load);
        for (const auto& [key, table] : tables) {
            const LoadSection* section = loadSection(key);
            if (!section || !m.locateField("Tabella_carico") || !insertSectionFile(context, section->file))
                continue;
            m.fillTableColor(section->field, table);
        }
        // The marker served as insertion point for all the sections of this condition. It has to
        // go before the next condition copy brings in its own, or the next tables could end up
        // here. If no load produced a row, this leaves the condition without any table.
        m.removeField("Tabella_carico");
    }
    m.removeField("Condizione_di_Carico");
}

void writeResponseSpectra(pReportContext& context, pCalculationGroup& calculation) {
    pCalcScenarioGroup* scenario = scenarioOf(calculation);
    if (!scenario)
        return;
    const pCombinationSet set = scenario->get_combinations();
    std::vector<pNTSpectrumGroup*> spectra;
    // The cast also rejects a missing spectrum, so combinations without one are passed over.
    // Pointers are collected first because the closing step needs to know whether there were any.
    for (const pCombination& combination : set.getCombinations())
        if (auto* spectrum = dynamic_cast<pNTSpectrumGroup*>(combination.spectrum.get()))
            spectra.push_back(spectrum);
    for (pNTSpectrumGroup* spectrum : spectra)
        writeSpectrumBlock(context, spectrum);
    if (spectra.empty())
        context.manager->changeFieldStr("Spettro", "Nessuna combinazione sismica definita.");
    else
        context.manager->removeField("Spettro");
}

void writeScenario(pReportContext& context, pCalculationGroup& calculation) {
    pCalcScenarioGroup* scenario = scenarioOf(calculation);
    if (!scenario)
        return;
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("nomescen", scenario->getName());
    // A copy: the look-ups of the blocks never change the document's scenario.
    pCombinationSet set = scenario->get_combinations();
    // A reference into the local copy, because writeCombinationBlock takes a combination it may
    // modify.
    std::vector<pCombination>& combinations = set.getCombinations();
    for (std::size_t i = 0; i < combinations.size(); ++i)
        writeCombinationBlock(context, int(i), set.getConditions(), combinations[i]);
    // The marker must survive until the last block is in, since each block looks for it again. A
    // scenario without combinations just loses the marker, with no replacement text.
    m.removeField("combinazioni");
}

void writeCalculationSettings(pReportContext& context, pCalculationGroup& calculation) {
    iRtfTemplateManager& m = *context.manager;
    pCalcScenarioGroup* scenario = scenarioOf(calculation);
    // Turns the current choice of a list into its text, with the NoValue text standing in when
    // that entry is empty.
    auto label = [](const iSimpleMapListPtr& choice) {
        const std::string text = choice.getStrAt(choice.current);
        return text.empty() ? std::string(NoValue) : text;
    };
    m.changeFieldStr("nomecalcolo", calculation.getName());
    // Unlike the other writers, this one carries on without a scenario, because the remaining
    // settings belong to the calculation itself.
    m.changeFieldStr("nomescenario", scenario ? scenario->getName() : std::string(NoValue));
    m.changeFieldStr("formNonSism", label(calculation.get_nonseismcond()));
    m.changeFieldStr("formSism", label(calculation.get_seismcond()));
    // "--" when none is chosen (or the index is past the list).
    m.changeFieldStr("formulazione", choiceText(calculation.get_formulation()));
    m.changeFieldStr("ampiezzastrisce", twoDecimals(calculation.get_widthstripe()));
    m.changeFieldStr("stepraggio", twoDecimals(calculation.get_stepradius()));
}

} // namespace tolvar
