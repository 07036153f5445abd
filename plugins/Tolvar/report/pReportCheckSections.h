#pragma once
// The geotechnical and hydraulic check sections of the report: pile bearing capacity, the
// geotechnical and the structural anchor checks, rigid-body motion, piping, uplift of the
// excavation bottom and global stability. Each writer runs after its section file went in
// place of its marker and fills it from the ultimate-limit-state results the engine stored in
// the calculation object, leaving out the results of service combinations (UltimateCombinations).
// A table without rows is left out with its title (fillOrLeaveOut). Every result table follows
// the check-table convention of pReportContext.h; the values are the stored ones times the factor that gives the unit of
// the template's column title:
//   force x 0.1 daN, moment x 0.0001 daN·m, stress x 10 daN/cm², uplift action (N/mm) x 100
//   daN/m, length x 0.001 m (a level, negative downwards, x -0.001 as a depth), volume x 1e-9
//   m³, angle x 180/pi degrees; anchor data as stored, the tendon diameter x 1000 mm.
// Several sections share table markers ("tabresults", "tabancoraggi"): each fill takes the
// first one left, so the sections stand in the document in the order their writers run.

#include "plugins/Tolvar/report/pReportContext.h"

class pCalculationGroup;

namespace tolvar {

// The theory part of a check section: with the context's check-theory flag set, the plan's
// files go in place of their markers; with it clear, the markers are removed.
void writeCheckTheory(pReportContext& context, const SectionPlan& theory);

// "VerGeoCaricoLimitePali": theory ("TeoriaCaricoLimitePali", "ResistenzaAssialePali"), the
// groundwater field "datifalda", then "tabresults" (10 columns) with one row per combination:
// name, tip stress, Nc, Nq, base and shaft resistance, design action and resistance, factor,
// verdict.
void writePileBearingCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerificheGeoAncoraggi": theory ("Teoria_Ancoraggi"), "tabancoraggi" (8 columns, one row per
// anchor still collected, ascending id) and "tabresults" (6 columns, one row per pull-out
// result of such an anchor, in stored order).
void writeGeoAnchorCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerificheStrAncoraggi": "tabancoraggi" (6 columns) and "tabresults" (6 columns) of the
// tendon check, as the geotechnical one; no theory part.
void writeStrAnchorCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerAttoMotoRigido": theory ("Teoria_MotoRigido"), "tabresults" (9 columns): name, depth of
// the rotation point, driving and resisting force, overturning and stabilising moment (all four
// as magnitudes: the titles say their sense; a driving force towards the retained side is
// marked " *"), the translation and rotation factors, the verdict on the smaller one.
void writeRigidBodyCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerSifonamento": theory ("teoria_sifonamento"), "tabresults" (6 columns): name, exit
// gradient, critical gradient, partial factor, factor, verdict.
void writePipingCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerSollevamento": theory ("teoria_sollevamento"), "tabresults" (7 columns): name,
// destabilising and stabilising action, their partial factors, factor, verdict.
void writeUpliftCheck(pReportContext& context, pCalculationGroup& calculation);

// "VerificheStabGlobale": theory ("Teoria_StabGlobale", "Resistenza_stabilita_globale"),
// "formulazione", the centre grid "tabcentersgrid" (5 columns; the marker goes when the grid
// was deleted), one copy of "DatiStabGlobale.rtf" per combination in front of the marker
// "DatiStabGlobale" with its strips ("tabstrisce", 8 columns), slices ("tabconci", 7) and
// surface loads ("tabcarichi", 9), then "tabresults" (8 columns) of the critical circles. The
// marker "DatiStabGlobale" is gone afterwards.
void writeGlobalStabilityCheck(pReportContext& context, pCalculationGroup& calculation);

} // namespace tolvar
