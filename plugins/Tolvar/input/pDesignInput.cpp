/*
 * Turns the wall's design criterion into the engine's reinforcement, bearing-capacity and
 * displacement settings. The class of the pile section decides which kind of criterion is accepted
 * and which settings object is created; the values common to both kinds are filled by one shared
 * function, and the percentages particular to each are added afterwards. The results go into the
 * check settings of the engine wall already held by the solver, so the wall step must come first.
 * The spring intervals are mapped last, once everything before them has succeeded.
 */
#include "plugins/Tolvar/input/pDesignInput.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pEngineUnits.h"
#include "plugins/Tolvar/input/pWallInput.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "family/model/mSectionGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include <algorithm>
#include <string>

namespace tolvar {

using namespace units;

bool mapDesignSettings(pPileSheetPilingGroup* wall, xSolver& solver, std::vector<xParaError>& errors) {
    auto* engineWall = dynamic_cast<xPile_Sheetpiling*>(solver.data.wall.get());
    // An earlier step must have put an xPile_Sheetpiling in solver.data.wall; without it, or
    // without a document wall, nothing is written and no error record is added.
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
    // This flag drives two choices that must agree: the reinforcement settings below and, later,
    // the diameter method of the bearing capacity.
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
        // Both casts must succeed: the criterion supplies the percentages and the section supplies
        // the width that the corner-bar test compares with the pile spacing.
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
    // Assigned before the null test, so a failed match also replaces whatever reinforcement
    // settings the wall held.
    check.reinfSettings = settings;
    if (!settings)
        return false;

    xBearCapacityPileSettings bearing;
    // The static_cast relies on the return above: a section that is not circular gets this far
    // only if its criterion has already passed the dynamic_cast to the rectangular type. Circular
    // piles need no choice of equivalent diameter, so the criterion is not asked for one.
    bearing.setDiamMethod(circular ? bearSecPile::DIAM_EQUAL_AREA
                                   : bearSecPile::evalDiamMethod(
                                         static_cast<pVeskCriterionClsRectangularGroup*>(criterion)
                                             ->get_diamMethod()
                                             .current));
    const int technology = criterion->get_tecnologia().current;
    // Choices 0 and 2 map to their own constants; 1 and any unexpected value fall to TECH_PILES_1.
    bearing.setTechnologyType(technology == 0 ? TECH_PILES_0 : technology == 2 ? TECH_PILES_2 : TECH_PILES_1);
    bearing.setApplyKishida(criterion->get_applykishida());
    // Only the second component of the criterion's eta pair is passed on.
    bearing.setEta(criterion->get_eta().y());
    bearing.setCsi3(criterion->get_xi3());
    bearing.setCsi4(criterion->get_xi4());
    bearing.setValueType(criterion->get_valoriterreno().current);
    check.pileSettings = bearing;
    // Displacement limits in centimetres.
    check.setHeadDispLim(mmFromCm(criterion->get_headDispLim()));
    // A limit of 1.5 cm reaches the engine as 15 mm.
    check.setJtsDispLim(mmFromCm(criterion->get_jtsDispLim()));
    // The outcome of this last step is the function's result; the settings stored above remain in
    // place even if it fails.
    return mapSpringIntervals(wall, solver.data.springIntervals, errors);
}

// Writes through the base settings type, so it serves circular and rectangular reinforcement
// alike. It sets no percentages for the piles, which the caller adds, but does set those of the
// beam.
void mapCriterionCommon(const pVeskCriterionClsBaseGroup& criterion, xReinforcement_Settings& s) {
    xConcreteProps& concrete = s.materials.concrete;
    // Strengths and moduli in kg/cm².
    concrete.setRck(nPerMm2FromKgfPerCm2(criterion.get_rck()));
    concrete.setEc2(criterion.get_ec0());
    concrete.setEcu(criterion.get_ecu());
    concrete.setAlfaCC(criterion.get_alphacc());
    concrete.setGammaC(criterion.get_gammaCls());
    concrete.setEta(criterion.get_etaCls());
    xSteelProps& steel = s.materials.steel;
    // With 1 kgf taken as 10 N, a strength of 4500 kg/cm² becomes 450 N/mm². Strains and partial
    // factors have no such units and pass unchanged.
    steel.setFyk(nPerMm2FromKgfPerCm2(criterion.get_fyk()));
    steel.setEs(nPerMm2FromKgfPerCm2(criterion.get_Eacc()));
    // Without the hardening branch the diagram is flat on top and no section reaches 0.7.
    const bool hardening = criterion.get_incrudimento();
    steel.setEuk(hardening ? criterion.get_euk() : 0.7);
    // A ratio of 1 keeps the stress at its yield value; it belongs with the fallback strain above,
    // and the two must change together.
    steel.setK(hardening ? criterion.get_kincrudimento() : 1.0);
    steel.setGammaS(criterion.get_gammaAcciaio());
    s.setBarDiam(criterion.get_diamFerri());
    // Cover and stirrup steps in centimetres.
    s.setCover(mmFromCm(criterion.get_copriFerroCalcolo()));
    // Clamped before the conversion, since a negative int would turn into a huge unsigned step.
    s.setStep(unsigned(std::max(0, criterion.get_stepArmVerifiche())));

    xBracketSettings& stirrups = s.bracketSettings;
    // Bar diameters pass unconverted, unlike the steps beside them: a minimum step of 15 cm
    // becomes 150 mm.
    stirrups.bar.diameter = criterion.get_diamstaffepalo();
    stirrups.setMinStep(mmFromCm(criterion.get_stepminstaffepalo()));
    stirrups.setMaxStep(mmFromCm(criterion.get_stepmaxstaffepalo()));
    stirrups.setStepIncr(mmFromCm(criterion.get_stepinstaffever()));
    stirrups.setNArms(criterion.get_narms());

    // The beam has its own cover, bars, percentages and stirrups, read from the criterion's
    // separate _trave values, so changing the piles' values leaves it untouched.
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

} // namespace tolvar
