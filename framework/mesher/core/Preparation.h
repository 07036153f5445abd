#pragma once

// Mesh preparation: the defined domain copied into the working lists, and its borders walked
// into border nodes spaced by the local element size.

#include "framework/mesher/core/Borders.h"
#include "omrik_export.h"

#include <cstddef>
#include <cstdint>

namespace omrik {

// Copies domain_subdomains into subdomains, with new nodes in nodes (fatal 41, 42, 43, 44).
OMRIK_EXPORT void copy_domain();
// A fixed segment that the fix-segment hook gives: the stretch of the border function from
// parameter ta to tb (their points xa, ya and xb, yb) keeps no node between its ends; the node
// tag is ORed into the kind of its end nodes. The hook fills one and returns non-zero, or
// returns 0 when it has no more.
struct FixSegment {
    BorderFunction* function;
    double ta, tb;
    double xa, ya, xb, yb;
    std::uint16_t node_tag;
    std::uint16_t flag;
};
using FixSegmentHook = int (*)(FixSegment* segment);
// Puts the nodes of one fixed segment on its border function's pieces.
OMRIK_EXPORT void apply_fix_segment(const FixSegment& segment);
// Inserts border nodes along every piece of the working subdomains.
OMRIK_EXPORT void discretise_borders();
// Removes restraint points that sit on a node of another piece of their subdomain, and makes a
// closed restraint polyline of two pieces an open one.
OMRIK_EXPORT void drop_restraint_points();
// Splits each counter-clockwise closed loop along every restraint side that joins two of its
// nodes that are not neighbours; the restraint keeps what comes before and after that side.
OMRIK_EXPORT void split_by_restraints();
// Turns every restraint polyline into a closed slit: pieces running back over the same nodes,
// each facing its forward piece.
OMRIK_EXPORT void double_restraints();
// Joins every restraint point to the nearest eligible border node by a slit, or makes it a slit
// of length h in the +x direction when no such node is within 1.8 h.
OMRIK_EXPORT void place_restraint_points();
// Keeps a copy of each working subdomain's loops in its saved_loops.
OMRIK_EXPORT void save_borders();
// How many (source, copy) pairs the copy memo holds (none between preparations).
OMRIK_EXPORT std::size_t copy_memo_size();

} // namespace omrik
