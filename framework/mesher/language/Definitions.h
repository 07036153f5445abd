#pragma once

// The definition blocks that the interpreter enters from its main level: "domain" with its
// subdomains, loops and pieces, and "denspoint".

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/language/Language.h"
#include "omrik_export.h"

#include <cstdio>

namespace omrik {

// "domain", then "subdomain" blocks, "defcond", "defdirichlet", "defneumann", "help", "enddomain".
OMRIK_EXPORT void define_domain(FILE* source, const DictEntry* dictionary);
// One "subdomain" X, Y block: its loops ("piece"/"tract", "newcomp", "newrestrain") and words.
OMRIK_EXPORT void define_subdomain(FILE* source, const DictEntry* dictionary, Subdomain* subdomain);
// The sub-commands of one piece from (sx, sy) to (ex, ey); returns whether the piece is faced.
// A piece that is not faced and ends without a border function (an arc that cannot reach its
// end point, a failed allocation) is to be dropped by the caller.
OMRIK_EXPORT bool define_piece(FILE* source, const DictEntry* dictionary, BorderRecord* piece, double sx,
                               double sy, double ex, double ey, bool restraint);
// "denspoint" X, Y, then "far" R, "near" R, "hmin" F, "varwidth", "fixwidth", "enddenspoint".
OMRIK_EXPORT void define_denspoint(FILE* source, const DictEntry* dictionary);

// The definition vertex at (x, y): an existing node of the block's nodes or a new one.
OMRIK_EXPORT Node* snap_node(bool faced, double x, double y);

// Whether a spline is open (begun with "splinebegin" and not yet ended).
OMRIK_EXPORT bool spline_open();

} // namespace omrik
