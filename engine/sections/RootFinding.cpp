/*
 * Finds a zero of a function inside a bracket by Brent's method, mixing interpolation with
 * bisection. findRoot calls brentRoot in rounds of 100 steps and restarts it on a narrower bracket
 * for as long as it reports code 2, steps exhausted. Code 1 means that the ends have the same
 * sign, and 0 that a root was reached.
 */
#include "engine/sections/RootFinding.h"

#include <algorithm>
#include <cmath>

namespace marvish {

namespace {
// Zero has no sign here, so a bracket with a root exactly at one end is accepted. Comparing signs
// also avoids a product that could underflow to 0.
bool sameSign(double u, double v) {
    return (u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0);
}
} // namespace

double brentRoot(root_function& f, double a, double b, double tol, int maxIter, double* fOut, int* iters,
                 int* code) {
    int status = 0;
    int count = 0;
    double fa = f.evaluate(a), fb = f.evaluate(b);
    double fLast = fb;
    if (sameSign(fa, fb)) {
        if (code)
            *code = 1;
        if (iters)
            *iters = 0;
        if (fOut)
            *fOut = fb;
        return b;
    }
    // Starting with c equal to b makes the first pass set c to a, unless f(b) is already 0, in
    // which case the loop ends at once.
    double c = b, fc = fb, d = 0.0, e = 0.0;
    for (;;) {
        // Restores the bracket: the root lies between b and c, while a is the previous estimate.
        if (sameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Keeps the smaller residual at b, the value that is returned.
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // For b = 1000 and tol = 1e-6 this is 2e-8 + 5e-7 = 5.2e-7.
        const double tol1 = 2e-11 * std::abs(b) + tol / 2.0;
        const double xm = (c - b) / 2.0;
        if (std::abs(xm) <= tol1 || std::abs(fb) < 1e-20) {
            // One more evaluation at the root, so that side effects belong to it (not counted).
            fLast = f.evaluate(b);
            break;
        }
        if (std::abs(e) >= tol1 && std::abs(fa) > std::abs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (std::abs(a - c) < 1e-20) {
                p = 2.0 * xm * s; // secant
                q = 1.0 - s;
            } else {
                q = fa / fc; // inverse quadratic interpolation
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 1e-20)
                q = -q;
            p = std::abs(p);
            // Interpolation is accepted only if it stays within about three quarters of the way to
            // c and under half the step before last. With b = 0 and c = 4, the step must stay
            // below 3.
            if (2.0 * p < std::min(3.0 * xm * q - std::abs(tol1 * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = xm; // bisection
            }
        } else {
            d = e = xm;
        }
        a = b;
        fa = fb;
        // Moves by at least tol1 towards c, so tiny steps cannot stall the search.
        b += std::abs(d) > tol1 ? d : (xm > 0.0 ? tol1 : -tol1);
        fb = f.evaluate(b);
        fLast = fb;
        ++count;
        if (count >= maxIter)
            break;
    }
    if (count >= maxIter)
        status = 2;
    if (code)
        *code = status;
    if (iters)
        *iters = count;
    if (fOut)
        *fOut = fLast;
    return b;
}

double findRoot(root_function& f, double a, double b, double tol, int& status, int* iterSum) {
    double fa = f.evaluate(a);
    status = 0;
    if (iterSum)
        *iterSum = 0;
    for (;;) {
        double fx = 0.0;
        int k = 0, code = 0;
        const double x = brentRoot(f, a, b, tol, 100, &fx, &k, &code);
        if (iterSum)
            *iterSum += k;
        if (code != 2) {
            status = code != 0 ? 1 : 0;
            return x;
        }
        // The evaluations ran out: go on from the narrowed bracket.
        if (fx * fa >= 0.0) {
            // x replaces the end whose sign it shares: f(a) = −3 and f(x) = −0.1 move a.
            a = x;
            fa = fx;
        } else {
            b = x;
        }
    }
}

} // namespace marvish
