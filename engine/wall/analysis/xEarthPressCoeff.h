#pragma once
// Earth-pressure coefficients of a soil. Angles in radians: phi the internal friction, delta the
// wall-soil friction, theta the inclination of the wall back, beta the inclination of the
// ground. "active" selects the active coefficient, its negation the passive one.

#include "dastel_export.h"

namespace dastel {

// At rest: K0 = (1 - sin phi)·sqrt(OCR), or nu/(1 - nu) for a soil without friction
// (|phi| < 1e-6); raised by (1 + sin beta) for sloping ground and turned onto the wall back:
// sqrt(K0'²·cos²theta + sin²theta).
DASTEL_EXPORT double steadyCoeff(double phi, double ocr, double nu, double theta, double beta);

// Rankine on ground inclined by beta; 1 for a soil without friction. Ground steeper than phi
// has no real value (not a number).
DASTEL_EXPORT double rankineCoeff(bool active, double phi, double beta);

// Coulomb; 1 when |phi| is below the angle tolerance. On the active side a ground at least as
// steep as phi drops the square-root term.
DASTEL_EXPORT double coulombCoeff(bool active, double phi, double delta, double theta, double beta);

// Mononobe-Okabe for the seismic coefficients kh and kv, with the seismic angle
// psi = atan(kh / (1 - kv)) that matches the weight factor (1 - kv) of the soil. Equal to
// Coulomb at kh = kv = 0; 1 for a soil without friction. The passive coefficient is 0 where
// psi reaches phi + beta: the ground in front is then past its repose under the inclined
// gravity and no passive wedge holds.
DASTEL_EXPORT double mononobeOkabeCoeff(bool active, double phi, double delta, double theta, double beta, double kh,
                          double kv);

// The seismic angle psi of the Mononobe-Okabe coefficient.
DASTEL_EXPORT double seismicAngle(double kh, double kv);

// Permeability (m/s, the soil's own unit) above which a soil counts as highly pervious under
// dynamic loading: its pore water moves independently of the soil skeleton (EN 1998-5, E.6).
inline constexpr double kHighlyPerviousPermeability = 5e-4;
DASTEL_EXPORT bool isHighlyPervious(double kPerm);

// Below the water table the seismic angle of a soil is tan psi = ratio·kh / (1 - kv) (EN 1998-5,
// E.6, with the buoyant unit weight gammaSat - gammaW in the pressures): ratio =
// gammaSat / (gammaSat - gammaW) for a soil impervious under dynamic loading (the water moves
// with the skeleton, so the whole mass is shaken while only the buoyant weight holds it), and
// gamma / (gammaSat - gammaW) for a highly pervious one, gamma the soil's unit weight above the
// water (its dry unit weight: the free water is shaken on its own, see the hydrodynamic water
// pressure). 1 when the soil weighs no more than water.
DASTEL_EXPORT double submergedSeismicRatio(double gamma, double gammaSat, double kPerm);

} // namespace dastel
