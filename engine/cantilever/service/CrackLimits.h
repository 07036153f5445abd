#pragma once
// Crack-width limits of the crack check: a value given by the user for the combination type, or
// the value a design code prescribes for the combination type and the environmental condition
// (0 ordinary, 1 aggressive, 2 very aggressive), the condition following from the exposure class.
// Two design codes have tables: code 0, the Italian technical code (frequent and quasi-permanent
// combinations), and code 1, EN 1992-1-1 (quasi-permanent combinations only). Combination types
// as in mCombFramework: 3 frequent, 4 quasi-permanent. Exposure classes are the indices 0 … 17 of
// "X0", "XC1", "XC2", "XC3", "XF1", "XC4", "XD1", "XS1", "XA1", "XA2", "XF2", "XF3", "XD2", "XD3",
// "XS2", "XS3", "XA3", "XF4". Widths in mm.
//
// The error argument is written only on failure: callers set it to 0 before the call.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicBasics.h"

#include <map>

namespace fennic {

// The limit wmax: 103 for a combination that is neither frequent nor quasi-permanent; the user's
// value for the combination type when `automatic` is false (107 when it has none); otherwise the
// code's value for the exposure class's condition (106, 109 as below). −1.0 with each error.
FENNIC_EXPORT double calcWmax(bool automatic, int code, int combinationType, int exposureClass,
                              std::map<int, double> userLimits, FennicCode& error);

// The environmental condition of the exposure class under the code, or −1 with 106 when the code
// or the class has no entry (code 1 has none for the freeze-thaw and chemical classes).
FENNIC_EXPORT int getCondAmbient(int code, int exposureClass, FennicCode& error);

// The code's wmax for the combination type and the condition, or −1.0 with 109 when any of the
// three has no entry.
FENNIC_EXPORT double getWmaxNorme(int code, int combinationType, int condition, FennicCode& error);

} // namespace fennic
