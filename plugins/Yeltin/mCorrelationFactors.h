#pragma once
// The pile correlation factors ξ3 and ξ4 by design code and number of investigated verticals:
// 60 doubles, the ξ3 block (3 codes × 10 columns) and then the ξ4 block. Code index 0
// "NTC 2018", 1 "NTC 2008", 2 "EC"; column 0 to 8 for 1 to 9 verticals, 9 for 10 or more.
// ξ3 of (code, column) is entry code × 10 + column, ξ4 the entry 30 places further.

namespace yeltin {

constexpr int CorrelationCodes = 3;
constexpr int CorrelationColumns = 10;

extern const double CorrelationFactors[60];

// ξ3 and ξ4 of a choice; false, leaving both untouched, for a code outside 0-2 or a column
// outside 0-9.
bool correlationFactors(int code, int column, double& xi3, double& xi4);

} // namespace yeltin
