#include "engine/utilities/Numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace pellik {

namespace {
}

double bisection(RootFunction f, void* data, double a, double b, double tol, double maxIter, double& fval,
                 double& iters, bool& ok) {
    ok = true;
    double lo = a;
    double m = (a + b) / 2;
    double hi = b;
    double flo = f(lo, data);
    double fm = f(m, data);
    double fhi = f(hi, data);
    if (flo * fhi > 0) {
        ok = false;
        fval = 1e10;
        return 1e10;
    }
    if (flo == 0) {
        fval = 0;
        iters = 0;
        return a;
    }
    if (fhi == 0) {
        fval = 0;
        iters = 0;
        return b;
    }
    iters = 0;
    double half = (hi - lo) / 2;
    bool notANumber = false;
    while (half >= tol && iters < maxIter) {
        iters += 1;
        if (fm * flo < 0) {
            hi = m;
            half = (m - lo) / 2;
            m = lo + half;
        } else if (fm * fhi < 0) {
            lo = m;
            half = (hi - m) / 2;
            m = m + half;
        } else {
            // A sample is exactly 0 (the first one found is taken), or f gave a value that is
            // not a number, which no sign test can use: the search stops either way.
            if (flo == 0) {
                m = lo;
            } else if (fhi == 0 && fm != 0) {
                m = hi;
            } else if (fm != 0 && (std::isnan(flo) || std::isnan(fm) || std::isnan(fhi))) {
                notANumber = true;
            }
            half = 0;
            break;
        }
        flo = f(lo, data);
        fm = f(m, data);
        fhi = f(hi, data);
    }
    // Not converged: the iterations ran out with the half-interval still above tol (or not a
    // number), or f gave no usable value.
    if (notANumber || (!(half <= tol) && iters >= maxIter) || std::isnan(tol) || std::isnan(maxIter)) {
        ok = false;
    }
    fval = f(m, data);
    return m;
}

double newton(RootFunction f, RootFunction df, void* data, double x0, double tol, double maxIter,
              double& fval, double& iters, bool& ok) {
    ok = true;
    double x = x0;
    double fx = f(x, data);
    double dx = df(x, data);
    iters = 0;
    double step = tol + 1;
    while (iters < maxIter) {
        iters += 1;
        step = std::fabs(fx / dx);
        x = x - fx / dx;
        if (step > 1e100) {
            ok = false;
            fval = fx;
            return x;
        }
        fx = f(x, data);
        dx = df(x, data);
        if (!(step >= tol)) {
            break;
        }
    }
    if (iters >= maxIter && step > tol) {
        ok = false;
    }
    if (std::isnan(x) || std::isnan(fx) || std::isnan(step)) {
        ok = false;
    }
    fval = fx;
    return x;
}

double degToRad(double x) {
    return x * std::numbers::pi / 180;
}

double radToDeg(double x) {
    return x * 180 / std::numbers::pi;
}

double square(double x) {
    return x * x;
}

double dfround(double a, double b) {
    const double h = a < 0 ? -0.5 : 0.5;
    // Truncation toward zero in double: the same as the 32-bit integer truncation inside its
    // range, and still a rounding outside it.
    return std::trunc(a * b + h) / b;
}

double linInterpol(double x, double x1, double x2, double y1, double y2) {
    return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
}

int mcd(int a, int b) {
    if (a == 0 || b == 0) {
        return -1;
    }
    // Euclid on the absolute values: the same divisor as repeated subtraction, without its
    // endless loop for negative arguments or its billions of steps for (1, 2^31 - 1).
    std::int64_t x = a < 0 ? -static_cast<std::int64_t>(a) : a;
    std::int64_t y = b < 0 ? -static_cast<std::int64_t>(b) : b;
    while (y != 0) {
        const std::int64_t r = x % y;
        x = y;
        y = r;
    }
    return x > std::numeric_limits<int>::max() ? -1 : static_cast<int>(x);
}

} // namespace pellik
