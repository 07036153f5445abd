/*
 * Samples a curve from control points in one of two ways. The approximating way builds integer
 * knots and blends all control points at evenly spaced parameters. The interpolating way treats x,
 * y and z as three separate problems: solve for the slopes at the points, turn them into cubic
 * pieces, sample the pieces, and write the samples into that coordinate of the output. The
 * functions share no state, so the arrays passed between them must already have the sizes each one
 * expects.
 */
#include "framework/cadsupport/tobrek/iSpline.h"

// The output must be a different array from the control points, because it is resized and written
// while they are still being read.
bool iSpline::createSpline(osg::Vec3Array* controlPoints, bool closed, bool interpolate, int density,
                           osg::Vec3Array* output) {
    if (!controlPoints || !output || controlPoints->size() < 2)
        return false;
    const int count = int(controlPoints->size());
    if (!interpolate) {
        constexpr int order = 3;
        const int res = density < 0 ? 5 * count : 5 * density;
        output->resize(std::size_t(res), osg::Vec3f(0, 0, 0));
        // Density 0 ends here with an empty output and still returns true.
        if (res < 1)
            return true;
        if (count == 2) {
            // Order 3 has no curve over two control points (every weight would be 0): the
            // segment between them, evenly sampled, first and last exactly the two points.
            const osg::Vec3d a((*controlPoints)[0]);
            const osg::Vec3d b((*controlPoints)[1]);
            for (int i = 0; i < res; ++i) {
                const double s = res > 1 ? double(i) / double(res - 1) : 0.0;
                (*output)[std::size_t(i)] = osg::Vec3f(a + (b - a) * s);
            }
            (*output)[0] = (*controlPoints)[0];
            (*output)[std::size_t(res - 1)] = (*controlPoints)[1];
            return true;
        }
        const int n = count - 1;
        std::vector<int> knots(std::size_t(n + order + 1), 0);
        splineKnots(knots, n, order);
        splineCurve(controlPoints, n, knots, order, output, res);
        return true;
    }
    std::vector<double> values;
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
        // Each coordinate yields the same number of values, so sizing the output on the first pass
        // is enough.
        computeSplineVal(coordinate, controlPoints, closed, density, values);
        if (coordinate == 0)
            output->resize(values.size(), osg::Vec3f(0, 0, 0));
        assignData(coordinate, output, values);
    }
    return true;
}

void iSpline::computeSplineVal(int coordinate, const osg::Vec3Array* controlPoints, bool closed, int steps,
                               std::vector<double>& values) {
    const int n = int(controlPoints->size()) - 1;
    std::vector<double> x(std::size_t(n + 1));
    for (int i = 0; i <= n; ++i)
        x[std::size_t(i)] = double((*controlPoints)[std::size_t(i)][coordinate]);
    std::vector<iCubicData> cubics;
    if (closed)
        computeCubicClosed(n, x, cubics);
    else
        computeCubicOpen(n, x, cubics);
    values.clear();
    values.push_back(cubics[0].evaluate(0.0));
    if (steps < 1)
        return;
    // j starts at 1 because u = 0 of a piece is the end of the one before. Five open points at 12
    // steps give 1 + 4 x 12 = 49 values.
    for (const iCubicData& piece : cubics)
        for (int j = 1; j <= steps; ++j)
            values.push_back(piece.evaluate(double(j) / double(steps)));
}

// Eliminates forwards, then substitutes backwards, and needs n >= 1. For x = (0, 1, 0) gamma is
// 1/2, 2/7, 7/12 and delta 1.5, -3/7, -1.5, giving D = (1.5, 0, -1.5).
void iSpline::computeCubicOpen(int n, const std::vector<double>& x, std::vector<iCubicData>& cubics) {
    std::vector<double> gamma(std::size_t(n + 1)), delta(std::size_t(n + 1)), D(std::size_t(n + 1));
    gamma[0] = 0.5;
    for (int i = 1; i < n; ++i)
        gamma[i] = 1.0 / (4.0 - gamma[i - 1]);
    gamma[n] = 1.0 / (2.0 - gamma[n - 1]);
    delta[0] = 3.0 * (x[1] - x[0]) * gamma[0];
    for (int i = 1; i < n; ++i)
        delta[i] = (3.0 * (x[i + 1] - x[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0 * (x[n] - x[n - 1]) - delta[n - 1]) * gamma[n];
    D[n] = delta[n];
    for (int i = n - 1; i >= 0; --i)
        D[i] = delta[i] - gamma[i] * D[i + 1];
    cubics.assign(std::size_t(n), iCubicData());
    // The coefficients make the piece start at x[i] with slope D[i] and end at x[i + 1] with slope
    // D[i + 1].
    for (int i = 0; i < n; ++i)
        cubics[i] = iCubicData(x[i], D[i], 3.0 * (x[i + 1] - x[i]) - 2.0 * D[i] - D[i + 1],
                               2.0 * (x[i] - x[i + 1]) + D[i] + D[i + 1]);
}

// The cyclic system adds a corner entry to the first and last rows: w carries the last column, and
// G, H and F carry the last row during elimination. For (0, 1, 0) H ends at 3.6 and y[2] at -3.6,
// so D = (1, 0, -1).
void iSpline::computeCubicClosed(int n, const std::vector<double>& x, std::vector<iCubicData>& cubics) {
    const std::size_t size = std::size_t(n + 1);
    std::vector<double> v(size, 0.0), w(size, 0.0), y(size, 0.0), D(size, 0.0);
    double z = 0.25;
    v[1] = w[1] = z;
    y[0] = z * 3.0 * (x[1] - x[n]);
    double H = 4.0;
    double F = 3.0 * (x[0] - x[n - 1]);
    double G = 1.0;
    for (int k = 1; k < n; ++k) {
        z = 1.0 / (4.0 - v[k]);
        v[k + 1] = z;
        w[k + 1] = -z * w[k];
        y[k] = z * (3.0 * (x[k + 1] - x[k - 1]) - y[k - 1]);
        H = H - G * w[k];
        F = F - G * y[k - 1];
        // G changes last, since H and F above need its value from the previous step.
        G = -v[k] * G;
    }
    H = H - (G + 1.0) * (v[n] + w[n]);
    y[n] = F - (G + 1.0) * y[n - 1];
    D[n] = y[n] / H;
    D[n - 1] = y[n - 1] - (v[n] + w[n]) * D[n];
    for (int k = n - 2; k >= 0; --k)
        D[k] = y[k] - v[k + 1] * D[k + 1] - w[k + 1] * D[n];
    cubics.assign(size, iCubicData());
    for (int i = 0; i < n; ++i)
        cubics[i] = iCubicData(x[i], D[i], 3.0 * (x[i + 1] - x[i]) - 2.0 * D[i] - D[i + 1],
                               2.0 * (x[i] - x[i + 1]) + D[i] + D[i + 1]);
    cubics[n] =
        iCubicData(x[n], D[n], 3.0 * (x[0] - x[n]) - 2.0 * D[n] - D[0], 2.0 * (x[n] - x[0]) + D[n] + D[0]);
}

// For n = 4, t = 3 the knots are 0, 0, 0, 1, 2, 3, 3, 3.
void iSpline::splineKnots(std::vector<int>& knots, int n, int t) {
    for (int j = 0; j <= n + t; ++j)
        knots[std::size_t(j)] = j < t ? 0 : (j <= n ? j - t + 1 : n - t + 2);
}

void iSpline::splineCurve(osg::Vec3Array* controlPoints, int n, std::vector<int>& knots, int t,
                          osg::Vec3Array* output, int res) {
    const double increment = res > 1 ? double(n - t + 2) / double(res - 1) : 0.0;
    double v = 0.0;
    // The last point is stored directly: order-1 spans are half-open, so at the final knot every
    // weight would be 0.
    for (int i = 0; i < res - 1; ++i) {
        splinePoint(knots, n, t, v, controlPoints, &(*output)[std::size_t(i)]);
        v += increment;
    }
    (*output)[std::size_t(res - 1)] = (*controlPoints)[std::size_t(n)];
}

void iSpline::splinePoint(const std::vector<int>& knots, int n, int t, double v,
                          osg::Vec3Array* controlPoints, osg::Vec3f* output) {
    output->set(0, 0, 0);
    for (int k = 0; k <= n; ++k) {
        const double b = splineBlend(k, t, knots, v);
        const osg::Vec3f& p = (*controlPoints)[std::size_t(k)];
        for (int c = 0; c < 3; ++c)
            (*output)[c] = float(double((*output)[c]) + b * double(p[c]));
    }
}

double iSpline::splineBlend(int k, int t, const std::vector<int>& u, double v) {
    if (t == 1)
        return (u[k] <= v && v < u[k + 1]) ? 1.0 : 0.0;
    // Repeated knots make a divisor 0; such a term counts as 0 and is left out before any
    // division.
    const bool lowFlat = u[k + t - 1] == u[k];
    const bool highFlat = u[k + t] == u[k + 1];
    if (lowFlat && highFlat)
        return 0.0;
    if (lowFlat)
        return (u[k + t] - v) / double(u[k + t] - u[k + 1]) * splineBlend(k + 1, t - 1, u, v);
    if (highFlat)
        return (v - u[k]) / double(u[k + t - 1] - u[k]) * splineBlend(k, t - 1, u, v);
    return (v - u[k]) / double(u[k + t - 1] - u[k]) * splineBlend(k, t - 1, u, v) +
           (u[k + t] - v) / double(u[k + t] - u[k + 1]) * splineBlend(k + 1, t - 1, u, v);
}

void iSpline::assignData(int coordinate, osg::Vec3Array* points, const std::vector<double>& values) {
    for (std::size_t i = 0; i < points->size() && i < values.size(); ++i)
        (*points)[i][coordinate] = float(values[i]);
}
