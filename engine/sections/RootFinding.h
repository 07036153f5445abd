#pragma once
// Root finding by Brent's method: inverse quadratic interpolation and secant steps, falling back
// on bisection, on a bracket where the function changes sign.

#include "marvish_export.h"

namespace marvish {

// A function whose root is sought; evaluate may leave side effects that the caller reads after the
// search (the last evaluation is at the returned root).
class MARVISH_EXPORT root_function {
public:
    virtual ~root_function() = default;
    virtual double evaluate(double& x) = 0;
};

// The root of f in [a, b] to the tolerance tol (each step at least 2e-11·|b| + tol/2), with at most
// maxIter counted evaluations. code: 0 converged, 1 f(a) and f(b) have the same sign (the result
// has no meaning), 2 the evaluations ran out. fOut receives the last value of f, iters the count.
MARVISH_EXPORT double brentRoot(root_function& f, double a, double b, double tol, int maxIter, double* fOut, int* iters,
                 int* code);

// Brent's method restarted on the narrowed bracket whenever its 100 evaluations run out. status is
// 0 on success and 1 when the bracket holds no sign change; iterSum (when given) receives the
// evaluations of all restarts.
MARVISH_EXPORT double findRoot(root_function& f, double a, double b, double tol, int& status, int* iterSum = nullptr);

} // namespace marvish
