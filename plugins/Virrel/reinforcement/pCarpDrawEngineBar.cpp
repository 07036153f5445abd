// The bar of the drawing engine: the bar line, its hooks, its labels and its splice marks, all
// drawn through the engine's primitives so that the same bar reaches the screen and the file.

#include "plugins/Virrel/reinforcement/NumberFormat.h"
#include "plugins/Virrel/reinforcement/Polygon2d.h"
#include "plugins/Virrel/reinforcement/pCarpDrawEngine.h"

#include <cmath>

namespace {

constexpr double tiny = 1e-8;

// A label anchor `offset` from the middle of a segment along `side`, moved by a text height
// further when the text (bottom at the anchor, top `height` along `up`) would cross the bar line.
Point2d clearOfLine(const Point2d& mid, const Point2d& side, const Point2d& up, double offset,
                    double height) {
    Point2d p = mid + offset * side;
    const Point2d q = p + height * up;
    if ((p - mid).dot(side) * (q - mid).dot(side) < 0.0)
        p = p + height * side;
    return p;
}

} // namespace

void pCarpDrawEngine::drawBar(Box2d* out, const std::vector<Point2d>& points, int diameter, int count,
                              const char* barLayer, int barColour, const char* mainLayer, int mainColour,
                              const char* segmentLayer, int segmentColour, double mainHeight,
                              double segmentHeight, double mainOffset, double segmentOffset, bool split,
                              bool startHook, double startHookLength, bool endHook, double endHookLength,
                              double lengthScale, const char* lengthFormat, bool spliceMarks,
                              double spliceMarkSize, const char* suffix) {
    Box2d reported;
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        report(out, reported);
        return;
    }
    Box2d part;

    // 1. The bar line.
    drawPolyline(&part, points, barLayer, barColour, 0);
    reported.unite(part);

    // 2. The hooks, to the left of the direction of travel at either end.
    if (startHook && std::fabs(startHookLength) > tiny) {
        const Point2d& p0 = points.front();
        for (int k = 1; k < n; ++k) {
            const double length = (points[k] - p0).length();
            if (length >= tiny) {
                const Point2d d = (points[k] - p0) / length;
                const Point2d end = p0 + startHookLength * Point2d(-d.y, d.x);
                drawLine(&part, barLayer, barColour, &p0, &end, 0.0, 0.0);
                reported.unite(part);
                break;
            }
        }
    }
    if (endHook && std::fabs(endHookLength) > tiny) {
        const Point2d& pn = points.back();
        for (int k = n - 2; k >= 0; --k) {
            const double length = (pn - points[k]).length();
            if (length >= tiny) {
                const Point2d d = (pn - points[k]) / length;
                const Point2d end = pn + endHookLength * Point2d(-d.y, d.x);
                drawLine(&part, barLayer, barColour, &pn, &end, 0.0, 0.0);
                reported.unite(part);
                break;
            }
        }
    }

    // 3. The labels.
    double total = 0.0;
    int longest = 0;
    double longestLength = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double length = (points[i + 1] - points[i]).length();
        total += length;
        if (length > longestLength) {
            longestLength = length;
            longest = i;
        }
    }
    const Polygon2d polygon(points);

    for (int i = 0; i + 1 < n; ++i) {
        const Point2d d = points[i + 1] - points[i];
        const double length = d.length();
        if (!(length >= tiny))
            continue;
        const Point2d u = d / length;
        const Point2d normal(-u.y, u.x);
        const double theta = virrel::foldedAngle(u, true);
        const Point2d up(-std::sin(theta), std::cos(theta));
        const Point2d mid = (points[i] + points[i + 1]) / 2.0;

        Point2d p = clearOfLine(mid, normal, up, segmentOffset, segmentHeight);
        if (i != longest) {
            // The top of the text as it now stands: inside a bent bar, the label goes to the
            // outer side of its segment.
            const Point2d q = p + segmentHeight * up;
            if (virrel::pointInPolygon(polygon, q, tiny)) {
                const int k = virrel::edgeIndexOf(polygon, mid, tiny);
                if (k >= 0) {
                    const Point2d outward = -virrel::edgeNormal(polygon, k);
                    const double f = outward.dot(up) < 0.0 ? segmentOffset + segmentHeight : segmentOffset;
                    p = mid + f * outward;
                }
            }
        }
        const std::string text = virrel::formatNumber(lengthFormat, length * lengthScale);
        if (virrel::leadingNumber(text) != 0.0) {
            drawText(&part, segmentLayer, segmentColour, &p, theta * 180.0 / virrel::pi, segmentHeight, 1,
                     text.c_str());
            reported.unite(part);
        }
    }

    const Point2d longestVector = points[longest + 1] - points[longest];
    if (longestVector.length() != 0.0) {
        const Point2d u = longestVector / longestVector.length();
        const Point2d normal(-u.y, u.x);
        const double theta = virrel::foldedAngle(u, true);
        const Point2d up(-std::sin(theta), std::cos(theta));
        const Point2d mid = (points[longest] + points[longest + 1]) / 2.0;
        const Point2d p = clearOfLine(mid, -normal, up, mainOffset, mainHeight);

        std::string label;
        if (split)
            label = virrel::formatNumber("%d", count / 2) + "+" + virrel::formatNumber("%d", count / 2);
        else
            label = virrel::formatNumber("%d", count);
        label += diameterSymbol() + virrel::formatNumber("%d", diameter) + " L=";
        label += virrel::formatNumber(lengthFormat, total * lengthScale);
        if (suffix)
            label += suffix;
        drawText(&part, mainLayer, mainColour, &p, theta * 180.0 / virrel::pi, mainHeight, 1, label.c_str());
        reported.unite(part);
    }

    // 4. Splice marks where the bar runs straight on through an interior point.
    if (spliceMarks && spliceMarkSize != 0.0) {
        for (int i = 1; i + 1 < n; ++i) {
            const Point2d before = points[i] - points[i - 1];
            const Point2d after = points[i + 1] - points[i];
            if (!(std::fabs(before.cross(after)) <= tiny) || !(before.length() >= tiny))
                continue;
            const Point2d direction = virrel::rotate(before / before.length(), -virrel::pi / 4.0);
            const Point2d a = points[i] - (spliceMarkSize / 2.0) * direction;
            const Point2d b = points[i] + (spliceMarkSize / 2.0) * direction;
            drawLine(&part, barLayer, barColour, &a, &b, 0.0, 0.0);
            reported.unite(part);
        }
    }
    report(out, reported);
}
