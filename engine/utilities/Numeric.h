#pragma once
// One-dimensional root finders and scalar helpers.

#include "pellik_export.h"

namespace pellik {

using RootFunction = double (*)(double x, void* data);

// Bisection of f on [a, b] until the half-interval is below tol or maxIter iterations have
// run; data is handed to f unchanged. A bracket without a sign change gives ok = false and the
// value 1e10 (also in fval; iters is then not written). ok is false as well when the search
// did not converge, or when f gives a value that is not a number (the search then stops).
PELLIK_EXPORT double bisection(RootFunction f, void* data, double a, double b, double tol, double maxIter, double& fval,
                 double& iters, bool& ok);

// Newton's iteration from x0 until a step is below tol or maxIter steps have run. A step
// larger than 1e100 stops at once with ok = false; maxIter = 0 takes no step (ok = false). ok
// is false as well when the iteration reaches a value that is not a number.
PELLIK_EXPORT double newton(RootFunction f, RootFunction df, void* data, double x0, double tol, double maxIter,
              double& fval, double& iters, bool& ok);

PELLIK_EXPORT double degToRad(double x);
PELLIK_EXPORT double radToDeg(double x);
PELLIK_EXPORT double square(double x);

// a rounded half away from zero to the nearest multiple of 1/b (b = 100: two decimals).
// Values of a·b outside the 32-bit integer range are rounded the same way, not wrapped.
PELLIK_EXPORT double dfround(double a, double b);

// (y2 - y1)/(x2 - x1)·(x - x1) + y1, without a guard for x1 = x2.
PELLIK_EXPORT double linInterpol(double x, double x1, double x2, double y1, double y2);

// Greatest common divisor of |a| and |b|; -1 when either is 0 (or when the divisor,
// 2147483648 for two arguments of -2147483648, does not fit an int).
PELLIK_EXPORT int mcd(int a, int b);

} // namespace pellik
