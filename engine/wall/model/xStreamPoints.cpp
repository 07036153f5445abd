/*
 * Stores a list of plane points as a count followed by bare coordinate pairs, and reads it back in
 * the same order.
 */
#include "engine/wall/model/xStreamPoints.h"

namespace dastel {

void write_vec(const std::vector<arma::Col<double>::fixed<2>>& points, outstream& os) {
    os << static_cast<int>(points.size());
    for (const arma::Col<double>::fixed<2>& p : points)
        os << p(0) << p(1);
}

void read_vec(std::vector<arma::Col<double>::fixed<2>>& points, instream& is) {
    points.clear();
    int count = 0;
    is >> count;
    // A point takes two doubles, so a count of 3 needs 48 bytes left.
    checkVectorCount(is, count, 16, "read_vec");
    reserveForRead(points, count);
    for (int i = 0; i < count; ++i) {
        arma::Col<double>::fixed<2> p;
        is >> p(0) >> p(1);
        points.push_back(p);
    }
}

} // namespace dastel
