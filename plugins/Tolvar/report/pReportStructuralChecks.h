#pragma once
// The structural-check sections of the report: the wall ("VerificheSTR_Paratia") and the
// capping beam ("VerificheSTR_TravePar"). Each prints the description of its cross-section
// ("sez_str"), the calculation cover of the bars ("copr_str"), the bending table "tababstr"
// (10 columns) and the shear table "tabshstr" (9 columns), one row per listed section and
// ultimate combination (those of service combinations are left out, see UltimateCombinations):
//   bending: name (first row of a combination only), abscissa (m; "--" for the beam), N, MEd,
//            N, MRd, the two bar texts of the layout ("Errore no arm." and "" without one),
//            factor ("> 10" above 10), verdict;
//   shear:   name, abscissa, Vd, VRds, VRdmax, VRd, the stirrup text, factor, verdict.
// Forces print in daN (x 0.1), moments in daN·m (x 0.0001), abscissae in m (x 0.001). Both
// files use the same markers: the wall's section stands first and its writer runs first.

#include "plugins/Tolvar/report/pReportContext.h"

#include <osg/ref_ptr>

class mSectionGroup;
class pCalculationGroup;

namespace tolvar {

// Rechecks the wall's bending and shear with the current reinforcement layouts (when the
// calculation's displacement data hold the wall record of the run), then fills the wall's
// section. Both tables list, per combination and in depth order, the sampled sections (the
// head, about every quarter of the excavation depth down to the excavation bottom, about every
// quarter of the embedded length, the toe) and the governing ones: the sections of the largest
// |MEd| and |Vd| and of the smallest bending and shear factor. Stops, leaving the rest, without
// a wall, its section or a check criterion.
void writeWallStructuralCheck(pReportContext& context, pCalculationGroup& calculation);

// When the capping-beam check ran: rechecks the beam, puts in the beam model ("Modello_trave")
// with the check-theory flag set (removes the marker otherwise), then fills the beam's section;
// every combination's mid-span section is listed.
void writeBeamStructuralCheck(pReportContext& context, pCalculationGroup& calculation);

// A new rectangular section of the given base and height (m), in no layer; null when the
// class or its properties "base" and "height" cannot be made or set.
osg::ref_ptr<mSectionGroup> makeBeamSection(double base, double height);

} // namespace tolvar
