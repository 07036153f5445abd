/*
 * Compares and streams plane points; samePoint tests each axis apart and strictly, so a tol of 0
 * matches nothing, even identical points.
 */
#include "engine/wall/model/xPoint2d.h"

#include <cmath>

DASTEL_IO_DEFINE(xPoint2d)

arma::Col<double>::fixed<2> xPoint2d::getVec() const {
    return arma::Col<double>::fixed<2>{x, y};
}

bool xPoint2d::samePoint(const xPoint2d& a, const xPoint2d& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

void xPoint2d::Write(outstream& os) const {
    os << x << y;
}

void xPoint2d::Read(instream& is, int) {
    is >> x >> y;
}
