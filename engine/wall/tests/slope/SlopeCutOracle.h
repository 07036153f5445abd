#pragma once
// The cut of a strip piece by a failure circle written plainly on Armadillo points and the
// geometry library, the way the engine first made it: every edge of the outline tried, the
// crossings sorted and merged, the part above the chord built and measured by the library's
// polygon routines. The engine's own cut (cutPieceWithCircle) works on plain pairs of doubles
// and skips what cannot matter; the differential tests hold it to this one.

#include "engine/wall/checks/xSlopeStripes.h"

#include <vector>

namespace slope_oracle {

using Point = dastel::SlopePoint;
using Polygon = dastel::SlopePolygon;

// Crossings of the segment AB with the circle (O, R), at most two, with their parameters t
// along AB (A at 0, B at 1): a root within tol before A counts as A, one within tol past B as
// B. An edge of zero length crosses nothing.
// snapped, when given, counts the roots moved to an end.
int segmentCircleIntersection(const Point& A, const Point& B, const Point& O, double R, double t[2],
                              Point p[2], double tol, int* snapped = nullptr);
// Crossings of the edges (i, i+1) of Pg with the circle, appended to I; false when I is empty.
bool circlePolygonIntersections(const Polygon& Pg, const Point& O, double R, std::vector<Point>& I,
                                double tol, int* snapped = nullptr);
// I sorted by x with points closer than tol in x to the one kept before them dropped; false
// when empty or when a point lies above the centre.
// merged, when given, counts the points dropped that were not equal in x to the one kept.
bool filterCircleIntersections(double tol, const Point& O, const std::vector<Point>& I, std::vector<Point>& J,
                               int* merged = nullptr);

// The cut of one piece: how the circle leaves it and, for a Part, the outline above the chord
// (closed, merged), its area, barycentre, chord length and midpoint.
struct Cut {
    dastel::PieceCut kind = dastel::PieceCut::Outside;
    Polygon outline;
    double area = 0.0;
    Point barycentre{0.0, 0.0};
    double baseLength = 0.0;
    Point basePoint{0.0, 0.0};
    // What the cut went through, so that a test can show its cases were reached: roots moved
    // to an edge's end, crossings merged with a distinct neighbour closer than 1e-4 in x.
    int snapped = 0, merged = 0;
};
Cut cutPiece(const sliceSeg& piece, const Point& O, double R);

} // namespace slope_oracle
