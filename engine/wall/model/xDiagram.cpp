/*
 * Streams a diagram as its base line followed by its points, and hands out a point as a vector.
 */
#include "engine/wall/model/xDiagram.h"

DASTEL_IO_DEFINE(diag_Point)

arma::Col<double>::fixed<2> diag_Point::getArmaVec() const {
    arma::Col<double>::fixed<2> v;
    v(0) = x;
    v(1) = y;
    return v;
}

void diag_Point::Write(outstream& os) const {
    os << x << y;
}

void diag_Point::Read(instream& is, int) {
    is >> x >> y;
}

DASTEL_IO_DEFINE(xDiagram)

void xDiagram::reset() {
    start.zeros();
    end.zeros();
    points.clear();
}

// The base line goes first and the points last; Read relies on the same sequence.
void xDiagram::Write(outstream& os) const {
    start.pub_write(os);
    end.pub_write(os);
    write_vec_obj(points, os);
}

void xDiagram::Read(instream& is, int) {
    start.pub_read(is);
    end.pub_read(is);
    read_vec_obj(points, is);
}
