#pragma once
// The limit-state part of the calculation report: which check sections a calculation prints.
//
// "VerificheULS.rtf" holds the markers of the nine ultimate-limit-state check sections. The
// sections planned from the stored results of ultimate combinations go in place of their
// markers; a check without such results (none, or only those of service combinations, which
// the ultimate sections never print) gets a fixed sentence instead. The writers of the planned sections then run in one
// fixed order: rigid-body motion, wall structure, capping beam, global stability, structural
// anchors, geotechnical anchors, pile bearing capacity, uplift, piping. Since several sections
// share table markers ("tabresults", "tabancoraggi", "tababstr", ...) and every fill takes the
// first marker left, the templates hold the sections in that same order, and the
// serviceability section ("VerificheSLS.rtf") after all of them.

#include "plugins/Tolvar/report/pReportContext.h"

class pCalculationGroup;

namespace tolvar {

// The nine ultimate-limit-state sections of the calculation, or their sentences.
void writeUlsChecks(pReportContext& context, pCalculationGroup& calculation);

// "VerificheSpostamenti": the displacement section when the calculation holds displacement
// results, else the sentence "Verifica degli spostamenti non eseguita".
void writeSlsChecks(pReportContext& context, pCalculationGroup& calculation);

// Fills the displacement section: "jtsDispLim" and "headDispLim", the limits of the wall's
// criterion (cm) in mm, and "tabresults" (5 columns): name, head displacement, displacement at
// excavation level (mm, as stored), the smaller factor, verdict. Nothing is written without a
// wall in the geometrics layer or with a criterion that is not a check criterion.
void writeDisplacementCheck(pReportContext& context, pCalculationGroup& calculation);

} // namespace tolvar
