#pragma once
// The solver's load-time initialisation. When the library is loaded into a process, one static
// initialiser binds the text domain "Fennic" and then fills the dispatch tables in this order:
// initChoiceType (bearing-capacity formulas), execVerType and execVerTypeComb (verification
// maps), choiceCoeff (earth-pressure coefficients), choicePushSection (thrust sections),
// choiceGSform (slice methods). Each fill runs once: a flag makes later calls do nothing. The
// tables are function-local statics, read only afterwards. The message table is not filled here
// but at its first lookup.

#include "engine/cantilever/data/FennicBasics.h"

#include <string>
#include <vector>

namespace fennic {

FENNIC_EXPORT void initChoiceType();
FENNIC_EXPORT void execVerType();
FENNIC_EXPORT void execVerTypeComb();
FENNIC_EXPORT void choiceCoeff();
FENNIC_EXPORT void choicePushSection();
FENNIC_EXPORT void choiceGSform();

// The steps the load-time initialisation and the fills have done so far, in order: "Fennic"
// for the binding of the text domain, then the name of each fill the first time it fills its
// table. A call of a fill that finds its table filled adds nothing.
FENNIC_EXPORT const std::vector<std::string>& loadTimeSteps();

// Adds a step to that list; each fill calls it once, when it fills its table.
void recordLoadTimeStep(const char* step);

} // namespace fennic
