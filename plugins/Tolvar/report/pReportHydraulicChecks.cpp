#include "plugins/Tolvar/report/pReportCheckSections.h"

#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStripes.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "family/model/mCenterGridGroup.h"
#include "product/model/pCalculationGroup.h"

#include <initializer_list>
#include <numbers>

namespace tolvar {

namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;

// The data block of one combination's critical circle: one row per strip with slices (the
// strip numbered by its position among all strips), one per slice, one per strip with surface
// loads; the combination's name at the block's heading and table captions.
void writeStabilityBlock(pReportContext& context, const std::string& combination,
                         const std::vector<std::vector<xClipData>>& strips) {
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("indicecombinazione", combination);
    iTextDocumentTable stripTable(0, 8), sliceTable(0, 7), loadTable(0, 9);
    bool anyStrip = false;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const std::vector<xClipData>& strip = strips[i];
        if (strip.empty())
            continue;
        const std::string n = formatInteger(int(i + 1));
        anyStrip = true;
        const xClipData& s0 = strip.front();
        // The strip's own bounds as the engine cut it: where the circle leaves the ground inside
        // the strip, there (not the nominal strip width about the base's midpoint).
        double left = 0.0, right = 0.0;
        if (!dastel::sliceBounds(strip, left, right)) {
            left = s0.basePoint(0) - s0.width / 2;
            right = s0.basePoint(0) + s0.width / 2;
        }
        addRow(stripTable, {n, twoDecimals(left * 0.001), twoDecimals(right * 0.001), twoDecimals((right - left) * 0.001),
                            twoDecimals(s0.alpha * Degrees), twoDecimals(s0.phi * Degrees), twoDecimals(s0.cohesion * 10.0),
                            twoDecimals(s0.porePressure * 10.0)});
        m.changeFieldStr("indicecombinazione", combination);
        for (std::size_t j = 0; j < strip.size(); ++j) {
            const xClipData& slice = strip[j];
            addRow(sliceTable,
                   {n + " - " + formatInteger(int(j + 1)), slice.submerged ? "si" : "no",
                    twoDecimals(slice.barycentre(0) * 0.001), twoDecimals(slice.barycentre(1) * 0.001),
                    twoDecimals(slice.volume * 1e-9), twoDecimals(slice.seismicForce * 0.1), twoDecimals(slice.reducedWeight * 0.1)});
        }
        m.changeFieldStr("indicecombinazione", combination);
        if (s0.hasLoad[0] || s0.hasLoad[1])
            addRow(loadTable,
                   {n, twoDecimals(s0.loads[0][0] * 0.1), twoDecimals(s0.loads[0][1] * 0.1), twoDecimals(s0.loads[1][0] * 0.1),
                    twoDecimals(s0.loads[1][1] * 0.1), twoDecimals(s0.loads[2][0] * 0.1), twoDecimals(s0.loads[2][1] * 0.1),
                    twoDecimals(s0.loads[3][0] * 0.1), twoDecimals(s0.loads[3][1] * 0.1)});
    }
    // Without any slice the two captions still name the combination, so that no marker of this
    // block is left for the next one to fill.
    if (!anyStrip) {
        m.changeFieldStr("indicecombinazione", combination);
        m.changeFieldStr("indicecombinazione", combination);
    }
    fillOrLeaveOut(context, "tabstrisce", stripTable);
    fillOrLeaveOut(context, "tabconci", sliceTable);
    fillOrLeaveOut(context, "tabcarichi", loadTable);
}

} // namespace

void writePipingCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"teoria_sifonamento", "teoria_sifonamento.rtf"}});
    const UltimateCombinations ultimate(calculation);
    iTextDocumentTable table(0, 6);
    for (const verificaSifonamento& r : calculation.getUlsCheckRes().hydraulic.pipingChecks) {
        if (!ultimate(r))
            continue;
        const int row =
            addRow(table, {r.getCombName(), twoDecimals(r.iE()), twoDecimals(r.iCrit), twoDecimals(r.gammaR), twoDecimals(r.getSf())});
        setVerdictCell(table, row, 5, r.getSf());
    }
    fillOrLeaveOut(context, "tabresults", table);
}

void writeUpliftCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"teoria_sollevamento", "teoria_sollevamento.rtf"}});
    const UltimateCombinations ultimate(calculation);
    iTextDocumentTable table(0, 7);
    for (const verificaSollevamento& r : calculation.getUlsCheckRes().hydraulic.upliftChecks) {
        if (!ultimate(r))
            continue;
        // Actions per unit length of wall, N/mm: x 100 gives daN/m.
        const int row =
            addRow(table, {r.getCombName(), twoDecimals(r.upliftForce * 100.0), twoDecimals(r.prismWeight * 100.0),
                           twoDecimals(r.gammaDst), twoDecimals(r.gammaStb), twoDecimals(r.getSf())});
        setVerdictCell(table, row, 6, r.getSf());
    }
    fillOrLeaveOut(context, "tabresults", table);
}

void writeGlobalStabilityCheck(pReportContext& context, pCalculationGroup& calculation) {
    writeCheckTheory(context, {{"Teoria_StabGlobale", "Teoria_StabGlobale.rtf"},
                               {"Resistenza_stabilita_globale", "Resistenza_stabilita_globale_NTC.rtf"}});
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("formulazione", choiceText(calculation.get_formulation()));

    // A grid deleted after the calculation leaves the link empty: no grid table then.
    if (mCenterGridGroup* grid = calculation.get_centergrid().get()) {
        iTextDocumentTable table(0, 5);
        addRow(table, {twoDecimals(grid->get_orig().x()), twoDecimals(grid->get_orig().y()), twoDecimals(grid->get_step()),
                       formatInteger(grid->get_nxsteps()), formatInteger(grid->get_nysteps())});
        m.fillTableColor("tabcentersgrid", table);
    } else {
        m.removeTable("tabcentersgrid");
    }

    iTextDocumentTable results(0, 8);
    bool anyBlock = false;
    const std::string block = context.docsFolder + "DatiStabGlobale.rtf";
    const UltimateCombinations ultimate(calculation);
    for (xSlopeStability& r : calculation.getUlsCheckRes().slope.results) {
        if (!ultimate(r))
            continue;
        // The copy goes in front of the marker; its own marker (when the file carries one) is
        // the first left, and goes after the block is filled.
        if (m.locateField("DatiStabGlobale") && m.insertFile(block.c_str())) {
            anyBlock = true;
            writeStabilityBlock(context, r.getCombName(), r.getStripesMin());
        }
        m.removeField("DatiStabGlobale");
        const int row = addRow(results, {r.getCombName(), twoDecimals(r.getXC() * 0.001), twoDecimals(r.getYC() * 0.001),
                                         twoDecimals(r.getRadius() * 0.001), twoDecimals(r.getMstab() * 0.0001),
                                         twoDecimals(r.getMdestab() * 0.0001), twoDecimals(r.getSf())});
        setVerdictCell(results, row, 7, r.getSf());
    }
    // With a block file that carries the marker the section's own marker is still there.
    if (anyBlock)
        m.removeField("DatiStabGlobale");
    fillOrLeaveOut(context, "tabresults", results);
}

} // namespace tolvar
