/*
 * Turns drawing primitives into calls on a wire canvas, flat at z = 0, and measures what they
 * cover. A primitive goes through selectLayer before it draws, because the canvas calls that
 * follow carry neither layer nor colour. The extent then goes two ways: into the running `box`
 * shared by the drawing calls, and through report to the caller's own box. Null points or texts
 * and invalid indices give an empty reported box instead of an error.
 */
#include "plugins/Virrel/reinforcement/CanvasEngine.h"

#include "framework/wirecanvas/iBaseWireCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// A dashed line of more pieces than this is drawn solid: the pieces could not be told apart,
// and a line of absurd length must not hold the user interface in the loop.
constexpr double maxDashPieces = 100000.0;

iGeometricEntity::iAlignment canvasAlignment(int alignment) {
    if (alignment == 1)
        return iGeometricEntity::ALIGN_CENTER_BOTTOM;
    if (alignment == 2)
        return iGeometricEntity::ALIGN_RIGHT_BOTTOM;
    // Values other than 1 and 2 fall back to left alignment.
    return iGeometricEntity::ALIGN_LEFT_BOTTOM;
}

} // namespace

CanvasEngine::CanvasEngine(iBaseWireCanvas* canvas) : _layers{{"0", 0}}, _canvas(canvas) {}

CanvasEngine::~CanvasEngine() = default;

bool CanvasEngine::selectLayer(const char* layer, int colour) {
    if (!_canvas || !layer)
        return false;
    auto found = _layers.find(layer);
    if (found == _layers.end()) {
        // The new number is one above the largest in use: with 0, 1 and 2 taken, the next name
        // gets 3. It is stored, so later calls with that name reuse it.
        int largest = 0;
        for (const auto& entry : _layers)
            largest = std::max(largest, entry.second);
        found = _layers.emplace(layer, largest + 1).first;
    }
    _canvas->setLayer(found->second);
    _canvas->setColor(colour);
    return true;
}

bool CanvasEngine::solidLine(const char* layer, int colour, const Point2d& a, const Point2d& b) {
    if (!selectLayer(layer, colour))
        return false;
    _canvas->line(a.x, a.y, 0.0, b.x, b.y, 0.0);
    box.extend(a);
    box.extend(b);
    return true;
}

void CanvasEngine::drawLine(Box2d* out, const char* layer, int colour, const Point2d* p1, const Point2d* p2,
                            double gap, double dash) {
    if (!p1 || !p2) {
        report(out, Box2d());
        return;
    }
    // Negative lengths would make the period 0 or less and the loop below endless.
    gap = std::fabs(gap);
    dash = std::fabs(dash);
    const Point2d a = *p1;
    const Point2d b = *p2;
    // The negated comparison also catches a NaN length, which is drawn solid instead of reaching
    // the loop.
    if (!(gap + dash >= 1e-8)) {
        report(out, solidLine(layer, colour, a, b) ? Box2d(a, b) : Box2d());
        return;
    }
    // The reported box spans both ends, gaps included; `box` grows by the pieces actually drawn.
    report(out, Box2d(a, b));
    // Coinciding ends stop here, since the direction below divides by the length.
    if (a == b)
        return;

    const double length = (b - a).length();
    const double period = gap + dash;
    // An infinite or NaN length fails this test too and is drawn as one line.
    if (!(length / period <= maxDashPieces)) {
        solidLine(layer, colour, a, b);
        return;
    }
    const Point2d u = (b - a) / length;
    // The rest of the whole periods is split between the two ends.
    const double rest = length - std::trunc(length / period) * period;
    // Length 10 with gap 1 and dash 2 holds three periods of 3 and a rest of 1, so the first piece
    // is 0.5 long and the next runs from 1.5 to 3.5. Without a rest the line opens with a full
    // dash.
    double s = std::fabs(rest / length) >= 1e-8 ? rest / 2.0 : dash;
    Point2d start = a;
    Point2d last = a;
    while (s < length) {
        const Point2d end = a + u * s;
        solidLine(layer, colour, start, end);
        last = end;
        s += gap;
        start = a + u * s;
        s += dash;
    }
    // Joins the last piece to the far end. A line of length 2 with gap 1 and dash 2 is drawn from
    // 0 to 1 in the loop and from 1 to 2 here, so it comes out unbroken.
    solidLine(layer, colour, last, b);
}

void CanvasEngine::drawText(Box2d* out, const char* layer, int colour, const Point2d* position, double angle,
                            double height, int alignment, const char* text) {
    if (!selectLayer(layer, colour) || !position || !text) {
        report(out, Box2d());
        return;
    }
    const double radians = angle / 180.0 * virrel::pi;
    _canvas->text(position->x, position->y, 0.0, height, radians, canvasAlignment(alignment), text);

    // The estimated extent: characters, not bytes, so that "Ø" counts once.
    const double w = virrel::characterCount(text) * height * 1.01;
    const Point2d s = virrel::rotate(Point2d(w, height * 1.01), radians);
    // Left-aligned text extends from its position by the rotated size; the other two alignments
    // shift that box back by half of it or the whole.
    Point2d c1 = *position;
    Point2d c2 = *position + s;
    if (alignment == 1) {
        c1 = *position - s / 2.0;
        c2 = *position + s / 2.0;
    } else if (alignment == 2) {
        c1 = *position - s;
        c2 = *position;
    }
    box.extend(c1);
    box.extend(c2);
    report(out, Box2d(c1, c2));
}

void CanvasEngine::drawPolyline(Box2d* out, int n, const Point2d* points, const char* layer, int colour,
                                int closed) {
    if (!selectLayer(layer, colour) || n <= 0 || !points) {
        report(out, Box2d());
        return;
    }
    extendBox(n, points);
    // A closed chain repeats its first point at the end, so 4 points become 5 coordinates.
    const std::size_t count = static_cast<std::size_t>(n) + (closed ? 1 : 0);
    std::vector<double> xs, ys;
    xs.reserve(count);
    ys.reserve(count);
    for (int i = 0; i < n; ++i) {
        xs.push_back(points[i].x);
        ys.push_back(points[i].y);
    }
    if (closed) {
        xs.push_back(points[0].x);
        ys.push_back(points[0].y);
    }
    _canvas->polyline(xs, ys, std::vector<double>(count, 0.0));
    report(out, virrel::boundsOf(points, n));
}

void CanvasEngine::drawIndexedPolyline(Box2d* out, int n, const int* indices,
                                       const std::vector<Point2d>& points, const char* layer, int colour,
                                       int closed) {
    const int size = static_cast<int>(points.size());
    // A single index out of range, or more indices than points, rejects the whole chain before a
    // point is read.
    bool valid = n > 0 && indices && n <= size;
    for (int i = 0; valid && i < n; ++i)
        valid = indices[i] >= 0 && indices[i] < size;
    if (!selectLayer(layer, colour) || !valid) {
        report(out, Box2d());
        return;
    }
    std::vector<Point2d> chain;
    chain.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        chain.push_back(points[static_cast<std::size_t>(indices[i])]);
    drawPolyline(out, chain, layer, colour, closed);
}

void CanvasEngine::drawCircle(Box2d* out, const Point2d* centre, double radius, const char* layer,
                              int colour) {
    if (!selectLayer(layer, colour) || !centre) {
        report(out, Box2d());
        return;
    }
    _canvas->circle(centre->x, centre->y, 0.0, radius);
    const Point2d low = *centre - Point2d(radius, radius);
    const Point2d high = *centre + Point2d(radius, radius);
    box.extend(low);
    box.extend(high);
    report(out, Box2d(low, high));
}
