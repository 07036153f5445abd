#pragma once
// A plane point.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

#include <armadillo>

class DASTEL_EXPORT xPoint2d {
public:
    xPoint2d() = default;
    xPoint2d(double x, double y) : x(x), y(y) {}
    virtual ~xPoint2d() = default;

    DASTEL_IO_CLASS()

    void set(double newX, double newY) {
        x = newX;
        y = newY;
    }
    void zeros() { set(0.0, 0.0); }
    xPoint2d operator-() const { return xPoint2d(-x, -y); }
    arma::Col<double>::fixed<2> getVec() const;

    // True when both coordinates differ by less than tol (strictly).
    static bool samePoint(const xPoint2d& a, const xPoint2d& b, double tol);

    double x = 0.0;
    double y = 0.0;
};
