#pragma once
// Process-wide numeric tolerances and the safety-factor rule shared by every check.

#include "dastel_export.h"

// Eight tolerances, each 1e-6 by default, each with one use.
struct DASTEL_EXPORT xTolerances {
    double tol0 = 1e-6; // index 0: no use
    double zero = 1e-6; // index 1: a partial factor below it counts as zero; widening of spring intervals
    double tol2 = 1e-6; // index 2: no use
    double area = 1e-6; // index 3: an area below it counts as zero (anchor bar area)
    double samePoint = 1e-6; // index 4: distance within which two points coincide (FEM node by position)
    double linePoly1 = 1e-6; // index 5: first tolerance of the line-polygon intersection
    double linePoly2 = 1e-6; // index 6: second tolerance of the line-polygon intersection
    double angle = 1e-6;     // index 7: an angle below it counts as zero (bearing-capacity formulas)
};

namespace dastel {

DASTEL_EXPORT const xTolerances* getTolerances();
// Copies all eight values into the process-wide instance.
DASTEL_EXPORT void setTolerances(const xTolerances& tolerances);

// Safety factor of an acting value against a resisting or admissible one: 1e10 for a zero
// action, else the smaller of 1e10 and |resistance / action|. Below 1 is a failure.
DASTEL_EXPORT double CalculateSF(double action, double resistance);

} // namespace dastel

using dastel::CalculateSF;
using dastel::getTolerances;
using dastel::setTolerances;
