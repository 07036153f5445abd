/*
 * Tests two root finders, bisection and newton, and a few scalar helpers against hand-worked
 * values. Both finders take a callback and a void pointer, so a Counted object travels through
 * that pointer, naming the function under test and counting its evaluations. Tables list the
 * inputs and expected results, with marker values for outputs that a case leaves unchecked.
 */
#include "engine/utilities/Numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using namespace pellik;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Counted {
    int calls = 0;
    // Called without a null check, so a Counted needs its function set before it goes to a finder.
    double (*g)(double) = nullptr;
};

double counted(double x, void* data) {
    auto* c = static_cast<Counted*>(data);
    ++c->calls;
    return c->g(x);
}

double countedDerivative(double x, void* data);

double x2minus2(double x) {
    return x * x - 2;
}
double xminus2(double x) {
    return x - 2;
}
double xminus1(double x) {
    return x - 1;
}
double identity(double x) {
    return x;
}
double notANumber(double) {
    return kNaN;
}
double x2plus1(double x) {
    return x * x + 1;
}
// Not a number left of 1, with its root at 2. On [0, 3] the midpoint 1.5 gives -0.5 and f(3) = 1,
// so a sign change remains although f(0) has no sign.
double nanBelowOne(double x) {
    return x < 1 ? kNaN : x - 2;
}

TEST(Bisection, Cases) {
    struct Case {
        const char* name;
        double (*g)(double);
        // maxIter is a double, which is what makes the 2.5 case possible.
        double a, b, tol, maxIter;
        double root;   // expected result
        double within; // tolerance on the result
        bool ok;
        double iters; // -1: not checked; -7: must keep its preset value
        double fval;  // NaN: not checked
    };
    const double sqrt2 = 1.4142135623730951; // √2
    const Case cases[] = {
        {"x^2 - 2 on [0, 2] gives sqrt 2", x2minus2, 0, 2, 1e-10, 100, sqrt2, 1e-10, true, -1, kNaN},
        {"no sign change on [2, 3]", x2minus2, 2, 3, 1e-10, 100, 1e10, 0, false, -7, 1e10},
        {"root at b returns b at once", xminus2, 0, 2, 1e-10, 100, 2, 0, true, 0, 0},
        {"root at a returns a at once", identity, 0, 1, 1e-10, 100, 0, 0, true, 0, 0},
        {"root at the first midpoint", xminus1, 0, 2, 1e-10, 100, 1, 0, true, 1, 0},
        // After 3 halvings of [0, 2] the half-interval is 0.125 > tol: not converged.
        {"iterations run out", x2minus2, 0, 2, 1e-10, 3, 1.375, 0, false, 3, kNaN},
        {"maxIter 0", x2minus2, 0, 2, 1e-10, 0, 1, 0, false, 0, kNaN},
        // A count that is not a whole number still ends the search as not converged.
        {"maxIter 2.5", x2minus2, 0, 2, 1e-10, 2.5, 1.375, 0, false, 3, kNaN},
        {"f not a number everywhere stops", notANumber, 0, 2, 1e-10, 1e9, 1, 0, false, 1, kNaN},
        {"f not a number at a only", nanBelowOne, 0, 3, 1e-12, 200, 2, 2e-12, true, -1, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counted data{0, c.g};
        double fval = -7, iters = -7;
        // Preset to the opposite of the expected flag, so a finder that never writes it fails the
        // case.
        bool ok = !c.ok;
        const double x = bisection(counted, &data, c.a, c.b, c.tol, c.maxIter, fval, iters, ok);
        // A tolerance of 0 demands the exact value, as for the midpoints 1 and 1.375, which binary
        // fractions hold exactly.
        EXPECT_NEAR(x, c.root, c.within);
        EXPECT_EQ(ok, c.ok);
        if (c.iters != -1) {
            EXPECT_EQ(iters, c.iters);
        }
        if (!std::isnan(c.fval)) {
            EXPECT_EQ(fval, c.fval);
        }
        // The case that is not a number everywhere allows 1e9 iterations, so this bound shows that
        // the search gives up early. At three samples each, the 200 iterations of the last case
        // still fit.
        EXPECT_LT(data.calls, 1000);
    }
}

TEST(Bisection, EvaluatesThreeSamplesPerIteration) {
    Counted data{0, x2minus2};
    double fval, iters;
    bool ok;
    bisection(counted, &data, 0, 2, 1e-10, 2, fval, iters, ok);
    // Three samples before the loop, three in each of the two iterations and one for the final
    // value: 10 calls.
    EXPECT_EQ(data.calls, 3 + 2 * 3 + 1);
    EXPECT_EQ(fval, x2minus2(1.25)); // [0, 2] -> [1, 2] -> [1, 1.5]: midpoint 1.25
}

double countedDerivative(double x, void* data) {
    auto* c = static_cast<Counted*>(data);
    ++c->calls;
    // The derivative is chosen by the address of the function: 2x serves both parabolas, anything
    // else gets 0. A new function with another slope needs its own branch here.
    return c->g == x2plus1 || c->g == x2minus2 ? 2 * x : 0;
}

TEST(Newton, Cases) {
    struct Case {
        const char* name;
        double (*g)(double);
        double x0, tol, maxIter;
        double root, within;
        bool ok;
        double iters; // -1: not checked
        double fval;  // NaN: not checked
    };
    const Case cases[] = {
        {"x^2 - 2 from 1 gives sqrt 2", x2minus2, 1, 1e-12, 50, 1.4142135623730951, 1e-15, true, -1, kNaN},
        {"maxIter 0 takes no step", x2minus2, 3, 1e-12, 0, 3, 0, false, 0, 7},
        // x^2 + 1 at 0: derivative 0, step infinite: stops at once with f before the step.
        {"zero derivative", x2plus1, 0, 1e-12, 50, -std::numeric_limits<double>::infinity(), 0, false, 1, 1},
        {"f not a number", notANumber, 1, 1e-12, 50, kNaN, 0, false, 1, kNaN},
        // x/2 + 1/x three times from 1000.
        {"iterations run out", x2minus2, 1000, 1e-12, 3, 125.00524995800046, 1e-9, false, 3, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counted data{0, c.g};
        double fval = -7, iters = -7;
        bool ok = !c.ok;
        const double x = newton(counted, countedDerivative, &data, c.x0, c.tol, c.maxIter, fval, iters, ok);
        if (std::isnan(c.root)) {
            EXPECT_TRUE(std::isnan(x));
        } else if (std::isinf(c.root)) {
            // Subtracting equal infinities gives not a number, so this root is compared by
            // equality and not by distance.
            EXPECT_EQ(x, c.root);
        } else {
            EXPECT_NEAR(x, c.root, c.within);
        }
        EXPECT_EQ(ok, c.ok);
        if (c.iters != -1) {
            EXPECT_EQ(iters, c.iters);
        }
        if (!std::isnan(c.fval)) {
            EXPECT_EQ(fval, c.fval);
        }
    }
}

TEST(ScalarHelpers, Rounding) {
    struct Case {
        double a, b, expected;
    };
    // a·b is rounded to a whole number, halves away from zero, then divided by b: 1.25 · 10 = 12.5
    // becomes 13, giving 1.3.
    const Case cases[] = {
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {1.25, 10, 1.3},
        {-1.25, 10, -1.3},
        {0.4, 1, 0},
        {-0.4, 1, 0},
        {2.344, 100, 2.34},
        // Outside the 32-bit range a·b is still rounded, not wrapped.
        {3e9 + 0.5, 1, 3e9 + 1},
        {-3e9 - 0.5, 1, -3e9 - 1},
        {12345678.125, 1000, 12345678.125},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(dfround(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
    EXPECT_TRUE(std::isnan(dfround(kNaN, 100)));
}

TEST(ScalarHelpers, GreatestCommonDivisor) {
    struct Case {
        int a, b, expected;
    };
    // Signs are ignored and a zero argument gives -1. INT_MIN with itself also gives -1, because
    // the divisor 2^31 does not fit in an int.
    const Case cases[] = {
        {12, 18, 6},  {18, 12, 6},  {7, 7, 7},     {0, 5, -1},      {5, 0, -1},      {0, 0, -1},
        {-12, 18, 6}, {12, -18, 6}, {-12, -18, 6}, {1, INT_MAX, 1}, {INT_MIN, 6, 2}, {INT_MIN, INT_MIN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mcd(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
}

TEST(ScalarHelpers, ConversionsAndInterpolation) {
    EXPECT_DOUBLE_EQ(degToRad(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(radToDeg(3.141592653589793 / 2), 90);
    EXPECT_EQ(square(-3), 9);
    EXPECT_DOUBLE_EQ(linInterpol(5, 0, 10, 0, 20), 10);
    // Outside the interval the line is extended, not clamped: 1 + (-1 - 0) · (3 - 1) / (2 - 0) =
    // 0.
    EXPECT_DOUBLE_EQ(linInterpol(-1, 0, 2, 1, 3), 0);
}

} // namespace
