#pragma once
// Diagrams drawn along a base line: the wall's displacement, reaction and action diagrams,
// the anchor diagrams and the pressure diagrams.

#include "dastel_export.h"

#include "engine/wall/model/xPoint2d.h"

#include <armadillo>

#include <vector>

// One point of a diagram: its abscissa along the base line and its value.
class DASTEL_EXPORT diag_Point {
public:
    diag_Point() = default;
    diag_Point(double x, double y) : x(x), y(y) {}
    virtual ~diag_Point() = default;

    DASTEL_IO_CLASS()

    // (abscissa, value).
    arma::Col<double>::fixed<2> getArmaVec() const;
    void zeros() {
        x = 0.0;
        y = 0.0;
    }

    double x = 0.0; // abscissa
    double y = 0.0; // value
};

// A diagram: the base line from start to end in the model plane (x horizontal, y vertical)
// and its points in the order they were added.
class DASTEL_EXPORT xDiagram {
public:
    xDiagram() = default;
    virtual ~xDiagram() = default;

    // Base line (0, 0)-(0, 0), no points.
    virtual void reset();

    DASTEL_IO_CLASS()

    xPoint2d start;
    xPoint2d end;
    std::vector<diag_Point> points;
};
