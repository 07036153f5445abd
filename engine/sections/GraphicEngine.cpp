/*
 * Tracks a reference point and the bounding box of what is drawn, with a stack that lets a nested
 * drawing be measured by itself and then merged into the enclosing box. Also keeps one
 * process-wide engine pointer and rounds axis limits to readable steps.
 */
#include "engine/sections/GraphicEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace marvish {

namespace {
// Inverted limits mark an empty box: the first point replaces all four, and merging an empty box
// changes nothing.
constexpr MinMax emptyBox{DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
} // namespace

GraphicEngine::GraphicEngine() : m_box(emptyBox) {}

GraphicEngine::GraphicEngine(const GraphicEngine& o) : m_x0(o.m_x0), m_y0(o.m_y0), m_box(o.m_box) {
    m_saved.assign(o.m_saved);
}

GraphicEngine& GraphicEngine::operator=(const GraphicEngine& o) {
    if (this != &o) {
        m_x0 = o.m_x0;
        m_y0 = o.m_y0;
        m_box = o.m_box;
        m_saved.assign(o.m_saved);
    }
    return *this;
}

// Only the reference point is reset; the box and the saved stack stay as they are.
void GraphicEngine::BeginEngine() {
    m_x0 = m_y0 = 0.0;
}

void GraphicEngine::resetMinMax(double xmin, double xmax, double ymin, double ymax) {
    m_box = {xmin, xmax, ymin, ymax};
}

void GraphicEngine::pushMinMax() {
    pushMinMax(DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX);
}

void GraphicEngine::pushMinMax(double xmin, double xmax, double ymin, double ymax) {
    m_saved.push(m_box);
    resetMinMax(xmin, xmax, ymin, ymax);
}

void GraphicEngine::popMinMax() {
    const int n = m_saved.getCount();
    if (n == 0)
        return;
    // The saved box is merged, not just restored, so the outer extent includes the inner one: 0 to
    // 5 saved and 3 to 8 current give 0 to 8. top refers into the stack, so it must be read before
    // the removal.
    const MinMax& top = m_saved[n - 1];
    m_box.xmin = std::min(m_box.xmin, top.xmin);
    m_box.xmax = std::max(m_box.xmax, top.xmax);
    m_box.ymin = std::min(m_box.ymin, top.ymin);
    m_box.ymax = std::max(m_box.ymax, top.ymax);
    m_saved.removeAt(n - 1);
}

void GraphicEngine::setMinMax(double x, double y) {
    m_box.xmin = std::min(m_box.xmin, x);
    m_box.xmax = std::max(m_box.xmax, x);
    m_box.ymin = std::min(m_box.ymin, y);
    m_box.ymax = std::max(m_box.ymax, y);
}

void GraphicEngine::setMinMax(int n, const Vec3d* p) {
    for (int i = 0; i < n && p; ++i)
        setMinMax(p[i].x, p[i].y);
}

void GraphicEngine::setMinMax(int n, const double* x, const double* y) {
    for (int i = 0; i < n && x && y; ++i)
        setMinMax(x[i], y[i]);
}

void GraphicEngine::setMinMax(MyArrayNoCopy<Vec3d>& p) {
    setMinMax(p.getCount(), p.data());
}

void GraphicEngine::SetRef(double x, double y) {
    m_x0 = x;
    m_y0 = y;
}

// ---------------------------------------------------------------- process-wide handler

namespace {
GraphicEngine*& handler() {
    static GraphicEngine* g = nullptr;
    return g;
}
} // namespace

// The pointer is not owned; whoever destroys the engine must first set another or null.
void SetGraphicHandler(GraphicEngine* g) {
    handler() = g;
}

GraphicEngine* GetGraphicHandler() {
    return handler();
}

// ---------------------------------------------------------------- axis rounding

namespace {
// lo down and hi up to whole multiples of step (a multiple is the truncated quotient times step).
void roundToStep(double lo0, double hi0, double step, double& lo, double& hi) {
    // Truncation goes towards zero, so the limits may need one more step: with step 5, −7 gives −5
    // and then −10, and 12 gives 10 and then 15.
    lo = std::trunc(lo0 / step) * step;
    if (lo > lo0)
        lo -= step;
    hi = std::trunc(hi0 / step) * step;
    if (hi < hi0)
        hi += step;
}
} // namespace

void niceAxisScale(double& lo, double& hi, double& step, int& power, char* format) {
    const double lo0 = lo, hi0 = hi;
    // Needs hi0 > lo0. For 0 to 37 the first step is 10, which gives only 4 intervals up to 40;
    // halved to 5 it gives 8. Each retry starts from the original limits, so earlier rounding does
    // not widen the range.
    step = std::pow(10.0, std::floor(std::log10((hi0 - lo0) / 5.0) + 0.5));
    roundToStep(lo0, hi0, step, lo, hi);
    if ((hi - lo) / step < 5.0) {
        step /= 2.0;
        roundToStep(lo0, hi0, step, lo, hi);
    }
    if ((hi - lo) / step > 10.0) {
        step *= 2.0;
        roundToStep(lo0, hi0, step, lo, hi);
    }
    const double m = std::max(std::abs(lo), std::abs(hi));
    power = 0;
    const char* f = m < 1.0 ? "%.2lf" : (m < 100.0 ? "%.1lf" : "%.0lf");
    if (m > 10000.0) {
        power = static_cast<int>(std::floor(std::log10(m)));
        const double h = std::pow(10.0, power);
        // If the smaller limit, or the step when the range spans zero, falls below one unit of
        // 10^power, the power drops by one.
        double t = std::min(hi / h, std::abs(lo / h));
        if (lo < 0.0 && 0.0 < hi)
            t = std::min(t, step / h);
        if (t < 1.0)
            --power;
    }
    // The buffer must hold at least 6 characters, terminator included.
    if (format)
        std::strcpy(format, f);
}

} // namespace marvish
