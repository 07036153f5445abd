/*
 * Chooses from the stored results which limit-state sections are printed, and fills the
 * displacement section itself. For the ultimate checks, the UlsSections table drives two passes:
 * the first collects the sections with results into a plan that insertPlan() puts into the
 * document, the second runs a writer or writes a sentence for each row. The serviceability part
 * follows the same pattern with a single section. No check is calculated here; the results are
 * read from the calculation object and have to be there beforehand.
 */
#include "plugins/Tolvar/report/pReportCheckPlan.h"

#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/report/pReportCheckSections.h"
#include "plugins/Tolvar/report/pReportStructuralChecks.h"

#include "engine/wall/checks/xLimitStates.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <array>

namespace tolvar {

namespace {

using SectionWriter = void (*)(pReportContext&, pCalculationGroup&);

// One row of the table that drives writeUlsChecks(). The field must also be spelled identically in
// hasResults(): a name unknown there counts as having no results, so its sentence would be printed
// every time.
struct UlsSection {
    const char* field;
    const char* file;
    SectionWriter writer;
    const char* sentence; // written in place of the marker when the section is not planned
    bool translated;      // the sentence goes through the translation catalogue
};

// The writers' order: the order of the sections in the templates.
const std::array<UlsSection, 9> UlsSections = {{
    {"VerAttoMotoRigido", "VerificheAttoMotoRigido.rtf", writeRigidBodyCheck,
     "Verifica atto di moto rigido non eseguita", false},
    {"VerificheSTR_Paratia", "VerificheSTR_Paratia.rtf", writeWallStructuralCheck,
     "Verifica strutturale della paratia non eseguita", false},
    {"VerificheSTR_TravePar", "VerificheSTR_TravePar.rtf", writeBeamStructuralCheck,
     "Verifica trave coronamento della paratia non eseguita", false},
    {"VerificheStabGlobale", "VerificheStabGlobale.rtf", writeGlobalStabilityCheck,
     "Verifica di stabilit\xC3\xA0 globale non eseguita", false},
    {"VerificheStrAncoraggi", "VerificheStrAncoraggi.rtf", writeStrAnchorCheck,
     "Verifica strutturale degli ancoraggi non eseguita", false},
    {"VerificheGeoAncoraggi", "VerificheGeoAncoraggi.rtf", writeGeoAnchorCheck,
     "Verifica geotecnica degli ancoraggi non eseguita", false},
    {"VerGeoCaricoLimitePali", "VerGeoCaricoLimitePali.rtf", writePileBearingCheck,
     "Verifica a carico limite dei pali non eseguita", false},
    {"VerSollevamento", "verificasollevamento.rtf", writeUpliftCheck,
     "Verifica del sollevamento del fondo scavo non eseguita", true},
    {"VerSifonamento", "verificasifonamento.rtf", writePipingCheck, "Verifica del sifonamento non eseguita",
     true},
}};

// An empty list gives false, so a check that stored nothing is treated like one that was not run.
// The record type must be usable as an xCheckCombID, which is what the predicate takes.
template <class Records> bool anyUltimate(const Records& records, const UltimateCombinations& ultimate) {
    return std::any_of(records.begin(), records.end(), [&](const auto& r) { return ultimate(r); });
}

// The anchor results are nested, one combList per anchor. One ultimate record under one anchor is
// enough: with three anchors and a match in the third alone, the section is planned.
template <class Groups> bool anyUltimateInGroups(const Groups& groups, const UltimateCombinations& ultimate) {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const auto& group) { return anyUltimate(group.combList, ultimate); });
}

// Whether the stored results hold the check of the section for an ultimate combination: the
// results of service combinations are not printed among the ultimate checks, and a check that
// only they ran is a check not run at the ultimate limit states.
bool hasResults(const xUltimateLimitStates& uls, const std::string& field, const UltimateCombinations& ultimate) {
    if (field == "VerAttoMotoRigido")
        return anyUltimate(uls.rigidBody.records, ultimate);
    if (field == "VerificheSTR_Paratia")
        return anyUltimate(uls.structural.bendShearRes.combResults, ultimate);
    // The beam needs its checkDone flag as well as a matching record; records without the flag do
    // not bring the section in.
    if (field == "VerificheSTR_TravePar")
        return uls.trave.checkDone && anyUltimate(uls.trave.results.combResults, ultimate);
    if (field == "VerificheStabGlobale")
        return anyUltimate(uls.slope.results, ultimate);
    if (field == "VerificheStrAncoraggi")
        return anyUltimateInGroups(uls.structAnchor.anchorList, ultimate);
    if (field == "VerificheGeoAncoraggi")
        return anyUltimateInGroups(uls.geoAnchor.anchorList, ultimate);
    if (field == "VerGeoCaricoLimitePali")
        return anyUltimate(uls.pile.combList, ultimate);
    if (field == "VerSollevamento")
        return anyUltimate(uls.hydraulic.upliftChecks, ultimate);
    if (field == "VerSifonamento")
        return anyUltimate(uls.hydraulic.pipingChecks, ultimate);
    return false;
}

} // namespace

void writeUlsChecks(pReportContext& context, pCalculationGroup& calculation) {
    const xUltimateLimitStates& uls = calculation.getUlsCheckRes();
    // Built once here, so the scenario's combinations are read a single time for all nine
    // sections.
    const UltimateCombinations ultimate(calculation);
    SectionPlan plan;
    // Sections without results are left out of the plan rather than entered with "". An entry of
    // "" would make insertPlan() remove the marker, and the sentence written below would have no
    // place to go.
    for (const UlsSection& section : UlsSections)
        if (hasResults(uls, section.field, ultimate))
            plan[section.field] = section.file;
    insertPlan(context, plan);

    // This pass follows the array, not the plan, whose byte order differs:
    // "VerGeoCaricoLimitePali" would come second there but is seventh here. If the rigid-body
    // check alone has results, this loop runs one writer and writes eight sentences.
    for (const UlsSection& section : UlsSections) {
        if (isPlanned(plan, section.field))
            section.writer(context, calculation);
        else
            context.manager->changeFieldStr(section.field, section.translated
                                                               ? std::string(iTranslate(section.sentence))
                                                               : std::string(section.sentence));
    }
}

void writeSlsChecks(pReportContext& context, pCalculationGroup& calculation) {
    SectionPlan plan;
    // No combination filter applies here: one stored displacement result of whatever type brings
    // the section in, and every stored result becomes a row.
    if (!calculation.getSlsCheckRes().displacements.dispCombRes.empty())
        plan["VerificheSpostamenti"] = "VerificheSpostamenti.rtf";
    insertPlan(context, plan);
    if (isPlanned(plan, "VerificheSpostamenti"))
        writeDisplacementCheck(context, calculation);
    else
        context.manager->changeFieldStr("VerificheSpostamenti", "Verifica degli spostamenti non eseguita");
}

void writeDisplacementCheck(pReportContext& context, pCalculationGroup& calculation) {
    pPileSheetPilingGroup* wall = findPileWall(geometricsLayer());
    // By the time writeSlsChecks() calls this function the section file is already in the
    // document, so both early returns leave its markers standing as text.
    if (!wall)
        return;
    // The two displacement limits are read through the derived criterion class, hence the cast.
    auto* criterion = dynamic_cast<pVeskCriterionClsBaseGroup*>(wall->get_criterion().get());
    if (!criterion)
        return;
    iRtfTemplateManager& m = *context.manager;
    // The limits are held in cm; the displacements are stored in mm.
    m.changeFieldStr("jtsDispLim", formatNumber(criterion->get_jtsDispLim() * 10.0, 2));
    m.changeFieldStr("headDispLim", formatNumber(criterion->get_headDispLim() * 10.0, 2));
    iTextDocumentTable table(0, 5);
    for (const xServiceLimitDispCombRes& r : calculation.getSlsCheckRes().displacements.dispCombRes) {
        // appendRow() counts the new row in, so subtracting one gives its zero-based index.
        const int row = table.appendRow() - 1;
        table.setCellData(row, 0, r.getCombName());
        table.setCellData(row, 1, formatNumber(r.getHeaddisp(), 2));
        table.setCellData(row, 2, formatNumber(r.getJtsdisp(), 2));
        table.setCellData(row, 3, formatNumber(r.getSf(), 2));
        // The verdict uses the unrounded factor: 0.998 is printed as 1.00 in column 3 and still
        // gets "Non sodd." here.
        setVerdictCell(table, row, 4, r.getSf());
    }
    // Filled directly instead of through fillOrLeaveOut(): writeSlsChecks() calls this function
    // only when results exist, so the table then has at least one row.
    m.fillTableColor("tabresults", table);
}

} // namespace tolvar
