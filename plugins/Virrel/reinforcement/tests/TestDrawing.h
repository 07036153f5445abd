#pragma once
// One small drawing made through the engine, sent to every output in the tests: a bent bar with
// hooks and labels (pen 3), a dimension chain (pen 2), a dashed line (pen 6), a circle (pen 7)
// and a framed text (pen 11). The values that the checks expect are worked out from these calls
// beside each check.

class pCarpDrawEngine;

namespace testdrawing {

// The bar: down the left leg, along the bottom, up the right leg in two pieces (a splice at
// (4, 1)); hooks of 0.3 at both ends, which turn inward.
inline constexpr double barPoints[5][2] = {{0, 2}, {0, 0}, {4, 0}, {4, 1}, {4, 2}};
// The dashed line: length 5, gap 0.5, dash 1.
inline constexpr double dashFrom[2] = {-0.5, 2.6};
inline constexpr double dashTo[2] = {4.5, 2.6};
inline constexpr double circleCentre[2] = {2, 1.2};
inline constexpr double circleRadius = 0.25;

void draw(pCarpDrawEngine& engine);

} // namespace testdrawing
