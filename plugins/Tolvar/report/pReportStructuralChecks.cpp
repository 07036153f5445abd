#include "plugins/Tolvar/report/pReportStructuralChecks.h"

#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/model/xSheetpiling.h"
#include "engine/wall/model/xTolerances.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "family/model/mSectionGroup.h"
#include "platform/kestrum/Kestrum.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tolvar {

namespace {

// The diameter sign the layouts' texts use.
const char* const DiameterSign = "\xC3\x98";
// Stirrup spacings are stored in mm and printed in cm.
constexpr double StirrupSpacingFactor = 0.1;

std::string factorText(double factor) {
    return factor > 10.0 ? std::string("> 10") : twoDecimals(factor);
}

// The bending and the shear table of one section's check.
struct CheckTables {
    iTextDocumentTable bending{0, 10};
    iTextDocumentTable shear{0, 9};

    // One row in each table: name ("" after a combination's first row), position text, the
    // check's numbers, the layout's texts (or the no-layout texts) and the verdicts.
    void addRow(const std::string& name, const std::string& position, const xSectionCheck& check,
                const xReinfCrossSection* layout) {
        std::string first = "Errore no arm.", second, stirrups;
        if (layout) {
            first.clear();
            layout->getBarString(DiameterSign, first, second);
            stirrups = layout->getBracketString(DiameterSign, StirrupSpacingFactor);
        }
        const int b = bending.appendRow() - 1;
        const xFlexCheck& flex = check.flex;
        const std::string cells[] = {name,
                                     position,
                                     twoDecimals(flex.N * 0.1),
                                     twoDecimals(flex.M * 0.0001),
                                     twoDecimals(flex.N * 0.1),
                                     twoDecimals(flex.Mres * 0.0001),
                                     first,
                                     second,
                                     factorText(flex.getSf())};
        for (int c = 0; c < 9; ++c)
            bending.setCellData(b, c, cells[c]);
        setVerdictCell(bending, b, 9, flex.getSf());

        const int s = shear.appendRow() - 1;
        const xShear& v = check.shear;
        const std::string shearCells[] = {name,
                                          position,
                                          twoDecimals(v.getVd() * 0.1),
                                          twoDecimals(v.getVRds() * 0.1),
                                          twoDecimals(v.getVRdmax() * 0.1),
                                          twoDecimals(v.getVRd() * 0.1),
                                          stirrups,
                                          factorText(v.getSf())};
        for (int c = 0; c < 8; ++c)
            shear.setCellData(s, c, shearCells[c]);
        setVerdictCell(shear, s, 8, v.getSf());
    }

    void fill(pReportContext& context) const {
        fillOrLeaveOut(context, "tababstr", bending);
        fillOrLeaveOut(context, "tabshstr", shear);
    }
};

// The fields "sez_str" and "copr_str"; false, after the section, without a check criterion.
bool writeSectionFields(pReportContext& context, mSectionGroup* section, pPileSheetPilingGroup& wall,
                        bool beam) {
    context.manager->changeFieldStr("sez_str", describeSection(section));
    auto* criterion = dynamic_cast<pVeskCriterionClsBaseGroup*>(wall.get_criterion().get());
    if (!criterion)
        return false;
    context.manager->changeFieldStr("copr_str", twoDecimals(beam ? criterion->get_copriFerroCalcolo_trave()
                                                         : criterion->get_copriFerroCalcolo()));
    return true;
}

// The sections of one combination that the wall's tables list, by index: the sampled ones (the
// head, about every quarter of the excavation depth down to the excavation bottom, about every
// quarter of the embedded length, the toe) and the governing ones, those of the largest |MEd|,
// of the largest |Vd| and of the smallest bending and shear factor (the first of equal ones).
// Depth and length in m, abscissae in mm.
std::vector<bool> listedSections(const std::vector<xSectionCheck>& sections, double depth, double length) {
    const std::size_t n = sections.size();
    std::vector<bool> listed(n, false);
    if (n == 0)
        return listed;
    double target = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double z = sections[i].z;
        // The section nearest the target within its gap to the next one, and the last.
        if (i + 1 < n && !(std::fabs(z - target) < sections[i + 1].z - z))
            continue;
        listed[i] = true;
        target += z < 1000.0 * depth ? 250.0 * depth : 250.0 * (length - depth);
    }
    std::size_t moment = 0, shear = 0, bendingFactor = 0, shearFactor = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const xSectionCheck& c = sections[i];
        if (std::fabs(c.flex.M) > std::fabs(sections[moment].flex.M))
            moment = i;
        if (std::fabs(c.shear.getVd()) > std::fabs(sections[shear].shear.getVd()))
            shear = i;
        if (c.flex.getSf() < sections[bendingFactor].flex.getSf())
            bendingFactor = i;
        if (c.shear.getSf() < sections[shearFactor].shear.getSf())
            shearFactor = i;
    }
    for (std::size_t i : {moment, shear, bendingFactor, shearFactor})
        listed[i] = true;
    return listed;
}

} // namespace

void writeWallStructuralCheck(pReportContext& context, pCalculationGroup& calculation) {
    xStructuralDesign& design = calculation.getUlsCheckRes().structural;
    // The current layouts are checked again with the section and settings of the run. A check
    // that stops part way (a point without a layout) would leave only the combinations before
    // that point: the stored results are kept then.
    if (DispData* data = calculation.getDispData().get())
        if (xPile_Sheetpiling* record = data->wall.get()) {
            xBendShearResults stored = design.bendShearRes;
            if (design.check(record->section.get(), record->checkSettings.reinfSettings) != DASTEL_OK)
                design.bendShearRes = std::move(stored);
        }

    pPileSheetPilingGroup* wall = findPileWall(geometricsLayer());
    if (!wall)
        return;
    mSectionGroup* section = wall->get_pilesection().get();
    if (!section)
        return;
    if (!writeSectionFields(context, section, *wall, false))
        return;

    // Lengths of the document in m, abscissae of the engine in mm from the head.
    const double depth = wall->get_depth();
    const double length = wall->get_pileslength();
    const xTolerances* tolerances = getTolerances();
    const double tolerance = tolerances ? tolerances->samePoint : 1e-6;
    const UltimateCombinations ultimate(calculation);
    CheckTables tables;
    for (const xBendShearCombResults& combination : design.bendShearRes.combResults) {
        if (!ultimate(combination))
            continue;
        const std::vector<xSectionCheck>& sections = combination.sectionChecks;
        const std::vector<bool> listed = listedSections(sections, depth, length);
        bool first = true;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (!listed[i])
                continue;
            const double z = sections[i].z;
            const osg::ref_ptr<xReinfCrossSection> layout = design.checkReinf.getAt(z, tolerance);
            tables.addRow(first ? combination.getCombName() : std::string(), twoDecimals(z * 0.001), sections[i],
                          layout.get());
            first = false;
        }
    }
    tables.fill(context);
}

void writeBeamStructuralCheck(pReportContext& context, pCalculationGroup& calculation) {
    TraveResults& beam = calculation.getUlsCheckRes().trave;
    if (!beam.checkDone)
        return;
    beam.check();

    pPileSheetPilingGroup* wall = findPileWall(geometricsLayer());
    if (!wall)
        return;
    const osg::ref_ptr<mSectionGroup> section =
        makeBeamSection(wall->get_baseTrave(), wall->get_altezzaTrave());
    if (!section)
        return;
    if (context.checkTheory)
        insertPlan(context, {{"Modello_trave", "Modello_trave.rtf"}});
    else
        context.manager->removeField("Modello_trave");
    if (!writeSectionFields(context, section.get(), *wall, true))
        return;

    const xReinfCrossSection* layout = beam.checkReinf.get();
    const UltimateCombinations ultimate(calculation);
    CheckTables tables;
    for (const xBendShearCombResults& combination : beam.results.combResults) {
        if (!ultimate(combination))
            continue;
        bool first = true;
        for (const xSectionCheck& check : combination.sectionChecks) {
            tables.addRow(first ? combination.getCombName() : std::string(), "--", check, layout);
            first = false;
        }
    }
    tables.fill(context);
}

osg::ref_ptr<mSectionGroup> makeBeamSection(double base, double height) {
    osg::ref_ptr<mSectionGroup> section = Kestrum::create<mSectionGroup>("mRectangularSectionGroup");
    if (!section)
        return {};
    try {
        section->setPropertyValue<double>("base", base);
        section->setPropertyValue<double>("height", height);
    } catch (const TypeMismatchError&) {
        return {};
    }
    return section;
}

} // namespace tolvar
