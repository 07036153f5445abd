#pragma once
// The slice a failure circle cuts from one strip, found from the geometry alone and without any
// of the engine's cutting rules: the arc is walked across the strip and asked, point by point,
// which piece of soil holds it (a crossing-number test of its own), the points where that
// answer changes are found by bisection, and each piece's part above the base chord is measured
// by integrating its vertical sections (exact for polygons: between the x of the vertices and
// of the chord's crossings the sections change linearly). The engine cuts piece by piece with
// its crossings and outlines (cutStrip); the differential tests hold it to this one.

#include "engine/wall/checks/xSlopeStripes.h"

#include <map>
#include <vector>

namespace slope_oracle {

using Point = dastel::SlopePoint;
using Polygon = dastel::SlopePolygon;

// Whether p lies inside the polygon (crossing number; a point on an edge may go either way).
bool inside(const Point& p, const Polygon& polygon);

struct Slice {
    // Where the upper half of the circle runs through soil: a crossing above the centre.
    bool reject = false;
    // The upper half touches soil only within a hair of the centre's height: either verdict.
    bool rejectTie = false;
    // The arc does not run through the soil of the strip, but soil of the strip lies inside
    // the circle: the arc passes below the strip's soil.
    bool below = false;
    // The arc runs through the soil of the strip: the slice and its base.
    bool slice = false;
    Point entry{0.0, 0.0}, exit{0.0, 0.0}; // where the arc enters and leaves the strip's soil
    double baseLength = 0.0;               // the chord between them
    Point basePoint{0.0, 0.0};             // its midpoint
    // Per piece of the strip (its position): the base's length in it, the part of it above the
    // chord between the chord's ends (area and barycentre).
    std::map<std::size_t, double> share;
    struct Part {
        double area = 0.0;
        Point barycentre{0.0, 0.0};
    };
    std::map<std::size_t, Part> parts;
};
Slice sliceOfStrip(const xSliceStrip& strip, const Point& O, double R);

// The area and barycentre of the part of the polygon with a ≤ x ≤ b on or above the line
// through (a, ya) and (b, yb), by its vertical sections.
Slice::Part partAboveChord(const Polygon& polygon, double a, double ya, double b, double yb);

} // namespace slope_oracle
