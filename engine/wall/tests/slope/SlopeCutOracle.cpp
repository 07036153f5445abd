#include "SlopeCutOracle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace slope_oracle {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

double lowerArc(const Point& O, double R, double x) {
    const double dx = x - O(0);
    return O(1) - std::sqrt(std::max(0.0, R * R - dx * dx));
}

double upperArc(const Point& O, double R, double x) {
    const double dx = x - O(0);
    return O(1) + std::sqrt(std::max(0.0, R * R - dx * dx));
}

// The piece of the strip holding the point, kNone for none.
std::size_t holder(const xSliceStrip& strip, const Point& p) {
    for (std::size_t i = 0; i < strip.size(); ++i)
        if (inside(p, strip[i]->clip.polygon))
            return i;
    return kNone;
}

} // namespace

bool inside(const Point& p, const Polygon& polygon) {
    bool in = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        if ((a(1) > p(1)) != (b(1) > p(1))) {
            const double x = a(0) + (p(1) - a(1)) * (b(0) - a(0)) / (b(1) - a(1));
            if (p(0) < x)
                in = !in;
        }
    }
    return in;
}

Slice::Part partAboveChord(const Polygon& polygon, double a, double ya, double b, double yb) {
    Slice::Part part;
    if (!(b > a))
        return part;
    auto chord = [&](double x) { return ya + (x - a) * (yb - ya) / (b - a); };
    const std::size_t n = polygon.size();
    std::vector<double> breaks{a, b};
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % n];
        if (p(0) > a && p(0) < b)
            breaks.push_back(p(0));
        // Where the edge meets the chord's line.
        if (p(0) != q(0)) {
            const double fp = p(1) - chord(p(0)), fq = q(1) - chord(q(0));
            if ((fp > 0.0) != (fq > 0.0)) {
                const double x = p(0) + fp / (fp - fq) * (q(0) - p(0));
                if (x > a && x < b)
                    breaks.push_back(x);
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    // The vertical section at x: the stretches of the line inside the polygon, above the chord.
    std::vector<double> ys;
    auto section = [&](double x, double& length, double& moment) {
        ys.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % n];
            if ((p(0) < x) != (q(0) < x))
                ys.push_back(p(1) + (x - p(0)) * (q(1) - p(1)) / (q(0) - p(0)));
        }
        std::sort(ys.begin(), ys.end());
        const double c = chord(x);
        length = moment = 0.0;
        for (std::size_t k = 0; k + 1 < ys.size(); k += 2) {
            const double bottom = std::max(ys[k], c), top = ys[k + 1];
            if (top > bottom) {
                length += top - bottom;
                moment += (top * top - bottom * bottom) / 2.0;
            }
        }
    };
    // Two-point Gauss rule on each stretch between breaks: exact, the section being linear there.
    const double g = 1.0 / std::sqrt(3.0);
    double A = 0.0, Mx = 0.0, My = 0.0;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double h = (breaks[k + 1] - breaks[k]) / 2.0;
        if (!(h > 0.0))
            continue;
        const double m = (breaks[k] + breaks[k + 1]) / 2.0;
        for (double x : {m - g * h, m + g * h}) {
            double length = 0.0, moment = 0.0;
            section(x, length, moment);
            A += h * length;
            Mx += h * x * length;
            My += h * moment;
        }
    }
    part.area = A;
    if (A > 0.0)
        part.barycentre = Point{Mx / A, My / A};
    return part;
}

Slice sliceOfStrip(const xSliceStrip& strip, const Point& O, double R) {
    Slice out;
    if (strip.empty())
        return out;
    double sx1 = strip[0]->xmin, sx2 = strip[0]->xmax;
    for (const auto& piece : strip) {
        sx1 = std::min(sx1, piece->xmin);
        sx2 = std::max(sx2, piece->xmax);
    }
    const double lo = std::max(sx1, O(0) - R), hi = std::min(sx2, O(0) + R);
    if (!(hi > lo))
        return out;
    // Where the arc is asked: a uniform walk, the arc's lowest point, and beside every vertex.
    const double delta = std::min(1e-7, (hi - lo) / 4.0);
    std::vector<double> xs{lo + delta, hi - delta, O(0)};
    for (int k = 1; k < 64; ++k)
        xs.push_back(lo + (hi - lo) * k / 64.0);
    for (const auto& piece : strip)
        for (const Point& v : piece->clip.polygon)
            for (double x : {v(0) - 1e-6, v(0), v(0) + 1e-6})
                xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](double x) { return x < lo + delta || x > hi - delta; }),
             xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    auto member = [&](double x) { return holder(strip, Point{x, lowerArc(O, R, x)}); };
    // The upper half in the soil, a crossing above the centre: a point of it that lies in soil
    // and more than a hair (the engine's merge distance) above the centre; a circle that only
    // touches soil at the centre's height crosses nothing above it.
    for (double x : xs)
        if (holder(strip, Point{x, upperArc(O, R, x)}) != kNone) {
            if (upperArc(O, R, x) > O(1) + 1e-4) {
                out.reject = true;
                return out;
            }
            out.rejectTie = true;
        }
    // A vertex at the circle's leftmost or rightmost point: the arcs leave it at the centre's
    // height, and which way they run is a matter of the last digits.
    for (const auto& piece : strip)
        for (const Point& v : piece->clip.polygon)
            for (double side : {-1.0, 1.0})
                if (arma::norm(v - Point{O(0) + side * R, O(1)}) < 1e-2)
                    out.rejectTie = true;
    if (out.rejectTie)
        return out;
    // Runs of the arc in one piece (or out of the soil), their ends found by bisection.
    struct Run {
        double from, to;
        std::size_t piece;
    };
    std::vector<Run> runs;
    std::size_t current = member(xs.front());
    double from = lo;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const std::size_t next = member(xs[k + 1]);
        if (next == current)
            continue;
        double l = xs[k], r = xs[k + 1];
        for (int it = 0; it < 200 && r - l > 1e-12 * std::max(1.0, std::fabs(l)); ++it) {
            const double m = (l + r) / 2.0;
            if (m <= l || m >= r)
                break;
            (member(m) == current ? l : r) = m;
        }
        const double at = (l + r) / 2.0;
        runs.push_back(Run{from, at, current});
        from = at;
        current = next;
    }
    runs.push_back(Run{from, hi, current});

    double xe = 0.0, xx = 0.0;
    bool met = false;
    for (const Run& run : runs)
        if (run.piece != kNone) {
            if (!met)
                xe = run.from;
            xx = run.to;
            met = true;
        }
    if (!met) {
        // No arc in the soil: does soil of the strip lie inside the circle (between the strip's
        // sides, the arc running below it)?
        for (const auto& piece : strip)
            for (const Point& v : piece->clip.polygon)
                if (v(0) > lo && v(0) < hi && arma::norm(v - O) < R - 1e-6)
                    out.below = true;
        return out;
    }
    out.slice = true;
    out.entry = Point{xe, lowerArc(O, R, xe)};
    out.exit = Point{xx, lowerArc(O, R, xx)};
    out.baseLength = arma::norm(out.exit - out.entry);
    out.basePoint = (out.entry + out.exit) / 2.0;
    for (const Run& run : runs)
        if (run.piece != kNone && xx > xe)
            out.share[run.piece] += out.baseLength * (run.to - run.from) / (xx - xe);
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const Slice::Part part =
            partAboveChord(strip[i]->clip.polygon, xe, out.entry(1), xx, out.exit(1));
        if (part.area > 0.0)
            out.parts[i] = part;
    }
    return out;
}

} // namespace slope_oracle
