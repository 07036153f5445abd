#pragma once
// Point lists (polygons) in the engine's stream format: int count, then x and y of every
// point as doubles, without frames.

#include "dastel_export.h"

#include "engine/wall/model/xStream.h"

#include <armadillo>

#include <vector>

namespace dastel {

DASTEL_EXPORT void write_vec(const std::vector<arma::Col<double>::fixed<2>>& points, outstream& os);
// Empties the list, then reads it; a negative count throws std::length_error, a count the
// stream cannot hold throws StreamError.
DASTEL_EXPORT void read_vec(std::vector<arma::Col<double>::fixed<2>>& points, instream& is);

} // namespace dastel

using dastel::read_vec;
using dastel::write_vec;
