#pragma once

// Domain borders: loop heads and pieces (one record shape), border functions (segment, arc,
// cubic spline, user curve), the walks over pieces, spline fitting, the completion of a
// function at its end point, and the search for a facing piece.

#include "framework/mesher/core/Context.h"
#include "omrik_export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace omrik {

// Record kinds: a piece, and the four kinds of loop heads.
constexpr std::uint16_t BORDER_PIECE = 1, LOOP_CLOSED = 2, LOOP_OPEN_RESTRAINT = 4, LOOP_CLOSED_RESTRAINT = 6,
                        LOOP_RESTRAINT_POINT = 8;

// Border function types.
constexpr std::int16_t FUNCTION_SEGMENT = 0, FUNCTION_ARC = -1, FUNCTION_SPLINE = -2;

struct BorderFunction {
    std::int16_t type;
    std::uint16_t cond;
    float hmult;
    std::int16_t hfunc;
    std::uint16_t refs;
    std::uint16_t flag;
    std::int32_t tag;
    std::uint16_t drawprecision;
    float coef[11];
};

struct BorderRecord {
    void* ref;          // loop head: its first piece; piece: its node
    BorderRecord* next; // loop head: the next loop; piece: the next piece, or the head after the last
    std::uint16_t kind;
    std::uint16_t sub;
    BorderFunction* function; // pieces only
    float t;                  // 1.0 marks a faced piece
    BorderRecord* facing;
};

inline bool is_piece(const BorderRecord* r) {
    return r && r->kind == BORDER_PIECE;
}
inline Node* piece_node(const BorderRecord* p) {
    return static_cast<Node*>(p->ref);
}
inline BorderRecord* first_piece(const BorderRecord* head) {
    return static_cast<BorderRecord*>(head->ref);
}

// New records: a piece at the node (t 0), a loop head of kind 2 (an empty loop: its own first
// piece), a function of the type with the given cond. Null after the fatal report (15, 16, 20).
OMRIK_EXPORT BorderRecord* new_piece(Node* node);
OMRIK_EXPORT BorderRecord* new_loop_head();
OMRIK_EXPORT BorderFunction* new_border_function(std::int16_t type, std::uint16_t cond);
OMRIK_EXPORT Subdomain* new_subdomain(BorderRecord* loops);
// Releases a piece: its function goes when no piece shares it any more.
OMRIK_EXPORT void release_piece(BorderRecord* piece);
// Frees a list of loops with their pieces, those that next_piece dropped from them included.
OMRIK_EXPORT void free_border_loops(BorderRecord* loops);
// How many dropped pieces wait for their loop to be freed.
OMRIK_EXPORT std::size_t dropped_piece_count();

OMRIK_EXPORT double border_x(const BorderFunction* f, double t);
OMRIK_EXPORT double border_y(const BorderFunction* f, double t);

OMRIK_EXPORT BorderRecord* next_piece(BorderRecord* p);
OMRIK_EXPORT BorderRecord* prev_piece(BorderRecord* p);
OMRIK_EXPORT BorderRecord* next_border_piece(BorderRecord* p);
OMRIK_EXPORT BorderRecord* loop_head_of(BorderRecord* p);

// Finishes p's function now that its end point (x, y) is known. For a spline, chain holds the
// pieces after p that continue it (records that are not pieces are skipped). Returns the last
// piece finished, or null when the function does not reach (x, y) or the spline is refused.
OMRIK_EXPORT BorderRecord* complete_function(BorderRecord* p, double x, double y,
                                             const std::vector<BorderRecord*>& chain, bool closed);

struct SplineSegment {
    float x0, y0;     // start point
    float dx, cx, bx; // x: x0 + bx t + cx t^2 + dx t^3
    float dy, cy, by;
};
// The n cubic segments through the n + 1 points; false (after fatal 28) for a singular system.
OMRIK_EXPORT bool fit_spline(bool closed, int n, const double* xs, const double* ys, SplineSegment* out);

OMRIK_EXPORT bool find_facing(BorderRecord* endp, BorderRecord* p);
OMRIK_EXPORT Node* nearest_node_l1(double x, double y, double* bound);

} // namespace omrik
