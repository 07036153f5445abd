// The outline of the soil model as its strips hold it, and the edges a failure circle crosses.

#include "engine/wall/checks/xSlopeStripes.h"

#include <algorithm>
#include <cmath>

namespace dastel {

using Point = SlopePoint;

void SlopeModelEdges::build(const xSliceStrips& strips) {
    valid = false;
    bool any = false;
    for (const xSliceStrip& strip : strips)
        for (const osg::ref_ptr<sliceSeg>& piece : strip) {
            if (!any) {
                xLeft = piece->xmin;
                xRight = piece->xmax;
                yBottom = piece->ymin;
                any = true;
            }
            xLeft = std::min(xLeft, piece->xmin);
            xRight = std::max(xRight, piece->xmax);
            yBottom = std::min(yBottom, piece->ymin);
        }
    if (!any)
        return;
    // The ground level at a side: the highest vertex of the soil on that side's line, or the
    // top of the soil of the outermost strip where no vertex lies on it (a slanted side).
    auto groundAt = [&](double x, double& level) {
        const double tol = 1e-6 * std::max(1.0, xRight - xLeft);
        bool met = false, touched = false;
        double top = 0.0, onSide = 0.0;
        for (const xSliceStrip& strip : strips)
            for (const osg::ref_ptr<sliceSeg>& piece : strip) {
                // Only the pieces that reach the side.
                if (!(std::fabs(piece->xmin - x) <= tol || std::fabs(piece->xmax - x) <= tol))
                    continue;
                top = met ? std::max(top, piece->ymax) : piece->ymax;
                met = true;
                for (const Point& v : piece->clip.polygon)
                    if (std::fabs(v(0) - x) <= tol) {
                        onSide = touched ? std::max(onSide, v(1)) : v(1);
                        touched = true;
                    }
            }
        level = touched ? onSide : top;
    };
    groundAt(xLeft, groundLeft);
    groundAt(xRight, groundRight);
    valid = true;
}

int SlopeModelEdges::crossed(const SlopePoint& O, double R) const {
    if (!valid || !(R > 0.0))
        return None;
    const double tol = 1e-6 * std::max(1.0, R);
    int edges = None;
    // Where the circle meets the line x: its lower crossing, or none when it does not reach it.
    auto lowerAt = [&](double x, double& y) {
        const double dx = x - O(0);
        if (!(std::fabs(dx) < R))
            return false;
        y = O(1) - std::sqrt(R * R - dx * dx);
        return true;
    };
    // The circle crosses a side where one of its two crossings with the side's line lies
    // between the bottom and the ground level there.
    auto crossesSide = [&](double x, double ground) {
        double low = 0.0;
        if (!lowerAt(x, low))
            return false;
        const double high = 2.0 * O(1) - low;
        auto within = [&](double v) { return v < ground - tol && v > yBottom + tol; };
        return within(low) || within(high);
    };
    if (crossesSide(xLeft, groundLeft))
        edges |= LeftSide;
    if (crossesSide(xRight, groundRight))
        edges |= RightSide;
    // The lowest point of the arc within the model's width.
    double lowest = O(1) - R;
    bool reaches = true;
    if (O(0) < xLeft)
        reaches = lowerAt(xLeft, lowest);
    else if (O(0) > xRight)
        reaches = lowerAt(xRight, lowest);
    if (reaches && lowest < yBottom - tol)
        edges |= Bottom;
    return edges;
}

} // namespace dastel
