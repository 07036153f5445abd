/*
 * Prints the ultimate-limit checks of pile bearing, anchors and rigid-body motion from the results
 * stored in the calculation. The check functions share one path: a filter built from the
 * calculation keeps the results of ultimate combinations, each kept result becomes a table row
 * with scaled values, the last column gets the verdict, and fillOrLeaveOut places the table. The
 * two anchor checks first build a numbering of the anchors, which ties their data table to their
 * results table. Theory texts, where a check has them, are handled before the tables.
 */
#include "plugins/Tolvar/report/pReportCheckSections.h"

#include "engine/wall/checks/xLimitStates.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pCalculationGroup.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tolvar {

namespace {

using AnchorNumbers = std::map<std::int64_t, std::pair<int, pAnchorGroup*>>;

// The numbering of the anchors that the structural or the geotechnical results of ultimate
// combinations name.
template <class Groups> AnchorNumbers anchorNumbers(const Groups& groups, const UltimateCombinations& ultimate) {
    // One id is collected per kept result, so an anchor checked in three combinations comes in
    // three times; the map that mapAnchorNumbers fills still holds one entry per id.
    std::vector<std::int64_t> ids;
    for (const auto& group : groups)
        for (const auto& result : group.combList)
            if (ultimate(result))
                ids.push_back(result.getIdObj());
    AnchorNumbers numbers;
    mapAnchorNumbers(ids, numbers);
    return numbers;
}

// One "tabresults" row per result of a numbered anchor in an ultimate combination, group after
// group in stored order: number, combination, design action, design resistance (daN), stored
// factor, verdict.
template <class Groups>
iTextDocumentTable anchorResults(const Groups& groups, const AnchorNumbers& numbers, const UltimateCombinations& ultimate) {
    iTextDocumentTable table(0, 6);
    for (const auto& group : groups)
        for (const auto& result : group.combList) {
            // An id without a number is skipped, because the anchor table is built from the same
            // map and would have no row for the reader to look it up in.
            const auto numbered = numbers.find(result.getIdObj());
            if (numbered == numbers.end() || !ultimate(result))
                continue;
            // The stored number counts from 0 and is printed from 1. Forces are scaled by 0.1 from
            // N to daN: 250000 prints as 25000.
            const int row =
                addRow(table, {formatInteger(numbered->second.first + 1), result.getCombName(),
                               twoDecimals(result.getFd() * 0.1), twoDecimals(result.getRd() * 0.1), twoDecimals(result.getSf())});
            // The row above fills columns 0 to 4 of the six; the verdict goes into column 5, so a
            // column added before it moves this index and the table's width too.
            setVerdictCell(table, row, 5, result.getSf());
        }
    return table;
}

} // namespace

// With theory switched off the markers still have to go, or their raw names would stay in the
// printed report. The plan's keys are the markers and its values the files, so only the keys are
// needed for the removal.
void writeCheckTheory(pReportContext& context, const SectionPlan& theory) {
    if (context.checkTheory) {
        insertPlan(context, theory);
        return;
    }
    for (const auto& entry : theory)
        context.manager->removeField(entry.first.c_str());
}

void writePileBearingCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"TeoriaCaricoLimitePali", "TeoriaCaricoLimitePali.rtf"},
                               {"ResistenzaAssialePali", "ResistenzaAssialePaliNTC.rtf"}});
    writeGroundwaterField(context);
    // The filter is made once from this calculation and then asked about each record. If it keeps
    // none, the table reaches fillOrLeaveOut without rows.
    const UltimateCombinations ultimate(calculation);
    iTextDocumentTable table(0, 10);
    for (const xBearCapacityPile& r : calculation.getUlsCheckRes().pile.combList) {
        if (!ultimate(r))
            continue;
        // Nc before Nq, the reverse of the record.
        const int row = addRow(table, {r.getCombName(), twoDecimals(r.getDepthStress() * 10.0), twoDecimals(r.getNc()),
                                       twoDecimals(r.getNq()), twoDecimals(r.getPlim() * 0.1), twoDecimals(r.getSlim() * 0.1),
                                       twoDecimals(r.getFd() * 0.1), twoDecimals(r.getRd() * 0.1), twoDecimals(r.getSf())});
        // Column 9 follows the nine cells just added, and the verdict rests on the same factor
        // that is printed in column 8.
        setVerdictCell(table, row, 9, r.getSf());
    }
    fillOrLeaveOut(context, "tabresults", table);
}

void writeGeoAnchorCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"Teoria_Ancoraggi", "Teoria_Ancoraggi.rtf"}});
    const xUltimateLimitStates& uls = calculation.getUlsCheckRes();
    const UltimateCombinations ultimate(calculation);
    // The same numbering serves both tables below, so a number in the results points to the anchor
    // of that number in the data table. Building it twice from different lists would break that
    // link.
    const AnchorNumbers numbers = anchorNumbers(uls.geoAnchor.anchorList, ultimate);
    iTextDocumentTable anchors(0, 8);
    // Rows come in ascending order of id, the map's key. The anchor pointer is used without a
    // test, so mapAnchorNumbers must enter only ids whose anchor exists.
    for (const auto& [id, numbered] : numbers) {
        const pAnchorGroup& a = *numbered.second;
        addRow(anchors, {formatInteger(numbered.first + 1), twoDecimals(a.get_bulbDiam()), twoDecimals(a.get_dist_wall_top()),
                         twoDecimals(a.get_angleDeg()), twoDecimals(a.get_freelength()), twoDecimals(a.get_bulblength()),
                         formatInteger(a.get_number()), twoDecimals(a.get_prestress())});
    }
    fillOrLeaveOut(context, "tabancoraggi", anchors);
    fillOrLeaveOut(context, "tabresults", anchorResults(uls.geoAnchor.anchorList, numbers, ultimate));
}

void writeStrAnchorCheck(pReportContext& context, pCalculationGroup& calculation) {
    const xUltimateLimitStates& uls = calculation.getUlsCheckRes();
    const UltimateCombinations ultimate(calculation);
    // Numbered from the structural results alone, apart from the geotechnical check: an anchor
    // appears here only if a structural result of an ultimate combination names it.
    const AnchorNumbers numbers = anchorNumbers(uls.structAnchor.anchorList, ultimate);
    iTextDocumentTable anchors(0, 6);
    for (const auto& [id, numbered] : numbers) {
        const pAnchorGroup& a = *numbered.second;
        // The cable diameter goes from metres to millimetres, 0.0127 printing as 12.7; the other
        // values print in the units they are stored in.
        addRow(anchors, {formatInteger(numbered.first + 1), twoDecimals(a.get_cableDiam() * 1000.0),
                         twoDecimals(a.get_dist_wall_top()), twoDecimals(a.get_angleDeg()), formatInteger(a.get_number()),
                         twoDecimals(a.get_prestress())});
    }
    fillOrLeaveOut(context, "tabancoraggi", anchors);
    fillOrLeaveOut(context, "tabresults", anchorResults(uls.structAnchor.anchorList, numbers, ultimate));
}

void writeRigidBodyCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"Teoria_MotoRigido", "Teoria_AttoMotoRigido.rtf"}});
    const UltimateCombinations ultimate(calculation);
    iTextDocumentTable table(0, 9);
    for (const rigidBodyMotionCheck& r : calculation.getUlsCheckRes().rigidBody.records) {
        if (!ultimate(r))
            continue;
        // The level is negative below the wall head: printed as a depth. Forces and moments
        // print as magnitudes, their sense in the column titles: the driving force towards the
        // excavation (negative in the engine), the resisting one towards the retained soil; a
        // driving force that points the other way carries a mark the section's note explains.
        std::string driving = twoDecimals(std::fabs(r.forceAct) * 0.1);
        // A force of -12000 prints as "1200" and one of 12000 as "1200 *", with the decimals left
        // aside here; zero gets no mark.
        if (r.forceAct > 0.0)
            driving += " *";
        // Engine lengths are in mm and moments in N mm: a level of -3500 prints as a depth of 3.5
        // m, and a moment of 250000000 as 25000 daN m.
        const int row = addRow(table, {r.getCombName(), twoDecimals(r.zRot * -0.001), driving,
                                       twoDecimals(std::fabs(r.forceRes) * 0.1), twoDecimals(std::fabs(r.momentAct) * 0.0001),
                                       twoDecimals(std::fabs(r.momentRes) * 0.0001), twoDecimals(r.SFTrasl()),
                                       twoDecimals(r.SfRot())});
        // One verdict covers both translation and rotation, so the lower factor decides: with 1.4
        // and 0.9 it is judged on 0.9.
        setVerdictCell(table, row, 8, std::min(r.SFTrasl(), r.SfRot()));
    }
    fillOrLeaveOut(context, "tabresults", table);
}

} // namespace tolvar
