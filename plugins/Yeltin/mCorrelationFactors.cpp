#include "plugins/Yeltin/mCorrelationFactors.h"

namespace yeltin {

// NTC: the correlation factors of the Italian technical code for 1, 2, 3, 4, 5, 7 and 10 or
// more verticals, with 6, 8 and 9 interpolated on a straight line and stored to five decimals.
// EC: Table A.10 of EN 1997-1 for 1, 2, 3, 4, 5, 7 and 10 or more, with 6, 8 and 9 interpolated
// and rounded to two decimals. ξ4 for 8 verticals is 1.11: the interpolation between 7 (1.12)
// and 10 (1.08) gives 1.1067, and a lower ξ4 would give a higher characteristic resistance.
// clang-format off
const double CorrelationFactors[60] = {
    // verticals:     1    2     3     4     5     6      7     8        9        >=10
    /* ξ3 NTC 2018 */ 1.7, 1.65, 1.6,  1.55, 1.5,  1.475, 1.45, 1.43333, 1.41667, 1.4,
    /* ξ3 NTC 2008 */ 1.7, 1.65, 1.6,  1.55, 1.5,  1.475, 1.45, 1.43333, 1.41667, 1.4,
    /* ξ3 EC       */ 1.4, 1.35, 1.33, 1.31, 1.29, 1.28,  1.27, 1.26,    1.26,    1.25,
    /* ξ4 NTC 2018 */ 1.7, 1.55, 1.48, 1.42, 1.34, 1.31,  1.28, 1.25667, 1.23333, 1.21,
    /* ξ4 NTC 2008 */ 1.7, 1.55, 1.48, 1.42, 1.34, 1.31,  1.28, 1.25667, 1.23333, 1.21,
    /* ξ4 EC       */ 1.4, 1.27, 1.23, 1.2,  1.15, 1.14,  1.12, 1.11,    1.09,    1.08,
};
// clang-format on

bool correlationFactors(int code, int column, double& xi3, double& xi4) {
    if (code < 0 || code >= CorrelationCodes || column < 0 || column >= CorrelationColumns)
        return false;
    const int entry = code * CorrelationColumns + column;
    xi3 = CorrelationFactors[entry];
    xi4 = CorrelationFactors[entry + CorrelationCodes * CorrelationColumns];
    return true;
}

} // namespace yeltin
